// Folder, FolderItems, FolderItem and ShellLinkObject as the shell gives them to scripts.
#include "shellobjects.h"

#include <vbs/value.h>

#include "webview/text.h"

namespace webview {

bool SameName(std::string_view a, std::string_view b) {
    return EqualNoCase(a, b);
}

namespace {

using vbs::Args;
using vbs::ScriptError;
using vbs::Value;

class FolderItemObject;

class FolderObject : public vbs::Object {
  public:
    FolderObject(Namespace& ns, std::shared_ptr<ShellFolder> f) : ns_(ns), f_(std::move(f)) {}
    std::string TypeName() const override { return "Folder"; }
    Value Get(std::string_view name, Args args) override;
    std::shared_ptr<ShellFolder> folder() const { return f_; }

  private:
    Namespace& ns_;
    std::shared_ptr<ShellFolder> f_;
};

class FolderItemObject : public vbs::Object {
  public:
    FolderItemObject(Namespace& ns, std::shared_ptr<ShellFolder> f, int index)
        : ns_(ns), f_(std::move(f)), index_(index) {
        if (index_ < 0) self_ = ns_.Self(*f_);
    }
    std::string TypeName() const override { return "FolderItem"; }
    const ShellItem& item() const { return index_ < 0 ? self_ : f_->items[size_t(index_)]; }
    Value Get(std::string_view name, Args args) override {
        const ShellItem& it = item();
        if (name.empty() || SameName(name, "Name")) return Value(it.name);
        if (SameName(name, "Path")) return Value(it.path);
        if (SameName(name, "Type")) return Value(it.type);
        // A Long as the shell gives it; sizes past its range come as a Double.
        if (SameName(name, "Size"))
            return it.size <= 2147483647u ? Value(int32_t(it.size)) : Value(double(it.size));
        if (SameName(name, "ModifyDate")) return Value::Date(it.modified);
        if (SameName(name, "IsFolder")) return Value::Bool(it.IsFolder());
        if (SameName(name, "IsFileSystem")) return Value::Bool(it.isFileSystem);
        if (SameName(name, "IsLink")) return Value::Bool(it.IsLink());
        if (SameName(name, "IsBrowsable")) return Value::Bool(false);
        if (SameName(name, "Parent")) return Value(MakeFolderObject(ns_, f_));
        if (SameName(name, "GetFolder")) {
            int err = 0;
            auto sub = ns_.FolderOf(it, &err);
            if (!sub) throw ScriptError(err ? err : 70);
            return Value(MakeFolderObject(ns_, sub));
        }
        if (SameName(name, "GetLink")) {
            if (!it.IsLink()) throw ScriptError(-2147467259, "Unspecified error");
            return Value(std::make_shared<LinkObject>(ns_, ns_.LinkTarget(it),
                                                      ns_.platform().ShortcutComment(it.path)));
        }
        (void)args;
        throw ScriptError(438);
    }

  private:
    class LinkObject : public vbs::Object {
      public:
        LinkObject(Namespace& ns, std::string target, std::string comment)
            : ns_(ns), target_(std::move(target)), comment_(std::move(comment)) {}
        std::string TypeName() const override { return "ShellLinkObject"; }
        Value Get(std::string_view name, Args) override {
            if (name.empty() || SameName(name, "Path")) return Value(target_);
            if (SameName(name, "Target")) {
                auto parent = ns_.Open(ParentPath(target_));
                if (parent)
                    for (size_t i = 0; i < parent->items.size(); ++i)
                        if (EqualNoCase(LeafName(parent->items[i].path), LeafName(target_)))
                            return Value(MakeFolderItemObject(ns_, parent, int(i)));
                return Value::Nothing();
            }
            if (SameName(name, "Description")) return Value(comment_);
            if (SameName(name, "Arguments") || SameName(name, "WorkingDirectory")) return Value("");
            throw ScriptError(438);
        }

      private:
        Namespace& ns_;
        std::string target_, comment_;
    };

    Namespace& ns_;
    std::shared_ptr<ShellFolder> f_;
    int index_;
    ShellItem self_;
};

class FolderItemsObject : public vbs::Object {
  public:
    FolderItemsObject(Namespace& ns, std::shared_ptr<ShellFolder> f) : ns_(ns), f_(std::move(f)) {}
    std::string TypeName() const override { return "FolderItems"; }
    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "Count") || SameName(name, "length"))
            return Value(int32_t(f_->items.size()));
        if (name.empty() || SameName(name, "Item")) {
            if (args.empty() || args[0].isMissing())
                return Value(MakeFolderItemObject(ns_, f_, -1));
            const Value& a = args[0];
            if (a.isString()) {
                const ShellItem* it = ns_.Find(*f_, a.str());
                if (!it) return Value::Nothing();
                return Value(MakeFolderItemObject(ns_, f_, int(it - f_->items.data())));
            }
            int32_t i = a.toLong();
            if (i < 0 || size_t(i) >= f_->items.size()) return Value::Nothing();
            return Value(MakeFolderItemObject(ns_, f_, i));
        }
        throw ScriptError(438);
    }
    bool Enumerate(std::vector<Value>& items) override {
        for (size_t i = 0; i < f_->items.size(); ++i)
            items.push_back(Value(MakeFolderItemObject(ns_, f_, int(i))));
        return true;
    }

  private:
    Namespace& ns_;
    std::shared_ptr<ShellFolder> f_;
};

Value FolderObject::Get(std::string_view name, Args args) {
    if (name.empty() || SameName(name, "Title")) return Value(f_->title);
    if (SameName(name, "Items")) return Value(std::make_shared<FolderItemsObject>(ns_, f_));
    if (SameName(name, "Self")) return Value(MakeFolderItemObject(ns_, f_, -1));
    if (SameName(name, "ParentFolder")) {
        auto p = ns_.Parent(*f_);
        if (!p) throw ScriptError(70);
        return Value(MakeFolderObject(ns_, p));
    }
    if (SameName(name, "ParseName")) {
        if (args.empty()) throw ScriptError(450);
        const ShellItem* it = ns_.Find(*f_, args[0].toString());
        if (!it) return Value::Nothing();
        return Value(MakeFolderItemObject(ns_, f_, int(it - f_->items.data())));
    }
    if (SameName(name, "GetDetailsOf")) {
        if (args.size() < 2) throw ScriptError(450);
        int col = args[1].toLong();
        const ShellItem* it = nullptr;
        if (args[0].isObject() && args[0].objectPtr()) {
            it = ItemOfObject(args[0].objectPtr());
            if (!it) throw ScriptError(13);
        } else if (!args[0].isEmpty() && !args[0].isNull() && !args[0].isNothing() &&
                   !args[0].isMissing() && !(args[0].isString() && args[0].str().empty())) {
            throw ScriptError(13);
        }
        return Value(ns_.DetailsOf(*f_, it, col));
    }
    throw ScriptError(438);
}

} // namespace

std::shared_ptr<vbs::Object> MakeFolderObject(Namespace& ns, std::shared_ptr<ShellFolder> f) {
    return std::make_shared<FolderObject>(ns, std::move(f));
}

std::shared_ptr<vbs::Object> MakeFolderItemObject(Namespace& ns, std::shared_ptr<ShellFolder> f,
                                                  int index) {
    return std::make_shared<FolderItemObject>(ns, std::move(f), index);
}

const ShellItem* ItemOfObject(const vbs::Object* o) {
    auto* fi = dynamic_cast<const FolderItemObject*>(o);
    return fi ? &fi->item() : nullptr;
}

} // namespace webview
