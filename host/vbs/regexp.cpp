// The RegExp object (New RegExp) and its Matches, Match and SubMatches, over vbs::rt::Regex.
#include "vbs/rt/regexp.h"

#include "lib.h"

namespace vbs {

using namespace lib;

namespace {

// A read-only list: Count, Item(i) (the default member) and For Each.
class List : public Object {
  public:
    List(std::string type, std::vector<Value> items)
        : type_(std::move(type)), items_(std::move(items)) {}
    std::string TypeName() const override { return type_; }
    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "Count") || SameName(name, "Length"))
            return Value::Long(int32_t(items_.size()));
        if (name.empty() || SameName(name, "Item")) {
            if (args.size() != 1) Fail(kWrongArgs);
            int32_t i = ToLng(Deref(args[0]));
            if (i < 0 || size_t(i) >= items_.size()) Fail(kIllegalCall);
            return items_[size_t(i)];
        }
        Fail(kNoSuchMember);
    }
    bool Enumerate(std::vector<Value>& out) override {
        out = items_;
        return true;
    }

  private:
    std::string type_;
    std::vector<Value> items_;
};

class MatchObj : public Object {
  public:
    MatchObj(rt::WideMatch m, size_t footprint) : held_(footprint), m_(std::move(m)) {}
    std::string TypeName() const override { return "IMatch2"; }
    Value Get(std::string_view name, Args args) override {
        if (!args.empty()) Fail(kWrongArgs);
        if (name.empty() || SameName(name, "Value")) return Value(m_.value);
        if (SameName(name, "FirstIndex")) return Value::Long(int32_t(m_.firstIndex));
        if (SameName(name, "Length")) return Value::Long(int32_t(m_.length));
        if (SameName(name, "SubMatches")) {
            std::vector<Value> subs;
            for (size_t i = 0; i < m_.subMatches.size(); ++i)
                subs.push_back(i < m_.subMatched.size() && !m_.subMatched[i]
                                   ? Value()
                                   : Value(m_.subMatches[i]));
            return Value(
                std::shared_ptr<Object>(std::make_shared<List>("ISubMatches", std::move(subs))));
        }
        Fail(kNoSuchMember);
    }

  private:
    Held held_;
    rt::WideMatch m_;
};

class RegExpObj : public Object {
  public:
    explicit RegExpObj(Interp& in) : in_(in) {}
    std::string TypeName() const override { return "IRegExp2"; }

    Value Get(std::string_view name, Args args) override {
        if (SameName(name, "Pattern")) return Value(pattern_);
        if (SameName(name, "IgnoreCase")) return Value::Bool(ignoreCase_);
        if (SameName(name, "Global")) return Value::Bool(global_);
        if (SameName(name, "MultiLine")) return Value::Bool(multiLine_);
        if (SameName(name, "Test")) {
            if (args.size() != 1) Fail(kWrongArgs);
            std::u16string text = ToWide(Deref(args[0]));
            rt::WideMatch m;
            bool hit = Compiled().Search(text, 0, m);
            CheckRun();
            return Value::Bool(hit);
        }
        if (SameName(name, "Execute")) {
            if (args.size() != 1) Fail(kWrongArgs);
            std::u16string text = ToWide(Deref(args[0]));
            std::vector<Value> items;
            // Each match counts against the budgets as it is found, so that the list stops
            // growing at them.
            Compiled().Execute(text, global_, [&](rt::WideMatch& m) {
                // The match object, its record and the references to it.
                size_t kept = sizeof(MatchObj) + 64 + 2 * sizeof(Value) +
                              m.value.capacity() * sizeof(char16_t);
                for (auto& sm : m.subMatches) kept += sizeof(sm) + sm.capacity() * sizeof(char16_t);
                in_.Charge(kept);
                in_.CheckSize(items.size() * sizeof(Value));
                items.push_back(
                    Value(std::shared_ptr<Object>(std::make_shared<MatchObj>(std::move(m), kept))));
            });
            CheckRun();
            return Value(std::shared_ptr<Object>(
                std::make_shared<List>("IMatchCollection2", std::move(items))));
        }
        if (SameName(name, "Replace")) {
            if (args.size() != 2) Fail(kWrongArgs);
            std::u16string text = ToWide(Deref(args[0]));
            std::u16string with = ToWide(Deref(args[1]));
            std::u16string out = Compiled().Replace(text, with, global_, [&](size_t units) {
                in_.CheckSize(units * sizeof(char16_t));
            });
            CheckRun();
            return Text(in_, std::move(out));
        }
        Fail(kNoSuchMember);
    }

    void Let(std::string_view name, Args, const Value& v) override {
        if (SameName(name, "Pattern"))
            pattern_ = ToWide(v);
        else if (SameName(name, "IgnoreCase"))
            ignoreCase_ = ToBoolean(v);
        else if (SameName(name, "Global"))
            global_ = ToBoolean(v);
        else if (SameName(name, "MultiLine"))
            multiLine_ = ToBoolean(v);
        else
            Fail(kNoSuchMember);
        re_.reset();
    }

  private:
    const rt::Regex& Compiled() {
        if (!re_) {
            std::string error;
            int number = rt::kRegexSyntax;
            re_ = rt::Regex::Compile(pattern_, ignoreCase_, multiLine_, error, number);
            if (!re_) throw ScriptError(number, error);
        }
        return *re_;
    }

    void CheckRun() {
        if (re_ && re_->LastError()) throw ScriptError(re_->LastError());
    }

    Interp& in_;
    std::u16string pattern_;
    bool ignoreCase_ = false, global_ = false, multiLine_ = false;
    std::unique_ptr<rt::Regex> re_;
};

} // namespace

std::shared_ptr<Object> NewRegExp(Interp& in) {
    return std::make_shared<RegExpObj>(in);
}

} // namespace vbs
