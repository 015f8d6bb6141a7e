/*
 * Writes a date and time as text by walking a pattern from left to right. The value is decoded
 * once; each run of a pattern letter then selects a part and its form, while names, separators and
 * standard patterns come from the locale. Letters that stand for a locale pattern make the writer
 * call itself one level deeper. Output is appended, so text already in the string stays.
 */
#include "foundation/support/DateTimeFormats.h"

#include <cstddef>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/internal/DateText.h"

namespace {

bool StartsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view prefix) {
  // Needs at <= text.size(), or the unsigned subtraction wraps. The length test comes first so
  // that a marker cut off by the end of the pattern does not match.
  return text.size() - at >= prefix.size() &&
         AsciiEqualsIgnoreCase(text.substr(at, prefix.size()), prefix);
}

// One writer per call; patterns named by the locale are expanded at most one
// level below the caller's pattern.
class TDateTimeWriter {
 public:
  // Keeps references to out and locale, so both must outlive the writer.
  TDateTimeWriter(std::string& out, TDateTime value, const TLocale& locale)
      : out_(out), parts_(DateTimeDecode(value)), locale_(locale) {}

  void Write(std::string_view pattern, int level);

 private:
  // The number of further characters equal to the one at `at`, counting it.
  static std::size_t RunLength(std::string_view pattern, std::size_t at);
  static bool TwelveHourAhead(std::string_view pattern, std::size_t from);
  bool WriteMeridiem(std::string_view pattern, std::size_t& at);
  void WriteHour(bool twelve_hour, std::size_t count);
  void WriteDay(std::size_t count, int level);
  void WriteMonth(std::size_t count);

  std::string& out_;
  TDateTimeParts parts_;
  const TLocale& locale_;
};

// Compares exact bytes, so a change of case ends a run: "MMmm" is two runs of two, not one of
// four.
std::size_t TDateTimeWriter::RunLength(std::string_view pattern, std::size_t at) {
  std::size_t end = at + 1;
  while (end < pattern.size() && pattern[end] == pattern[at]) ++end;
  return end - at;
}

// An h counts on the 12-hour clock when, before the next h and outside
// quotes, the first a begins am/pm, a/p or ampm.
bool TDateTimeWriter::TwelveHourAhead(std::string_view pattern, std::size_t from) {
  bool quoted = false;
  for (std::size_t i = from; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      quoted = !quoted;
    } else if (c == 'h' || c == 'H') {
      return false;
    } else if ((c == 'a' || c == 'A') && !quoted) {
      // The first unquoted a settles the matter: if it begins no marker, the answer is false even
      // when a marker follows later.
      return StartsWithIgnoreCase(pattern, i, "am/pm") || StartsWithIgnoreCase(pattern, i, "a/p") ||
             StartsWithIgnoreCase(pattern, i, "ampm");
    }
  }
  return false;
}

// Writes am/pm, a/p or ampm at `at` and moves past it; false when none is there.
bool TDateTimeWriter::WriteMeridiem(std::string_view pattern, std::size_t& at) {
  const bool pm = parts_.hour >= 12;
  if (StartsWithIgnoreCase(pattern, at, "am/pm")) {
    // Copies the marker from the pattern itself, which keeps its case: "AM/PM" gives "PM" in the
    // afternoon, from offset 3. The a/p form below works the same way, with offset 2.
    out_.append(pattern.substr(at + (pm ? 3 : 0), 2));
    at += 5;
  } else if (StartsWithIgnoreCase(pattern, at, "a/p")) {
    out_ += pattern[at + (pm ? 2 : 0)];
    at += 3;
  } else if (StartsWithIgnoreCase(pattern, at, "ampm")) {
    // Only this form takes its text from the locale.
    out_ += pm ? locale_.time_pm_string : locale_.time_am_string;
    at += 4;
  } else {
    return false;
  }
  return true;
}

// On the 12-hour clock 0 becomes 12, 12 stays, and 15 becomes 3.
void TDateTimeWriter::WriteHour(bool twelve_hour, std::size_t count) {
  int hour = parts_.hour;
  if (twelve_hour) {
    if (hour == 0) {
      hour = 12;
    } else if (hour > 12) {
      hour -= 12;
    }
  }
  date_text::AppendNumber(out_, hour, count > 2 ? 2 : static_cast<int>(count));
}

// One or two letters give the number, three or four the weekday name, five the locale's short date
// and six or more its long date.
void TDateTimeWriter::WriteDay(std::size_t count, int level) {
  switch (count) {
    case 1:
    case 2:
      date_text::AppendNumber(out_, parts_.day, static_cast<int>(count));
      break;
    case 3:
      out_ += locale_.short_day_names[parts_.day_of_week];
      break;
    case 4:
      out_ += locale_.long_day_names[parts_.day_of_week];
      break;
    case 5:
      Write(locale_.short_date_format, level + 1);
      break;
    default:
      Write(locale_.long_date_format, level + 1);
      break;
  }
}

void TDateTimeWriter::WriteMonth(std::size_t count) {
  if (count <= 2) {
    date_text::AppendNumber(out_, parts_.month, static_cast<int>(count));
  } else if (count == 3) {
    // Months count from 1, the name tables from 0.
    out_ += locale_.short_month_names[parts_.month - 1];
  } else {
    out_ += locale_.long_month_names[parts_.month - 1];
  }
}

// Level 0 is the caller's pattern and level 1 one named by the locale. The clock choice and the
// last letter are local, so a nested pattern starts afresh and leaves the outer one undisturbed.
void TDateTimeWriter::Write(std::string_view pattern, int level) {
  // Stops endless recursion when a locale's pattern itself contains a letter such as c or t that
  // names a locale pattern; at level 2 that letter writes nothing.
  if (level > 1) return;
  char last_letter = ' ';
  bool twelve_hour = false;
  std::size_t at = 0;
  while (at < pattern.size()) {
    const char starter = pattern[at];
    char token = AsciiUpper(starter);
    if (token >= 'A' && token <= 'Z') {
      // An m straight after an hour means minutes: in "h:mm" the colon is no letter, so the last
      // letter is still H. In "d/m" it is D and the m stays a month.
      if (token == 'M' && last_letter == 'H') token = 'N';
      // Stored after the rewrite, so a further m following the minutes is a month again.
      last_letter = token;
    }
    std::size_t count = 1;
    switch (token) {
      case 'Y':
        count = RunLength(pattern, at);
        if (count <= 2) {
          // One or two letters give the year within its century, 2024 as 24; three or more give
          // the full year.
          date_text::AppendNumber(out_, parts_.year % 100, 2);
        } else {
          date_text::AppendNumber(out_, parts_.year, 4);
        }
        break;
      case 'M':
        count = RunLength(pattern, at);
        WriteMonth(count);
        break;
      case 'D':
        count = RunLength(pattern, at);
        WriteDay(count, level);
        break;
      case 'H':
        count = RunLength(pattern, at);
        // The search starts after this run, because it gives up at the next h. Once true, the
        // choice holds for the later hours of this pattern: "h:mm am/pm" looks ahead from the
        // colon and writes 15 hours as 3.
        twelve_hour = twelve_hour || TwelveHourAhead(pattern, at + count);
        WriteHour(twelve_hour, count);
        break;
      case 'N':
        count = RunLength(pattern, at);
        date_text::AppendNumber(out_, parts_.minute, count > 2 ? 2 : static_cast<int>(count));
        break;
      case 'S':
        count = RunLength(pattern, at);
        date_text::AppendNumber(out_, parts_.second, count > 2 ? 2 : static_cast<int>(count));
        break;
      case 'Z':
        count = RunLength(pattern, at);
        date_text::AppendNumber(out_, parts_.millisecond, count > 3 ? 3 : static_cast<int>(count));
        break;
      case 'T':
        count = RunLength(pattern, at);
        Write(count == 1 ? locale_.short_time_format : locale_.long_time_format, level + 1);
        break;
      case 'C':
        count = RunLength(pattern, at);
        Write(locale_.short_date_format, level + 1);
        // Exactly at midnight only the date appears. Milliseconds are not tested, so a time under
        // one second past midnight is left out as well.
        if (parts_.hour != 0 || parts_.minute != 0 || parts_.second != 0) {
          out_ += ' ';
          Write(locale_.long_time_format, level + 1);
        }
        break;
      case 'A':
        if (WriteMeridiem(pattern, at)) {
          // Hours that come after the marker use the 12-hour clock too.
          twelve_hour = true;
          // WriteMeridiem has already moved past the marker; falling through to the common step
          // would skip one more character.
          continue;
        }
        out_ += starter;
        break;
      case '/':
        // A zero character means the locale has no separator, and nothing is written.
        if (locale_.date_separator != '\0') out_ += LocaleCharacterText(locale_.date_separator);
        break;
      case ':':
        if (locale_.time_separator != '\0') out_ += LocaleCharacterText(locale_.time_separator);
        break;
      case '\'':
      case '"': {
        // Looks for the same kind of quote that opened the text, so the other kind can stand
        // inside it.
        const std::size_t close = pattern.find(starter, at + 1);
        // Without a closing quote the rest of the pattern is literal.
        const std::size_t end = close == std::string_view::npos ? pattern.size() : close;
        out_.append(pattern.substr(at + 1, end - at - 1));
        // Counts both quotes when closed: for 'at' the closing one is 3 further on, so 3 + 1 = 4
        // characters are passed.
        count = end - at + (close == std::string_view::npos ? 0 : 1);
        break;
      }
      default:
        // Other bytes are copied one at a time, so multi-byte UTF-8 characters come through whole.
        out_ += starter;
        break;
    }
    at += count;
  }
}

}  // namespace

void AppendDateTime(std::string& out, std::string_view pattern, TDateTime value,
                    const TLocale& locale) {
  TDateTimeWriter writer(out, value, locale);
  // An empty pattern acts as "c": the short date, then the long time unless it is midnight.
  writer.Write(pattern.empty() ? std::string_view("c") : pattern, 0);
}

std::string FormatDateTime(std::string_view pattern, TDateTime value, const TLocale& locale) {
  std::string text;
  AppendDateTime(text, pattern, value, locale);
  return text;
}
