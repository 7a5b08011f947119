// A loaded page: script blocks, controls, events and the script host's services.
#include "page.h"

#include "budget.h"
#include "controls.h"
#include "scriptbind.h"
#include "webview/text.h"

namespace webview {

namespace {

bool Bubbles(const std::string& type) {
    return type != "blur" && type != "focus" && type != "load" && type != "unload" &&
           type != "mouseenter" && type != "mouseleave";
}

// Inline handler text may carry a "vbscript:" prefix.
std::string HandlerCode(std::string code) {
    std::string t = Trim(code);
    if (Lower(t).rfind("vbscript:", 0) == 0) return t.substr(9);
    return code;
}

// What a change event compares: a field's value and its check mark.
std::string FieldState(const Node& n) {
    return n.Value() + (n.checked ? "\1" : "\0");
}

bool IsVbs(const std::string& language) {
    std::string l = Lower(language);
    return l.empty() || l.find("vb") != std::string::npos;
}

} // namespace

Page::Page(Window& w, std::unique_ptr<Document> d, bool tmpl)
    : win(w), doc(std::move(d)), isTemplate(tmpl), engine(this) {
    // A runaway page must not hang the host: a loop without end stops with error 28.
    vbs::Limits limits;
    limits.maxSteps = 50'000'000;
    limits.maxMemory = 64u << 20;
    limits.maxAllocated = w.options().scriptBytes;
    limits.deadline = ActionDeadline();
    engine.SetLimits(limits);
    w.platform().RegisterObjects(factory, w.ui());
    window_ = MakeWindowObject(*this);
    document_ = MakeDocumentObject(*this);
    engine.AddNamedItem("window", window_, true);
}

Page::~Page() {
    // Controls hold timers of the window; they go first.
    controls_.clear();
    controlOrder_.clear();
    elements_.clear();
}

void Page::Start() {
    for (auto& s : doc->Scripts()) {
        if (scriptsOff) break;
        if (s.node->HasAttr("for") && s.node->HasAttr("event")) continue; // run on its event
        if (!IsVbs(s.language)) {
            win.notes.push_back("script block in " + s.language + " not run");
            continue;
        }
        engine.AddCode(s.code, doc->url, s.node->line, true);
    }
    for (Node* n : doc->ByTag("OBJECT")) {
        auto c = MakeControl(*this, n);
        if (!c) {
            if (n->HasAttr("classid")) win.notes.push_back("no control for " + n->Attr("classid"));
            continue;
        }
        controls_[n] = c;
        controlOrder_.push_back(c);
    }
    for (auto& c : controlOrder_) c->Loaded();
    // The file list reports its (still empty) selection while the body is being built,
    // before the page's load event.
    for (Node* n : doc->ByTag("OBJECT"))
        if (Upper(n->Attr("classid")).find(kFileListClsid) != std::string::npos) {
            FireControlEvent(n, "SelectionChanged");
            if (Control* c = ControlOf(n)) c->ListFilled();
        }
    if (Node* body = doc->Body()) FireEvent(body, "load");
}

void Page::Unload() {
    if (unloaded) return;
    unloaded = true;
    if (Node* body = doc->Body()) FireEvent(body, "unload");
}

std::shared_ptr<vbs::Object> Page::ElementObject(Node* n) {
    auto& slot = elements_[n];
    if (!slot) slot = MakeElementObject(*this, n->shared_from_this());
    return slot;
}

Control* Page::ControlOf(Node* n) {
    auto it = controls_.find(n);
    return it == controls_.end() ? nullptr : it->second.get();
}

std::vector<Control*> Page::Controls() {
    std::vector<Control*> out;
    for (auto& c : controlOrder_) out.push_back(c.get());
    return out;
}

void Page::RunCode(const std::string& code, const std::string& what) {
    if (scriptsOff || Trim(code).empty()) return;
    // The tree's code is UTF-8; the names of reports are code page 1252.
    engine.Execute(HandlerCode(code), doc->url + " (" + AnsiFromUtf8(what) + ")", true);
}

void Page::CallObject(const std::shared_ptr<vbs::Object>& fn) {
    if (scriptsOff || !fn) return;
    try {
        fn->Call("", vbs::Args());
    } catch (const vbs::ScriptError& e) {
        vbs::ErrorInfo info;
        info.number = e.number;
        info.description = e.description;
        info.source = e.source;
        info.sourceName = doc->url;
        OnScriptError(info);
    }
}

bool Page::FireEvent(Node* n, const std::string& type) {
    auto saved = event;
    event = std::make_shared<EventState>();
    event->type = type;
    event->src = n->shared_from_this();
    std::string on = "on" + type;
    bool bodyEvent = (type == "load" || type == "unload") && n == doc->Body();
    for (Node* cur = n; cur && !scriptsOff; cur = cur->parent) {
        // A handler may take this element out of the page; it stays alive for the walk.
        std::shared_ptr<Node> hold = cur->shared_from_this();
        const Node* key = bodyEvent ? nullptr : cur;
        auto h = handlers.find({key, on});
        auto code = codeHandlers.find({key, on});
        if (h != handlers.end())
            CallObject(h->second);
        else if (code != codeHandlers.end())
            RunCode(code->second, on);
        else if (cur->IsElement() && cur->HasAttr(on))
            RunCode(cur->Attr(on), cur->Id().empty() ? on : cur->Id() + " " + on);
        std::string id = bodyEvent                           ? "window"
                         : cur->kind == Node::Kind::Document ? "document"
                                                             : cur->Id();
        if (!id.empty() && !scriptsOff) {
            std::string proc = id + "_" + on;
            if (engine.HasProcedure(proc)) engine.CallProcedure(proc, {});
        }
        if (event->cancelBubble || !Bubbles(type)) break;
    }
    bool go = !(event->returnSet && !event->returnValue);
    event = saved;
    Touch();
    return go;
}

void Page::FireControlEvent(Node* n, const std::string& name) {
    if (scriptsOff || unloaded) return;
    std::shared_ptr<Node> hold = n->shared_from_this();
    std::string id = n->Id();
    for (auto& s : doc->Scripts())
        if (EqualNoCase(s.node->Attr("for"), id) && EqualNoCase(s.node->Attr("event"), name) &&
            IsVbs(s.language))
            RunCode(s.code, id + " " + name);
    std::string proc = AnsiFromUtf8(id) + "_" + name;
    if (!id.empty() && engine.HasProcedure(proc)) engine.CallProcedure(proc, {});
    Touch();
}

void Page::MoveFocus(Node* n) {
    if (focused_.get() == n) return;
    std::shared_ptr<Node> old = std::move(focused_);
    focused_.reset();
    if (old) {
        if (FieldState(*old) != focusState_) FireEvent(old.get(), "change");
        FireEvent(old.get(), "blur");
    }
    if (!n || unloaded) return;
    focused_ = n->shared_from_this();
    focusState_ = FieldState(*n);
    FireEvent(n, "focus");
}

const Box* Page::Measure(Node* n) {
    if (dirty_ || w_ != win.DocWidth() || h_ != win.DocHeight()) {
        w_ = win.DocWidth();
        h_ = win.DocHeight();
        layout_.Run(*doc, w_, h_);
        dirty_ = false;
    }
    return layout_.BoxOf(n);
}

void Page::OnScriptError(const vbs::ErrorInfo& e) {
    ScriptErrorRecord r;
    r.url = e.sourceName.empty() ? doc->url : e.sourceName;
    r.line = e.line;
    r.column = e.column;
    r.number = e.number;
    r.description = e.description;
    win.scriptErrors.push_back(r);
    char code[16];
    std::snprintf(code, sizeof code, "%d", 0);
    std::string text =
        "An error has occurred in the script on this page.\r\n\r\nLine: " + std::to_string(e.line) +
        "\r\nChar: " + std::to_string(e.column) + "\r\nError: " + e.description +
        "\r\nCode: " + code + "\r\nURL: " + doc->url +
        "\r\n\r\nDo you want to continue running scripts on this page?";
    if (win.ui().ShowScriptError(e.number, e.description, text) == kNo) scriptsOff = true;
}

int Page::MsgBox(const std::string& text, int buttons, const std::string& title) {
    return win.ui().Show("MsgBox", text, buttons, title.empty() ? "VBScript" : title);
}

std::string Page::InputBox(const std::string& prompt, const std::string& title,
                           const std::string& def) {
    return win.ui().Input(prompt, title.empty() ? "VBScript" : title, def);
}

std::shared_ptr<vbs::Object> Page::CreateObject(const std::string& progId) {
    return factory.Create(progId);
}

} // namespace webview
