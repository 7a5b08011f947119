// The objects of the page that scripts see: window, document, elements, styles, collections.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <vbs/object.h>
#include <vbs/value.h>

namespace webview {

class Page;
class Node;

std::shared_ptr<vbs::Object> MakeElementObject(Page& page, std::shared_ptr<Node> n);
std::shared_ptr<vbs::Object> MakeDocumentObject(Page& page);
std::shared_ptr<vbs::Object> MakeWindowObject(Page& page);
// A live collection: the elements under root (all descendants, or the children only).
std::shared_ptr<vbs::Object> MakeCollection(Page& page, std::shared_ptr<Node> root,
                                            bool childrenOnly);
// Assigning an event handler property (onclick = GetRef(...), "", Nothing).
void SetHandler(Page& page, const Node* n, std::string_view name, const vbs::Value& v);

// The node an element object stands for, or nullptr.
Node* NodeOfObject(const vbs::Object* o);

// Values as scripts get them. Str takes the machine's code page 1252; Dom takes the document
// tree's UTF-8, and DomText gives a script's value as UTF-8 (a lone surrogate becomes U+FFFD).
inline vbs::Value Str(std::string s) {
    return vbs::Value(std::move(s));
}
vbs::Value Dom(std::string_view utf8);
std::string DomText(const vbs::Value& v);
inline vbs::Value Int(long v) {
    return vbs::Value(int32_t(v));
}
inline vbs::Value Bool(bool b) {
    return vbs::Value::Bool(b);
}

// IE raises this for a bad argument to a DOM method ("Invalid argument.").
inline constexpr int32_t kInvalidArgument = -2147024809;

} // namespace webview
