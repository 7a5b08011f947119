// vbs::Object, the interface of objects that scripts use (host objects and the engine's own),
// and vbs::ScriptError, how such an object raises a runtime error.
//
// Member names are compared without regard to case (use vbs::SameName). The name "" is the
// default member: obj(args) reads it, and so does using obj where a value is needed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vbs/value.h"

namespace vbs {

// A runtime error. Thrown by host objects (and by Value's conversions); the script sees it in
// Err with exactly this number (e.g. -2147024894 stays -2147024894). An empty description is
// filled in with the engine's text for the number, an empty source with
// "Microsoft VBScript runtime error".
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(int32_t number, std::string description = "", std::string source = "");
    int32_t number;
    std::string description;
    std::string source;
};

// The arguments of a call, in order. Each refers to the caller's storage: an argument that the
// script passed as a plain variable (ByRef) changes that variable when assigned.
// An omitted argument (f(1, , 3)) is Value::Missing().
class Args {
  public:
    Args() = default;
    Args(Value* const* items, size_t count) : items_(items), count_(count) {}
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Value& operator[](size_t i) const { return *items_[i]; }

  private:
    Value* const* items_ = nullptr;
    size_t count_ = 0;
};

// Names compared without regard to case (ASCII and code page 1252 letters).
bool SameName(std::string_view a, std::string_view b);

class Object : public std::enable_shared_from_this<Object> {
  public:
    // Each object counts as held (vbs::Held) while it lives, at the size of a typical host
    // object with its shared count; within a call whose budget is spent it is refused (7).
    static constexpr size_t kFootprint = 128;
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = default;
    virtual ~Object();

    // What TypeName shows for the object.
    virtual std::string TypeName() const { return "Object"; }

    // Read a property, or call a method whose result is used. name "" is the default member.
    // An unknown member: throw ScriptError(438) (the default does). A property that takes no
    // arguments but is given some throws ScriptError(450); the engine then reads it without
    // them and applies them to its value's default member (m.SubMatches(0)).
    virtual Value Get(std::string_view name, Args args);
    // A method called as a statement; the result is dropped. Default: Get.
    virtual void Call(std::string_view name, Args args);
    // Assign a property (obj.name(args) = v). Default: error 438.
    virtual void Let(std::string_view name, Args args, const Value& v);
    // Assign an object reference (Set obj.name(args) = v). Default: Let.
    virtual void Set(std::string_view name, Args args, const Value& v);
    // For Each: the items in order. Return false when the object is no collection (error 451).
    virtual bool Enumerate(std::vector<Value>& items);
    // Whether the object has the member. Only asked for named items whose members are global
    // (window's setTimeout, document, ...); the default says no.
    virtual bool HasMember(std::string_view name) const;
};

// Creates objects for CreateObject by programmatic identifier, compared without regard to case.
class ObjectFactory {
  public:
    using Maker = std::function<std::shared_ptr<Object>()>;
    void Register(const std::string& progId, Maker make);
    bool Has(std::string_view progId) const;
    // nullptr when the identifier is unknown (CreateObject then raises 429).
    std::shared_ptr<Object> Create(std::string_view progId) const;

  private:
    std::vector<std::pair<std::string, Maker>> makers_;
};

} // namespace vbs
