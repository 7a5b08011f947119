// An Explorer window on the simulated machine: it shows a folder through its HTML view (or
// the plain list view), runs the page's scripts, hosts its controls and raises their events,
// and opens modal dialogs. Users act on it through the methods below.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "webview/dom.h"
#include "webview/layout.h"
#include "webview/namespace.h"
#include "webview/platform.h"
#include "webview/timers.h"
#include "webview/ui.h"

namespace vbs {
class Engine;
}

namespace webview {

struct WindowOptions {
    int left = 0, top = 0;
    int outerWidth = 800, outerHeight = 600;
    // The window's frame: outer width less the document area's width, and the rows above
    // (title bar, menus, tool bars) and below (status bar) the document area.
    int frameWidth = 8, frameTop = 98, frameBottom = 26;
    int screenWidth = 1024, screenHeight = 768, availHeight = 740;
    int minWidth = 112, minHeight = 27;
    // Wall time that page script may take over one action of the user, all its calls,
    // timers and dialogs together; past it every statement ends with error 28.
    int64_t actionMillis = 20000;
    // Bytes that one call of page script may have stored, by the engine and by the host on its
    // behalf (texts shown, attributes, markup, records): past it error 7.
    size_t scriptBytes = size_t(512) << 20;
};

struct ScriptErrorRecord {
    std::string url;
    int line = 0, column = 0;
    int32_t number = 0;
    std::string description;
};

class Page; // the loaded document with its script context and controls

class Window {
  public:
    Window(Platform& p, HostUI& ui, WindowOptions o = {}, Window* opener = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Navigation. A folder path ("C:\x", "::{CLSID}", a zip file) shows the folder; any other
    // file opens as a plain page. Leaving a page raises its unload first. False (with a note)
    // when the place does not exist.
    bool Open(const std::string& place);
    bool Back();
    bool Refresh(); // F5: the view is loaded afresh (unload first)
    void Close();   // unload, then the window is gone
    bool Closed() const { return closed_; }

    // Modal dialogs opened by showModalDialog: the innermost open one, or this window.
    Window& Active();
    // Runs a dialog until it closes. The command interpreter installs one that reads the next
    // commands; without one a dialog closes as soon as it has loaded.
    std::function<void(Window&)> modalDriver;
    // Opens a place in a new Explorer window (window.open, a link to a new window, the
    // folder icon's double click); without one, the wish is only recorded among the runs.
    std::function<void(const std::string& place)> openWindow;
    void OpenInNewWindow(const std::string& place);

    // What a user does. Each returns false with `error` set when the target is missing.
    bool Select(const std::vector<std::string>& names, std::string& error);
    bool Fire(const std::string& id, const std::string& event, std::string& error);
    bool Type(const std::string& id, const std::string& text, std::string& error);
    void Wait(int64_t ms);

    // What can be read.
    Document* Doc();
    Node* Find(const std::string& id); // element by id or name (code page 1252), case ignored
    ShellFolder* Folder() { return folder_.get(); }
    std::shared_ptr<ShellFolder> FolderPtr() { return folder_; }
    std::vector<const ShellItem*> Selection();
    const std::vector<int>& SelectedIndices() const { return selected_; }
    // Changes the file list's selection; the list raises SelectionChanged afterwards.
    void SetSelected(std::vector<int> indices);
    const Box* Measure(Node* n);
    // The file an address of the page (UTF-8) names (an IMG's src): its path as stored, or ""
    // when there is none.
    std::string Resolve(const std::string& address, uint64_t* size = nullptr);
    // A place that the page names (a link's address), made whole against the page's folder.
    std::string ResolvePlace(const std::string& address);
    bool Shown(Node* n);
    bool HtmlView() const;
    std::string Location() const { return location_; }
    std::string Title();

    Platform& platform() { return platform_; }
    Namespace& shell() { return ns_; }
    HostUI& ui() { return ui_; }
    Timers& timers() { return timers_; }
    const WindowOptions& options() const { return opt_; }
    // The user sizes the window as he likes; a script (byScript) only up to the screen's size.
    void ResizeTo(int w, int h, bool byScript = false);
    void MoveTo(int x, int y);
    int ScreenTop() const { return opt_.top + opt_.frameTop; }
    int DocWidth() const { return opt_.outerWidth - opt_.frameWidth; }
    int DocHeight() const { return opt_.outerHeight - opt_.frameTop - opt_.frameBottom; }

    // Records: notes from the host (plain list view, navigation), the script errors nothing
    // handled, and commands the pages ran.
    std::vector<std::string> notes;
    std::vector<ScriptErrorRecord> scriptErrors;
    std::vector<std::string>& Runs() {
        return opener_ ? opener_->Runs() : sharedRuns ? *sharedRuns : runs_;
    }
    // Where the windows of one desktop record together what they ran; the window's own list
    // without it.
    std::vector<std::string>* sharedRuns = nullptr;
    Window* Opener() const { return opener_; }

    // Dialog results.
    std::string dialogArgumentsText;
    std::shared_ptr<void> dialogArguments; // a vbs::Value
    std::shared_ptr<void> returnValue;     // a vbs::Value

    // Runs events that controls posted (selection changes) and due work: called after every
    // user action.
    void Pump();
    Page* page() { return page_.get(); }
    // features: "dialogWidth:400px; dialogHeight:300px; help:no" and the like.
    void OpenDialog(const std::string& address, const std::shared_ptr<void>& argument,
                    std::shared_ptr<void>& result, const std::string& features = "");
    // Leave the current page for another place after the running script returns.
    void NavigateLater(const std::string& place);
    // Time that passed while a script waited (a box that closed by itself, a dialog): the
    // clock moves on at once; timers that fell due meanwhile run once the script returns.
    void TimePassed(int64_t ms);

  private:
    bool Load(const std::string& place, bool remember);
    void Unload();
    Platform& platform_;
    HostUI& ui_;
    WindowOptions opt_;
    Window* opener_;
    Namespace ns_;
    Timers timers_;
    std::unique_ptr<Page> page_;
    std::shared_ptr<ShellFolder> folder_;
    std::string location_;
    std::vector<std::string> history_;
    std::vector<std::string> runs_;
    std::unique_ptr<Window> dialog_;
    std::vector<int> selected_;
    std::string pendingNavigation_;
    bool closed_ = false;
    bool runDue_ = false;
};

} // namespace webview
