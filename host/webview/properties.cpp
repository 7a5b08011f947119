// Further details of an item: shortcuts, folders with a desktop.ini, MP3 files (read with
// TagLib), the summary properties of compound documents (read with libgsf), and the
// properties a scenario set.
#include "properties.h"

#include <cstdio>

#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-utils.h>

#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/tbytevectorstream.h>

#include "webview/text.h"
#include "webview/view.h"

namespace webview {

namespace {

enum Column {
    kAuthor = 6,
    kTitle,
    kSubject,
    kCategory,
    kPages,
    kComments,
    kArtist = 16,
    kAlbum,
    kYear,
    kTrack,
    kGenre,
    kDuration,
    kBitRate,
    kProtected
};

const uint64_t kLargestTagged = 64u << 20; // larger files are not read for their details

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

// The documents whose summary properties Explorer shows: the compound files of the office
// programs.
bool IsCompoundDocument(const std::string& path) {
    for (const char* ext : {"doc", "dot", "xls", "xlt", "ppt", "pot"})
        if (EqualNoCase(Extension(path), ext)) return true;
    return false;
}

std::string PropertyText(const GsfDocMetaData* meta, const char* name) {
    GsfDocProp* prop = gsf_doc_meta_data_lookup(meta, name);
    const GValue* v = prop ? gsf_doc_prop_get_val(prop) : nullptr;
    if (!v) return {};
    if (G_VALUE_HOLDS_STRING(v)) {
        const char* text = g_value_get_string(v);
        return text ? Trim(AnsiFromUtf8(text)) : "";
    }
    if (G_VALUE_HOLDS_INT(v)) return std::to_string(g_value_get_int(v));
    return {};
}

void DocumentColumns(const std::string& data, std::map<int, std::string>& out) {
    static const bool ready = (gsf_init(), true);
    (void)ready;
    GsfInput* in = gsf_input_memory_new(reinterpret_cast<const guint8*>(data.data()),
                                        gsf_off_t(data.size()), FALSE);
    GsfInfile* ole = gsf_infile_msole_new(in, nullptr);
    if (ole) {
        GsfDocMetaData* meta = gsf_doc_meta_data_new();
        for (const char* stream : {"\005SummaryInformation", "\005DocumentSummaryInformation"})
            if (GsfInput* s = gsf_infile_child_by_name(ole, stream)) {
                if (GError* e = gsf_doc_meta_data_read_from_msole(meta, s)) g_error_free(e);
                g_object_unref(s);
            }
        out[kAuthor] = PropertyText(meta, GSF_META_NAME_CREATOR);
        out[kTitle] = PropertyText(meta, GSF_META_NAME_TITLE);
        out[kSubject] = PropertyText(meta, GSF_META_NAME_SUBJECT);
        out[kCategory] = PropertyText(meta, GSF_META_NAME_CATEGORY);
        out[kPages] = PropertyText(meta, GSF_META_NAME_PAGE_COUNT);
        out[kComments] = PropertyText(meta, GSF_META_NAME_DESCRIPTION);
        g_object_unref(meta);
        g_object_unref(ole);
    }
    g_object_unref(in);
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
        } else if (IsCompoundDocument(it.path) && it.size <= kLargestTagged) {
            std::string data;
            if (p.ReadFile(it.path, data)) DocumentColumns(data, out);
        }
    }
    for (int c = 5; c < headerCount; ++c) {
        std::string given;
        if (p.ItemProperty(it.path, headers[c], given)) out[c] = given;
    }
    return out;
}

} // namespace webview
