#include "foundation/support/Locales.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/support/Windows1252.h"
#include "platform/Locale.h"

namespace {

TLocale& CurrentLocale() {
  static TLocale locale;
  return locale;
}

// ---- Windows-1252 characters ------------------------------------------------

struct TUtf8Char {
  char bytes[4] = {};
  uint8_t size = 0;
};

constexpr TUtf8Char EncodeUtf8(char32_t cp) {
  TUtf8Char u;
  u.size = static_cast<uint8_t>(AppendUtf8(u.bytes, cp) - u.bytes);
  return u;
}

struct TCharacterTable {
  TUtf8Char forms[256];
  constexpr TCharacterTable() {
    for (int c = 0; c < 256; ++c) {
      forms[c] = EncodeUtf8(Windows1252CodePoint(static_cast<uint8_t>(c)));
    }
  }
};

constexpr TCharacterTable kCharacterTable;

// The one code point of a UTF-8 text, or none when the text is empty, holds
// more than one character or is not UTF-8.
std::optional<char32_t> SingleCodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
  auto b0 = static_cast<unsigned char>(text[0]);
  std::size_t size = b0 < 0x80         ? 1
                     : (b0 >> 5) == 6  ? 2
                     : (b0 >> 4) == 14 ? 3
                     : (b0 >> 3) == 30 ? 4
                                       : 0;
  if (size == 0 || text.size() != size) return std::nullopt;
  char32_t cp = size == 1 ? b0 : b0 & (0x7F >> size);
  for (std::size_t i = 1; i < size; ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = cp << 6 | (b & 0x3F);
  }
  return cp;
}

// The Windows-1252 character of a separator text. The narrow and thin spaces
// that some locales group digits with become the no-break space.
std::optional<char> SeparatorCharacter(std::string_view text) {
  std::optional<char32_t> cp = SingleCodePoint(text);
  if (!cp) return std::nullopt;
  if (*cp == 0x202F || *cp == 0x2009) return '\xA0';
  if (*cp < 0x80 || (*cp >= 0xA0 && *cp <= 0xFF)) return static_cast<char>(*cp);
  for (int i = 0; i < 32; ++i) {
    if (kWindows1252High[i] == *cp) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// ---- strftime patterns ------------------------------------------------------

// One piece of a strftime pattern: a conversion letter or a literal byte.
struct TPiece {
  char conversion = 0;  // 0 for a literal
  char literal = 0;
  bool unpadded = false;  // the '-' flag
};

bool IsTimeConversion(char c) {
  switch (c) {
    case 'H':
    case 'I':
    case 'k':
    case 'l':
    case 'M':
    case 'S':
    case 'p':
    case 'P':
    case 'Z':
    case 'z':
    case 's':
      return true;
    default:
      return false;
  }
}

// The pieces of a pattern, with the composite conversions (%D %F %R %T %r %x
// %X) expanded.
void Expand(std::string_view pattern, const platform::LocaleInfo& info, int depth,
            std::vector<TPiece>& out) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out.push_back({0, pattern[i], false});
      continue;
    }
    bool unpadded = false;
    ++i;
    while (i < pattern.size() &&
           std::string_view("-_0^#EO").find(pattern[i]) != std::string_view::npos) {
      unpadded |= pattern[i] == '-';
      ++i;
    }
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
    if (i == pattern.size()) break;
    std::string_view composite;
    switch (pattern[i]) {
      case 'D':
        composite = "%m/%d/%y";
        break;
      case 'F':
        composite = "%Y-%m-%d";
        break;
      case 'R':
        composite = "%H:%M";
        break;
      case 'T':
        composite = "%H:%M:%S";
        break;
      case 'r':
        composite = info.time_format_ampm;
        break;
      case 'x':
        composite = info.date_format;
        break;
      case 'X':
        composite = info.time_format;
        break;
      case 'n':
      case 't':
        out.push_back({0, ' ', false});
        continue;
      case '%':
        out.push_back({0, '%', false});
        continue;
      default:
        out.push_back({pattern[i], 0, unpadded});
        continue;
    }
    if (depth < 3) Expand(composite, info, depth + 1, out);
  }
}

std::vector<TPiece> Expand(std::string_view pattern, const platform::LocaleInfo& info) {
  std::vector<TPiece> pieces;
  Expand(pattern, info, 0, pieces);
  return pieces;
}

// The first literal between conversions that is ASCII punctuation or a space
// ('%' aside): the separator the pattern uses.
std::optional<char> SeparatorOf(const std::vector<TPiece>& pieces) {
  bool after_conversion = false;
  for (const TPiece& p : pieces) {
    if (p.conversion) {
      after_conversion = true;
    } else if (after_conversion && p.literal != '%' &&
               static_cast<unsigned char>(p.literal) < 0x80 &&
               !((p.literal | 0x20) >= 'a' && (p.literal | 0x20) <= 'z') &&
               !(p.literal >= '0' && p.literal <= '9')) {
      return p.literal;
    }
  }
  return std::nullopt;
}

// The FormatDateTime form of a specifier, or empty for one it has none of.
std::string_view SpecifierOf(const TPiece& p, bool long_names) {
  switch (p.conversion) {
    case 'd':
      return p.unpadded ? "d" : "dd";
    case 'e':
      return "d";
    case 'm':
      return p.unpadded ? "m" : "mm";
    case 'y':
      return "yy";
    case 'Y':
      return "yyyy";
    case 'b':
    case 'h':
      return long_names ? "mmmm" : "mmm";
    case 'B':
      return "mmmm";
    case 'a':
      return long_names ? "dddd" : "ddd";
    case 'A':
      return "dddd";
    case 'H':
    case 'I':
      return p.unpadded ? "h" : "hh";
    case 'k':
    case 'l':
      return "h";
    case 'M':
      return "nn";
    case 'S':
      return "ss";
    case 'p':
    case 'P':
      return "AMPM";
    default:
      return {};
  }
}

// Builds a FormatDateTime pattern. separator_in (when given) becomes
// separator_out; every other literal that the pattern language could read as
// a specifier is quoted.
std::string PatternOf(const std::vector<TPiece>& pieces, std::optional<char> separator_in,
                      char separator_out, bool long_names) {
  std::string out;
  bool quoted = false;
  auto close_quote = [&] {
    if (quoted) out += '"';
    quoted = false;
  };
  for (const TPiece& p : pieces) {
    if (p.conversion) {
      close_quote();
      out += SpecifierOf(p, long_names);
      continue;
    }
    const char c = p.literal;
    const bool plain = c == ' ' || c == ',' || c == '.' || c == '-' || c == '(' || c == ')';
    if (separator_in && c == *separator_in) {
      close_quote();
      out += separator_out;
    } else if (plain) {
      close_quote();
      out += c;
    } else if (c != '"') {
      if (!quoted) out += '"';
      quoted = true;
      out += c;
    }
  }
  close_quote();
  while (!out.empty() && out.back() == ' ') out.pop_back();
  while (!out.empty() && out.front() == ' ') out.erase(0, 1);
  return out;
}

bool HasConversion(const std::vector<TPiece>& pieces) {
  for (const TPiece& p : pieces) {
    if (p.conversion && !SpecifierOf(p, false).empty()) return true;
  }
  return false;
}

// The time pattern without its seconds and the separator before them.
std::vector<TPiece> WithoutSeconds(std::vector<TPiece> pieces) {
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].conversion != 'S') continue;
    std::size_t from = i;
    if (from > 0 && !pieces[from - 1].conversion && pieces[from - 1].literal != ' ') --from;
    pieces.erase(pieces.begin() + from, pieces.begin() + i + 1);
    break;
  }
  return pieces;
}

// The date part of a date-and-time pattern: the time conversions dropped with
// the literals that follow them.
std::vector<TPiece> DatePart(const std::vector<TPiece>& pieces) {
  std::vector<TPiece> out;
  bool keep_literals = true;
  for (const TPiece& p : pieces) {
    if (p.conversion) {
      keep_literals = !IsTimeConversion(p.conversion);
      if (keep_literals) out.push_back(p);
    } else if (keep_literals) {
      out.push_back(p);
    }
  }
  return out;
}

// The platform's 0..15 negative currency forms by symbol position, space and
// sign position (parentheses, sign first, sign last, sign before the symbol,
// sign after the symbol).
int NegativeCurrencyFormat(bool precedes, bool space, int sign_position) {
  static constexpr int kForms[2][2][5] = {
      {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}},  // symbol after: no space, space
      {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},   // symbol before: no space, space
  };
  if (sign_position < 0 || sign_position > 4) sign_position = 1;
  return kForms[precedes][space][sign_position];
}

void MapNumbers(const platform::LocaleInfo& info, TLocale& locale) {
  if (auto c = SeparatorCharacter(info.decimal_point)) locale.decimal_separator = *c;
  if (auto c = SeparatorCharacter(info.thousands_sep)) locale.thousand_separator = *c;
  if (!info.currency_symbol.empty()) locale.currency_string = info.currency_symbol;
  if (info.frac_digits >= 0) locale.currency_decimals = info.frac_digits;
  if (info.p_cs_precedes >= 0) {
    bool precedes = info.p_cs_precedes > 0;
    bool space = info.p_sep_by_space > 0;
    locale.currency_format = (precedes ? 0 : 1) + (space ? 2 : 0);
  }
  if (info.n_cs_precedes >= 0) {
    locale.negative_currency_format =
        NegativeCurrencyFormat(info.n_cs_precedes > 0, info.n_sep_by_space > 0, info.n_sign_posn);
  }
}

void MapTimes(const platform::LocaleInfo& info, TLocale& locale) {
  std::vector<TPiece> date = Expand(info.date_format, info);
  std::vector<TPiece> time = Expand(info.time_format, info);
  std::optional<char> date_separator = SeparatorOf(date);
  std::optional<char> time_separator = SeparatorOf(time);
  if (date_separator) locale.date_separator = *date_separator;
  if (time_separator) locale.time_separator = *time_separator;
  if (HasConversion(date)) locale.short_date_format = PatternOf(date, date_separator, '/', false);
  if (HasConversion(time)) {
    locale.long_time_format = PatternOf(time, time_separator, ':', false);
    locale.short_time_format = PatternOf(WithoutSeconds(time), time_separator, ':', false);
  }
  std::vector<TPiece> long_date = DatePart(Expand(info.date_time_format, info));
  if (HasConversion(long_date)) {
    locale.long_date_format = PatternOf(long_date, std::nullopt, 0, true);
  }
  if (!info.am.empty()) locale.time_am_string = info.am;
  if (!info.pm.empty()) locale.time_pm_string = info.pm;
  auto take = [](const auto& from, auto& to) {
    for (std::size_t i = 0; i < to.size(); ++i) {
      if (!from[i].empty()) to[i] = from[i];
    }
  };
  take(info.short_months, locale.short_month_names);
  take(info.long_months, locale.long_month_names);
  take(info.short_days, locale.short_day_names);
  take(info.long_days, locale.long_day_names);
}

}  // namespace

const TLocale& Locale() { return CurrentLocale(); }

void SetLocale(const TLocale& locale) { CurrentLocale() = locale; }

TLocale LocaleFromInfo(const platform::LocaleInfo& info) {
  TLocale locale;
  MapNumbers(info, locale);
  MapTimes(info, locale);
  return locale;
}

TLocale LocaleFromSystem() { return LocaleFromInfo(platform::UserLocale()); }

std::string_view LocaleCharacterText(char c) {
  const TUtf8Char& form = kCharacterTable.forms[static_cast<unsigned char>(c)];
  return std::string_view(form.bytes, form.size);
}
