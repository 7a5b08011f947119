// What the scripting objects share: member tables, argument helpers, raising errors as the
// real objects raise them, and the file system object's item objects.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codepage.h"
#include "machine/machine.h"
#include "objects/objects.h"
#include "vbs/object.h"
#include "vbs/value.h"

namespace machine::obj {

using vbs::Args;
using vbs::Value;

inline bool Is(std::string_view name, const char* member) {
    return vbs::SameName(name, member);
}

// A member of T: what reading or calling it does, and what assigning it does (nullptr where
// it cannot be read or assigned). The name "" is the default member.
template <class T> struct Member {
    const char* name;
    Value (T::*get)(Args);
    void (T::*let)(Args, const Value&) = nullptr;
};

// The members of a class, found by name without regard to case.
template <class T> class MemberTable {
  public:
    MemberTable(std::initializer_list<Member<T>> members) : members_(members) {
        for (const Member<T>& m : members_) index_.emplace(Fold(m.name), &m);
    }
    const Member<T>* Find(std::string_view name) const {
        auto it = index_.find(Fold(name));
        return it == index_.end() ? nullptr : it->second;
    }

  private:
    std::vector<Member<T>> members_;
    std::unordered_map<std::string, const Member<T>*> index_;
};

// An object whose members are in T::Table(); the names it does not list go to Base.
template <class T, class Base = vbs::Object> class WithMembers : public Base {
  public:
    using Base::Base;
    Value Get(std::string_view name, Args args) override {
        const Member<T>* m = T::Table().Find(name);
        if (m && m->get) return (static_cast<T&>(*this).*m->get)(args);
        return Base::Get(name, args);
    }
    void Let(std::string_view name, Args args, const Value& v) override {
        const Member<T>* m = T::Table().Find(name);
        if (m && m->let) return (static_cast<T&>(*this).*m->let)(args, v);
        Base::Let(name, args, v);
    }
};
inline bool Given(const Args& a, size_t i) {
    return i < a.size() && !a[i].isMissing();
}
// 450 "Wrong number of arguments or invalid property assignment" outside min..max.
void NeedArgs(const Args& a, size_t min, size_t max);
std::string StrArg(const Args& a, size_t i, const std::string& def = "");
int32_t LongArg(const Args& a, size_t i, int32_t def = 0);
bool BoolArg(const Args& a, size_t i, bool def = false);

[[noreturn]] void Raise(int32_t number, const std::string& description = "",
                        const std::string& source = "");
// A machine::Error as the file system object raises it (53, 70, 76, ...).
[[noreturn]] void Raise(const Error& e);

// Runs f, turning a machine::Error into the script error the real object raises.
template <class F> auto Guard(F f) -> decltype(f()) {
    try {
        return f();
    } catch (const Error& e) {
        Raise(e);
    }
}

// The Type text of a file or folder, from the registry's classes.
std::string TypeOf(Machine& m, const FileInfo& f);

std::shared_ptr<vbs::Object> NewFolder(std::shared_ptr<Machine> m, const std::string& path);
std::shared_ptr<vbs::Object> NewFile(std::shared_ptr<Machine> m, const std::string& path);
std::shared_ptr<vbs::Object> NewDrive(std::shared_ptr<Machine> m, char letter);
std::shared_ptr<vbs::Object> NewDrives(std::shared_ptr<Machine> m);
// iomode 1 read, 2 write, 8 append; format -2 system default, -1 Unicode, 0 ANSI.
std::shared_ptr<vbs::Object> OpenTextStream(std::shared_ptr<Machine> m, const std::string& path,
                                            int iomode, bool create, int format);

} // namespace machine::obj
