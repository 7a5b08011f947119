// Style declarations, style sheets and the cascade, as far as the folder view pages use them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace webview {

class Node;

// An ordered list of property: value pairs, names kept in lower case ("background-color").
class Declarations {
  public:
    void Parse(std::string_view text); // replaces the list
    std::string Get(std::string_view name) const;
    bool Has(std::string_view name) const;
    void Set(std::string_view name, std::string_view value); // an empty value removes it
    bool Empty() const { return items_.empty(); }
    // As Internet Explorer gives style.cssText: "DISPLAY: none; COLOR: red".
    std::string CssText() const;
    const std::vector<std::pair<std::string, std::string>>& Items() const { return items_; }
    uint64_t version = 0; // changes with every change of the list

  private:
    std::vector<std::pair<std::string, std::string>> items_;
};

// A number larger than any given before: the versions of style sheets, declarations and the
// elements' selector state are drawn from it.
uint64_t NextStyleStamp();

// "backgroundColor" -> "background-color"; names a script uses for style properties.
std::string CssName(std::string_view scriptName);

struct SimpleSelector {
    std::string tag; // upper case, empty for any
    std::string id;
    std::vector<std::string> classes;
    bool hover = false;
};

struct Selector {
    std::vector<SimpleSelector> parts; // descendant chain, last part is the subject
    int specificity = 0;
    bool Matches(const Node& n) const;
};

struct Rule {
    std::string selectorText;
    std::vector<Selector> selectors;
    Declarations decls;
};

class StyleSheet {
  public:
    void Parse(std::string_view text); // appends the sheet's rules
    // addRule(selector, declarations); a bad selector adds nothing and returns false.
    bool AddRule(std::string_view selector, std::string_view declarations);
    const std::vector<Rule>& Rules() const { return rules_; }
    uint64_t version = 0; // changes with every rule added

  private:
    std::vector<Rule> rules_;
};

bool ParseSelectorList(std::string_view text, std::vector<Selector>& out);

// What an element keeps of the cascade from one look to the next (Node::styleMemo): the rules
// that match it and the values already looked up, for as long as the sheets, the element and
// its ancestors (id, class, hover, place in the tree) and its inline style stay as they were.
// A change to the document thus costs only the elements it touches.
struct StyleMemo;

// The value that rules and the inline style give the element itself, no inheritance.
std::string DeclaredValue(const Node& n, std::string_view property,
                          const std::vector<StyleSheet>& sheets);

// Whether any rule or the inline style gives the element a border property.
bool SetsBorder(const Node& n, const std::vector<StyleSheet>& sheets);

// The value of a property for an element after the cascade: inline style over sheet rules,
// higher specificity over lower, later rules over earlier ones; inherited properties come from
// the parent; empty when nothing sets it.
std::string ComputedValue(const Node& n, std::string_view property,
                          const std::vector<StyleSheet>& sheets);

// The address inside "url(...)" (quotes taken off); "" for any other value.
std::string UrlOf(std::string_view value);

} // namespace webview
