// The file list, thumbnail, folder icon and media player controls.
#include "controls.h"

#include <algorithm>

#include <vbs/value.h>

#include "page.h"
#include "shellobjects.h"
#include "webview/text.h"

namespace webview {

using vbs::Args;
using vbs::ScriptError;
using vbs::Value;

Control::Control(Page& page, Node* node)
    : page_(page), node_(node), keep_(node->shared_from_this()) {}

std::string Control::Param(const std::string& name) const {
    for (auto& c : node_->children)
        if (c->Is("PARAM") && EqualNoCase(c->Attr("name"), name))
            return AnsiFromUtf8(c->Attr("value")); // controls speak the machine's code page
    return {};
}

namespace {

class SelectedItemsObject : public vbs::Object {
  public:
    SelectedItemsObject(Window& w, std::shared_ptr<ShellFolder> f, std::vector<int> sel)
        : w_(w), f_(std::move(f)), sel_(std::move(sel)) {}
    std::string TypeName() const override { return "FolderItems"; }
    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "Count") || SameName(name, "length")) return Value(int32_t(sel_.size()));
        if (name.empty() || SameName(name, "Item")) {
            if (args.empty()) throw ScriptError(450);
            int32_t i = args[0].toLong();
            if (i < 0 || size_t(i) >= sel_.size()) return Value::Nothing();
            return Value(MakeFolderItemObject(w_.shell(), f_, sel_[size_t(i)]));
        }
        throw ScriptError(438);
    }
    bool Enumerate(std::vector<Value>& items) override {
        for (int i : sel_) items.push_back(Value(MakeFolderItemObject(w_.shell(), f_, i)));
        return true;
    }

  private:
    Window& w_;
    std::shared_ptr<ShellFolder> f_;
    std::vector<int> sel_;
};

class FileList : public Control {
  public:
    using Control::Control;
    std::string TypeName() const override { return "IShellFolderViewDual"; }
    std::shared_ptr<ShellFolder> Folder() {
        auto cur = page_.win.FolderPtr();
        if (cur && !filled_) {
            // The list raises its first SelectionChanged before it holds the folder's items.
            if (!empty_ || empty_->path != cur->path) {
                empty_ = std::make_shared<ShellFolder>(*cur);
                empty_->items.clear();
                folderObject_.reset();
            }
            cur = empty_;
        }
        if (cur != folder_) {
            folder_ = cur;
            folderObject_.reset();
        }
        return folder_;
    }
    void ListFilled() override {
        filled_ = true;
        empty_.reset();
    }
    Value Get(std::string_view name, Args args) override {
        Window& w = page_.win;
        if (SameName(name, "Folder")) {
            auto f = Folder();
            if (!f) return Value::Nothing();
            if (!folderObject_) folderObject_ = MakeFolderObject(w.shell(), f);
            return Value(folderObject_);
        }
        if (SameName(name, "SelectedItems")) {
            auto f = Folder();
            if (!f) throw ScriptError(91);
            return Value(std::make_shared<SelectedItemsObject>(w, f, w.SelectedIndices()));
        }
        if (SameName(name, "FocusedItem")) {
            auto f = Folder();
            if (!f || w.SelectedIndices().empty()) return Value::Nothing();
            return Value(MakeFolderItemObject(w.shell(), f, w.SelectedIndices().front()));
        }
        if (SameName(name, "SelectItem")) {
            SelectItem(args);
            return Value();
        }
        if (SameName(name, "CurrentViewMode")) return Value(int32_t(4));
        if (SameName(name, "ViewOptions")) return Value(int32_t(0));
        throw ScriptError(438);
    }
    void Call(std::string_view name, Args args) override {
        if (SameName(name, "SelectItem"))
            SelectItem(args);
        else
            Get(name, args);
    }
    std::string State() const override {
        return std::to_string(page_.win.SelectedIndices().size()) + " selected";
    }

  private:
    void SelectItem(Args args) {
        if (args.size() < 2) throw ScriptError(450);
        Window& w = page_.win;
        auto f = Folder();
        const ShellItem* it = args[0].isObject() ? ItemOfObject(args[0].objectPtr()) : nullptr;
        if (!f || !it) throw ScriptError(5);
        int index = -1;
        // An item of the list's own folder knows its place; others are found by path.
        if (it >= f->items.data() && it < f->items.data() + f->items.size())
            index = int(it - f->items.data());
        else
            for (size_t i = 0; i < f->items.size(); ++i)
                if (EqualNoCase(f->items[i].path, it->path)) index = int(i);
        if (index < 0) throw ScriptError(5);
        int flags = args[1].toLong();
        std::vector<int> sel = w.SelectedIndices();
        if (flags & 4) sel.clear();
        // The selection is kept in the list's order, so one search finds the item's place.
        auto pos = std::lower_bound(sel.begin(), sel.end(), index);
        bool there = pos != sel.end() && *pos == index;
        if (flags & 1) {
            if (!there) sel.insert(pos, index);
        } else if (there) {
            sel.erase(pos);
        }
        w.SetSelected(std::move(sel));
    }
    std::shared_ptr<ShellFolder> folder_, empty_;
    std::shared_ptr<vbs::Object> folderObject_;
    bool filled_ = false;
};

bool IsPicture(const std::string& path) {
    std::string e = Lower(Extension(LeafName(path)));
    for (auto* x : {"bmp", "gif", "jpg", "jpeg", "jpe", "png", "ico", "wmf", "emf", "tif", "tiff",
                    "htm", "html", "mht", "mhtml"})
        if (e == x) return true;
    return false;
}

class Thumbnail : public Control {
  public:
    using Control::Control;
    ~Thumbnail() override { Cancel(); }
    std::string TypeName() const override { return "Thumbnail"; }
    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "DisplayFile")) {
            if (args.empty()) throw ScriptError(450);
            DisplayFile(args[0].toString());
            return Value();
        }
        if (SameName(name, "haveThumbnail")) return Value::Bool(have_);
        if (SameName(name, "totalSpace")) return Value(driveReady_ ? ByteSizeText(total_) : "");
        if (SameName(name, "freeSpace")) return Value(driveReady_ ? ByteSizeText(free_) : "");
        if (SameName(name, "usedSpace"))
            return Value(driveReady_ ? ByteSizeText(total_ - free_) : "");
        throw ScriptError(438);
    }
    std::string State() const override {
        if (driveReady_)
            return "drive " + file_ + " total " + ByteSizeText(total_) + " free " +
                   ByteSizeText(free_);
        return have_ ? "thumbnail of " + file_ : "no thumbnail";
    }
    ControlView View() const override {
        ControlView v;
        v.file = file_;
        v.ready = have_;
        v.drive = IsDriveRoot(file_) && total_ > 0;
        v.total = total_;
        v.free = free_;
        return v;
    }

  private:
    void Cancel() {
        if (timer_) page_.win.timers().Cancel(timer_);
        timer_ = 0;
    }
    void DisplayFile(const std::string& path) {
        Cancel();
        have_ = driveReady_ = false;
        file_ = path;
        Window& w = page_.win;
        if (IsDriveRoot(path)) {
            for (auto& d : w.platform().Drives())
                if (EqualNoCase(d.letter, path.substr(0, 1)) && d.ready) {
                    total_ = d.total;
                    free_ = std::min(d.free, d.total);
                    // The chart is drawn first; its texts follow half a second later.
                    timer_ = w.timers().Start(500, [this] {
                        timer_ = 0;
                        driveReady_ = true;
                    });
                }
            return;
        }
        FileEntry e;
        if (!IsPicture(path) || !w.platform().Stat(path, e) || e.IsDir()) return;
        timer_ = w.timers().Start(200, [this] {
            timer_ = 0;
            have_ = true;
            page_.FireControlEvent(node_, "OnThumbnailReady");
        });
    }
    bool have_ = false, driveReady_ = false;
    uint64_t total_ = 0, free_ = 0;
    std::string file_;
    int timer_ = 0;
};

class FolderIcon : public Control {
  public:
    using Control::Control;
    std::string TypeName() const override { return "FolderIcon"; }
    Value Get(std::string_view name, Args) override {
        if (SameName(name, "scale")) return Value(Param("scale"));
        throw ScriptError(438);
    }
    bool UserEvent(const std::string& e) override {
        Window& w = page_.win;
        std::string path = w.Folder() ? w.Folder()->path : w.Location();
        if (e == "contextmenu") {
            w.Runs().push_back("context menu of " + path);
            return true;
        }
        if (e == "dblclick") {
            w.OpenInNewWindow(path);
            return true;
        }
        return false;
    }
    std::string State() const override { return "scale " + Param("scale"); }
    ControlView View() const override {
        ControlView v;
        v.scale = Param("scale");
        return v;
    }
};

class MediaPlayer : public Control {
  public:
    MediaPlayer(Page& p, Node* n) : Control(p, n) {
        autostart_ = !EqualNoCase(Param("AutoStart"), "false") && !Param("AutoStart").empty() &&
                     Param("AutoStart") != "0";
        showDisplay_ = !EqualNoCase(Param("ShowDisplay"), "false");
    }
    std::string TypeName() const override { return "MediaPlayer"; }
    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "filename") || SameName(name, "FileName")) return Value(file_);
        if (SameName(name, "autostart")) return Value::Bool(autostart_);
        if (SameName(name, "ShowDisplay")) return Value::Bool(showDisplay_);
        if (SameName(name, "PlayState")) return Value(int32_t(playing_ ? 2 : 0));
        if (SameName(name, "width") || SameName(name, "height"))
            return Value(node_->style.Get(Lower(name)).empty() ? node_->Attr(Lower(name))
                                                               : node_->style.Get(Lower(name)));
        if (SameName(name, "Open")) {
            if (args.empty()) throw ScriptError(450);
            file_ = args[0].toString();
            playing_ = autostart_ && !file_.empty();
            return Value();
        }
        if (SameName(name, "play")) {
            if (!file_.empty()) playing_ = true;
            return Value();
        }
        if (SameName(name, "Stop")) {
            playing_ = false;
            return Value();
        }
        throw ScriptError(438);
    }
    void Let(std::string_view name, Args, const Value& v) override {
        if (SameName(name, "filename") || SameName(name, "FileName")) {
            file_ = v.toString();
            playing_ = autostart_ && !file_.empty();
        } else if (SameName(name, "autostart")) {
            autostart_ =
                v.isString() ? EqualNoCase(v.str(), "true") || v.str() == "-1" : v.toBool();
        } else if (SameName(name, "ShowDisplay")) {
            showDisplay_ = v.toBool();
        } else if (SameName(name, "width") || SameName(name, "height")) {
            node_->style.Set(Lower(name), v.toString());
            page_.Touch();
        } else {
            throw ScriptError(438);
        }
    }
    std::string State() const override {
        return (file_.empty() ? std::string("no file") : "file " + file_) +
               (autostart_ ? ", autostart" : "") + (playing_ ? ", playing" : ", stopped");
    }
    ControlView View() const override {
        ControlView v;
        v.file = file_;
        v.playing = playing_;
        return v;
    }

  private:
    std::string file_;
    bool autostart_ = false, showDisplay_ = true, playing_ = false;
};

std::string ClassId(const Node& n) {
    std::string c = Upper(Trim(n.Attr("classid")));
    if (c.rfind("CLSID:", 0) == 0) c = c.substr(6);
    c.erase(std::remove(c.begin(), c.end(), '{'), c.end());
    c.erase(std::remove(c.begin(), c.end(), '}'), c.end());
    return c;
}

} // namespace

std::shared_ptr<Control> MakeControl(Page& page, Node* object) {
    std::string c = ClassId(*object);
    if (c == kFileListClsid) return std::make_shared<FileList>(page, object);
    if (c == kThumbnailClsid) return std::make_shared<Thumbnail>(page, object);
    if (c == kFolderIconClsid) return std::make_shared<FolderIcon>(page, object);
    if (c == kMediaPlayerClsid) return std::make_shared<MediaPlayer>(page, object);
    return nullptr;
}

} // namespace webview
