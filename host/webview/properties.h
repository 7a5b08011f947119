// The details columns that Windows ME's column handlers fill beyond the file system's own:
// a shortcut's comment, a folder's comment from its desktop.ini, the tags and length of MP3
// files, the summary properties of office documents, and whatever a scenario gave an item.
#pragma once
#include <map>
#include <string>

#include "webview/namespace.h"

namespace webview {

// The columns of one item by number (7 Title, 11 Comments, 16 Artist ... 23 Protected); the
// headers are those of Namespace::DetailsOf.
std::map<int, std::string> ItemProperties(Platform& p, const ShellItem& item,
                                          const char* const* headers, int headerCount);

} // namespace webview
