// Choosing a folder's view page and filling in its host variables.
#include "webview/view.h"

#include <cctype>

#include "webview/html.h"
#include "webview/text.h"

namespace webview {

std::string IniValue(std::string_view text, std::string_view section, std::string_view key) {
    std::string cur;
    size_t i = 0;
    while (i < text.size()) {
        size_t e = text.find_first_of("\r\n", i);
        if (e == std::string_view::npos) e = text.size();
        std::string_view line = text.substr(i, e - i);
        i = e + 1;
        size_t nul = line.find('\0');
        if (nul != std::string_view::npos) line = line.substr(0, nul);
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            size_t close = t.find(']');
            cur = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        if (EqualNoCase(cur, section) && EqualNoCase(Trim(t.substr(0, eq)), key))
            return Trim(t.substr(eq + 1));
    }
    return {};
}

std::string ClassMonikerPath(FolderClass c) {
    std::string tail =
        std::string("\\shellex\\ExtShellFolderViews\\") + kWebViewClsid + "\\PersistMoniker";
    switch (c) {
    case FolderClass::MyComputer:
        return std::string("HKCR\\CLSID\\") + kMyComputerClsid + tail;
    case FolderClass::SysRoot:
        return "HKCR\\SysRootFolder" + tail;
    case FolderClass::Directory:
        break;
    }
    return "HKCR\\Directory" + tail;
}

namespace {

std::string ReplaceNoCase(std::string s, std::string_view what, std::string_view with) {
    std::string low = Lower(s), w = Lower(what);
    std::string out;
    size_t i = 0;
    while (true) {
        size_t f = low.find(w, i);
        if (f == std::string::npos) break;
        out += s.substr(i, f - i);
        out += with;
        i = f + w.size();
    }
    return out + s.substr(i);
}

bool IsAbsolute(std::string_view p) {
    return (p.size() >= 2 && p[1] == ':') || (p.size() >= 2 && p[0] == '\\' && p[1] == '\\');
}

} // namespace

std::string ResolveMoniker(std::string_view moniker, std::string_view baseFolder,
                           std::string_view webDir) {
    std::string m = ReplaceNoCase(Trim(moniker), "%webdir%", webDir);
    if (Lower(m).rfind("file:", 0) == 0) {
        m = m.substr(5);
        if (m.rfind("//", 0) == 0) m = m.substr(2);
        // file:///C:/x names C:\x; file://x names x beside the folder.
        if (m.size() > 2 && m[0] == '/' && m[2] == ':') m = m.substr(1);
    }
    for (char& c : m)
        if (c == '/') c = '\\';
    if (!IsAbsolute(m)) m = JoinPath(baseFolder, m);
    return NormalPath(m);
}

ViewChoice ChooseView(Platform& p, const std::string& folderPath, FolderClass c) {
    ViewChoice v;
    std::string web = JoinPath(p.WindowsDir(), "Web");
    FileEntry self;
    std::string ini;
    if (!folderPath.empty() && p.Stat(folderPath, self) &&
        (self.attributes & (kReadOnly | kSystem)) &&
        p.ReadFile(JoinPath(folderPath, "desktop.ini"), ini)) {
        std::string clsid = IniValue(ini, "ExtShellFolderViews", "Default");
        std::string moniker;
        if (!clsid.empty()) moniker = IniValue(ini, clsid, "PersistMoniker");
        if (!moniker.empty()) {
            v.page = ResolveMoniker(moniker, folderPath, web);
            v.source = "desktop.ini";
        }
    }
    if (v.page.empty()) {
        std::string moniker;
        v.source = ClassMonikerPath(c);
        if (!p.RegRead(v.source, moniker) || Trim(moniker).empty()) {
            v.note = "no view registered at " + v.source;
            return v;
        }
        v.page = ResolveMoniker(moniker, folderPath, web);
    }
    FileEntry page;
    if (!p.Stat(v.page, page) || page.IsDir()) {
        v.note = "view page not found: " + v.page;
        return v;
    }
    v.html = true;
    return v;
}

namespace {

// A variable's value as markup: never more than text, wherever the page puts it. Inside a tag
// outside quotes the value would end at a blank (and the rest become attributes), so blanks
// and the other characters that end or open a value are written as references there.
void AppendValue(std::string& out, std::string_view v, bool unquoted) {
    for (char c : v) {
        if (c == '\'')
            out += "&#39;";
        else if (unquoted && std::string_view(" \t\r\n\f=`").find(c) != std::string_view::npos)
            out += "&#" + std::to_string(int(c)) + ";";
        else
            out += EscapeHtml(std::string_view(&c, 1), true);
    }
}

bool StartsNoCase(std::string_view s, size_t at, std::string_view what) {
    return s.size() - at >= what.size() && EqualNoCase(s.substr(at, what.size()), what);
}

} // namespace

std::string SubstituteVariables(std::string_view page, const HostVariables& v) {
    const std::pair<std::string_view, const std::string*> vars[] = {
        {"%THISDIRNAME%", &v.dirName},
        {"%THISDIRPATH%", &v.dirPath},
        {"%TEMPLATEDIR%", &v.templateDir}};
    // One pass over the page, so that a value is never searched for variables itself; the
    // scan follows tags and quotes far enough to know how a value must be written.
    enum { Text, Tag, Quoted, Raw } state = Text;
    char quote = 0;
    std::string rawEnd; // "</script" or "</style" while in their text
    std::string out;
    out.reserve(page.size());
    for (size_t i = 0; i < page.size();) {
        char c = page[i];
        if (c == '%') {
            bool filled = false;
            for (auto& [name, value] : vars)
                if (StartsNoCase(page, i, name)) {
                    AppendValue(out, *value, state == Tag);
                    i += name.size();
                    filled = true;
                    break;
                }
            if (filled) continue;
        }
        switch (state) {
        case Text:
            if (c == '<' && i + 1 < page.size() &&
                (std::isalpha(static_cast<unsigned char>(page[i + 1])) || page[i + 1] == '/' ||
                 page[i + 1] == '!')) {
                state = Tag;
                rawEnd.clear();
                if (StartsNoCase(page, i, "<script")) rawEnd = "</script";
                if (StartsNoCase(page, i, "<style")) rawEnd = "</style";
            }
            break;
        case Tag:
            if (c == '"' || c == '\'') {
                state = Quoted;
                quote = c;
            } else if (c == '>') {
                state = rawEnd.empty() ? Text : Raw;
            }
            break;
        case Quoted:
            if (c == quote) state = Tag;
            break;
        case Raw:
            if (StartsNoCase(page, i, rawEnd)) {
                state = Tag;
                rawEnd.clear();
            }
            break;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace webview
