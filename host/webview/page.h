// A loaded page: its document, its script context, the objects scripts see and the controls
// it hosts. The window owns one page at a time.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <vbs/engine.h>
#include <vbs/object.h>

#include "webview/dom.h"
#include "webview/layout.h"
#include "webview/window.h"

namespace webview {

class Control;

// window.event while a DOM event runs.
struct EventState {
    std::string type;
    std::shared_ptr<Node> src;
    bool returnValue = true;
    bool cancelBubble = false;
    bool returnSet = false;
};

class Page : public vbs::Host {
  public:
    Page(Window& w, std::unique_ptr<Document> doc, bool isTemplate);
    ~Page() override;

    // Runs the script blocks, creates the controls, raises the first SelectionChanged and the
    // load event.
    void Start();
    void Unload();

    Window& win;
    std::unique_ptr<Document> doc;
    bool isTemplate;
    vbs::Engine engine;
    vbs::ObjectFactory factory;

    // Script objects, one per node so that Is compares them as the same.
    std::shared_ptr<vbs::Object> ElementObject(Node* n);
    std::shared_ptr<vbs::Object> WindowObject() { return window_; }
    std::shared_ptr<vbs::Object> DocumentObject() { return document_; }
    Control* ControlOf(Node* n);
    std::vector<Control*> Controls();

    // Handlers set by assigning to onclick and the like; the inline attribute otherwise.
    std::map<std::pair<const Node*, std::string>, std::shared_ptr<vbs::Object>> handlers;
    std::map<std::pair<const Node*, std::string>, std::string> codeHandlers;
    // Raises a DOM event ("click") on an element, bubbling to its ancestors. Returns false
    // when a handler cancelled the default action.
    bool FireEvent(Node* n, const std::string& type);
    // Raises a control's event: the routine id_event and SCRIPT FOR blocks.
    void FireControlEvent(Node* n, const std::string& event);
    // Runs code text (timers, inline handlers).
    void RunCode(const std::string& code, const std::string& what);
    void CallObject(const std::shared_ptr<vbs::Object>& fn);
    std::shared_ptr<EventState> event;

    // The input focus: moving it away from a field raises change (when its value or check
    // mark differs from what it was when the field got the focus), then blur; the element
    // that gets it (none: the document) raises focus.
    void MoveFocus(Node* n);
    Node* Focused() const { return focused_.get(); }

    // Layout, redone when the document has changed since it was last measured.
    void Touch() { dirty_ = true; }
    const Box* Measure(Node* n);

    // Events posted by controls, run by Window::Pump.
    std::vector<std::pair<std::shared_ptr<Node>, std::string>> posted;
    bool scriptsOff = false;
    bool unloaded = false;

    // vbs::Host
    void OnScriptError(const vbs::ErrorInfo& e) override;
    int MsgBox(const std::string& text, int buttons, const std::string& title) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& def) override;
    std::shared_ptr<vbs::Object> CreateObject(const std::string& progId) override;
    double Now() override { return win.platform().Now(); }

  private:
    std::shared_ptr<vbs::Object> window_, document_;
    // Kept for the page's life: scripts see one object per element, with its expandos.
    std::map<const Node*, std::shared_ptr<vbs::Object>> elements_;
    std::map<const Node*, std::shared_ptr<Control>> controls_;
    std::vector<std::shared_ptr<Control>> controlOrder_;
    std::shared_ptr<Node> focused_;
    std::string focusState_;
    Layout layout_;
    bool dirty_ = true;
    int w_ = 0, h_ = 0;
};

} // namespace webview
