// RegExp's pattern engine: patterns checked and rewritten by regsyntax.cpp, run on PCRE2 with
// its JIT where there is one, under a backtracking budget so that a runaway pattern fails
// instead of hanging the page.
#include "vbs/rt/regexp.h"

#include "regsyntax.h"

#include <cstdio>

#include "text/codepage.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace vbs::rt {

namespace {
constexpr uint32_t kMatchLimit = 50'000'000; // about 0.1 s of backtracking
constexpr uint32_t kDepthLimit = 1'000'000;
constexpr uint32_t kHeapLimitKiB = 256 * 1024;
constexpr size_t kJitStackMax = 64 * 1024 * 1024;

// One JIT stack for each thread, shared by every pattern; it is reserved address space and
// only grows into memory as deep matches need it.
pcre2_jit_stack* threadJitStack(void*) {
    struct Holder {
        pcre2_jit_stack* stack = pcre2_jit_stack_create(64 * 1024, kJitStackMax, nullptr);
        ~Holder() {
            pcre2_jit_stack_free(stack);
            stack = nullptr; // PCRE2 falls back to a small stack of its own
        }
    };
    thread_local Holder holder;
    return holder.stack;
}
} // namespace

struct Regex::Impl {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    ~Impl() {
        pcre2_match_data_free(data);
        pcre2_match_context_free(context);
        pcre2_code_free(code);
    }
};

Regex::~Regex() = default;

std::unique_ptr<Regex> Regex::Compile(std::string_view p, bool ic, bool ml, std::string& error) {
    int n = 0;
    return Compile(p, ic, ml, error, n);
}

std::unique_ptr<Regex> Regex::Compile(std::string_view pattern, bool ignoreCase, bool multiLine,
                                      std::string& error, int& errorNumber) {
    return Compile(text::Widen(pattern), ignoreCase, multiLine, error, errorNumber);
}

std::unique_ptr<Regex> Regex::Compile(std::u16string_view pattern, bool ignoreCase, bool multiLine,
                                      std::string& error, int& errorNumber) {
    error.clear();
    errorNumber = 0;
    // The translator reads ASCII: every other code unit goes to it as the escape \uXXXX.
    std::string ascii;
    for (char16_t c : pattern) {
        if (c < 0x80) {
            ascii += char(c);
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(c));
        ascii += buf;
    }
    re::Translation t = re::Translate(ascii, ignoreCase, multiLine);
    std::u16string pcre(t.pcre.begin(), t.pcre.end()); // ASCII
    if (t.error) {
        errorNumber = t.error;
        error = re::ErrorText(t.error);
        return nullptr;
    }
    uint32_t options = PCRE2_NEVER_UTF | PCRE2_NEVER_UCP | PCRE2_MATCH_UNSET_BACKREF;
    if (ignoreCase) options |= PCRE2_CASELESS;
    int code = 0;
    PCRE2_SIZE offset = 0;
    std::unique_ptr<Regex> r(new Regex());
    r->impl_ = std::make_unique<Impl>();
    Impl& im = *r->impl_;
    im.code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pcre.data()), pcre.size(), options, &code,
                            &offset, nullptr);
    if (!im.code) { // too large or too deeply nested for PCRE2
        errorNumber = kRegexSyntax;
        error = re::ErrorText(kRegexSyntax);
        return nullptr;
    }
    bool jit = pcre2_jit_compile(im.code, PCRE2_JIT_COMPLETE) == 0;
    im.context = pcre2_match_context_create(nullptr);
    im.data = pcre2_match_data_create_from_pattern(im.code, nullptr);
    if (!im.context || !im.data) {
        errorNumber = kRegexOutOfStack;
        error = re::ErrorText(kRegexOutOfStack);
        return nullptr;
    }
    pcre2_set_match_limit(im.context, kMatchLimit);
    pcre2_set_depth_limit(im.context, kDepthLimit);
    pcre2_set_heap_limit(im.context, kHeapLimitKiB);
    if (jit) pcre2_jit_stack_assign(im.context, threadJitStack, nullptr);
    r->groups_ = static_cast<size_t>(t.groups);
    return r;
}

bool Regex::Search(std::u16string_view text, size_t start, WideMatch& m) const {
    lastError_ = 0;
    if (start > text.size()) return false;
    int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                         0, impl_->data, impl_->context);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) {
        lastError_ = kRegexOutOfStack; // match, depth, heap or JIT stack limit
        return false;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(impl_->data);
    uint32_t pairs = pcre2_get_ovector_count(impl_->data);
    m.firstIndex = ov[0];
    m.length = ov[1] - ov[0];
    m.value.assign(text.substr(ov[0], m.length));
    m.subMatches.assign(groups_, std::u16string());
    m.subMatched.assign(groups_, false);
    for (size_t g = 1; g <= groups_ && g < pairs; ++g) {
        if (ov[2 * g] == PCRE2_UNSET) continue;
        m.subMatches[g - 1].assign(text.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
        m.subMatched[g - 1] = true;
    }
    return true;
}

void Regex::Execute(std::u16string_view text, bool global,
                    const std::function<void(WideMatch&)>& found) const {
    size_t pos = 0;
    WideMatch m;
    while (Search(text, pos, m)) {
        // An empty match moves the next search on by one character.
        pos = m.firstIndex + (m.length ? m.length : 1);
        found(m);
        if (!global) break;
    }
}

std::vector<WideMatch> Regex::Execute(std::u16string_view text, bool global) const {
    std::vector<WideMatch> all;
    Execute(text, global, [&](WideMatch& m) { all.push_back(std::move(m)); });
    return all;
}

namespace {

void expand(std::u16string& out, std::u16string_view repl, std::u16string_view text,
            const WideMatch& m, size_t groups) {
    for (size_t i = 0; i < repl.size(); ++i) {
        char16_t c = repl[i];
        if (c != '$' || i + 1 >= repl.size()) {
            out += c;
            continue;
        }
        char16_t n = repl[i + 1];
        if (n == '$') {
            out += '$';
            ++i;
        } else if (n == '&') {
            out += m.value;
            ++i;
        } else if (n == '`') {
            out.append(text.substr(0, m.firstIndex));
            ++i;
        } else if (n == '\'') {
            out.append(text.substr(m.firstIndex + m.length));
            ++i;
        } else if (n >= '0' && n <= '9') {
            // Two digits when that many groups exist ("$10"), else one ("$1" then "0").
            size_t g = static_cast<size_t>(n - '0');
            size_t used = 1;
            if (i + 2 < repl.size() && repl[i + 2] >= '0' && repl[i + 2] <= '9') {
                size_t g2 = g * 10 + static_cast<size_t>(repl[i + 2] - '0');
                if (g2 >= 1 && g2 <= groups) {
                    g = g2;
                    used = 2;
                }
            }
            if (g >= 1 && g <= groups) {
                out += m.subMatches[g - 1];
                i += used;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
}

} // namespace

std::u16string Regex::Replace(std::u16string_view text, std::u16string_view replacement,
                              bool global, const std::function<void(size_t)>& grew) const {
    std::u16string out;
    size_t copied = 0, pos = 0;
    WideMatch m;
    while (Search(text, pos, m)) {
        out.append(text.substr(copied, m.firstIndex - copied));
        expand(out, replacement, text, m, groups_);
        if (grew) grew(out.size());
        copied = m.firstIndex + m.length;
        pos = m.firstIndex + (m.length ? m.length : 1);
        if (!global) break;
    }
    out.append(text.substr(copied));
    return out;
}

// The code page 1252 forms.
namespace {
Match Narrowed(const WideMatch& w) {
    Match m;
    m.firstIndex = w.firstIndex;
    m.length = w.length;
    m.value = text::Narrow(w.value);
    for (const std::u16string& s : w.subMatches) m.subMatches.push_back(text::Narrow(s));
    m.subMatched = w.subMatched;
    return m;
}
} // namespace

bool Regex::Search(std::string_view text, size_t start, Match& m) const {
    WideMatch w;
    if (!Search(text::Widen(text), start, w)) return false;
    m = Narrowed(w);
    return true;
}

std::vector<Match> Regex::Execute(std::string_view text, bool global) const {
    std::vector<Match> all;
    for (const WideMatch& w : Execute(text::Widen(text), global)) all.push_back(Narrowed(w));
    return all;
}

std::string Regex::Replace(std::string_view text, std::string_view replacement, bool global) const {
    return text::Narrow(Replace(text::Widen(text), text::Widen(replacement), global));
}

} // namespace vbs::rt
