// The defaults of vbs::Object, ScriptError, name comparison and the CreateObject factory list.
#include "vbs/object.h"

#include "errors.h"
#include "text/codepage.h"
#include "vbs/held.h"

namespace vbs {

namespace {
std::string Describe(int32_t number, std::string description) {
    if (description.empty()) description = RuntimeErrorText(number);
    return description;
}
} // namespace

bool SameName(std::string_view a, std::string_view b) {
    return text::SameText(a, b);
}

ScriptError::ScriptError(int32_t n, std::string d, std::string s)
    : std::runtime_error(Describe(n, d)), number(n), description(Describe(n, std::move(d))),
      source(std::move(s)) {}

Object::Object() {
    Held::Take(kFootprint);
}
Object::Object(const Object&) : std::enable_shared_from_this<Object>() {
    Held::Take(kFootprint);
}
Object::~Object() {
    Held::Give(kFootprint);
}

Value Object::Get(std::string_view, Args) {
    throw ScriptError(kNoSuchMember);
}
void Object::Call(std::string_view name, Args args) {
    Get(name, args);
}
void Object::Let(std::string_view, Args, const Value&) {
    throw ScriptError(kNoSuchMember);
}
void Object::Set(std::string_view name, Args args, const Value& v) {
    Let(name, args, v);
}
bool Object::Enumerate(std::vector<Value>&) {
    return false;
}
bool Object::HasMember(std::string_view) const {
    return false;
}

void ObjectFactory::Register(const std::string& progId, Maker make) {
    for (auto& m : makers_)
        if (SameName(m.first, progId)) {
            m.second = std::move(make);
            return;
        }
    makers_.emplace_back(progId, std::move(make));
}

bool ObjectFactory::Has(std::string_view progId) const {
    for (auto& m : makers_)
        if (SameName(m.first, progId)) return true;
    return false;
}

std::shared_ptr<Object> ObjectFactory::Create(std::string_view progId) const {
    for (auto& m : makers_)
        if (SameName(m.first, progId)) return m.second();
    return nullptr;
}

} // namespace vbs
