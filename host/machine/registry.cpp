// The registry: keys in memory, loaded from the machine's REGEDIT4 file and its journal. Every
// write locks the file, catches up with what other processes changed, applies the change and
// adds it to the journal; once the journal grows big, the file is written whole anew
// (and replaces the old one by rename) with an empty journal beside it. So no write is lost,
// no reader sees a torn file, and a write costs what it changes.
#include "machine/registry.h"

#include <algorithm>
#include <mutex>

#include "filelock.h"
#include "machine/error.h"
#include "regjournal.h"
#include "regtree.h"

namespace machine {

RegValue RegValue::String(std::string_view text, uint32_t type) {
    RegValue v;
    v.type = type;
    v.data.assign(text);
    v.data += '\0';
    return v;
}

RegValue RegValue::Dword(uint32_t x) {
    RegValue v;
    v.type = kRegDword;
    for (int i = 0; i < 4; ++i) v.data += static_cast<char>((x >> (8 * i)) & 0xFF);
    return v;
}

std::optional<uint32_t> RegValue::DwordOf(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (negative) return std::nullopt;
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
        if (d >= base) return std::nullopt;
        v = v * uint64_t(base) + uint64_t(d);
    }
    if (negative ? v > 0x80000000u : v > 0xFFFFFFFFu) return std::nullopt;
    return uint32_t(negative ? 0 - v : v);
}

RegValue RegValue::Binary(std::string_view bytes) {
    RegValue v;
    v.type = kRegBinary;
    v.data.assign(bytes);
    return v;
}

RegValue RegValue::MultiString(const std::vector<std::string>& items) {
    RegValue v;
    v.type = kRegMultiSz;
    for (const auto& s : items) v.data += s, v.data += '\0';
    v.data += '\0';
    return v;
}

std::string RegValue::AsString() const {
    size_t nul = data.find('\0');
    return data.substr(0, nul);
}

uint32_t RegValue::AsDword() const {
    uint32_t x = 0;
    for (size_t i = 0; i < 4 && i < data.size(); ++i)
        x |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return x;
}

std::vector<std::string> RegValue::AsMultiString() const {
    std::vector<std::string> r;
    size_t i = 0;
    while (i < data.size()) {
        size_t nul = data.find('\0', i);
        if (nul == std::string::npos) nul = data.size();
        if (nul == i) break;
        r.push_back(data.substr(i, nul - i));
        i = nul + 1;
    }
    return r;
}

namespace {

const char* FullRootName(std::string_view head) {
    static const char* kNames[][2] = {{"HKLM", "HKEY_LOCAL_MACHINE"},
                                      {"HKCU", "HKEY_CURRENT_USER"},
                                      {"HKCR", "HKEY_CLASSES_ROOT"},
                                      {"HKU", "HKEY_USERS"},
                                      {"HKCC", "HKEY_CURRENT_CONFIG"}};
    for (auto& n : kNames)
        if (SameText(head, n[0]) || SameText(head, n[1])) return n[1];
    return nullptr;
}

struct Tree {
    RegKey hklm, hku;
    Tree() {
        hklm.name = "HKEY_LOCAL_MACHINE";
        hku.name = "HKEY_USERS";
    }
    RegKey* Root(const std::string& name) { return name == "HKEY_USERS" ? &hku : &hklm; }
};

template <class F> void ForEachPart(std::string_view rest, F f) {
    size_t i = 0;
    while (i <= rest.size()) {
        size_t e = rest.find('\\', i);
        if (e == std::string_view::npos) e = rest.size();
        if (e > i)
            if (!f(rest.substr(i, e - i))) return;
        i = e + 1;
    }
}

void SplitPath(std::string_view path, std::string& root, std::string& rest) {
    if (!MapRoot(path, root, rest))
        throw Error(Err::InvalidRoot,
                    "Invalid root in registry key \"" + std::string(path) + "\".");
}

// The path as the file keeps it: the stored root, then the parts.
std::string StoredPath(std::string_view path) {
    std::string root, rest;
    SplitPath(path, root, rest);
    ForEachPart(rest, [&](std::string_view part) {
        root += '\\';
        root += part;
        return true;
    });
    return root;
}

RegKey* Find(Tree& t, std::string_view path) {
    std::string root, rest;
    SplitPath(path, root, rest);
    RegKey* k = t.Root(root);
    ForEachPart(rest, [&](std::string_view part) {
        k = k->Sub(part);
        return k != nullptr;
    });
    return k;
}

// A line break or NUL in a name would tear the REGEDIT4 file, which then could not be read
// back: such names are refused.
void CheckName(std::string_view name) {
    if (HasBadNameChar(name))
        throw Error(Err::InvalidArgument, "a registry name cannot hold a line break");
}

RegKey* Child(RegKey* k, std::string_view part) {
    CheckName(part);
    return k->MakeSub(part);
}

RegKey* Make(Tree& t, std::string_view path) {
    std::string root, rest;
    SplitPath(path, root, rest);
    if (KeyDepth(rest) > kMaxKeyDepth)
        throw Error(Err::InvalidArgument, "a registry key can be at most " +
                                              std::to_string(kMaxKeyDepth) + " levels deep");
    RegKey* k = t.Root(root);
    ForEachPart(rest, [&](std::string_view part) {
        k = Child(k, part);
        return true;
    });
    return k;
}

bool Remove(Tree& t, std::string_view path) {
    std::string root, given, rest;
    SplitPath(path, root, given);
    size_t first = path.find('\\');
    if (first == std::string_view::npos ||
        path.find_first_not_of('\\', first) == std::string_view::npos)
        return false; // a root, or the key a root's view stands for, is never deleted
    ForEachPart(given, [&](std::string_view part) {
        if (!rest.empty()) rest += '\\';
        rest += part;
        return true;
    });
    size_t slash = rest.rfind('\\');
    std::string_view last = slash == std::string::npos ? std::string_view(rest)
                                                       : std::string_view(rest).substr(slash + 1);
    if (last.empty()) return false; // a root is never deleted
    // Nor a key that a root stands for, or one above it, however the path spells it.
    static const std::pair<const char*, const char*> kViews[] = {
        {"HKEY_LOCAL_MACHINE", "SOFTWARE\\Classes"},
        {"HKEY_USERS", ".DEFAULT"},
        {"HKEY_LOCAL_MACHINE", "Config\\0001"}};
    for (auto& [viewRoot, viewKey] : kViews) {
        std::string_view v = viewKey;
        if (root == viewRoot && v.size() >= rest.size() &&
            SameText(v.substr(0, rest.size()), rest) &&
            (v.size() == rest.size() || v[rest.size()] == '\\'))
            return false;
    }
    RegKey* k = t.Root(root);
    std::string_view above =
        slash == std::string::npos ? std::string_view() : std::string_view(rest).substr(0, slash);
    bool found = true;
    ForEachPart(above, [&](std::string_view part) {
        k = k->Sub(part);
        return found = k != nullptr;
    });
    if (!found) return false;
    return k->RemoveSub(last);
}

// Applies parsed changes, remembering the last key for the common run of values under it.
class Applier {
  public:
    explicit Applier(Tree& t) : t_(t) {}
    void operator()(const RegOp& op) {
        switch (op.kind) {
        case RegOp::kDeleteKey:
            Remove(t_, op.key);
            last_ = nullptr;
            lastPath_.clear();
            stack_.clear();
            break;
        case RegOp::kCreateKey:
            Key(op.key);
            break;
        case RegOp::kSetValue: {
            RegKey* k = Key(op.key);
            k->SetValue(op.name, op.value.type, op.value.data);
            break;
        }
        case RegOp::kDeleteValue:
            if (RegKey* k = Find(t_, op.key)) k->RemoveValue(op.name);
            break;
        }
    }

  private:
    // Keys come one below another: the parts that a path shares with the last one are not
    // looked up again.
    RegKey* Key(const std::string& path) {
        if (last_ && path == lastPath_) return last_;
        size_t same = 0;
        while (same < path.size() && same < lastPath_.size() && path[same] == lastPath_[same])
            ++same;
        size_t kept = 0;
        while (kept < stack_.size() && stack_[kept].first <= same &&
               (stack_[kept].first == path.size() || path[stack_[kept].first] == '\\'))
            ++kept;
        stack_.resize(kept);
        size_t at = 0;
        RegKey* k = nullptr;
        if (kept) {
            at = stack_.back().first;
            k = stack_.back().second;
        } else {
            at = std::min(path.find('\\'), path.size());
            k = Make(t_, std::string_view(path).substr(0, at));
            stack_.emplace_back(at, k);
        }
        while (at < path.size()) {
            size_t end = std::min(path.find('\\', at + 1), path.size());
            std::string_view part = std::string_view(path).substr(at + 1, end - at - 1);
            if (!part.empty()) {
                k = Child(k, part);
                stack_.emplace_back(end, k);
            }
            at = end;
        }
        last_ = k;
        lastPath_ = path;
        return k;
    }
    Tree& t_;
    RegKey* last_ = nullptr;
    std::string lastPath_;
    std::vector<std::pair<size_t, RegKey*>> stack_; // where each part of lastPath_ ends, its key
};

} // namespace

// The journal is folded once it outgrows an eighth of the file (or 16 KB), so that reading
// both costs little more than reading the file, while on average a write pays for folding
// eight bytes for each byte it adds, whatever the size of the registry.
const uint64_t kJournalMin = 16384;

struct Registry::Impl {
    std::recursive_mutex mu; // one machine may serve several script threads
    std::string file, lockFile, journalFile;
    std::unique_ptr<Journal> journal;
    std::unique_ptr<Tree> tree = std::make_unique<Tree>();
    FileStamp stamp; // of the file as read
    bool loaded = false;
    Journal::Apply applyJournal = [this](std::string_view fragment) {
        Applier apply(*tree);
        ParseRegFragment(fragment, journalFile, [&](RegOp& op) { apply(op); });
    };

    // Catches up with the file and its journal. The file is only ever replaced by rename and
    // the journal only added to (or replaced), so what was read stays true until they change.
    void Refresh() {
        FileStamp now = FileStamp::Of(file);
        try {
            if (loaded && now == stamp && journal->CatchUp(stamp, applyJournal)) return;
            loaded = false;
            tree = std::make_unique<Tree>();
            if (now.exists) {
                Applier apply(*tree);
                if (!ReadRegFile(file, [&](RegOp& op) { apply(op); }))
                    throw Error(Err::Io, "cannot read " + file);
            }
            stamp = now;
            journal->Forget();
            journal->CatchUp(stamp, applyJournal);
        } catch (...) {
            loaded = false;
            throw;
        }
        loaded = true;
    }

    // Writes the whole registry as the file, with an empty journal beside it.
    void Fold() {
        std::string text = "REGEDIT4\n\n";
        FormatRegKey(tree->hklm, tree->hklm.name, text);
        FormatRegKey(tree->hku, tree->hku.name, text);
        ReplaceFile(file, text);
        stamp = FileStamp::Of(file);
        journal->Start(stamp);
    }

    // f applies a change to the tree and lists it in ops (nothing when nothing changed).
    template <class F> auto Change(F f) {
        FileLock lock(lockFile, true);
        Refresh();
        std::vector<RegOp> ops;
        auto result = [&] {
            try {
                return f(*tree, ops);
            } catch (...) {
                loaded = false; // a change refused halfway: forget it, the files hold the truth
                throw;
            }
        }();
        if (ops.empty()) return result;
        std::string fragment;
        FormatRegOps(ops, fragment);
        try {
            if (!stamp.exists || journal->torn()) {
                Fold();
                return result;
            }
            if (!journal->applies()) journal->Start(stamp);
            journal->Append(fragment);
        } catch (...) {
            loaded = false; // memory is ahead of the files now: read them again next time
            throw;
        }
        if (journal->size() > std::max<uint64_t>(stamp.size / 8, kJournalMin)) {
            try {
                Fold();
            } catch (const Error&) {
                loaded = false; // the change is in the journal; a later write folds it
            }
        }
        return result;
    }
};

Registry::Registry(std::string file, std::string lockFile) : impl_(std::make_unique<Impl>()) {
    impl_->journalFile = file + ".journal";
    impl_->journal = std::make_unique<Journal>(impl_->journalFile);
    impl_->file = std::move(file);
    impl_->lockFile = std::move(lockFile);
}

Registry::~Registry() = default;

void Registry::Refresh() {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    impl_->Refresh();
}

std::optional<RegValue> Registry::Read(std::string_view key, std::string_view name) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    impl_->Refresh();
    RegKey* k = Find(*impl_->tree, key);
    if (!k) return std::nullopt;
    return k->Value(name);
}

bool Registry::KeyExists(std::string_view key) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    impl_->Refresh();
    return Find(*impl_->tree, key) != nullptr;
}

std::vector<std::string> Registry::SubKeys(std::string_view key) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    impl_->Refresh();
    std::vector<std::string> r;
    if (RegKey* k = Find(*impl_->tree, key))
        for (const auto& [name, sub] : k->subs()) r.push_back(sub->name);
    return r;
}

std::vector<std::pair<std::string, RegValue>> Registry::Values(std::string_view key) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    impl_->Refresh();
    std::vector<std::pair<std::string, RegValue>> r;
    if (RegKey* k = Find(*impl_->tree, key))
        k->EachValue([&](std::string_view name, uint32_t type, std::string_view data) {
            r.emplace_back(std::string(name), RegValue{type, std::string(data)});
        });
    return r;
}

void Registry::Write(std::string_view key, std::string_view name, const RegValue& value) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    CheckName(name);
    // Windows ME keeps a value's data in at most 16,300 bytes and refuses a longer one.
    if (value.data.size() > 16300)
        throw Error(Err::InvalidArgument, "a registry value holds at most 16,300 bytes");
    impl_->Change([&](Tree& t, std::vector<RegOp>& ops) {
        RegKey* k = Make(t, key);
        k->SetValue(name, value.type, value.data);
        ops.push_back({RegOp::kSetValue, StoredPath(key), std::string(name), value});
        return 0;
    });
}

void Registry::CreateKey(std::string_view key) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    impl_->Change([&](Tree& t, std::vector<RegOp>& ops) {
        if (Find(t, key)) return false;
        Make(t, key);
        ops.push_back({RegOp::kCreateKey, StoredPath(key), "", {}});
        return true;
    });
}

bool Registry::DeleteValue(std::string_view key, std::string_view name) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    {
        impl_->Refresh();
        RegKey* k = Find(*impl_->tree, key);
        if (!k || !k->Value(name)) return false;
    }
    return impl_->Change([&](Tree& t, std::vector<RegOp>& ops) {
        RegKey* k = Find(t, key);
        if (!k || !k->RemoveValue(name)) return false;
        ops.push_back({RegOp::kDeleteValue, StoredPath(key), std::string(name), {}});
        return true;
    });
}

bool Registry::DeleteKey(std::string_view key) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    impl_->Refresh();
    if (!Find(*impl_->tree, key)) return false;
    return impl_->Change([&](Tree& t, std::vector<RegOp>& ops) {
        if (!Remove(t, key)) return false;
        ops.push_back({RegOp::kDeleteKey, StoredPath(key), "", {}});
        return true;
    });
}

void Registry::Import(std::string_view text, const std::string& sourceName) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    std::vector<RegOp> ops;
    ParseRegFile(text, sourceName, [&](RegOp& op) { ops.push_back(std::move(op)); });
    impl_->Change([&](Tree& t, std::vector<RegOp>& changes) {
        Applier apply(t);
        for (const RegOp& op : ops) apply(op);
        changes = std::move(ops);
        return 0;
    });
}

std::string Registry::Export(std::string_view key) {
    std::lock_guard<std::recursive_mutex> guard(impl_->mu);
    impl_->Refresh();
    std::string out = "REGEDIT4\n\n";
    if (key.empty()) {
        FormatRegKey(impl_->tree->hklm, impl_->tree->hklm.name, out);
        FormatRegKey(impl_->tree->hku, impl_->tree->hku.name, out);
        return out;
    }
    RegKey* k = Find(*impl_->tree, key);
    if (!k) throw Error(Err::RegistryMissing, "no registry key " + std::string(key));
    size_t slash = key.find('\\');
    std::string path = FullRootName(key.substr(0, slash));
    ForEachPart(slash == std::string_view::npos ? std::string_view() : key.substr(slash + 1),
                [&](std::string_view part) {
                    path += '\\';
                    path += part;
                    return true;
                });
    FormatRegKey(*k, path, out);
    return out;
}

} // namespace machine
