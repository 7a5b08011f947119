// The Explorer window: navigation, the view of a folder, user actions and modal dialogs.
#include "webview/window.h"

#include <algorithm>
#include <cstdlib>

#include <vbs/value.h>

#include "budget.h"
#include "controls.h"
#include "page.h"
#include "webview/html.h"
#include "webview/text.h"
#include "webview/view.h"

namespace webview {

namespace {

std::string StripFileUrl(std::string s) {
    s = Trim(s);
    if (Lower(s).rfind("file:", 0) == 0) {
        s = s.substr(5);
        if (s.rfind("//", 0) == 0) s = s.substr(2);
        if (s.size() > 2 && s[0] == '/' && s[2] == ':') s = s.substr(1);
        for (char& c : s)
            if (c == '/') c = '\\';
    }
    return s;
}

// What takes the input focus when clicked; a click elsewhere leaves it to the document.
bool Focusable(const Node& n) {
    if (n.HasAttr("disabled")) return false;
    if (n.Is("INPUT") || n.Is("TEXTAREA") || n.Is("SELECT") || n.Is("BUTTON")) return true;
    return (n.Is("A") && n.HasAttr("href")) || n.HasAttr("tabindex");
}

// The button showing LABEL: a BUTTON's text or an input button's value.
bool ShowsLabel(const Node& n, const std::string& label) {
    if (n.Is("BUTTON")) return Trim(InnerText(n)) == label;
    if (!n.Is("INPUT")) return false;
    std::string type = Lower(n.Attr("type"));
    if (type != "button" && type != "submit" && type != "reset") return false;
    std::string shown = n.HasAttr("value") ? n.Attr("value")
                        : type == "submit" ? "Submit Query"
                        : type == "reset"  ? "Reset"
                                           : "";
    return Trim(shown) == label;
}

bool IsAbsolutePlace(const std::string& s) {
    return (s.size() >= 2 && s[1] == ':') || s.rfind("::", 0) == 0 || s.rfind("\\\\", 0) == 0;
}

const int kMaxDialogDepth = 8;

int Depth(const Window* w) {
    int d = 0;
    for (; w; w = w->Opener()) ++d;
    return d;
}

} // namespace

Window::Window(Platform& p, HostUI& ui, WindowOptions o, Window* opener)
    : platform_(p), ui_(ui), opt_(o), opener_(opener), ns_(p) {
    timers_.passed = [this](int64_t ms) { platform_.TimePasses(ms); };
}

Window::~Window() {
    if (!closed_) Close();
}

bool Window::Open(const std::string& place) {
    ActionScope action(opt_.actionMillis);
    bool ok = Load(place, true);
    Pump();
    return ok;
}

void Window::Unload() {
    if (page_) {
        page_->Unload();
        timers_.CancelAll();
        page_.reset();
    }
    timers_.CancelAll();
    selected_.clear();
}

bool Window::Load(const std::string& rawPlace, bool remember) {
    std::string place = StripFileUrl(rawPlace);
    if (place.empty()) place = "::{00021400-0000-0000-C000-000000000046}";
    if (!IsAbsolutePlace(place) && !EqualNoCase(place, "Desktop") &&
        !EqualNoCase(place, "My Computer")) {
        std::string base = folder_ ? folder_->path : ParentPath(location_);
        place = JoinPath(base, place);
    }
    int err = 0;
    auto folder = ns_.Open(place, &err);
    FileEntry fe;
    bool isFile = !folder && platform_.Stat(place, fe) && !fe.IsDir();
    std::string ext = Lower(Extension(LeafName(place)));
    if (!folder && isFile && (ext == "zip" || ext == "cab")) {
        // The shell refuses an archive it cannot read, and says so.
        bool zip = ext == "zip";
        ui_.Show("Explorer",
                 zip ? "The Compressed Folder is invalid or corrupted."
                     : "The Cabinet File is invalid or corrupted.",
                 16, zip ? "Compressed Folders" : "Cabinet File");
        notes.push_back("cannot open " + place + " (error " + std::to_string(err) + ")");
        return false;
    }
    if (!folder && !isFile) {
        notes.push_back("cannot open " + place);
        return false;
    }
    Unload();
    if (remember && !location_.empty()) history_.push_back(location_);
    std::string web = JoinPath(platform_.WindowsDir(), "Web");
    if (folder) {
        folder_ = folder;
        location_ = folder->path;
        ViewChoice v;
        if (folder->kind == ShellFolder::Kind::FileSystem)
            v = ChooseView(platform_, folder->path, ns_.ClassOf(*folder));
        else if (folder->kind == ShellFolder::Kind::MyComputer)
            v = ChooseView(platform_, "", FolderClass::MyComputer);
        else if (folder->kind == ShellFolder::Kind::Virtual)
            v.note = "no HTML view for " + folder->title;
        else
            v = ChooseView(platform_, "", FolderClass::Directory);
        std::string text;
        if (v.html && !platform_.ReadFile(v.page, text)) {
            v.html = false;
            v.note = "view page not readable: " + v.page;
        }
        if (!v.html) {
            notes.push_back("plain list view of " + folder->path + ": " + v.note);
            return true;
        }
        HostVariables vars{folder->title, folder->path, web};
        if (DeclaresUtf8(text)) // the values join the page's own bytes
            vars = {Utf8FromAnsi(vars.dirName), Utf8FromAnsi(vars.dirPath),
                    Utf8FromAnsi(vars.templateDir)};
        // The view page is found through the shell, which spells it as it is stored.
        auto doc =
            ParseDocument(SubstituteVariables(text, vars), "file://" + ns_.Canonical(v.page));
        page_ = std::make_unique<Page>(*this, std::move(doc), true);
    } else {
        folder_.reset();
        location_ = NormalPath(place);
        std::string text;
        platform_.ReadFile(place, text);
        page_ = std::make_unique<Page>(*this, ParseDocument(text, "file://" + location_), false);
    }
    page_->Start();
    return true;
}

bool Window::Back() {
    ActionScope action(opt_.actionMillis);
    if (history_.empty()) return false;
    std::string place = history_.back();
    history_.pop_back();
    bool ok = Load(place, false);
    Pump();
    return ok;
}

bool Window::Refresh() {
    ActionScope action(opt_.actionMillis);
    if (location_.empty() || closed_) return false;
    bool ok = Load(location_, false);
    Pump();
    return ok;
}

void Window::Close() {
    ActionScope action(opt_.actionMillis);
    if (closed_) return;
    if (dialog_ && !dialog_->Closed()) dialog_->Close();
    Unload();
    closed_ = true;
}

Window& Window::Active() {
    if (dialog_ && !dialog_->Closed()) return dialog_->Active();
    return *this;
}

Document* Window::Doc() {
    return page_ ? page_->doc.get() : nullptr;
}

bool Window::HtmlView() const {
    return page_ != nullptr;
}

std::string Window::Title() {
    if (page_) return AnsiFromUtf8(page_->doc->Title()); // the machine's code page, as a folder's
    return folder_ ? folder_->title : LeafName(location_);
}

Node* Window::Find(const std::string& given) {
    std::string id = Utf8FromAnsi(given); // the tree's texts are UTF-8
    Document* d = Doc();
    if (!d) return nullptr;
    // "link:TEXT" names the first link whose text is TEXT.
    if (id.rfind("link:", 0) == 0) {
        for (Node* a : d->ByTag("A"))
            if (Trim(InnerText(*a)) == id.substr(5)) return a;
        return nullptr;
    }
    // "button:LABEL" the first button showing LABEL.
    if (id.rfind("button:", 0) == 0) {
        for (Node* b : d->Elements())
            if (ShowsLabel(*b, id.substr(7))) return b;
        return nullptr;
    }
    if (Node* n = d->ById(id)) return n;
    auto all = d->All(id);
    return all.empty() ? nullptr : all[0];
}

std::vector<const ShellItem*> Window::Selection() {
    std::vector<const ShellItem*> out;
    if (!folder_) return out;
    for (int i : selected_)
        if (i >= 0 && size_t(i) < folder_->items.size()) out.push_back(&folder_->items[size_t(i)]);
    return out;
}

void Window::SetSelected(std::vector<int> indices) {
    // The list gives its selected items in its own order, not in the order they were picked.
    if (!std::is_sorted(indices.begin(), indices.end())) std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    selected_ = std::move(indices);
    if (!page_) return;
    for (Node* n : page_->doc->ByTag("OBJECT")) {
        if (Upper(n->Attr("classid")).find(kFileListClsid) == std::string::npos) continue;
        std::pair<std::shared_ptr<Node>, std::string> ev{n->shared_from_this(), "SelectionChanged"};
        // Changes made in one go come as one event, as the list posts it.
        if (std::find(page_->posted.begin(), page_->posted.end(), ev) == page_->posted.end())
            page_->posted.push_back(ev);
    }
}

bool Window::Select(const std::vector<std::string>& names, std::string& error) {
    ActionScope action(opt_.actionMillis);
    if (!folder_) {
        error = "no folder is shown";
        return false;
    }
    std::vector<int> sel;
    for (auto& name : names) {
        const ShellItem* it = ns_.Find(*folder_, name);
        if (!it) {
            error = "no item " + name + " in " + folder_->path;
            return false;
        }
        int i = int(it - folder_->items.data());
        if (std::find(sel.begin(), sel.end(), i) == sel.end()) sel.push_back(i);
    }
    SetSelected(std::move(sel));
    Pump();
    return true;
}

bool Window::Fire(const std::string& id, const std::string& event, std::string& error) {
    ActionScope action(opt_.actionMillis);
    Node* n = Find(id);
    if (!n) {
        error = "no element " + id;
        return false;
    }
    Page* page = page_.get();
    std::shared_ptr<Node> keep = n->shared_from_this();
    if (event == "hover" || event == "leave") {
        for (Node* cur = n; cur && cur->IsElement(); cur = cur->parent)
            cur->SetHover(event == "hover");
        page->FireEvent(n, event == "hover" ? "mouseover" : "mouseout");
    } else if (event == "click" || event == "dblclick") {
        page->MoveFocus(Focusable(*n) ? n : nullptr);
        bool checkable = n->Is("INPUT") && (EqualNoCase(n->Attr("type"), "checkbox") ||
                                            EqualNoCase(n->Attr("type"), "radio"));
        bool before = n->checked;
        if (checkable) n->checked = EqualNoCase(n->Attr("type"), "radio") ? true : !before;
        bool go = page->FireEvent(n, "click");
        if (!go && checkable) n->checked = before;
        if (event == "dblclick" && page_.get() == page && !page->unloaded) {
            go = page->FireEvent(n, "dblclick") && go;
            if (Control* c = page->ControlOf(n)) c->UserEvent("dblclick");
        }
        if (go && page_.get() == page && pendingNavigation_.empty())
            for (Node* cur = n; cur && cur->IsElement(); cur = cur->parent)
                if (cur->Is("A") && cur->HasAttr("href")) {
                    std::string href = AnsiFromUtf8(Trim(cur->Attr("href")));
                    if (href.empty() || href[0] == '#') break;
                    if (EqualNoCase(Trim(cur->Attr("target")), "_blank") &&
                        Lower(href).rfind("vbscript:", 0) != 0)
                        OpenInNewWindow(ResolvePlace(href));
                    else
                        NavigateLater(href);
                    break;
                }
    } else if (event == "rclick") {
        page->MoveFocus(Focusable(*n) ? n : nullptr);
        page->FireEvent(n, "contextmenu");
        if (Control* c = page->ControlOf(n)) c->UserEvent("contextmenu");
    } else {
        // blur, focus, change, keypress ...: the event by its name. Focus moves; an element
        // that has not got it blurs without a change.
        if (event == "focus")
            page->MoveFocus(n);
        else if (event == "blur" && page->Focused() == n)
            page->MoveFocus(nullptr);
        else
            page->FireEvent(n, event);
    }
    Pump();
    return true;
}

bool Window::Type(const std::string& id, const std::string& text, std::string& error) {
    ActionScope action(opt_.actionMillis);
    Node* n = Find(id);
    if (!n) {
        error = "no element " + id;
        return false;
    }
    if (!n->Is("INPUT") && !n->Is("TEXTAREA")) {
        error = id + " takes no text";
        return false;
    }
    if (n->HasAttr("readonly") || n->HasAttr("disabled")) {
        error = id + " is read-only";
        return false;
    }
    // Typing goes into the field that has the focus.
    if (page_) page_->MoveFocus(n);
    n->SetValue(Utf8FromAnsi(text));
    if (page_) page_->Touch();
    Pump();
    return true;
}

void Window::Wait(int64_t ms) {
    ActionScope action(opt_.actionMillis);
    int64_t end = timers_.Now() + std::max<int64_t>(ms, 0);
    // A page whose timers keep firing cannot hold the host: past this many rounds the clock
    // jumps to the end of the wait.
    const int kMaxRounds = 100000;
    for (int round = 0; !closed_; ++round) {
        int64_t next = timers_.NextDue();
        if (next < 0 || next > end) break;
        if (round == kMaxRounds || ActionOverdue()) {
            notes.push_back("too many timers: the clock skipped to the end of the wait");
            platform_.TimePasses(end - timers_.Now());
            timers_.SkipTo(end);
            break;
        }
        timers_.Advance(next - timers_.Now());
        Pump();
    }
    if (!closed_) timers_.Advance(end - timers_.Now());
    Pump();
}

void Window::Pump() {
    for (int round = 0; round < 100 && !closed_; ++round) {
        bool work = false;
        if (page_ && !page_->posted.empty()) {
            auto posted = std::move(page_->posted);
            page_->posted.clear();
            Page* page = page_.get();
            for (auto& [node, name] : posted)
                if (page_.get() == page) page->FireControlEvent(node.get(), name);
            work = true;
        }
        if (runDue_) {
            runDue_ = false;
            timers_.Advance(0);
            work = true;
        }
        if (!pendingNavigation_.empty()) {
            std::string place = std::move(pendingNavigation_);
            pendingNavigation_.clear();
            work = true;
            if (place == "<close>") {
                Close();
            } else if (place == "<back>") {
                Back();
            } else if (place == "<reload>") {
                Refresh();
            } else {
                std::string l = Lower(Trim(place));
                if (l.rfind("vbscript:", 0) == 0) {
                    if (page_) page_->RunCode(Utf8FromAnsi(place), "link");
                } else if (l.rfind("javascript:", 0) == 0) {
                    notes.push_back("javascript link not run: " + place);
                } else if (l.find("://") != std::string::npos && l.rfind("file:", 0) != 0) {
                    Runs().push_back("browse " + Trim(place));
                } else if (l.rfind("mailto:", 0) == 0) {
                    Runs().push_back("mail " + Trim(place).substr(7));
                } else {
                    Load(place, true);
                }
            }
        }
        if (!work) break;
    }
}

void Window::OpenInNewWindow(const std::string& place) {
    Runs().push_back("open " + place + " in a new window");
    if (openWindow) openWindow(place);
}

void Window::NavigateLater(const std::string& place) {
    pendingNavigation_ = place;
}

const Box* Window::Measure(Node* n) {
    return page_ ? page_->Measure(n) : nullptr;
}

bool Window::Shown(Node* n) {
    return page_ && IsShown(*n, page_->doc->sheets);
}

void Window::ResizeTo(int w, int h, bool byScript) {
    ActionScope action(opt_.actionMillis);
    if (byScript) {
        // A page cannot make its window larger than the screen.
        w = std::min(w, opt_.screenWidth);
        h = std::min(h, opt_.availHeight);
    }
    opt_.outerWidth = std::max(w, opt_.minWidth);
    opt_.outerHeight = std::max(h, opt_.minHeight + opt_.frameTop + opt_.frameBottom);
    if (page_) page_->Touch();
}

void Window::MoveTo(int x, int y) {
    opt_.left = x;
    opt_.top = y;
}

void Window::OpenDialog(const std::string& address, const std::shared_ptr<void>& argument,
                        std::shared_ptr<void>& result, const std::string& features) {
    std::string place = StripFileUrl(address);
    if (!IsAbsolutePlace(place)) {
        std::string base = page_ ? ParentPath(StripFileUrl(page_->doc->url)) : location_;
        place = JoinPath(base, place);
    }
    FileEntry fe;
    if (Depth(this) > kMaxDialogDepth || !platform_.Stat(place, fe) || fe.IsDir()) {
        notes.push_back("dialog not opened: " + place);
        throw vbs::ScriptError(-2147024809, "Invalid argument.");
    }
    WindowOptions o = opt_;
    o.frameTop = 24;
    o.frameBottom = 4;
    // The document area's size as the features give it; the frame comes on top.
    int docW = 512, docH = 432;
    for (size_t i = 0; i < features.size();) {
        size_t e = features.find_first_of(";,", i);
        if (e == std::string::npos) e = features.size();
        std::string item = features.substr(i, e - i);
        i = e + 1;
        size_t colon = item.find_first_of(":=");
        if (colon == std::string::npos) continue;
        std::string key = Lower(Trim(item.substr(0, colon)));
        int px = std::atoi(Trim(item.substr(colon + 1)).c_str());
        if (px < 100 || px > 10000) continue; // IE's smallest dialog is 100 pixels
        if (key == "dialogwidth") docW = px;
        if (key == "dialogheight") docH = px;
    }
    o.outerWidth = docW + o.frameWidth;
    o.outerHeight = docH + o.frameTop + o.frameBottom;
    dialog_ = std::make_unique<Window>(platform_, ui_, o, this);
    dialog_->modalDriver = modalDriver;
    dialog_->openWindow = openWindow;
    dialog_->dialogArguments = argument;
    notes.push_back("dialog " + place);
    dialog_->Load(place, false);
    dialog_->Pump();
    if (!dialog_->Closed()) {
        if (modalDriver) modalDriver(*dialog_);
        if (!dialog_->Closed()) dialog_->Close();
    }
    result = dialog_->returnValue;
    // The opener's timers were held while the dialog was up.
    TimePassed(dialog_->timers().Now());
}

void Window::TimePassed(int64_t ms) {
    if (ms <= 0) return;
    timers_.SkipTo(timers_.Now() + ms);
    runDue_ = true;
}

std::string Window::ResolvePlace(const std::string& address) {
    std::string place = StripFileUrl(address);
    if (place.find("://") != std::string::npos || IsAbsolutePlace(place) ||
        EqualNoCase(place, "Desktop") || EqualNoCase(place, "My Computer"))
        return place;
    std::string base = page_ ? ParentPath(StripFileUrl(page_->doc->url)) : location_;
    return JoinPath(base, place);
}

std::string Window::Resolve(const std::string& address, uint64_t* size) {
    std::string place = StripFileUrl(AnsiFromUtf8(address)); // an address of the page
    if (place.empty() || place.find("://") != std::string::npos) return {};
    if (!IsAbsolutePlace(place)) {
        std::string base = page_ ? ParentPath(StripFileUrl(page_->doc->url)) : location_;
        place = JoinPath(base, place);
    }
    FileEntry e;
    if (!platform_.Stat(place, e) || e.IsDir()) return {};
    if (size) *size = e.size;
    return ns_.Canonical(NormalPath(place));
}

} // namespace webview
