// vbs::Value: the Variant of the script engine, and vbs::Array, the script's arrays.
//
// Text is a string of 16-bit code units, as a BSTR is; its length is counted in bytes, and the
// byte functions (ChrB, MidB) may leave an odd number of them. The std::string constructors and
// accessors speak Windows code page 1252, the system's ANSI code page, like every other string of
// the stand-in: they convert, and a character that 1252 lacks reads as "?". Values copy cheaply:
// strings, arrays and objects are shared; an array is copied when a copy is changed (arrays are
// values in the language, objects are references). A string is a length over a shared buffer that
// only grows: concatenating onto the text that ends a buffer appends to it in place, which keeps
// every way of building a string piece by piece linear.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vbs/held.h"

namespace vbs {

class Object;
class Array;

// The variant subtypes, numbered as VarType reports them. An array is Array (8192) + Variant.
enum class Type : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2, // 16-bit signed
    Long = 3,    // 32-bit signed
    Single = 4,
    Double = 5,
    Currency = 6, // 64-bit count of ten-thousandths
    Date = 7,     // OLE automation date: days since 1899-12-30, the fraction is the time
    String = 8,
    Object = 9,   // an object or Nothing
    Error = 10,   // only as the "missing argument" marker (Value::Missing)
    Boolean = 11, // True is -1
    Variant = 12,
    Byte = 17,
    Array = 8192,
};

class Value {
  public:
    Value() : i64_(0) {}
    Value(int32_t v) : type_(Type::Long), i64_(v) {}
    Value(double v) : type_(Type::Double), d_(v) {}
    Value(const char* s); // code page 1252
    Value(std::string s); // code page 1252
    Value(std::u16string s);
    Value(std::shared_ptr<Object> o); // nullptr gives Nothing
    Value(bool) = delete;             // use Value::Bool: True is -1, not 1

    static Value Empty() { return Value(); }
    static Value Null();
    static Value Bool(bool b);
    static Value Byte(uint8_t v);
    static Value Integer(int16_t v);
    static Value Long(int32_t v) { return Value(v); }
    static Value Single(float v);
    static Value Double(double v) { return Value(v); }
    static Value Currency(int64_t tenThousandths);
    static Value Date(double oleDate);
    static Value String(std::string s) { return Value(std::move(s)); }
    static Value Wide(std::u16string s) { return Value(std::move(s)); }
    // A string of these bytes, two to a code unit (low byte first).
    static Value Bytes(std::string_view bytes);
    static Value Nothing();
    static Value Missing(); // an omitted optional argument (Error subtype)
    static Value FromArray(std::shared_ptr<Array> a);

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isObject() const { return type_ == Type::Object; }
    bool isNothing() const { return type_ == Type::Object && !ref_; }
    bool isArray() const { return type_ == Type::Array; }
    bool isMissing() const { return type_ == Type::Error; }
    // Byte, Integer, Long, Single, Double, Currency (the numeric subtypes, not Boolean or Date).
    bool isNumber() const;

    // Raw contents; each is valid only for its own subtype.
    bool boolean() const { return b_; }
    uint8_t byte() const { return u8_; }
    int16_t integer() const { return i16_; }
    int32_t lng() const { return i32_; }
    float single() const { return f_; }
    double dbl() const { return d_; } // Double and Date
    int64_t currency() const { return i64_; }
    std::string str() const;     // String only: the text in code page 1252
    std::u16string wide() const; // String only: the text
    // String only: the text in place (its whole code units), valid while its buffer does not
    // grow (so not across script code, which may concatenate onto it).
    std::u16string_view text() const;
    // String only: its bytes, and how many (LenB).
    std::string bytes() const;
    size_t byteLength() const { return n_; }
    std::shared_ptr<Object> object() const; // Object only; nullptr for Nothing
    Object* objectPtr() const;
    const Array* array() const; // Array only
    Array* mutableArray();      // Array only; unshares it first

    // Conversions as the language makes them; they throw vbs::ScriptError (13 type mismatch,
    // 6 overflow, 94 invalid use of Null, 424 object required) as the engine would.
    // Text and number conversions follow the regional settings of the engine running on this
    // thread, English (United States) when none runs.
    std::string toString() const;             // CStr (Empty gives "")
    double toDouble() const;                  // CDbl
    int32_t toLong() const;                   // CLng: rounds half to even, 6 outside the Long range
    int16_t toInteger() const;                // CInt
    bool toBool() const;                      // CBool
    std::shared_ptr<Object> toObject() const; // 424 unless an object; Nothing gives nullptr

    // String (or Empty, as ""): this text followed by more (a string), appended in place when
    // this text ends its buffer.
    Value AppendText(std::u16string_view more) const;
    Value Append(const Value& more) const;
    // String only: the bytes of its buffer not yet counted against a budget, now counted.
    size_t TakeUncharged() const;

  private:
    Type type_ = Type::Empty;
    union {
        bool b_;
        uint8_t u8_;
        int16_t i16_;
        int32_t i32_;
        float f_;
        double d_;
        int64_t i64_;
        size_t n_; // String: the length in bytes
    };
    std::shared_ptr<void> ref_; // the string's buffer, Object or Array
};

// An array of Variants with one or more dimensions, each from 0 to its upper bound.
class Array {
  public:
    Array();
    Array(const Array& other);
    Array& operator=(const Array& other);
    ~Array();
    explicit Array(std::vector<Value> items); // one dimension
    explicit Array(const std::vector<int32_t>& upperBounds);

    size_t dims() const { return ubounds_.size(); }
    int32_t ubound(size_t dim) const { return ubounds_[dim]; } // dim from 0
    size_t size() const { return items_.size(); }
    // Flat index of a subscript list, or -1 when out of range.
    long long index(const std::vector<int32_t>& subscripts) const;
    Value& at(size_t flat) { return items_[flat]; }
    const Value& at(size_t flat) const { return items_[flat]; }
    std::vector<Value>& items() { return items_; }
    const std::vector<Value>& items() const { return items_; }
    // ReDim: new bounds, keeping what fits when preserve is true (only the last dimension may
    // change then; the caller checks that).
    void redim(const std::vector<int32_t>& upperBounds, bool preserve);

    bool fixed = false; // declared with bounds by Dim: ReDim gives error 10
    int locked = 0;     // held by For Each: ReDim and Erase give error 10

  private:
    Held held_; // its footprint (vbs::Held), counted before it grows
    std::vector<int32_t> ubounds_;
    std::vector<Value> items_;
};

} // namespace vbs
