#pragma once

// TDateParser: reads the dates of a log by a day/month/year order, and finds
// the order from a sample when the one it has does not read it. A date
// loader owns one and lends it to every text format it hands out, so an
// order found while reading one input is the loader's order from then on.
//
// The order is kept as the token positions (0..2) of the day, month and year,
// and written as five characters: "D", "M" and "Y" in their order with the
// locale's date separator between ("D/M/Y"). Stored form: "Indices", that
// text.
//
// The six orders, by number (the lower number wins a detection tie):
//   0 M/D/Y   1 D/M/Y   2 Y/M/D   3 M/Y/D   4 Y/D/M   5 D/Y/M
//
// A parser is used by one import at a time; it keeps the tokens of the last
// date it read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvStrings.h"
#include "model/loaders/DateTimeSupport.h"

class TAdvFactory;

ADV_EXCEPTION(EDateParser, EAdvanced);

class TDateParser : public TAdvPersistent {
  ADV_CLASS(TDateParser, TAdvPersistent)
  ADV_RAISES(EDateParser)

  // What ReadToken found: a token that fixes where its part stands.
  enum class TTokenKind : uint8_t { kNone, kYear, kMonth };

  // The order of the locale's short date format; the separator set of the
  // locale in force now.
  TDateParser();

  // Reads one token at `at`: digits give a number (decisive, kind year, when
  // it is 0 or 32 and more), letters a month number as ReadDateToken (decisive,
  // kind month, when a month was found). Whether the token is decisive.
  virtual bool ReadToken(std::string_view text, std::size_t& at, uint16_t& value,
                         TTokenKind& kind) const;
  // Binds the year, month and day to the tokens at their positions (a
  // negative position reads token 0).
  virtual void UpdatePointers();
  // Strict conversion in the current order: three tokens, a valid date in
  // that order with no month name outside the month position, then a time
  // when a digit follows. Never raises.
  virtual bool TryConvert(std::string_view text, TDateTime& value);
  // TryConvert, else raises "Not enough fields in the date '%s'" or "Unable
  // to convert date-time '%s' as '%s'" (text, order), method "Convert".
  virtual TDateTime Convert(std::string_view text);
  // Conversion that adapts the order: a month name takes the month position
  // where it stands, a date of two tokens gets as its third the year
  // SyslogYear gives it against `reference` (0 or less: today by the clock).
  // The changes of order stay. Never raises.
  virtual bool TryConvertLoose(std::string_view text, TDateTime& value, TDateTime reference = 0);
  // TryConvertLoose, else raises as Convert, method "ConvertMD".
  virtual TDateTime ConvertLoose(std::string_view text, TDateTime reference = 0);
  // Chooses an order that reads the text as a valid date, keeping the current
  // one when it does and else taking the lowest-numbered that does; false,
  // order unchanged, when none does.
  virtual bool Detect(std::string_view text);

  // The order as its five-character text.
  std::string GetIndices() const;
  // Positions := GetDateLayout(layout) (which raises EDateTime on a layout
  // without one of D, M, Y), then UpdatePointers.
  void SetIndices(std::string_view layout);

  int DayIndex() const { return day_; }
  int MonthIndex() const { return month_; }
  int YearIndex() const { return year_; }
  // The tokens of the last date read.
  uint16_t Token(int index) const { return tokens_[index]; }

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  enum class TReadResult : uint8_t { kDate, kInvalid, kTooFew };

  void SkipSeparators(std::string_view text, std::size_t& at) const;
  // Reads up to three tokens into tokens_; the count read, and where the
  // month names stood (bit per position).
  int ReadTokens(std::string_view text, std::size_t& at, unsigned& month_names,
                 int& known_year, int& known_month);
  // ReadTokens for the two shapes most logs write, "dddd-dd-dd" and
  // "dd-dd-dddd" (any date separator, no digit after), read at their fixed
  // places; false, nothing read, for any other text.
  bool ReadFixedTokens(std::string_view text, std::size_t& at);
  bool EncodeDate(bool complete_year, TDateTime& date);
  TReadResult ReadStrict(std::string_view text, TDateTime& value);
  TReadResult ReadLoose(std::string_view text, TDateTime& value, TDateTime reference);
  [[noreturn]] void Refuse(TReadResult result, std::string_view text, const char* method) const;
  // Swaps the position `to` into `part` and gives its old holder the
  // position `part` had.
  void MovePart(int& part, int to);

  TCharSet separators_;
  int day_ = 0;
  int month_ = 1;
  int year_ = 2;
  // Token indices the day, month and year read (UpdatePointers).
  int day_token_ = 0;
  int month_token_ = 1;
  int year_token_ = 2;
  uint16_t tokens_[3] = {0, 0, 0};

  // A log repeats its date on line after line, with or without a time
  // after it: the last strict reading that gave a date, keyed by the order
  // it was read in and by its date part (up to where a time begins), which
  // is the whole text when no time followed it.
  struct TStrictMemo {
    static constexpr std::size_t kTextCapacity = 32;
    char text[kTextCapacity];
    uint8_t length = 0;
    bool valid = false;
    // A time (a digit) followed the date part; else the text ended there or
    // went on with other characters, and the whole text is the key.
    bool time_follows = false;
    int day_token = 0, month_token = 0, year_token = 0;
    uint16_t tokens[3] = {0, 0, 0};
    TDateTime date = 0;
  };
  // Whether the memo reads the text (its result then in `result`).
  bool RecallStrict(std::string_view text, TDateTime& value, TReadResult& result);
  void MemoStrict(std::string_view text, std::size_t date_end, bool time_follows, TDateTime date);
  TStrictMemo strict_memo_;

  // The month of the last date encoded: its first day and its length, so
  // that another day of it (a log's dates change by a day at a time, if at
  // all) is a sum and a comparison. `days` 0: none yet.
  struct TMonthMemo {
    int year = 0;
    int month = 0;
    int days = 0;
    TDateTime first = 0;
  };
  TMonthMemo month_memo_;
};

// Registers TDateParser with the class factory (the library's "DateParsers"
// step, called from its ordered registration).
void RegisterDateParserClasses(TAdvFactory& factory);
