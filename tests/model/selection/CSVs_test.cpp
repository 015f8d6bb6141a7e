/*
 * Exercises splitting and writing CSV lines, and a string set that keeps its members unique
 * ignoring case. Written records are compared byte for byte in a memory stream and then read back
 * through a second TCSV bound to the same stream. Quoting is what lets commas, quotes and leading
 * spaces survive that round trip.
 */
#include "model/selection/CSVs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/streams/AdvMemories.h"
#include "model/selection/StringSets.h"

namespace {

std::vector<std::string> Fields(std::string_view line) {
  auto list = MakeRef<TAdvStrings>();
  TCSV::SplitLine(line, *list);
  std::vector<std::string> out;
  for (int32_t i = 0; i < list->Count(); ++i) out.push_back(list->GetString(i));
  return out;
}

TRef<TAdvStrings> ListOf(std::initializer_list<std::string_view> texts) {
  auto list = MakeRef<TAdvStrings>();
  for (std::string_view t : texts) list->Add(t);
  return list;
}

// Takes the stream's whole content from its start, wherever its position stands, so it can be used
// right after writing.
std::string CsvBytes(TAdvStretchMemory& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

}  // namespace

TEST(CSVs, ReadsFieldsByTheQuotingRules) {
  // A trailing comma adds an empty field, but an empty line has no fields at all. Unquoted fields
  // lose leading spaces and keep trailing ones, a tab separates like a comma, and a quote left
  // open takes the rest of the line, commas included.
  struct Case {
    std::string_view line;
    std::vector<std::string> fields;
  } const cases[] = {
      {"a,b,", {"a", "b", ""}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"", {}},
      {"  x ,y", {"x ", "y"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"open,rest", {"open,rest"}},
      {"a,,b", {"a", "", "b"}},
      {"a\tb", {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    EXPECT_EQ(Fields(c.line), c.fields);
  }
}

TEST(CSVs, WrittenLinesReadBackUnchanged) {
  auto stream = MakeRef<TAdvStretchMemory>();
  {
    // The writer lives in this inner block, so it is released before the bytes are compared and
    // the stream is rewound.
    auto csv = TCSV::CreateOn(stream.get());
    // The first argument becomes the first field, ahead of the list, so this record reads back as
    // four fields.
    csv->WriteRecord("Sales \"East\"", *ListOf({"a,b", " lead", "q\"q"}));
    // An empty list still writes its line end, and that empty line is read back below as a record
    // without fields.
    csv->WriteList(*ListOf({}));
    csv->WriteFields({"x", "y"});
    csv->WriteField("solo");
  }
  EXPECT_EQ(CsvBytes(*stream),
            "\"Sales \"\"East\"\"\",\"a,b\",\" lead\",\"q\"\"q\"\r\n\r\n\"x\",\"y\"\r\n\"solo\"\r\n");
  // Must come before the binding: reading starts at the stream's position, which writing has left
  // at the end.
  stream->SetPosition(0);
  auto csv = TCSV::CreateOn(stream.get());
  auto fields = MakeRef<TAdvStrings>();
  csv->ReadList(*fields);
  ASSERT_EQ(fields->Count(), 4);
  EXPECT_EQ(fields->GetString(0), "Sales \"East\"");
  EXPECT_EQ(fields->GetString(1), "a,b");
  EXPECT_EQ(fields->GetString(2), " lead");
  EXPECT_EQ(fields->GetString(3), "q\"q");
  fields->Clear();
  csv->ReadList(*fields);
  EXPECT_EQ(fields->Count(), 0);
  std::string field = "stale";
  csv->ReadField(field);
  EXPECT_EQ(field, "x");
  // ReadField takes the first field and drops the rest of its line: "y" is skipped, and the next
  // call answers "solo" from the line below.
  csv->ReadField(field);
  EXPECT_EQ(field, "solo");
  EXPECT_FALSE(csv->More());
}

TEST(CSVs, BindingReadsFromThePositionToTheSizeOfThatMoment) {
  auto stream = MakeRef<TAdvStretchMemory>();
  const std::string text = "\"skip\"\r\n\"take\"\r\n";
  stream->Write(text.data(), static_cast<int32_t>(text.size()));
  // The quoted "skip" takes 6 bytes and its line end 2, so 8 is the first byte of the second line.
  stream->SetPosition(8);
  auto csv = TCSV::CreateOn(stream.get());
  stream->SetSize(stream->GetSize() + 9);  // grown after binding: not read
  std::string field;
  csv->ReadField(field);
  EXPECT_EQ(field, "take");
  EXPECT_FALSE(csv->More());
}

TEST(StringSets, IncludeExcludeAndToggleKeepOneOfEach) {
  auto set = MakeRef<TStringSet>();
  const std::string_view names[] = {"Users", "Sites", "users"};
  set->IncludeArray(names);
  // "users" counts as already present, and the spelling that came first stays.
  EXPECT_EQ(set->GetAsText(), "Users\r\nSites");
  // The first call adds the name; the second finds it in spite of the other case and removes it,
  // which restores the set.
  set->Toggle("Emails");
  set->Toggle("emails");
  EXPECT_EQ(set->GetAsText(), "Users\r\nSites");
  set->Exclude("SITES");
  // Excluding a name that is not in the set does nothing.
  set->Exclude("absent");
  EXPECT_EQ(set->GetAsText(), "Users");
  set->SetSorted(true);
  set->IncludeAll(*ListOf({"Beta", "Alpha"}));
  EXPECT_EQ(set->GetAsText(), "Alpha\r\nBeta\r\nUsers");
}
