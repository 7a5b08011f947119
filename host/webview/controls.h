// The ActiveX controls that folder view pages embed: the file list, the thumbnail, the folder
// icon and the media player.
#pragma once
#include <memory>
#include <string>

#include <vbs/object.h>

namespace webview {

class Page;
class Node;

inline constexpr const char* kFileListClsid = "1820FED0-473E-11D0-A96C-00C04FD705A2";
inline constexpr const char* kThumbnailClsid = "1D2B4F40-1F10-11D1-9E88-00C04FDCAB92";
inline constexpr const char* kFolderIconClsid = "E5DF9D10-3B52-11D1-83E8-00A0C90DC849";
inline constexpr const char* kMediaPlayerClsid = "22D6F312-B0F6-11D0-94AB-0080C74C7E95";

// What a control shows, for the window's picture.
struct ControlView {
    std::string file;   // the thumbnail's or the player's file
    std::string scale;  // the folder icon's
    bool ready = false; // the thumbnail is shown
    bool drive = false; // the thumbnail shows a drive's space
    uint64_t total = 0, free = 0;
    bool playing = false;
};

class Control : public vbs::Object {
  public:
    Control(Page& page, Node* node);
    // After the whole body is built.
    virtual void Loaded() {}
    // A user's action on the control ("dblclick", "contextmenu"); false when it has none.
    virtual bool UserEvent(const std::string&) { return false; }
    // A line that tells the control's state, for the `state` read of the webview command.
    virtual std::string State() const { return {}; }
    virtual ControlView View() const { return {}; }
    // The file list holds the folder's items from now on (after its first SelectionChanged).
    virtual void ListFilled() {}

  protected:
    std::string Param(const std::string& name) const;
    Page& page_;
    Node* node_;
    std::shared_ptr<Node> keep_; // the element may leave the page; the control still reads it
};

// The control for an OBJECT element by its classid; nullptr for a class we do not host.
std::shared_ptr<Control> MakeControl(Page& page, Node* object);

} // namespace webview
