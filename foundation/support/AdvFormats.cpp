/*
 * Expands a pattern in one pass from left to right. Run copies the literal text, Parse turns each
 * '%' sequence into a TDirective, and Append takes the value, checks its kind, writes it and pads
 * it. All of them share next_, the position in the argument list, which moves as '*' numbers and
 * values are taken; a directive must therefore be parsed completely before its value is taken.
 * Errors leave by exception, so a caller gets the whole text or none.
 */
#include "foundation/support/AdvFormats.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvFloatText.h"
#include "foundation/support/Locales.h"

namespace {

// Stands for a width or precision that was not given. Parse also turns negative '*' values into
// it, so any other value of those fields is zero or more.
constexpr int kNone = -1;

// One parsed directive.
struct TDirective {
  std::size_t start = 0;  // 0-based offset of its '%'
  // Moved forward while parsing, so that an error raised halfway can quote what was read so far.
  std::size_t end = 0;    // one past its type letter
  bool left = false;
  int width = kNone;
  int precision = kNone;
  char type = 0;  // lower case
};

const char* KindName(TFormatArg::TKind kind) {
  switch (kind) {
    case TFormatArg::TKind::Integer:
      return "an integer";
    case TFormatArg::TKind::Real:
      return "a real";
    case TFormatArg::TKind::Text:
      return "a text";
    case TFormatArg::TKind::Character:
      return "a character";
    case TFormatArg::TKind::Pointer:
      return "a pointer";
  }
  return "?";
}

// Walks one pattern, taking its arguments in order.
class TFormatter {
 public:
  // Only views and a reference are kept, so pattern, arguments and locale must outlive the
  // formatter.
  TFormatter(std::string_view pattern, std::span<const TFormatArg> args, const TLocale& locale)
      : pattern_(pattern), args_(args), locale_(locale) {}

  std::string Run() {
    std::string out;
    out.reserve(pattern_.size() + 16);
    std::size_t i = 0;
    while (i < pattern_.size()) {
      std::size_t percent = pattern_.find('%', i);
      if (percent == std::string_view::npos) {
        out.append(pattern_, i);
        break;
      }
      out.append(pattern_, i, percent - i);
      // This must be tested before Parse, which would refuse the second '%' as an unknown type. A
      // width between the two, as in "%5%", does end in that error.
      if (percent + 1 < pattern_.size() && pattern_[percent + 1] == '%') {
        out += '%';
        i = percent + 2;
        continue;
      }
      TDirective d = Parse(percent);
      Append(out, d);
      i = d.end;
    }
    return out;
  }

 private:
  // Takes a 0-based offset; the message counts from 1.
  [[noreturn]] void BadPattern(std::size_t at, const std::string& what) const {
    throw EAdvFormat("Format", "Invalid format \"" + std::string(pattern_) + "\": " + what +
                                   " at position " + std::to_string(at + 1));
  }

  std::string DirectiveText(const TDirective& d) const {
    return std::string(pattern_.substr(d.start, d.end - d.start));
  }

  // The next argument, for the directive's value or for one of its '*'s;
  // raises when there is none.
  const TFormatArg& Take(const TDirective& d, const char* what) {
    // An index in the pattern can set next_ to any position, and this is where it is checked: with
    // two arguments, "%5:d" fails here, asking for argument 5.
    if (next_ >= args_.size()) {
      throw EAdvFormat("Format", "Format \"" + std::string(pattern_) + "\": the directive \"" +
                                     DirectiveText(d) + "\" at position " +
                                     std::to_string(d.start + 1) + " needs argument " +
                                     std::to_string(next_) + " for its " + what + ", but only " +
                                     std::to_string(args_.size()) + " given");
    }
    return args_[next_++];
  }

  // The index must be one that Take has already accepted, because args_ is read here without a
  // check.
  [[noreturn]] void Mismatch(const TDirective& d, std::size_t index, const char* wanted) const {
    throw EAdvFormat("Format", "Format \"" + std::string(pattern_) + "\": the directive \"" +
                                   DirectiveText(d) + "\" at position " +
                                   std::to_string(d.start + 1) + " needs " + wanted +
                                   ", but argument " + std::to_string(index) + " is " +
                                   KindName(args_[index].Kind()));
  }

  // A number of a directive: digits, or '*' for the next argument (which must
  // be an integer; its value is kept in the int range, sign included).
  struct TNumber {
    // Needed beside the value because a '*' argument of -1 looks just like kNone, and Parse treats
    // an absent precision and a negative one differently.
    bool present = false;
    int value = kNone;
  };

  TNumber ReadNumber(std::size_t& i, TDirective& d) {
    if (i < pattern_.size() && pattern_[i] == '*') {
      // The end moves past the '*' before the argument is taken, so "%*d" without arguments is
      // quoted as "%*" in the message.
      d.end = ++i;
      // Take advances next_, so the index for the message is saved first.
      const std::size_t index = next_;
      const TFormatArg& arg = Take(d, "'*'");
      if (arg.Kind() != TFormatArg::TKind::Integer) Mismatch(d, index, "an integer for its '*'");
      constexpr int64_t kMax = std::numeric_limits<int>::max();
      constexpr int64_t kMin = std::numeric_limits<int>::min();
      // Unsigned values are limited as unsigned: read as int64_t, one above 2^63 would turn
      // negative and count as absent. 4294967295 becomes 2147483647.
      const int64_t value = arg.IsUnsigned()
                                ? static_cast<int64_t>(std::min<uint64_t>(arg.AsUnsigned(), kMax))
                                : std::clamp(arg.AsInt64(), kMin, kMax);
      return {true, static_cast<int>(value)};
    }
    const std::size_t from = i;
    while (i < pattern_.size() && pattern_[i] >= '0' && pattern_[i] <= '9') ++i;
    d.end = i;
    if (i == from) return {};
    int value = 0;
    const auto result = std::from_chars(pattern_.data() + from, pattern_.data() + i, value);
    if (result.ec != std::errc()) BadPattern(from, "a number too large");
    return {true, value};
  }

  // Reads the parts in their fixed order. "%1:-8.3f" reads 1, sees ':' and sets next_ to 1, then
  // reads '-', width 8, precision 3 and type 'f'. In "%8d" the first number is not followed by ':'
  // and stays as the width.
  TDirective Parse(std::size_t percent) {
    TDirective d;
    d.start = percent;
    std::size_t i = percent + 1;
    // The first number is the index when a ':' follows it, else the width.
    TNumber first = ReadNumber(i, d);
    if (i < pattern_.size() && pattern_[i] == ':') {
      if (!first.present) BadPattern(i, "an index missing before ':'");
      if (first.value < 0) BadPattern(i, "a negative index");
      // This also overrides the step made by a '*' index: "%*:d" with the arguments 2, 5, 7 reads
      // 2 from argument 0 and then prints argument 2, which is 7.
      next_ = static_cast<std::size_t>(first.value);
      d.end = ++i;
      first = {};
    }
    // A '-' is accepted only before the width. In "%5-d" the width is already present, so the '-'
    // is refused as an unknown type.
    if (!first.present) {
      if (i < pattern_.size() && pattern_[i] == '-') {
        d.left = true;
        d.end = ++i;
      }
      first = ReadNumber(i, d);
    }
    d.width = first.value < 0 ? kNone : first.value;
    if (i < pattern_.size() && pattern_[i] == '.') {
      d.end = ++i;
      TNumber precision = ReadNumber(i, d);
      // A '.' without digits means 0, so "%.f" prints no decimals, while a '*' of -1 gives kNone
      // and with it the type's default.
      d.precision = !precision.present ? 0 : precision.value < 0 ? kNone : precision.value;
    }
    if (i >= pattern_.size()) BadPattern(percent, "a directive without a type");
    d.type = AsciiLower(pattern_[i]);
    d.end = i + 1;
    // Keep this list in step with the switch in Append: a letter accepted here without a case
    // there would be handled as 's'.
    if (std::string_view("duefgnmpsx").find(d.type) == std::string_view::npos) {
      BadPattern(i, std::string("an unknown type '") + pattern_[i] + "'");
    }
    return d;
  }

  void Append(std::string& out, const TDirective& d);
  void AppendReal(std::string& out, const TDirective& d, long double value) const;
  static void AppendHex(std::string& out, uint64_t value, int min_digits);
  static void AppendInteger(std::string& out, const TDirective& d, const TFormatArg& arg);
  static void AppendText(std::string& out, const TDirective& d, std::string_view text);

  std::string_view pattern_;
  std::span<const TFormatArg> args_;
  const TLocale& locale_;
  // Index of the argument that the next Take returns.
  std::size_t next_ = 0;
};

}  // namespace

namespace {

void TFormatter::Append(std::string& out, const TDirective& d) {
  // Parse has already taken the '*' arguments, so next_ now stands at the value itself.
  const std::size_t index = next_;
  const TFormatArg& arg = Take(d, "value");
  const std::size_t mark = out.size();
  switch (d.type) {
    case 'd':
    case 'u':
    case 'x':
      if (arg.Kind() != TFormatArg::TKind::Integer) Mismatch(d, index, "an integer");
      AppendInteger(out, d, arg);
      break;
    case 'e':
    case 'f':
    case 'g':
    case 'n':
    case 'm':
      if (arg.Kind() != TFormatArg::TKind::Real) Mismatch(d, index, "a real");
      AppendReal(out, d, arg.AsReal());
      break;
    case 'p':
      if (arg.Kind() != TFormatArg::TKind::Pointer) Mismatch(d, index, "a pointer");
      AppendHex(out, reinterpret_cast<uintptr_t>(arg.AsPointer()), 2 * sizeof(void*));
      break;
    default:  // 's'
      if (arg.Kind() == TFormatArg::TKind::Text) {
        AppendText(out, d, arg.AsText());
      } else if (arg.Kind() == TFormatArg::TKind::Character) {
        // A named copy gives the view an address that lasts through the call.
        const char c = arg.AsCharacter();
        AppendText(out, d, std::string_view(&c, 1));
      } else {
        Mismatch(d, index, "a text");
      }
      break;
  }
  const std::size_t length = out.size() - mark;
  // Width is a minimum and never cuts: "%5d" of 42 gets three blanks, of 123456 none.
  if (d.width == kNone || length >= static_cast<std::size_t>(d.width)) return;
  const std::size_t fill = d.width - length;
  if (d.left) {
    out.append(fill, ' ');
  } else {
    // Inserting at the mark puts the blanks before this value but after the text already written.
    out.insert(mark, fill, ' ');
  }
}

// Sixteen digits hold any 64-bit value, so the conversion cannot run out of room. Zeros fill up to
// min_digits: 255 with 4 gives "00FF". A min_digits of kNone adds nothing.
void TFormatter::AppendHex(std::string& out, uint64_t value, int min_digits) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  const int length = static_cast<int>(result.ptr - buffer);
  if (length < min_digits) out.append(min_digits - length, '0');
  for (const char* p = buffer; p < result.ptr; ++p) out += AsciiUpper(*p);
}

void TFormatter::AppendInteger(std::string& out, const TDirective& d, const TFormatArg& arg) {
  if (d.type == 'x') {
    AppendHex(out, arg.AsUnsigned(), d.precision);
    return;
  }
  bool negative = false;
  uint64_t magnitude = arg.AsUnsigned();
  // Only a signed argument under 'd' can show a sign. The others keep the unsigned reading, so
  // "%u" of a 32-bit -1 gives 4294967295.
  if (d.type == 'd' && !arg.IsUnsigned()) {
    const int64_t value = arg.AsInt64();
    negative = value < 0;
    // Negated as unsigned, because the most negative int64_t has no positive counterpart in its
    // own type.
    magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  }
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  const int length = static_cast<int>(result.ptr - buffer);
  if (negative) out += '-';
  // The sign is already written and does not count as a digit: "%.3d" of -7 gives "-007".
  if (d.precision > length) out.append(d.precision - length, '0');
  out.append(buffer, result.ptr);
}

// For 'e' and 'g' the precision is passed as the first number, with 3 as the second; for 'f', 'n'
// and 'm' the first is 0 and the second carries the decimals.
void TFormatter::AppendReal(std::string& out, const TDirective& d, long double value) const {
  const bool given = d.precision != kNone;
  switch (d.type) {
    case 'e':
      AppendFloatText(out, value, TFloatForm::Exponent, given ? d.precision : 15, 3, locale_);
      break;
    case 'f':
      AppendFloatText(out, value, TFloatForm::Fixed, 0, given ? d.precision : 2, locale_);
      break;
    case 'g':
      AppendFloatText(out, value, TFloatForm::General, given ? d.precision : 15, 3, locale_);
      break;
    case 'n':
      AppendFloatText(out, value, TFloatForm::Number, 0, given ? d.precision : 2, locale_);
      break;
    default:  // 'm'
      AppendFloatText(out, value, TFloatForm::Currency, 0,
                      given ? d.precision : locale_.currency_decimals, locale_);
      break;
  }
}

void TFormatter::AppendText(std::string& out, const TDirective& d, std::string_view text) {
  if (d.precision != kNone && text.size() > static_cast<std::size_t>(d.precision)) {
    // Cut before the character that the limit would split.
    std::size_t cut = d.precision;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut);
  }
  out.append(text);
}

}  // namespace

// Each call builds its own formatter, so argument counting starts at 0 every time.
std::string Format(std::string_view pattern, std::span<const TFormatArg> args) {
  return TFormatter(pattern, args, Locale()).Run();
}
