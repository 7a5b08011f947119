// vbs::Engine: the public face of one script context, over the interpreter.
#include "vbs/engine.h"

#include "convert.h"
#include "errors.h"
#include "interp.h"
#include "parser.h"
#include "vbs/rt/locale.h"

namespace vbs {

struct Engine::Impl {
    explicit Impl(Engine* e) : in(e) {}
    Interp in;
    ErrorInfo last;
    std::string pendingName;
    std::string_view pendingText;
    bool pendingUtf8 = false;

    // Around every call into the engine: the regional settings, the native stack mark and
    // the steps budget belong to the outermost call.
    struct Entry {
        Impl& im;
        const rt::Locale* savedLocale;
        bool outermost;
        char here;
        StackMark mark{&here, &im.in};
        explicit Entry(Impl& i) : im(i), outermost(i.in.current == nullptr && i.in.depth == 0) {
            savedLocale = SwapCurLocale(im.in.locale);
            if (outermost) {
                im.in.stackBase = StackMark::Base();
                im.in.steps = 0;
                im.in.allocated = 0;
            }
        }
        ~Entry() {
            SwapCurLocale(savedLocale);
            if (outermost) im.in.DropTransient();
        }
    };

    Host& host() { return in.host ? *in.host : in.defaultHost; }

    std::string LineText(const Piece* p, int line) const {
        if (!p || line < 1 || size_t(line) > p->lines.size()) return std::string();
        return p->lines[size_t(line) - 1];
    }

    // The report is the host's own work: what it keeps of it is not charged to the call that
    // failed, which may be past its budget already.
    void Tell() {
        char here;
        StackMark quiet(&here, nullptr);
        host().OnScriptError(last);
    }

    bool Report(const Raised& r) {
        last = ErrorInfo();
        last.number = r.number;
        last.description = r.description;
        last.source = r.source;
        if (r.piece) {
            last.sourceName = r.piece->sourceName;
            last.line = r.line + r.piece->firstLine - 1;
            last.lineText = LineText(r.piece, r.line);
        } else {
            // Text given to Execute: its own lines.
            last.line = r.line;
            last.sourceName = pendingName;
            std::vector<std::string> lines = SplitLines(pendingText, pendingUtf8);
            if (r.line >= 1 && size_t(r.line) <= lines.size())
                last.lineText = lines[size_t(r.line) - 1];
        }
        last.column = r.col;
        last.compile = r.compile;
        if (last.sourceName.empty()) last.sourceName = pendingName;
        Tell();
        return false;
    }

    bool ReportCompile(const CompileError& e, const Piece& p) {
        last = ErrorInfo();
        last.number = e.number;
        last.description = CompileErrorText(e.number);
        last.source = kCompileSource;
        last.sourceName = p.sourceName;
        last.line = e.line + p.firstLine - 1;
        last.column = e.col;
        last.lineText = LineText(&p, e.line);
        last.compile = true;
        Tell();
        return false;
    }

    // Runs fn, turning whatever escapes it into a report.
    template <class Fn> bool Guard(Fn fn) {
        Entry entry(*this);
        try {
            fn();
            return true;
        } catch (const Raised& r) {
            return Report(r);
        } catch (const ScriptError& e) {
            return Report(Raised{e.number, e.description,
                                 e.source.empty() ? kRuntimeSource : e.source, 0, 0, nullptr});
        } catch (const Abort& a) {
            return Report(Raised{kOutOfStack, RuntimeErrorText(kOutOfStack), kRuntimeSource, a.line,
                                 a.col, a.piece});
        } catch (const std::bad_alloc&) {
            return Report(Raised{kOutOfMemory, RuntimeErrorText(kOutOfMemory), kRuntimeSource, 0, 0,
                                 nullptr});
        }
    }
};

Host::~Host() = default;
void Host::OnScriptError(const ErrorInfo&) {}
int Host::MsgBox(const std::string&, int buttons, const std::string&) {
    static const int first[] = {1, 1, 3, 6, 6, 4, 1, 1}; // OK, OK, Abort, Yes, Yes, Retry
    return first[buttons & 7];
}
std::string Host::InputBox(const std::string&, const std::string&, const std::string& d) {
    return d;
}
std::shared_ptr<Object> Host::CreateObject(const std::string&) {
    return nullptr;
}
std::shared_ptr<Object> Host::GetObject(const std::string&, const std::string&) {
    return nullptr;
}

Engine::Engine(Host* host) : impl_(new Impl(this)) {
    impl_->in.host = host;
    impl_->in.locale = &rt::Locale::EnglishUS();
    impl_->in.report = [this](const Raised& r) { impl_->Report(r); };
}

Engine::~Engine() {
    // Class_Terminate still runs with the engine's settings; the entry must not touch the
    // interpreter once it is gone.
    Impl::Entry entry(*impl_);
    entry.outermost = false;
    impl_.reset();
}

void Engine::SetHost(Host* host) {
    impl_->in.host = host;
}
void Engine::SetLocale(const rt::Locale& l) {
    impl_->in.locale = &l;
}
const rt::Locale& Engine::GetLocale() const {
    return *impl_->in.locale;
}
void Engine::SetLimits(const Limits& l) {
    impl_->in.limits = l;
}

void Engine::AddNamedItem(const std::string& name, std::shared_ptr<Object> object,
                          bool globalMembers) {
    Global& g = impl_->in.Define(name);
    g.kind = Global::Item;
    g.v = Value(object);
    if (globalMembers && object) impl_->in.globalMemberItems.emplace_back(name, object);
}

bool Engine::AddCode(std::string_view code, const std::string& sourceName, int firstLine,
                     bool utf8) {
    std::unique_ptr<Piece> piece;
    try {
        char here;
        StackMark mark(&here, &impl_->in); // the engine's budget of what is held applies
        piece = ParseProgram(code, false, utf8);
        SetLines(*piece, code, utf8);
    } catch (const CompileError& e) {
        Piece p;
        p.sourceName = sourceName;
        p.firstLine = firstLine;
        p.lines = SplitLines(code, utf8);
        return impl_->ReportCompile(e, p);
    } catch (const std::bad_alloc&) {
        Piece p;
        p.sourceName = sourceName;
        p.firstLine = firstLine;
        return impl_->ReportCompile(CompileError{1001, 1, 1}, p);
    } catch (const ScriptError& e) { // what compiling keeps passed the budget
        Piece p;
        p.sourceName = sourceName;
        p.firstLine = firstLine;
        return impl_->Report(
            Raised{e.number, RuntimeErrorText(e.number), kRuntimeSource, 1, 1, &p});
    }
    piece->sourceName = sourceName;
    piece->firstLine = firstLine;
    Piece* p = piece.get();
    impl_->in.Load(std::move(piece));
    if (impl_->in.stopped) return true;
    return impl_->Guard([&] { impl_->in.RunTop(*p); });
}

bool Engine::HasProcedure(std::string_view name) const {
    Global* g = impl_->in.Find(UpperName(name));
    return g && g->kind == Global::Procedure;
}

bool Engine::CallProcedure(std::string_view name, const std::vector<Value>& args, Value* result) {
    Global* g = impl_->in.Find(UpperName(name));
    if (!g || g->kind != Global::Procedure) {
        impl_->last = ErrorInfo();
        impl_->last.number = kSubNotDefined;
        impl_->last.description = RuntimeErrorText(kSubNotDefined);
        impl_->last.source = kRuntimeSource;
        return false;
    }
    if (impl_->in.stopped) return true;
    std::vector<Value> copy(args);
    std::vector<Value*> ptrs;
    for (Value& v : copy) ptrs.push_back(&v);
    return impl_->Guard([&] {
        Value r = impl_->in.CallProc(g->proc, nullptr, Args(ptrs.data(), ptrs.size()));
        if (result) *result = std::move(r);
    });
}

bool Engine::Eval(std::string_view expression, Value& result) {
    return impl_->Guard([&] { result = impl_->in.EvalText(nullptr, std::string(expression)); });
}

bool Engine::Execute(std::string_view code, const std::string& sourceName, bool utf8) {
    if (impl_->in.stopped) return true;
    // The error report names the text: the host learns it before the callback runs.
    impl_->pendingName = sourceName;
    impl_->pendingText = code;
    impl_->pendingUtf8 = utf8;
    bool ok = impl_->Guard([&] { impl_->in.ExecText(nullptr, std::string(code), utf8); });
    impl_->pendingUtf8 = false;
    impl_->pendingName.clear();
    impl_->pendingText = std::string_view();
    return ok;
}

bool Engine::GetGlobal(std::string_view name, Value& value) const {
    Global* g = impl_->in.Find(UpperName(name));
    if (!g || (g->kind != Global::Var && g->kind != Global::Const && g->kind != Global::Item))
        return false;
    value = g->v;
    return true;
}

const ErrorInfo& Engine::LastError() const {
    return impl_->last;
}
void Engine::Stop() {
    impl_->in.stopped = true;
}
bool Engine::Stopped() const {
    return impl_->in.stopped;
}

} // namespace vbs
