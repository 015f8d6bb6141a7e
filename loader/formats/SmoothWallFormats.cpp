#include "loader/formats/SmoothWallFormats.h"

#include <array>

#include "foundation/support/AdvConversions.h"
#include "loader/ClockTimes.h"
#include "loader/LoaderSupport.h"
#include "loader/SyslogDates.h"
#include "model/hits/Hits.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

constexpr std::array<std::string_view, 12> kSmoothWallMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// 1 to 12 for an English month name (any case); 0 for any other text.
int SmoothWallMonth(std::string_view name) {
  for (std::size_t i = 0; i < kSmoothWallMonths.size(); ++i) {
    if (EqualsText(name, kSmoothWallMonths[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool SmoothWallIsDayLine(std::string_view first_field) { return first_field == "Date:"; }

// Whether the day of a day line is a number (else the line fails).
bool SmoothWallDayReads(std::string_view day) {
  try {
    static_cast<void>(StringToInteger(day));
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

TSmoothWallProxyFormat::TSmoothWallProxyFormat() {
  SetSeparator(" ");
  using A = TIndexAttribute;
  SetIndex(A::Time, 0);
  SetIndex(A::UserIP, 1);
  SetIndex(A::Resource, 2);
}

bool TSmoothWallProxyFormat::Recognise(std::string_view head) {
  return BeginsWithText(head, "SmoothWall proxy log");
}

bool TSmoothWallProxyFormat::ReadDayLine(std::string_view line, bool warn) {
  std::array<std::string_view, 3> fields;
  const int count = SplitFields(line, ' ', fields, false);
  if (count < 1 || !SmoothWallIsDayLine(fields[0])) return false;
  int year = 0, month = 0, day = 0;
  DecodeDateParts(CurrentDate(), year, month, day);
  if (count > 1) {
    const int written = StringToInteger(fields[1]);
    if (written >= 1 && written <= 31) day = written;
  }
  month = count > 2 ? SmoothWallMonth(fields[2]) : 0;
  if (month == 0 && warn) Warning("Invalid Month String in log file", 2);
  year = SyslogYearOf(month, day, Input());
  if (!TryEncodeDateParts(year, month, day, day_)) day_ = 0;
  day_line_.assign(line);
  return true;
}

bool TSmoothWallProxyFormat::IsValid() {
  if (SmoothWallIsDayLine(Field(0))) {
    ReadDayLine(line_, true);
    if (TStreamInput* input = Input()) input->SetResumeDate(day_line_);
    return false;
  }
  TDateTime time = 0;
  if (FieldCount() != 3 || !(TryReadClockTime(Field(0), time) || TryStrToTimeOfDay(Field(0), time))) {
    return false;
  }
  return inherited::IsValid();
}

bool TSmoothWallProxyFormat::ParseLine(std::string_view line, THit& hit) {
  line_ = line;
  return inherited::ParseLine(line, hit);
}

TDateTime TSmoothWallProxyFormat::GetDate() { return day_; }

std::string_view TSmoothWallProxyFormat::DateText() { return day_line_; }

int TSmoothWallProxyFormat::GetProtocol() { return kProtocolHTTP; }

void TSmoothWallProxyFormat::ForgetDay() {
  day_ = 0;
  day_line_.clear();
}

void TSmoothWallProxyFormat::Reset() {
  ForgetDay();
  inherited::Reset();
  // Reading goes on from the top: no day line is read yet.
  if (Reader()) RequireInput("Reset").SetResumeHeaders({}, {});
}

void TSmoothWallProxyFormat::SkipHeader() {
  ForgetDay();
  inherited::SkipHeader();
  TStreamInput& input = RequireInput("SkipHeader");
  const int64_t resume_at = input.Index();
  std::string kept;
  if (resume_at <= HeaderEnd()) {
    input.SetResumeHeaders({}, {});
    return;
  }
  if (input.ResumeHeadersKnown()) {
    kept = input.ResumeDate();
  } else {
    kept = LastDayLineBefore(resume_at);
    input.SetResumeHeaders({}, kept);
  }
  if (kept.empty()) return;
  try {
    ReadDayLine(kept, false);
  } catch (const EConvertError&) {
    // A stored line is outside input too: one whose day is no number gives
    // no day, as it gave none when it was read.
    ForgetDay();
  }
}

std::string TSmoothWallProxyFormat::LastDayLineBefore(int64_t resume_at) {
  RequireInput("SkipHeader").ForgetResumeHeaders();
  std::string last;
  ReadLinesBefore(resume_at, [&last](std::string_view line) {
    std::array<std::string_view, 2> fields;
    const int count = SplitFields(line, ' ', fields, false);
    if (count < 1 || !SmoothWallIsDayLine(fields[0])) return;
    // A day line whose day is no number was refused when read: the day of
    // the line before it stood.
    if (count > 1 && !SmoothWallDayReads(fields[1])) return;
    last.assign(line);
  });
  return last;
}
