// A registry key's subkeys and its packed values.
#include <cstring>

#include "regtree.h"

namespace machine {

namespace {

const size_t kHead = 12;

uint32_t Get32(const char* p) {
    uint32_t x;
    memcpy(&x, p, 4);
    return x;
}

void Put32(std::string& out, uint32_t x) {
    out.append(reinterpret_cast<const char*>(&x), 4);
}

// A case-blind comparison by Windows' upper case: negative, zero or positive.
int Compare(std::string_view a, std::string_view b) {
    NameLess less;
    return less(a, b) ? -1 : less(b, a) ? 1 : 0;
}

} // namespace

RegKey* RegKey::Sub(std::string_view n) const {
    auto it = subs_.find(n);
    return it == subs_.end() ? nullptr : it->second.get();
}

RegKey* RegKey::MakeSub(std::string_view n) {
    // Keys mostly come in the order of their names, as a REGEDIT4 file lists them.
    auto at =
        !subs_.empty() && NameLess()(subs_.rbegin()->first, n) ? subs_.end() : subs_.lower_bound(n);
    if (at != subs_.end() && !NameLess()(n, at->first)) return at->second.get();
    auto sub = std::make_unique<RegKey>();
    sub->name.assign(n);
    std::string_view stored = sub->name;
    return subs_.emplace_hint(at, stored, std::move(sub))->second.get();
}

bool RegKey::RemoveSub(std::string_view n) {
    auto it = subs_.find(n);
    if (it == subs_.end()) return false;
    subs_.erase(it);
    return true;
}

RegKey::Packed RegKey::At(size_t at) const {
    const char* p = values_.data() + at;
    uint32_t nameLength = Get32(p), dataLength = Get32(p + 4);
    Packed v;
    v.type = Get32(p + 8);
    v.name = std::string_view(p + kHead, nameLength);
    v.data = std::string_view(p + kHead + nameLength, dataLength);
    v.next = at + kHead + nameLength + dataLength;
    return v;
}

size_t RegKey::Seek(std::string_view n, bool& found) const {
    found = false;
    size_t at = 0;
    while (at < values_.size()) {
        Packed v = At(at);
        int c = Compare(v.name, n);
        if (c >= 0) {
            found = c == 0;
            return at;
        }
        at = v.next;
    }
    return at;
}

std::optional<RegValue> RegKey::Value(std::string_view n) const {
    bool found;
    size_t at = Seek(n, found);
    if (!found) return std::nullopt;
    Packed v = At(at);
    RegValue r;
    r.type = v.type;
    r.data.assign(v.data);
    return r;
}

void RegKey::SetValue(std::string_view n, uint32_t type, std::string_view data) {
    bool found;
    size_t at = Seek(n, found);
    std::string_view keep = n;
    size_t old = 0;
    std::string kept;
    if (found) {
        Packed v = At(at);
        kept.assign(v.name);
        keep = kept;
        old = v.next - at;
    }
    std::string entry;
    entry.reserve(kHead + keep.size() + data.size());
    Put32(entry, static_cast<uint32_t>(keep.size()));
    Put32(entry, static_cast<uint32_t>(data.size()));
    Put32(entry, type);
    entry.append(keep);
    entry.append(data);
    values_.replace(at, old, entry);
}

bool RegKey::RemoveValue(std::string_view n) {
    bool found;
    size_t at = Seek(n, found);
    if (!found) return false;
    values_.erase(at, At(at).next - at);
    return true;
}

} // namespace machine
