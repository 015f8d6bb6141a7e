// TTextFormat: the parsing of dates, times, addresses and numbers that the
// formats share, and the date parser's place in the format.

#include <cmath>
#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvConversions.h"
#include "loader/ClockTimes.h"
#include "loader/DateParsers.h"
#include "loader/DecimalFields.h"
#include "loader/DottedAddresses.h"
#include "loader/SyslogDates.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The whole days of a date-time, its time of day dropped (toward zero).
inline TDateTime WholeDays(TDateTime value) { return std::trunc(value); }
inline TDateTime DayFraction(TDateTime value) { return value - std::trunc(value); }

}  // namespace

TDateParser& TTextFormat::DateParser() {
  if (!date_parser_) date_parser_ = MakeRef<TDateParser>();
  return *date_parser_;
}

void TTextFormat::SetDateParser(TDateParser* parser) {
  date_parser_ = TRef<TDateParser>::Linked(parser);
}

void TTextFormat::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TTextFormat*>(source);
  if (other->date_parser_ && other->date_parser_ != date_parser_) {
    DateParser().Assign(other->date_parser_.get());
  }
}

void TTextFormat::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Date Format").DefineObject(date_parser_);
}

TDateTime TTextFormat::DateToDateTime(std::string_view date) {
  return AdjustDateTime(ParseDate(date));
}

TDateTime TTextFormat::DateTimeOf(std::string_view date, std::string_view time) {
  return AdjustDateTime(WholeDays(ParseDate(date)) + DayFraction(ParseTime(time)));
}

TDateTime TTextFormat::ParseDate(std::string_view date) { return ConvertDate(date, false); }

TDateTime TTextFormat::DateOf(std::string_view date) { return ConvertDate(date, true); }

TDateTime TTextFormat::ConvertDate(std::string_view date, bool loose) {
  TDateParser& parser = DateParser();
  TDateTime value;
  // A loose date may lack its year: it is placed against the input's time.
  const TDateTime reference = loose ? SyslogReference(Input()) : 0;
  if (loose ? parser.TryConvertLoose(date, value, reference) : parser.TryConvert(date, value)) {
    return value;
  }
  Redetect(date);
  return loose ? parser.ConvertLoose(date, reference) : parser.Convert(date);
}

TDateTime TTextFormat::LooseDateTime(std::string_view text) { return AdjustDateTime(DateOf(text)); }

void TTextFormat::Redetect(std::string_view date) {
  TDateParser& parser = DateParser();
  const std::string before = parser.GetIndices();
  if (!parser.Detect(date)) FailDate(date);
  // Only a change is news: an order that already reads the date (its time
  // did not) stays, and the conversion below says why the line fails.
  const std::string after = parser.GetIndices();
  if (after != before) Warning("Date format was automatically changed to '" + after + "'", 1);
}

void TTextFormat::FailDate(std::string_view date) {
  Fail("Unable to detect date format of '" + std::string(date) + "'");
}

void TTextFormat::RequireDate(const THit& hit) {
  // No offset moves a date by a day: a real date is never this close to 0.
  if (std::fabs(hit.DateTime()) < 1) FailDate(DateText());
}

std::string_view TTextFormat::DateText() { return {}; }

double TTextFormat::ParseTime(std::string_view time) {
  TDateTime value = 0;
  return TryReadClockTime(time, value) ? value : StrToTimeOfDay(time);
}

uint32_t TTextFormat::ParseIP(std::string_view text) { return ReadDottedAddress(text); }

uint32_t TTextFormat::ParseIPChars(const char* text) {
  return ReadDottedAddress(text ? std::string_view(text) : std::string_view());
}

int32_t TTextFormat::ParseInt(std::string_view text) { return ParseIntDef(text, 0); }

double TTextFormat::ParseFloat(std::string_view text) { return StringToRealDefault(text, 0); }

int32_t TTextFormat::ParseIntDef(std::string_view text, int32_t default_value) {
  return ReadIntDef(text, default_value);
}

int32_t TTextFormat::ParseIntDefText(std::string_view text, int32_t default_value) {
  return ParseIntDef(text, default_value);
}
