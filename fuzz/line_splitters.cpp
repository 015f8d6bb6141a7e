// The line splitters and cutting routines every field format uses, on lines
// of outside bytes: each field must lie inside its line (or the join buffer),
// every count inside the field array. Each line is also parsed by a field
// format into one reused hit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/FuzzInputs.h"
#include "loader/FieldFormats.h"
#include "loader/LoaderSupport.h"
#include "model/hits/Hits.h"

namespace {

// Cuts the input into lines and hands each one first to SplitLine, which tries the cutting
// routines directly, then to one TFuzzFieldFormat, which parses it into a hit. Results are judged
// by address and not by text, so a view of equal bytes elsewhere fails. A broken rule aborts
// through Check, while exceptions from date and line parsing go to fuzzing::Refused. The format,
// the hit and the join buffer outlive a line, so leftovers of one line meet the next.
constexpr std::array<std::string_view, 6> kNames = {"src", "dst", "msg", "user", "src", "arg"};

// Columns: date, time, user, user address, site, resource (a URL for the
// protocol's kinds), protocol, status code, sizes, agent, referrer.
class TFuzzFieldFormat : public TFieldFormat {
  ADV_CLASS(TFuzzFieldFormat, TFieldFormat)

  TDateTime GetDate() override { return ParseDate(Field(0)); }
  TDateTime GetTime() override { return ParseTime(Field(1)); }
  std::string_view GetUser() override { return Field(2); }
  uint32_t GetUserIP() override { return ParseIP(Field(3)); }
  std::string_view GetSite() override { return Field(4); }
  std::string_view GetResource() override { return Field(5); }
  int GetProtocol() override { return ProtocolFromText(Field(6)); }
  int GetStatus() override { return StatusFromCode(Field(7)); }
  int GetStatusCode() override { return ParseInt(Field(7)); }
  uint32_t GetSourceSize() override { return ParseInt(Field(8)); }
  uint32_t GetDestinationSize() override { return ParseInt(Field(9)); }
  std::string_view GetAgent() override { return Field(10); }
  std::string_view GetReferer() override { return Field(100); }
};

// Aborts instead of throwing, so the catch blocks for refused input cannot swallow a failed check.
void Check(bool ok) {
  if (!ok) std::abort();
}

// An empty view passes wherever it points, since a missing field need not point into the line.
bool Inside(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void CheckFields(std::string_view line, std::span<const std::string_view> fields, int count) {
  // The count comes first: the loop below indexes the array with it.
  Check(count >= 0 && count <= static_cast<int>(fields.size()));
  for (int i = 0; i < count; ++i) Check(Inside(fields[i], line));
}

void SplitLine(std::string_view line, char separator, bool keep_empty, std::string& joined) {
  std::array<std::string_view, 101> fields;
  CheckFields(line, fields, SplitFields(line, separator, fields, keep_empty));
  CheckFields(line, fields, SplitQuotedFields(line, separator, fields, keep_empty));
  CheckFields(line, fields,
              SplitQuotedBySet(line, TCharSet(std::string_view(&separator, 1)).Include(';'), fields,
                               keep_empty));
  // The line's own first two bytes serve as the separator; a one-byte line gives just that byte.
  CheckFields(line, fields, SplitByString(line, line.substr(0, 2), fields, keep_empty));
  // The join column follows the line's length and stays within 0 to 13: a line of 30 bytes joins
  // at column 2.
  const int expected = SplitFieldsJoinSurplus(line, separator, fields, 14,
                                              static_cast<int>(line.size() % 14), keep_empty,
                                              joined);
  Check(expected == 14);
  for (int i = 0; i < expected; ++i) Check(Inside(fields[i], line) || Inside(fields[i], joined));
  std::array<std::string_view, kNames.size()> named;
  CheckFields(line, named, SplitNamedValues(line, named, keep_empty, kNames));

  std::string_view cursor = line;
  Check(Inside(StripTimeZone(cursor), line) && Inside(cursor, line));
  // Starts again from the whole line, as StripTimeZone may have moved the cursor. The loop ends
  // only if NextToken keeps shortening it.
  cursor = line;
  while (!cursor.empty()) Check(Inside(NextToken(cursor, separator), line));
  std::string_view host, port;
  Check(SplitHostAndPort(line, ':', host, port) <= line.size());
  Check(Inside(host, line) && Inside(port, line));
  std::string_view head = line;
  Check(Inside(SplitAtLastChar(head, separator), line) && Inside(head, line));
  Check(Inside(ExtractAngleAddress(line), line));
  Check(Inside(TextBetween("[", "]", line), line));
  Check(Inside(FieldAfterSeparators(line, separator, static_cast<int>(line.size() % 5)), line));
  ProtocolFromName(line);
  try {
    AscTimeToDateTime(line);
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
}

}  // namespace

// The first byte picks the separator and keep-empty; the rest is lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr char kSeparators[] = {' ', '\t', ',', ';', '|', '"', '=', ':'};
  // Eight separators divide 128 evenly, so the top bit never affects the choice: 0x82 picks the
  // comma (130 % 8 = 2) and also keeps empty fields.
  const char separator = kSeparators[data[0] % sizeof(kSeparators)];
  const bool keep_empty = (data[0] & 0x80) != 0;
  std::string joined;
  auto format = MakeRef<TFuzzFieldFormat>();
  format->SetSeparator(std::string_view(&separator, 1));
  format->SetEmptyValue("-");
  format->SetKeepEmpty(keep_empty);
  auto hit = MakeRef<THit>();
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!rest.empty()) {
    const std::string_view line = NextToken(rest, '\n');
    SplitLine(line, separator, keep_empty, joined);
    try {
      hit->Clear();
      format->ParseLine(line, *hit);
    } catch (const std::exception& e) {
      fuzzing::Refused(e);
    }
    // Runs after a refused parse too. A field still pointing into an earlier line fails, although
    // that line lies in the same input.
    for (int i = 0; i < TFieldFormat::kMaxFields; ++i) Check(Inside(format->Field(i), line));
  }
  return 0;
}
