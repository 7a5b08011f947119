// The Variant: construction, access and the language's conversions of one value.
#include "vbs/value.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "convert.h"
#include "errors.h"
#include "text/codepage.h"
#include "vbs/held.h"
#include "vbs/object.h"

namespace vbs {

// The storage of strings: text past a holder's length belongs to a longer string made by
// appending, so the bytes below any holder's length never change.
struct StrBuf {
    std::u16string data;
    size_t charged = 0; // code units counted against Limits::maxAllocated
    Held held;          // its whole footprint
};

namespace {
const StrBuf& BufOf(const std::shared_ptr<void>& ref) {
    return *static_cast<const StrBuf*>(ref.get());
}

// What a buffer takes with room for capacity code units: the buffer, its block with the
// shared count, and the text's own storage once it no longer fits inside the buffer.
size_t Footprint(size_t capacity) {
    const size_t kInside = 7; // short texts live in the buffer itself
    size_t bytes = sizeof(StrBuf) + 32;
    if (capacity > kInside) bytes += (capacity + 1) * sizeof(char16_t);
    return bytes;
}
} // namespace

Value::Value(const char* s) : Value(std::string(s)) {}
Value::Value(std::string s) : Value(text::Widen(s)) {}
Value::Value(std::u16string s) : type_(Type::String), n_(s.size() * 2) {
    auto b = std::make_shared<StrBuf>();
    b->held.Add(Footprint(s.capacity()));
    b->data = std::move(s);
    ref_ = std::move(b);
}

Value Value::Bytes(std::string_view bytes) {
    std::u16string units((bytes.size() + 1) / 2, u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        units[i / 2] |= char16_t(static_cast<unsigned char>(bytes[i]) << (i % 2 ? 8 : 0));
    Value v(std::move(units));
    v.n_ = bytes.size();
    return v;
}
Value::Value(std::shared_ptr<Object> o) : type_(Type::Object), i64_(0), ref_(std::move(o)) {}

Value Value::Null() {
    Value v;
    v.type_ = Type::Null;
    return v;
}
Value Value::Bool(bool b) {
    Value v;
    v.type_ = Type::Boolean;
    v.b_ = b;
    return v;
}
Value Value::Byte(uint8_t x) {
    Value v;
    v.type_ = Type::Byte;
    v.u8_ = x;
    return v;
}
Value Value::Integer(int16_t x) {
    Value v;
    v.type_ = Type::Integer;
    v.i16_ = x;
    return v;
}
Value Value::Single(float x) {
    Value v;
    v.type_ = Type::Single;
    v.f_ = x;
    return v;
}
Value Value::Currency(int64_t x) {
    Value v;
    v.type_ = Type::Currency;
    v.i64_ = x;
    return v;
}
Value Value::Date(double x) {
    Value v;
    v.type_ = Type::Date;
    v.d_ = x;
    return v;
}
Value Value::Nothing() {
    Value v;
    v.type_ = Type::Object;
    return v;
}
Value Value::Missing() {
    Value v;
    v.type_ = Type::Error;
    v.i32_ = -2147352572; // DISP_E_PARAMNOTFOUND
    return v;
}
Value Value::FromArray(std::shared_ptr<Array> a) {
    Value v;
    v.type_ = Type::Array;
    v.ref_ = std::move(a);
    return v;
}

bool Value::isNumber() const {
    switch (type_) {
    case Type::Byte:
    case Type::Integer:
    case Type::Long:
    case Type::Single:
    case Type::Double:
    case Type::Currency:
        return true;
    default:
        return false;
    }
}

std::string Value::str() const {
    return text::Narrow(text());
}
std::u16string Value::wide() const {
    return std::u16string(text());
}
std::u16string_view Value::text() const {
    return std::u16string_view(BufOf(ref_).data.data(), n_ / 2);
}
std::string Value::bytes() const {
    const std::u16string& d = BufOf(ref_).data;
    std::string out(n_, '\0');
    for (size_t i = 0; i < n_; ++i) out[i] = char(d[i / 2] >> (i % 2 ? 8 : 0));
    return out;
}

Value Value::AppendText(std::u16string_view more) const {
    if (type_ != Type::String) return Value(std::u16string(more));
    auto* b = static_cast<StrBuf*>(ref_.get());
    if (n_ % 2) return Bytes(bytes() + Value(std::u16string(more)).bytes());
    if (b->data.size() != n_ / 2 || more.data() == b->data.data()) {
        std::u16string s;
        Held::Check(Footprint(n_ / 2 + more.size()));
        s.reserve(n_ / 2 + more.size());
        s.append(text()).append(more);
        return Value(std::move(s));
    }
    size_t need = b->data.size() + more.size();
    if (need > b->data.capacity()) {
        // Growing by doubling keeps building piece by piece linear; the room is counted (or
        // refused) before it is taken.
        size_t room = std::max(need, b->data.capacity() * 2);
        b->held.Set(Footprint(room));
        b->data.reserve(room);
    }
    b->data.append(more);
    Value v = *this;
    v.n_ = b->data.size() * 2;
    return v;
}

Value Value::Append(const Value& more) const {
    if (more.n_ % 2 == 0) return AppendText(more.text());
    // Half a code unit at the end: the bytes tell where it goes.
    std::string head = type_ == Type::String ? bytes() : std::string();
    return Bytes(head + more.bytes());
}

size_t Value::TakeUncharged() const {
    auto* b = static_cast<StrBuf*>(ref_.get());
    size_t fresh = b->data.size() > b->charged ? b->data.size() - b->charged : 0;
    b->charged = b->data.size();
    return fresh * 2;
}
std::shared_ptr<Object> Value::object() const {
    return std::static_pointer_cast<Object>(ref_);
}
Object* Value::objectPtr() const {
    return static_cast<Object*>(ref_.get());
}
const Array* Value::array() const {
    return static_cast<const Array*>(ref_.get());
}

Array* Value::mutableArray() {
    if (ref_.use_count() > 1) {
        auto copy = std::make_shared<Array>(*static_cast<const Array*>(ref_.get()));
        copy->locked = 0;
        ref_ = copy;
    }
    return static_cast<Array*>(ref_.get());
}

std::string Value::toString() const {
    return ToStr(*this);
}
double Value::toDouble() const {
    return ToDbl(*this);
}
int32_t Value::toLong() const {
    return ToLng(*this);
}
int16_t Value::toInteger() const {
    return ToInt(*this);
}
bool Value::toBool() const {
    return ToBoolean(*this);
}

std::shared_ptr<Object> Value::toObject() const {
    if (type_ != Type::Object) throw ScriptError(kObjectRequired);
    return object();
}

// --- Array ---

namespace {
thread_local std::vector<Value>* tlsPending = nullptr;
}

// Values that hold arrays or objects are released one after another rather than from inside
// each other's destructors, so that a long chain (a = Array(a) in a loop, a linked list of
// class objects) cannot exhaust the native stack.
void ReleaseLater(std::vector<Value>& items) {
    bool outermost = tlsPending == nullptr;
    std::vector<Value> local;
    if (outermost) tlsPending = &local;
    for (Value& v : items)
        if (v.isArray() || v.isObject()) tlsPending->push_back(std::move(v));
    if (!outermost) return;
    while (!local.empty()) {
        Value v = std::move(local.back());
        local.pop_back();
    }
    tlsPending = nullptr;
}

namespace {
size_t ArrayFootprint(size_t capacity) {
    return sizeof(Array) + 32 + capacity * sizeof(Value);
}
} // namespace

Array::Array() : held_(ArrayFootprint(0)) {}

Array::Array(const Array& o)
    : fixed(o.fixed), locked(o.locked), held_(ArrayFootprint(o.items_.size())),
      ubounds_(o.ubounds_), items_(o.items_) {}

Array& Array::operator=(const Array& o) {
    if (this == &o) return *this;
    held_.Set(std::max(held_.bytes(), ArrayFootprint(o.items_.size())));
    fixed = o.fixed;
    locked = o.locked;
    ubounds_ = o.ubounds_;
    items_ = o.items_;
    return *this;
}

Array::~Array() {
    ReleaseLater(items_);
}

Array::Array(std::vector<Value> items)
    : held_(ArrayFootprint(items.capacity())), ubounds_{int32_t(items.size()) - 1},
      items_(std::move(items)) {}

Array::Array(const std::vector<int32_t>& upperBounds) : held_(ArrayFootprint(0)) {
    redim(upperBounds, false);
}

long long Array::index(const std::vector<int32_t>& subs) const {
    if (subs.size() != ubounds_.size() || subs.empty()) return -1;
    long long flat = 0;
    // The first subscript varies fastest, as in the platform's SAFEARRAY.
    for (size_t i = subs.size(); i-- > 0;) {
        if (subs[i] < 0 || subs[i] > ubounds_[i]) return -1;
        flat = flat * (static_cast<long long>(ubounds_[i]) + 1) + subs[i];
    }
    return flat;
}

void Array::redim(const std::vector<int32_t>& upperBounds, bool preserve) {
    size_t total = 1;
    for (int32_t u : upperBounds) {
        total *= size_t(std::max<int64_t>(int64_t(u) + 1, 0));
        // Beyond 2^31 elements the platform's arrays end; it also keeps the product exact.
        if (total > (size_t(1) << 31)) throw ScriptError(kOutOfMemory);
    }
    if (upperBounds.empty()) total = 0;
    // The room it will take is counted (or refused) first; growing one at a time (ReDim
    // Preserve in a loop) doubles it, as a vector does.
    size_t room = items_.capacity();
    if (total > room) room = preserve ? std::max(total, 2 * items_.size()) : total;
    held_.Set(ArrayFootprint(room));
    if (!preserve || ubounds_.empty()) {
        ubounds_ = upperBounds;
        items_.assign(total, Value());
        return;
    }
    // Only the last dimension changes: the flat layout keeps every element that survives
    // in place, so a resize of the vector is enough.
    ubounds_ = upperBounds;
    items_.reserve(room);
    items_.resize(total);
}

} // namespace vbs
