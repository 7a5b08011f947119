// Reading pages into the document tree and writing the tree back as Internet Explorer does.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "webview/dom.h"

namespace webview {

// Parses a whole page: its bytes are UTF-8 when it declares so (DeclaresUtf8), else code page
// 1252 (iso-8859-1 reads the same); the tree's texts are UTF-8. Never fails: malformed
// markup gives the tree that the browser's error recovery gives. The page's STYLE blocks fill
// doc.sheets.
std::unique_ptr<Document> ParseDocument(std::string_view html, std::string_view url = {});

// True when a META element in the page's first 1024 bytes declares the charset UTF-8, as
// <meta charset="utf-8"> or <meta http-equiv="Content-Type" content="text/html; charset=utf-8">.
bool DeclaresUtf8(std::string_view html);

// innerHTML assignment: the children of `parent` are replaced by the parsed fragment. The
// fragment's depth is capped as if it stood in `place` (the parent when none is given), for
// a fragment that is parsed aside and then moved there.
void SetInnerHtml(Node& parent, std::string_view html, const Node* place = nullptr);

// innerHTML / outerHTML as Internet Explorer writes them: tags in capitals, attribute values
// quoted only where needed, the inline style as its cssText.
std::string InnerHtml(const Node& n);
std::string OuterHtml(const Node& n);

// innerText: the text with white space collapsed, BR and block ends as CR LF.
std::string InnerText(const Node& n);
// innerText assignment: one text node, line breaks become BR elements.
void SetInnerText(Node& n, std::string_view text);

// UTF-8 text escaped for HTML output (the no-break space as &nbsp;).
std::string EscapeHtml(std::string_view text, bool attribute = false);

} // namespace webview
