// The window, document, location, screen, event and style sheet objects of a page.
#include <algorithm>

#include "page.h"
#include "scriptbind.h"
#include "shellobjects.h"
#include "webview/text.h"

namespace webview {

using vbs::Args;
using vbs::ScriptError;
using vbs::Value;

namespace {

class StyleSheetObject : public vbs::Object {
  public:
    StyleSheetObject(Page& p, size_t i) : p_(p), i_(i) {}
    std::string TypeName() const override { return "HTMLStyleSheet"; }
    Value Get(std::string_view name, Args args) override {
        StyleSheet& s = p_.doc->sheets[i_];
        if (SameName(name, "addRule")) {
            if (args.size() < 2) throw ScriptError(450);
            if (!s.AddRule(DomText(args[0]), DomText(args[1])))
                throw ScriptError(kInvalidArgument, "Invalid argument.");
            p_.Touch();
            return Int(-1);
        }
        if (SameName(name, "rules")) return Value(std::make_shared<Rules>(p_, i_));
        if (SameName(name, "cssText")) {
            std::string out;
            for (auto& r : s.Rules()) out += r.selectorText + " {" + r.decls.CssText() + "}\r\n";
            return Dom(out);
        }
        if (SameName(name, "disabled")) return Bool(false);
        throw ScriptError(438);
    }

  private:
    class Rules : public vbs::Object {
      public:
        Rules(Page& p, size_t i) : p_(p), i_(i) {}
        Value Get(std::string_view name, Args) override {
            if (SameName(name, "length")) return Int(long(p_.doc->sheets[i_].Rules().size()));
            throw ScriptError(438);
        }

      private:
        Page& p_;
        size_t i_;
    };
    Page& p_;
    size_t i_;
};

class StyleSheetsObject : public vbs::Object {
  public:
    explicit StyleSheetsObject(Page& p) : p_(p) {}
    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "length")) return Int(long(p_.doc->sheets.size()));
        if (name.empty() || SameName(name, "item")) {
            if (args.empty()) return Value(shared_from_this());
            int32_t i = args[0].toLong();
            if (i < 0 || size_t(i) >= p_.doc->sheets.size())
                throw ScriptError(kInvalidArgument, "Invalid argument.");
            return Value(std::make_shared<StyleSheetObject>(p_, size_t(i)));
        }
        throw ScriptError(438);
    }

  private:
    Page& p_;
};

class LocationObject : public vbs::Object {
  public:
    explicit LocationObject(Page& p) : p_(p) {}
    std::string TypeName() const override { return "HTMLLocation"; }
    Value Get(std::string_view name, Args) override {
        if (name.empty() || SameName(name, "href") || SameName(name, "toString"))
            return Str(p_.doc->url);
        if (SameName(name, "protocol")) return Str("file:");
        if (SameName(name, "pathname"))
            return Str(p_.doc->url.substr(std::min<size_t>(7, p_.doc->url.size())));
        if (SameName(name, "hash") || SameName(name, "search") || SameName(name, "host") ||
            SameName(name, "hostname") || SameName(name, "port"))
            return Str("");
        if (SameName(name, "reload")) {
            p_.win.NavigateLater("<reload>");
            return Value();
        }
        throw ScriptError(438);
    }
    void Call(std::string_view name, Args args) override {
        if (SameName(name, "assign") || SameName(name, "replace")) {
            if (args.empty()) throw ScriptError(450);
            p_.win.NavigateLater(args[0].toString());
            return;
        }
        Get(name, args);
    }
    void Let(std::string_view name, Args, const Value& v) override {
        if (name.empty() || SameName(name, "href")) return p_.win.NavigateLater(v.toString());
        throw ScriptError(438);
    }

  private:
    Page& p_;
};

class ScreenObject : public vbs::Object {
  public:
    explicit ScreenObject(Window& w) : w_(w) {}
    Value Get(std::string_view name, Args) override {
        const WindowOptions& o = w_.options();
        if (SameName(name, "availHeight")) return Int(o.availHeight);
        if (SameName(name, "availWidth") || SameName(name, "width")) return Int(o.screenWidth);
        if (SameName(name, "height")) return Int(o.screenHeight);
        if (SameName(name, "colorDepth")) return Int(16);
        throw ScriptError(438);
    }

  private:
    Window& w_;
};

class EventObject : public vbs::Object {
  public:
    EventObject(Page& p, std::shared_ptr<EventState> e) : p_(p), e_(std::move(e)) {}
    Value Get(std::string_view name, Args) override {
        if (SameName(name, "srcElement") || SameName(name, "toElement") ||
            SameName(name, "fromElement"))
            return e_->src ? Value(p_.ElementObject(e_->src.get())) : Value::Nothing();
        if (SameName(name, "type")) return Str(e_->type);
        if (SameName(name, "returnValue")) return e_->returnSet ? Bool(e_->returnValue) : Value();
        if (SameName(name, "cancelBubble")) return Bool(e_->cancelBubble);
        if (SameName(name, "button")) return Int(e_->type == "contextmenu" ? 2 : 1);
        for (auto* z : {"keyCode", "x", "y", "clientX", "clientY", "screenX", "screenY"})
            if (SameName(name, z)) return Int(0);
        for (auto* b : {"altKey", "ctrlKey", "shiftKey"})
            if (SameName(name, b)) return Bool(false);
        throw ScriptError(438);
    }
    void Let(std::string_view name, Args, const Value& v) override {
        if (SameName(name, "returnValue")) {
            e_->returnSet = true;
            e_->returnValue = v.toBool();
        } else if (SameName(name, "cancelBubble")) {
            e_->cancelBubble = v.toBool();
        } else if (!SameName(name, "keyCode")) {
            throw ScriptError(438);
        }
    }

  private:
    Page& p_;
    std::shared_ptr<EventState> e_;
};

class NavigatorObject : public vbs::Object {
  public:
    Value Get(std::string_view name, Args) override {
        if (SameName(name, "appName")) return Str("Microsoft Internet Explorer");
        if (SameName(name, "appVersion"))
            return Str("4.0 (compatible; MSIE 5.5; Windows 98; Win 9x 4.90)");
        if (SameName(name, "userAgent"))
            return Str("Mozilla/4.0 (compatible; MSIE 5.5; Windows 98; Win 9x 4.90)");
        if (SameName(name, "platform")) return Str("Win32");
        throw ScriptError(438);
    }
};

class DocumentObj : public vbs::Object {
  public:
    explicit DocumentObj(Page& p) : p_(p) {}
    std::string TypeName() const override { return "HTMLDocument"; }
    Value Get(std::string_view name, Args args) override {
        Document& d = *p_.doc;
        if (SameName(name, "all"))
            return args.empty()
                       ? Value(MakeCollection(p_, d.Root().shared_from_this(), false))
                       : MakeCollection(p_, d.Root().shared_from_this(), false)->Get("", args);
        if (SameName(name, "body")) return Elem(d.Body());
        if (SameName(name, "documentElement")) return Elem(d.Html());
        if (SameName(name, "title")) return Dom(d.Title());
        if (SameName(name, "URL") || SameName(name, "URLUnencoded")) return Str(d.url);
        if (SameName(name, "location")) return Value(std::make_shared<LocationObject>(p_));
        if (SameName(name, "styleSheets")) {
            auto s = std::make_shared<StyleSheetsObject>(p_);
            return args.empty() ? Value(s) : s->Get("", args);
        }
        if (SameName(name, "parentWindow")) return Value(p_.WindowObject());
        if (SameName(name, "readyState")) return Str("complete");
        if (SameName(name, "activeElement")) return Value::Nothing();
        if (SameName(name, "getElementById")) {
            if (args.empty()) throw ScriptError(450);
            return Elem(d.ById(DomText(args[0])));
        }
        if (SameName(name, "getElementsByTagName")) {
            if (args.empty()) throw ScriptError(450);
            return MakeCollection(p_, d.Root().shared_from_this(), false)->Get("tags", args);
        }
        if (SameName(name, "fileSize") || SameName(name, "lastModified")) return Str("");
        if (name.size() > 2 && EqualNoCase(name.substr(0, 2), "on")) {
            auto it = p_.handlers.find({&d.Root(), Lower(name)});
            return it != p_.handlers.end() ? Value(it->second) : Value::Null();
        }
        // Forms and images are members of the document by name.
        for (Node* n : d.All(Utf8FromAnsi(name)))
            if (n->tag == "FORM" || n->tag == "IMG") return Elem(n);
        throw ScriptError(438);
    }
    void Call(std::string_view name, Args args) override {
        if (SameName(name, "write") || SameName(name, "writeln") || SameName(name, "open") ||
            SameName(name, "close"))
            return; // a loaded page is not rewritten
        Get(name, args);
    }
    void Let(std::string_view name, Args, const Value& v) override {
        if (SameName(name, "title")) {
            p_.doc->SetTitle(DomText(v));
            return;
        }
        if (SameName(name, "location") || SameName(name, "URL"))
            return p_.win.NavigateLater(v.toString());
        if (name.size() > 2 && EqualNoCase(name.substr(0, 2), "on"))
            return SetHandler(p_, &p_.doc->Root(), name, v);
        throw ScriptError(438);
    }
    void Set(std::string_view name, Args args, const Value& v) override { Let(name, args, v); }

  private:
    Value Elem(Node* n) { return n ? Value(p_.ElementObject(n)) : Value::Null(); }
    Page& p_;
};

const char* const kWindowMembers[] = {"document",
                                      "location",
                                      "screen",
                                      "event",
                                      "setTimeout",
                                      "clearTimeout",
                                      "setInterval",
                                      "clearInterval",
                                      "resizeTo",
                                      "resizeBy",
                                      "moveTo",
                                      "moveBy",
                                      "showModalDialog",
                                      "open",
                                      "close",
                                      "dialogArguments",
                                      "returnValue",
                                      "screenTop",
                                      "screenLeft",
                                      "self",
                                      "window",
                                      "top",
                                      "parent",
                                      "opener",
                                      "name",
                                      "status",
                                      "defaultStatus",
                                      "navigate",
                                      "alert",
                                      "navigator",
                                      "history",
                                      "external",
                                      "closed",
                                      "onunload",
                                      "onload",
                                      "onresize",
                                      "focus",
                                      "blur",
                                      "dialogWidth",
                                      "dialogHeight",
                                      "frames",
                                      "clientInformation"};

class HistoryObject : public vbs::Object {
  public:
    explicit HistoryObject(Window& w) : w_(w) {}
    Value Get(std::string_view name, Args) override {
        if (SameName(name, "back")) {
            w_.NavigateLater("<back>");
            return Value();
        }
        if (SameName(name, "length")) return Int(0);
        throw ScriptError(438);
    }

  private:
    Window& w_;
};

class WindowObj : public vbs::Object {
  public:
    explicit WindowObj(Page& p) : p_(p) {}
    std::string TypeName() const override { return "HTMLWindow2"; }
    bool HasMember(std::string_view name) const override {
        for (auto* m : kWindowMembers)
            if (SameName(name, m)) return true;
        return !p_.doc->All(std::string(name)).empty();
    }
    Value Get(std::string_view name, Args args) override {
        Window& w = p_.win;
        if (name.empty() || SameName(name, "self") || SameName(name, "window") ||
            SameName(name, "top") || SameName(name, "parent"))
            return Value(shared_from_this());
        if (SameName(name, "document")) return Value(p_.DocumentObject());
        if (SameName(name, "location")) return Value(std::make_shared<LocationObject>(p_));
        if (SameName(name, "screen")) return Value(std::make_shared<ScreenObject>(w));
        if (SameName(name, "navigator") || SameName(name, "clientInformation"))
            return Value(std::make_shared<NavigatorObject>());
        if (SameName(name, "history")) return Value(std::make_shared<HistoryObject>(w));
        if (SameName(name, "event"))
            return p_.event ? Value(std::make_shared<EventObject>(p_, p_.event)) : Value::Null();
        if (SameName(name, "setTimeout") || SameName(name, "setInterval")) {
            if (args.size() < 2) throw ScriptError(450);
            std::string lang = args.size() > 2 && !args[2].isMissing() ? args[2].toString() : "";
            if (!lang.empty() && !EqualNoCase(lang, "VBS") && !EqualNoCase(lang, "VBScript"))
                throw ScriptError(kInvalidArgument, "Invalid argument.");
            Value code = args[0];
            Page* page = &p_;
            int64_t ms = int64_t(std::max(0.0, args[1].toDouble()));
            int h = w.timers().Start(
                ms,
                [page, code] {
                    if (code.isObject())
                        page->CallObject(code.object());
                    else
                        page->RunCode(DomText(code), "timer");
                },
                SameName(name, "setInterval"));
            return Int(h);
        }
        if (SameName(name, "clearTimeout") || SameName(name, "clearInterval")) {
            if (!args.empty() && !args[0].isEmpty() && !args[0].isNull()) {
                double h = args[0].toDouble();
                if (h >= 1 && h <= 2147483647.0) w.timers().Cancel(int(h));
            }
            return Value();
        }
        if (SameName(name, "resizeTo") || SameName(name, "resizeBy") || SameName(name, "moveTo") ||
            SameName(name, "moveBy")) {
            if (args.size() < 2) throw ScriptError(450);
            int a = args[0].toLong(), b = args[1].toLong();
            const WindowOptions& o = w.options();
            if (SameName(name, "resizeTo")) w.ResizeTo(a, b, true);
            if (SameName(name, "resizeBy")) w.ResizeTo(o.outerWidth + a, o.outerHeight + b, true);
            if (SameName(name, "moveTo")) w.MoveTo(a, b);
            if (SameName(name, "moveBy")) w.MoveTo(o.left + a, o.top + b);
            p_.Touch();
            return Value();
        }
        if (SameName(name, "screenTop")) return Int(w.ScreenTop());
        if (SameName(name, "screenLeft")) return Int(w.options().left + w.options().frameWidth / 2);
        if (SameName(name, "showModalDialog")) {
            if (args.empty()) throw ScriptError(450);
            auto arg = std::make_shared<Value>(args.size() > 1 ? args[1] : Value());
            std::shared_ptr<void> result;
            std::string features =
                args.size() > 2 && !args[2].isMissing() ? args[2].toString() : "";
            w.OpenDialog(args[0].toString(), arg, result, features);
            return result ? *std::static_pointer_cast<Value>(result) : Value();
        }
        if (SameName(name, "close")) {
            w.NavigateLater("<close>");
            return Value();
        }
        if (SameName(name, "open")) {
            // window.open: the place in a new window, once this script has returned.
            if (!args.empty() && !args[0].isMissing() && !Trim(args[0].toString()).empty())
                w.OpenInNewWindow(w.ResolvePlace(args[0].toString()));
            return Value::Nothing();
        }
        if (SameName(name, "navigate")) {
            if (args.empty()) throw ScriptError(450);
            w.NavigateLater(args[0].toString());
            return Value();
        }
        if (SameName(name, "alert")) {
            w.ui().Show("alert", args.empty() ? "" : args[0].toString(), 48,
                        "Microsoft Internet Explorer");
            return Value();
        }
        if (SameName(name, "dialogArguments"))
            return w.dialogArguments ? *std::static_pointer_cast<Value>(w.dialogArguments)
                                     : Value();
        if (SameName(name, "returnValue"))
            return w.returnValue ? *std::static_pointer_cast<Value>(w.returnValue) : Value();
        if (SameName(name, "opener") || SameName(name, "external")) return Value::Nothing();
        if (SameName(name, "closed")) return Bool(w.Closed());
        if (SameName(name, "name")) return Str("");
        if (SameName(name, "status") || SameName(name, "defaultStatus")) return Str(status_);
        if (SameName(name, "focus") || SameName(name, "blur")) return Value();
        if (SameName(name, "frames")) return Value(shared_from_this());
        if (SameName(name, "dialogWidth")) return Str(std::to_string(w.DocWidth()) + "px");
        if (SameName(name, "dialogHeight")) return Str(std::to_string(w.DocHeight()) + "px");
        if (name.size() > 2 && EqualNoCase(name.substr(0, 2), "on")) {
            auto it = p_.handlers.find({nullptr, Lower(name)});
            return it != p_.handlers.end() ? Value(it->second) : Value::Null();
        }
        auto hits = p_.doc->All(Utf8FromAnsi(name));
        if (hits.size() == 1) return Value(p_.ElementObject(hits[0]));
        if (!hits.empty()) {
            Value key = Str(std::string(name));
            Value* keys[] = {&key};
            return MakeCollection(p_, p_.doc->Root().shared_from_this(), false)
                ->Get("item", Args(keys, 1));
        }
        throw ScriptError(438);
    }
    void Call(std::string_view name, Args args) override { Get(name, args); }
    void Let(std::string_view name, Args, const Value& v) override {
        Window& w = p_.win;
        if (SameName(name, "returnValue")) {
            w.returnValue = std::make_shared<Value>(v);
            return;
        }
        if (SameName(name, "status") || SameName(name, "defaultStatus")) {
            status_ = v.toString();
            return;
        }
        if (SameName(name, "location")) return w.NavigateLater(v.toString());
        if (name.size() > 2 && EqualNoCase(name.substr(0, 2), "on"))
            return SetHandler(p_, nullptr, name, v);
        throw ScriptError(438);
    }
    void Set(std::string_view name, Args args, const Value& v) override { Let(name, args, v); }

  private:
    Page& p_;
    std::string status_;
};

} // namespace

std::shared_ptr<vbs::Object> MakeDocumentObject(Page& page) {
    return std::make_shared<DocumentObj>(page);
}

std::shared_ptr<vbs::Object> MakeWindowObject(Page& page) {
    return std::make_shared<WindowObj>(page);
}

} // namespace webview
