// Further details of an item: shortcuts, folders with a desktop.ini, MP3 files (read with
// TagLib), and the properties a scenario set.
#include "properties.h"

#include <cstdio>

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tbytevectorstream.h>

#include "webview/text.h"
#include "webview/view.h"

namespace webview {

namespace {

enum Column {
    kTitle = 7,
    kComments = 11,
    kArtist = 16,
    kAlbum,
    kYear,
    kTrack,
    kGenre,
    kDuration,
    kBitRate,
    kProtected
};

const uint64_t kLargestTagged = 64u << 20;

std::string Latin(const TagLib::String& s) {
    return Trim(s.to8Bit(false));
}

void Mp3Columns(const std::string& data, std::map<int, std::string>& out) {
    TagLib::ByteVector bytes(data.data(), static_cast<unsigned int>(data.size()));
    TagLib::ByteVectorStream stream(bytes);
    TagLib::MPEG::File f(&stream, TagLib::ID3v2::FrameFactory::instance(), true,
                         TagLib::AudioProperties::Average);
    if (!f.isValid()) return;
    if (TagLib::Tag* t = f.tag()) {
        out[kTitle] = Latin(t->title());
        out[kComments] = Latin(t->comment());
        out[kArtist] = Latin(t->artist());
        out[kAlbum] = Latin(t->album());
        out[kGenre] = Latin(t->genre());
        if (t->year()) out[kYear] = std::to_string(t->year());
        if (t->track()) out[kTrack] = std::to_string(t->track());
    }
    if (auto* a = f.audioProperties(); a && a->bitrate() > 0) {
        int s = a->lengthInSeconds();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        out[kDuration] = buf;
        out[kBitRate] = std::to_string(a->bitrate()) + "kbps";
        out[kProtected] = "No";
    }
}

} // namespace

std::map<int, std::string> ItemProperties(Platform& p, const ShellItem& it,
                                          const char* const* headers, int headerCount) {
    std::map<int, std::string> out;
    if (it.isFileSystem) {
        if (it.kind == ShellItem::Kind::Folder) {
            // A folder's comment is the tip of its desktop.ini, which Explorer reads only in a
            // read-only or system folder.
            FileEntry e;
            std::string ini;
            if (p.Stat(it.path, e) && (e.attributes & (kReadOnly | kSystem)) &&
                p.ReadFile(JoinPath(it.path, "desktop.ini"), ini))
                out[kComments] = IniValue(ini, ".ShellClassInfo", "InfoTip");
        } else if (it.IsLink()) {
            out[kComments] = p.ShortcutComment(it.path);
        } else if (EqualNoCase(Extension(it.path), "mp3") && it.size <= kLargestTagged) {
            std::string data;
            if (p.ReadFile(it.path, data)) Mp3Columns(data, out);
        }
    }
    for (int c = 5; c < headerCount; ++c) {
        std::string given;
        if (p.ItemProperty(it.path, headers[c], given)) out[c] = given;
    }
    return out;
}

} // namespace webview
