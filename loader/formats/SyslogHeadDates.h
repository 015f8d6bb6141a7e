#pragma once

// TSyslogHeadDate: the date and time of a syslog line found among the parts
// of its head, whatever relay wrote the head and in what order ("2006-01-12
// <tab> 10:11:12 <tab> Local4.Info <tab> 192.0.2.1", "Jan 12 10:11:12 relay",
// "12/01/2006 10:11:12 +0100"). Relays put facilities, host addresses, day
// names and tags beside the date; those parts are passed over.
//
// A part, once cut and trimmed of blanks and ":" at both ends, is
//   - one word holding a time separator and a digit: the time;
//   - one word that is a date by the rule's test (a date separator, a digit,
//     and no upper-case letter (PIX) or no lower-case letter (iPrism)): the
//     date;
//   - one month abbreviation ("Jan".."Dec") or positive integer: a piece put
//     in front of a date assembled as "piece/piece/" (three pieces at most);
//   - several words: the date (all before the last blank) and the time (the
//     last word), when no date was found yet.
// The first time and the first date found win. Without a date the assembled
// pieces become one, completed with the year of year-less dates
// (SyslogDates.h) or, with three pieces, without its surplus "/".
//
// The views answered point into the parts or into this object's own date
// text, and live until the next Read.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>


class TDateParser;
class TStreamInput;

class TSyslogHeadDate {
 public:
  // How the parts are visited and judged.
  enum class TRule : uint8_t {
    // Last to first; " UTC"/" GMT" cut; skips "=", a letter with a time
    // separator, addresses, day names, "local*" and "news*" facilities; a
    // date holds no upper-case letter.
    kPixAnalysis,
    // First to last; skips "[" or "=", addresses, day names, "local*"
    // facilities; a date holds no lower-case letter.
    kIPrism,
  };

  explicit TSyslogHeadDate(TRule rule) : rule_(rule) {}

  // Visits the parts of one head (more than one part; a single part is no
  // head to search). `absent` is what a position holds when nothing was
  // found (the format's empty-value marker); `is_present` tells a found text
  // from an absent one. `parser` gives the order of a numeric month and day;
  // `input` the reference of the year.
  template <class Present>
  void Read(std::span<const std::string_view> parts, std::string_view absent,
            const Present& is_present, const TDateParser& parser, const TStreamInput* input) {
    Begin(absent);
    if (parts.size() > 1) {
      for (std::size_t n = 0; n < parts.size(); ++n) {
        const std::size_t index = rule_ == TRule::kPixAnalysis ? parts.size() - 1 - n : n;
        Visit(parts[index], is_present(date_), is_present(time_));
      }
    }
    if (!is_present(date_)) Complete(parser, input);
  }

  std::string_view Date() const { return date_; }
  std::string_view Time() const { return time_; }

 private:
  void Begin(std::string_view absent);
  // Judges one part; `has_date` and `has_time` say what was found already.
  void Visit(std::string_view part, bool has_date, bool has_time);
  // Character kinds of the head's texts, one bit each.
  enum : uint8_t {
    kDigit = 1,
    kUpper = 2,
    kLower = 4,
    kTimeSeparator = 8,
    kDateSeparator = 16,
    kEquals = 32,
    kBracket = 64,
    kNotAddress = 128,  // neither a digit nor "."
  };
  // The kinds of the characters of a text, or-ed.
  uint8_t KindsOf(std::string_view text) const;
  bool Skipped(std::string_view part, uint8_t kinds) const;
  // The assembled pieces as the date: "m/d/" + year, or "y/m/d/" less its
  // last "/".
  void Complete(const TDateParser& parser, const TStreamInput* input);
  // Month and day of the two pieces, by name or by the parser's order; 0
  // when they name none.
  static void MonthAndDay(std::string_view pieces, const TDateParser& parser, int& month,
                          int& day);

  TRule rule_;
  std::string_view date_;
  std::string_view time_;
  std::string pieces_;  // "piece/piece/", reused line after line
  // The kind of each byte, by the locale's separators of when it was made.
  std::array<uint8_t, 256> classes_{};
  bool classes_ready_ = false;
  char date_separator_ = 0;
  char time_separator_ = 0;
};
