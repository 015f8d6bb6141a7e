#pragma once

// Format: fills a pattern with arguments, in the pattern language of the
// system's messages and file names. Type-safe: every argument carries its
// type, and a directive that meets the wrong type, a missing argument or a
// malformed pattern raises EAdvFormat (method "Format") naming the pattern
// and the position. A pattern is never handed to printf.
//
// Pattern language. Text outside directives is copied; "%%" gives "%".
//   directive := "%" [index ":"] ["-"] [width] ["." precision] type
//   index, width, precision := decimal digits | "*"
// index (0-based) picks the argument; later directives without an index go
// on from the one after it. "*" takes the value from the next argument, which
// must be an integer. "-" aligns left within width (blanks fill; a leading
// "0" in width is part of the number, not a fill). A negative "*" width counts
// as none, a negative "*" precision as absent. Arguments left over are
// ignored. The type letter is case-insensitive:
//   d  integer, decimal; precision = at least that many digits ("%.2d" of 7
//      is "07", of -7 "-07")
//   u  integer, decimal without sign: a negative value is read as unsigned of
//      its width (32 or 64 bits)
//   x  integer, upper-case hexadecimal (negative as unsigned of its width);
//      precision = at least that many digits
//   e  real, scientific "-d.dddE+ddd" with precision significant digits
//      (default 15, at most 18) and at least three exponent digits
//   f  real, fixed "-ddd.dd" with precision decimals (default 2, at most 18)
//   g  real, the shorter of fixed and scientific with precision significant
//      digits (default 15), trailing zeros dropped
//   n  real, as f with thousand separators
//   m  real, a currency amount in the locale's currency form, precision
//      decimals (default the locale's currency decimals)
//   p  pointer, 16 upper-case hexadecimal digits
//   s  text or character; precision = at most that many bytes, cut at a
//      UTF-8 character boundary
// Reals are rounded half away from zero (0.125 with "%.2f" is "0.13") after
// being taken to 18 significant digits; a value that rounds to zero has no
// sign. NaN and the infinities are "NAN", "INF", "-INF". Decimal and
// thousand separators and the currency come from Locale(). Width and
// precision count bytes.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/objects/AdvExceptions.h"

ADV_EXCEPTION(EAdvFormat, EAdvanced);

namespace adv_format_detail {
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                  !std::same_as<T, wchar_t> && !std::same_as<T, char8_t> &&
                  !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;
}  // namespace adv_format_detail

// One argument of Format: an integer (with its width and signedness), a real,
// a text, a character or a pointer. Texts are borrowed: the argument must not
// outlive the text it was made from (within one Format call it never does).
// char is a character; signed char and unsigned char are integers; bool and
// nullptr are refused at compile time.
class TFormatArg {
 public:
  enum class TKind : uint8_t { Integer, Real, Text, Character, Pointer };

  template <adv_format_detail::Integer T>
  TFormatArg(T value)  // NOLINT: implicit by design
      : kind_(TKind::Integer), wide_(sizeof(T) > 4), unsigned_(std::is_unsigned_v<T>) {
    if constexpr (std::is_unsigned_v<T>) {
      integer_ = static_cast<uint64_t>(value);
    } else {
      integer_ = static_cast<uint64_t>(static_cast<int64_t>(value));
    }
  }
  template <std::floating_point T>
  TFormatArg(T value) : real_(value), kind_(TKind::Real) {}  // NOLINT
  TFormatArg(std::string_view text) : text_{text.data(), text.size()}, kind_(TKind::Text) {}
  TFormatArg(const std::string& text) : TFormatArg(std::string_view(text)) {}
  // A null text reads as empty.
  TFormatArg(const char* text) : TFormatArg(text ? std::string_view(text) : std::string_view()) {}
  TFormatArg(char* text) : TFormatArg(static_cast<const char*>(text)) {}
  TFormatArg(char c) : character_(c), kind_(TKind::Character) {}
  template <class T>
  requires(!std::same_as<std::remove_cv_t<T>, char>) TFormatArg(T* pointer)
      : pointer_(pointer), kind_(TKind::Pointer) {}  // NOLINT
  TFormatArg(bool) = delete;
  TFormatArg(std::nullptr_t) = delete;

  TKind Kind() const { return kind_; }
  // Integer: the value as it was given, and as unsigned of its width.
  bool IsUnsigned() const { return unsigned_; }
  bool IsWide() const { return wide_; }
  int64_t AsInt64() const { return static_cast<int64_t>(integer_); }
  uint64_t AsUnsigned() const { return wide_ ? integer_ : integer_ & 0xFFFFFFFFu; }
  long double AsReal() const { return real_; }
  std::string_view AsText() const { return {text_.data, text_.size}; }
  char AsCharacter() const { return character_; }
  const void* AsPointer() const { return pointer_; }

 private:
  struct TTextView {
    const char* data;
    std::size_t size;
  };
  union {
    uint64_t integer_;
    long double real_;
    TTextView text_;
    char character_;
    const void* pointer_;
  };
  TKind kind_;
  bool wide_ = false;
  bool unsigned_ = false;
};

// The pattern filled with the arguments. Raises EAdvFormat on a mismatch.
std::string Format(std::string_view pattern, std::span<const TFormatArg> args);

inline std::string Format(std::string_view pattern, std::initializer_list<TFormatArg> args = {}) {
  return Format(pattern, std::span<const TFormatArg>(args.begin(), args.size()));
}

// The same routine under the name the text routines use.
inline std::string StringFormat(std::string_view pattern,
                                std::initializer_list<TFormatArg> args = {}) {
  return Format(pattern, args);
}
inline std::string StringFormat(std::string_view pattern, std::span<const TFormatArg> args) {
  return Format(pattern, args);
}
