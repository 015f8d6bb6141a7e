/*
 * Turns the date text of a log into a TDateTime under a changeable order of day, month and year,
 * and finds that order from a sample. ReadTokens splits the text into up to three numbers in
 * tokens_, then EncodeDate picks the parts through the token indices. Strict reading leaves the
 * order alone, while loose reading and Detect may change it. Code that changes a position must
 * call UpdatePointers before the next encoding, because the token indices are copies. Two memos,
 * of the last strict date text and of the last month, shorten the work on repeated dates.
 */
#include "loader/DateParsers.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Locales.h"
#include "loader/ClockTimes.h"
#include "loader/SyslogDates.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The time after a date: "hh:mm:ss" by hand, any other text the general way.
bool ReadTimeAfterDate(std::string_view text, TDateTime& value) {
  return TryReadClockTime(text, value) || TryStrToTimeOfDay(text, value);
}

void SkipBlanks(std::string_view text, std::size_t& at) {
  while (at < text.size() &&
         (text[at] == 8 || text[at] == 9 || text[at] == 10 || text[at] == 13 || text[at] == 32)) {
    ++at;
  }
}

// Day, month and year positions of the six orders, by number.
struct TOrder {
  int day, month, year;
};
// Each entry answers "which token is the day, the month, the year": {1, 0, 2} takes the day from
// token 1 and the month from token 0. Detect walks the table from the top, so the order of the
// rows decides ties.
constexpr std::array<TOrder, 6> kOrders = {{
    {1, 0, 2},  // M/D/Y
    {0, 1, 2},  // D/M/Y
    {2, 1, 0},  // Y/M/D
    {2, 0, 1},  // M/Y/D
    {1, 2, 0},  // Y/D/M
    {0, 2, 1},  // D/Y/M
}};

int TokenOf(int position) { return position < 0 ? 0 : position; }

}  // namespace

TDateParser::TDateParser() : separators_(DateSeparators()) {
  // A locale whose short date format names no order keeps month, day, year.
  day_ = 1;
  month_ = 0;
  year_ = 2;
  try {
    SetIndices(Locale().short_date_format);
  } catch (const EDateTime&) {
    // SetIndices raised before it changed a position, so the defaults above still stand and only
    // the token indices have to be bound to them.
    UpdatePointers();
  }
}

bool TDateParser::ReadToken(std::string_view text, std::size_t& at, uint16_t& value,
                            TTokenKind& kind) const {
  // Noted before the read, because ReadDateToken moves the place past the token.
  const bool digits = at < text.size() && IsDigit(text[at]);
  value = ReadDateToken(text, at);
  if (digits) {
    // Zero and numbers from 32 up can be neither a day nor a month, so the token must be the year;
    // 1 to 31 could be any of the three and decides nothing.
    kind = value == 0 || value >= 32 ? TTokenKind::kYear : TTokenKind::kNone;
  } else {
    kind = value != 0 ? TTokenKind::kMonth : TTokenKind::kNone;
  }
  return kind != TTokenKind::kNone;
}

void TDateParser::UpdatePointers() {
  day_token_ = TokenOf(day_);
  month_token_ = TokenOf(month_);
  year_token_ = TokenOf(year_);
}

void TDateParser::SkipSeparators(std::string_view text, std::size_t& at) const {
  while (at < text.size() && separators_.Contains(text[at])) ++at;
}

int TDateParser::ReadTokens(std::string_view text, std::size_t& at, unsigned& month_names,
                            int& known_year, int& known_month) {
  tokens_[0] = tokens_[1] = tokens_[2] = 0;
  month_names = 0;
  known_year = known_month = -1;
  if (ReadFixedTokens(text, at)) {
    for (int i = 0; i < 3; ++i) {
      // The same test as for single tokens: "2000-10-05" gives 2000, 10, 5 and known_year 0, while
      // "05/10/2000" gives known_year 2.
      if (tokens_[i] == 0 || tokens_[i] >= 32) known_year = i;
    }
    SkipSeparators(text, at);
    return 3;
  }
  int count = 0;
  while (count < 3 && at < text.size()) {
    TTokenKind kind = TTokenKind::kNone;
    if (IsDigit(text[at])) {
      // ReadToken's reading of digits, without its call: most dates are
      // numbers only.
      uint16_t value = 0;
      do {
        value = static_cast<uint16_t>(value * 10 + (text[at] - '0'));
      } while (++at < text.size() && IsDigit(text[at]));
      tokens_[count] = value;
      kind = value == 0 || value >= 32 ? TTokenKind::kYear : TTokenKind::kNone;
    } else {
      ReadToken(text, at, tokens_[count], kind);
    }
    if (kind == TTokenKind::kMonth) {
      // One bit per position: in "05/Oct/2000" the name is token 1, so month_names becomes 2 and
      // known_month 1.
      month_names |= 1u << count;
      known_month = count;
    } else if (kind == TTokenKind::kYear) {
      known_year = count;
    }
    // Counts the token even when it decided nothing or was not understood, so the loop ends after
    // three passes at the latest.
    ++count;
    SkipSeparators(text, at);
  }
  return count;
}

bool TDateParser::ReadFixedTokens(std::string_view text, std::size_t& at) {
  // The callers skip blanks first, which stops at the end of the text at the latest, so the
  // unsigned subtraction cannot wrap.
  if (text.size() - at < 10) return false;
  const char* const p = text.data() + at;
  // A character below "0" wraps to a huge unsigned value, so the single comparison with 9 rejects
  // characters on both sides of the digits.
  const auto digit = [p](int i) { return static_cast<unsigned>(p[i] - '0'); };
  const auto separator = [this, p](int i) {
    return !IsDigit(p[i]) && separators_.Contains(p[i]);
  };
  // The third run ends where the shape does.
  if (text.size() - at > 10 && digit(10) <= 9) return false;
  const auto number = [&](int from, int length) {
    unsigned value = 0;
    for (int i = from; i < from + length; ++i) value = value * 10 + digit(i);
    return static_cast<uint16_t>(value);
  };
  const auto digits = [&](int from, int length) {
    for (int i = from; i < from + length; ++i) {
      if (digit(i) > 9) return false;
    }
    return true;
  };
  if (separator(4) && separator(7) && digits(0, 4) && digits(5, 2) && digits(8, 2)) {
    tokens_[0] = number(0, 4);
    tokens_[1] = number(5, 2);
    tokens_[2] = number(8, 2);
  } else if (separator(2) && separator(5) && digits(0, 2) && digits(3, 2) && digits(6, 4)) {
    tokens_[0] = number(0, 2);
    tokens_[1] = number(3, 2);
    tokens_[2] = number(6, 4);
  } else {
    // Neither the place nor the tokens have been touched yet, so ReadTokens can start its general
    // loop from the same character.
    return false;
  }
  at += 10;
  return true;
}

bool TDateParser::EncodeDate(bool complete_year, TDateTime& date) {
  int year = tokens_[year_token_];
  if (complete_year) year = CompleteYear(year);
  const int month = tokens_[month_token_];
  const int day = tokens_[day_token_];
  TMonthMemo& memo = month_memo_;
  // The key is the year after completion, as it would be encoded. Within a known month the day
  // only has to lie between 1 and the month's length: with November 2000 remembered, day 31 is
  // refused here without a full encoding.
  if (memo.days > 0 && year == memo.year && month == memo.month) {
    if (day < 1 || day > memo.days) {
      date = 0;
      return false;
    }
    date = memo.first + (day - 1);
    return true;
  }
  // A failed encoding leaves the month memo as it was, so the memo holds only months that were
  // really encoded.
  if (!TryEncodeDateParts(year, month, day, date)) return false;
  memo.year = year;
  memo.month = month;
  memo.days = DateDaysInMonth(year, month);
  // The first of the month, from which other days are counted: 5 October minus 4 days is 1
  // October, and a later 20 October is that day plus 19.
  memo.first = date - (day - 1);
  return true;
}

bool TDateParser::RecallStrict(std::string_view text, TDateTime& value, TReadResult& result) {
  const TStrictMemo& memo = strict_memo_;
  // The length test has to come before memcmp, which would otherwise read past a shorter text. The
  // token indices are part of the key, so after a change of order the same text is read anew.
  if (!memo.valid || memo.length > text.size() || memo.day_token != day_token_ ||
      memo.month_token != month_token_ || memo.year_token != year_token_ ||
      std::memcmp(memo.text, text.data(), memo.length) != 0) {
    return false;
  }
  // With a time the date part ends where a digit follows; the same part
  // before a digit reads the same tokens and stops at the same place.
  if (memo.time_follows ? memo.length == text.size() || !IsDigit(text[memo.length])
                        : memo.length != text.size()) {
    return false;
  }
  // Token() reports the last date read, so a recalled date must put its tokens back as a full
  // reading would.
  std::copy(std::begin(memo.tokens), std::end(memo.tokens), tokens_);
  TDateTime time = 0;
  // Only the date is remembered; the time is read on each call. For "2000-10-05 10:11:12" the key
  // is the first 11 characters, blank included, and the rest goes to the time reader.
  if (memo.time_follows && !ReadTimeAfterDate(text.substr(memo.length), time)) {
    value = 0;
    result = TReadResult::kInvalid;
    // True although the text does not convert: the memo has settled the answer, and ReadStrict
    // need not read the text again.
    return true;
  }
  value = memo.date + time;
  result = TReadResult::kDate;
  return true;
}

void TDateParser::MemoStrict(std::string_view text, std::size_t date_end, bool time_follows,
                             TDateTime date) {
  TStrictMemo& memo = strict_memo_;
  const std::size_t length = time_follows ? date_end : text.size();
  // A key over 32 characters is not stored, and the memo held until then is dropped as well.
  memo.valid = length <= TStrictMemo::kTextCapacity;
  if (!memo.valid) return;
  std::memcpy(memo.text, text.data(), length);
  memo.length = static_cast<uint8_t>(length);
  memo.time_follows = time_follows;
  memo.day_token = day_token_;
  memo.month_token = month_token_;
  memo.year_token = year_token_;
  std::copy(std::begin(tokens_), std::end(tokens_), memo.tokens);
  memo.date = date;
}

TDateParser::TReadResult TDateParser::ReadStrict(std::string_view text, TDateTime& value) {
  if (TReadResult recalled; RecallStrict(text, value, recalled)) return recalled;
  value = 0;
  std::size_t at = 0;
  SkipBlanks(text, at);
  unsigned month_names = 0;
  int known_year = -1, known_month = -1;
  if (ReadTokens(text, at, month_names, known_year, known_month) < 3) return TReadResult::kTooFew;
  // A month name read as a day or a year ("05/Oct/2000" as month/day/year)
  // would give a wrong date that reads; refusing it lets detection fix the
  // order at once.
  if ((month_names & ~(1u << month_token_)) != 0) return TReadResult::kInvalid;
  TDateTime date = 0;
  if (!EncodeDate(true, date)) return TReadResult::kInvalid;
  SkipBlanks(text, at);
  TDateTime time = 0;
  const bool time_follows = at < text.size() && IsDigit(text[at]);
  // The date is remembered whether or not its time reads.
  MemoStrict(text, at, time_follows, date);
  if (time_follows && !ReadTimeAfterDate(text.substr(at), time)) return TReadResult::kInvalid;
  value = date + time;
  return TReadResult::kDate;
}

// Exchanges instead of overwriting, so the three parts keep distinct positions. Moving the month
// to 1 in M/D/Y hands the day position 0 and gives D/M/Y.
void TDateParser::MovePart(int& part, int to) {
  if (part == to) return;
  int* const parts[] = {&day_, &month_, &year_};
  for (int* other : parts) {
    if (other != &part && *other == to) *other = part;
  }
  part = to;
}

TDateParser::TReadResult TDateParser::ReadLoose(std::string_view text, TDateTime& value,
                                                TDateTime reference) {
  value = 0;
  std::string_view date_part = text;
  std::string_view time_part;
  const std::size_t colon = text.find(':');
  const std::size_t blank = text.find(' ');
  // Without both a colon and a blank nothing is split off; a time directly behind the date is then
  // found where the tokens end.
  if (colon != std::string_view::npos && blank != std::string_view::npos) {
    if (blank < colon) {
      // The time starts after the last blank before its first ":", so that
      // a date written in words ("Jun 15 10:11:12", a syslog head) keeps
      // all its parts rather than losing the day to the time.
      const std::size_t split = text.rfind(' ', colon);
      date_part = text.substr(0, split);
      time_part = text.substr(split + 1);
    } else {
      // The clock stands first, as in "10:11:12 15/06/2000": what precedes the first blank is the
      // time.
      time_part = text.substr(0, blank);
      date_part = text.substr(blank + 1);
    }
  }
  std::size_t at = 0;
  SkipBlanks(date_part, at);
  unsigned month_names = 0;
  int known_year = -1, known_month = -1;
  const int count = ReadTokens(date_part, at, month_names, known_year, known_month);
  for (int i = 0; i < count; ++i) {
    // The order changes before the date is checked, and it is not put back when the reading fails
    // further on.
    if ((month_names >> i & 1) != 0 && i != month_) MovePart(month_, i);
  }
  // Frees the first two positions for day and month. For "Jun 15" under Y/M/D, the name first
  // moves the month to 0 and the year to 1; this step then moves the year to 2 and the day to 1,
  // giving M/D/Y.
  if (count == 2) MovePart(year_, 2);
  UpdatePointers();
  // A date without a year was written before the log was read: not simply
  // in this year, which misdates December's lines read in January.
  if (count == 2) {
    // Fills the slot the year was just moved to; month and day are read through the token indices,
    // so UpdatePointers must have run before.
    tokens_[2] = static_cast<uint16_t>(
        SyslogYear(tokens_[month_token_], tokens_[day_token_], reference));
  }
  if (count < 2) return TReadResult::kTooFew;
  const bool complete_year = tokens_[month_token_] < 32 && tokens_[day_token_] < 32;
  TDateTime date = 0;
  if (!EncodeDate(complete_year, date)) return TReadResult::kInvalid;
  TDateTime time = 0;
  if (at < date_part.size() && IsDigit(date_part[at])) {
    if (!ReadTimeAfterDate(date_part.substr(at), time)) return TReadResult::kInvalid;
  } else if (!time_part.empty() && !ReadTimeAfterDate(time_part, time)) {
    // A split-off time that does not read counts as midnight and the date still stands, whereas
    // digits left directly behind the date tokens must read as a time.
    time = 0;
  }
  value = date + time;
  return TReadResult::kDate;
}

void TDateParser::Refuse(TReadResult result, std::string_view text, const char* method) const {
  if (result == TReadResult::kTooFew) {
    throw EDateParser(this, method, "Not enough fields in the date '" + std::string(text) + "'");
  }
  throw EDateParser(this, method,
                    "Unable to convert date-time '" + std::string(text) + "' as '" +
                        GetIndices() + "'");
}

bool TDateParser::TryConvert(std::string_view text, TDateTime& value) {
  return ReadStrict(text, value) == TReadResult::kDate;
}

TDateTime TDateParser::Convert(std::string_view text) {
  TDateTime value = 0;
  const TReadResult result = ReadStrict(text, value);
  if (result != TReadResult::kDate) Refuse(result, text, "Convert");
  return value;
}

bool TDateParser::TryConvertLoose(std::string_view text, TDateTime& value, TDateTime reference) {
  return ReadLoose(text, value, reference) == TReadResult::kDate;
}

TDateTime TDateParser::ConvertLoose(std::string_view text, TDateTime reference) {
  TDateTime value = 0;
  const TReadResult result = ReadLoose(text, value, reference);
  // Too few fields is reported under "Convert" by either conversion.
  if (result != TReadResult::kDate) {
    Refuse(result, text, result == TReadResult::kTooFew ? "Convert" : "ConvertMD");
  }
  return value;
}

bool TDateParser::Detect(std::string_view text) {
  std::size_t at = 0;
  SkipBlanks(text, at);
  unsigned month_names = 0;
  int known_year = -1, known_month = -1;
  if (ReadTokens(text, at, month_names, known_year, known_month) < 3) return false;
  auto reads = [&](int day, int month, int year) {
    // Tokens that can only be a year or a month rule out the orders that place them elsewhere,
    // before a date is tried.
    if ((known_year >= 0 && year != known_year) || (known_month >= 0 && month != known_month)) {
      return false;
    }
    TDateTime date = 0;
    return TryEncodeDateParts(CompleteYear(tokens_[TokenOf(year)]), tokens_[TokenOf(month)],
                              tokens_[TokenOf(day)], date);
  };
  // The current order goes first, so an ambiguous sample such as "05/10/2000" does not change it.
  if (reads(day_, month_, year_)) return true;
  for (const TOrder& order : kOrders) {
    // With "13/10/2000" under M/D/Y, month 13 fails, the year is tied to token 2, and D/M/Y is the
    // first row that reads. The positions are set only on such a match.
    if (reads(order.day, order.month, order.year)) {
      day_ = order.day;
      month_ = order.month;
      year_ = order.year;
      UpdatePointers();
      return true;
    }
  }
  return false;
}

std::string TDateParser::GetIndices() const {
  char letters[3] = {'D', 'M', 'Y'};
  letters[TokenOf(day_)] = 'D';
  letters[TokenOf(month_)] = 'M';
  letters[TokenOf(year_)] = 'Y';
  const std::string_view separator = LocaleCharacterText(Locale().date_separator);
  std::string text(1, letters[0]);
  text += separator;
  text += letters[1];
  text += separator;
  text += letters[2];
  return text;
}

void TDateParser::SetIndices(std::string_view layout) {
  // The whole layout is resolved before a position is assigned, so a layout that raises leaves the
  // order unchanged; the constructor relies on this.
  const TDateLayout positions = GetDateLayout(layout);
  day_ = positions.day;
  month_ = positions.month;
  year_ = positions.year;
  UpdatePointers();
}

// Copies the order only. The memos can stay: the strict one is checked against the token indices,
// and the month one does not depend on the order.
void TDateParser::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TDateParser*>(source);
  day_ = other->day_;
  month_ = other->month_;
  year_ = other->year_;
  UpdatePointers();
}

void TDateParser::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // Written from the positions; a read text sets them.
  std::string indices = GetIndices();
  filer.Field("Indices").DefineString(indices);
  // After a write this sets the same order again; after a read it takes the stored one, and raises
  // EDateTime when the text lacks one of the three letters.
  SetIndices(indices);
}

void RegisterDateParserClasses(TAdvFactory& factory) {
  factory.Register(&TDateParser::ClassInfo());
}
