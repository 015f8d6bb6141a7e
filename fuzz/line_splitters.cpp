// The line splitters and cutting routines every field format uses, on lines
// of outside bytes: each field must lie inside its line (or the join buffer),
// every count inside the field array.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz/FuzzInputs.h"
#include "loader/LoaderSupport.h"

namespace {

constexpr std::array<std::string_view, 6> kNames = {"src", "dst", "msg", "user", "src", "arg"};

void Check(bool ok) {
  if (!ok) std::abort();
}

bool Inside(std::string_view part, std::string_view whole) {
  return part.empty() ||
         (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void CheckFields(std::string_view line, std::span<const std::string_view> fields, int count) {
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
  CheckFields(line, fields, SplitByString(line, line.substr(0, 2), fields, keep_empty));
  const int expected = SplitFieldsJoinSurplus(line, separator, std::span(fields).first(14), 14,
                                              static_cast<int>(line.size() % 14), keep_empty,
                                              joined);
  Check(expected == 14);
  for (int i = 0; i < expected; ++i) Check(Inside(fields[i], line) || Inside(fields[i], joined));
  std::array<std::string_view, kNames.size()> named;
  CheckFields(line, named, SplitNamedValues(line, named, keep_empty, kNames));

  std::string_view cursor = line;
  Check(Inside(StripTimeZone(cursor), line) && Inside(cursor, line));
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
  const char separator = kSeparators[data[0] % sizeof(kSeparators)];
  const bool keep_empty = (data[0] & 0x80) != 0;
  std::string joined;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (!rest.empty()) SplitLine(NextToken(rest, '\n'), separator, keep_empty, joined);
  return 0;
}
