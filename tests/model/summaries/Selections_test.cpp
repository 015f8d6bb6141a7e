/*
 * Tests the object that says which items of a summary to show: all, the top or bottom few, those
 * named, those matching masks or those above a threshold. Sample builds one with every field set,
 * which the tests then clear, assign or store. The storage tests compare the written bytes with a
 * golden file and also cut or extend those bytes to imitate older files.
 */
#include "model/summaries/Selections.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvMemories.h"
#include "tests/TestData.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

// The string is built with an explicit length, since the binary form may contain zero bytes.
std::string Written(TSelection& selection) {
  auto memory = MakeRef<TAdvStretchMemory>();
  selection.SaveToStreamWith(memory.get(), &TAdvWriter::ClassInfo());
  return {reinterpret_cast<const char*>(memory->GetData()),
          static_cast<std::size_t>(memory->GetSize())};
}

TRef<TSelection> ReadBytes(const std::string& bytes) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Writing leaves the position at the end, so without going back the reader would find nothing.
  memory->SetPosition(0);
  auto loaded = MakeRef<TSelection>();
  loaded->SetValue(9);  // must not survive a file without "Value"
  loaded->LoadFromStreamWith(memory.get(), &TAdvReader::ClassInfo());
  return loaded;
}

// Opened as binary and read through a stream buffer iterator, so that no byte is translated or
// skipped as white space.
std::string Golden() {
  std::ifstream file(TestDataFolder() / "model/summaries/data/selection.bin", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// Top 10 by column 2, two names, one mask, threshold 2.5, Exact.
TRef<TSelection> Sample() {
  auto selection = MakeRef<TSelection>();
  selection->SelectTop(10);
  selection->SetColumn(2);
  selection->Names().Add("bob");
  selection->Names().Add("ann");
  selection->Names().Add("bob");
  selection->Filters().Add("*.com");
  selection->SetValue(2.5);
  selection->SetExact(true);
  return selection;
}

}  // namespace

TEST(Selections, CaptionsFollowTheStyle) {
  struct Case {
    // The "%s" stays in the caption for the caller to fill in. Top and bottom name their number
    // only if it is above 0 and below the count; otherwise the caption is "All %s " with a space
    // at its end. The caption depends on the count while validity does not: keeping 0 is captioned
    // like keeping all, but is not valid.
    const char* what;
    void (*setup)(TSelection&);
    int32_t count;
    const char* caption;
    bool valid;
  } const cases[] = {
      {"all", [](TSelection& s) { s.SelectAll(); }, 3, "All %s", true},
      {"top of more", [](TSelection& s) { s.SelectTop(3); }, 5, "Top 3 %s", true},
      {"bottom of more", [](TSelection& s) { s.SelectBottom(1500); }, 2000, "Bottom 1,500 %s",
       true},
      {"keep beyond count", [](TSelection& s) { s.SelectTop(10); }, 5, "All %s ", true},
      {"keep equal to count", [](TSelection& s) { s.SelectBottom(5); }, 5, "All %s ", true},
      {"keep 0", [](TSelection& s) { s.SelectTop(0); }, 5, "All %s ", false},
      {"named", [](TSelection& s) { s.SetStyle(TSelectionStyle::Selected); }, 5, "Selected %s",
       false},
      {"matched", [](TSelection& s) { s.SelectMatching("a*"); }, 5, "Matched %s", true},
      {"filtered at 0", [](TSelection& s) { s.SetStyle(TSelectionStyle::Filtered); }, 5,
       "Filtered %s", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto selection = MakeRef<TSelection>();
    c.setup(*selection);
    std::string caption;
    selection->GetCaption(c.count, caption);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(selection->IsValid(), c.valid);
  }
}

TEST(Selections, SelectingAndClearing) {
  auto selection = Sample();
  EXPECT_EQ(selection->Direction(), -1);
  EXPECT_EQ(selection->Keep(), 10);
  EXPECT_EQ(selection->Names().GetAsText(), "bob, ann");  // duplicates ignored
  auto names = MakeRef<TAdvStrings>();
  names->Add("carl");
  selection->SelectNames(*names);
  EXPECT_EQ(selection->Style(), TSelectionStyle::Selected);
  // SelectNames replaces the names of the sample and does not add to them.
  EXPECT_EQ(selection->Names().GetAsText(), "carl");
  selection->SelectMatching("[ab]*.com");
  selection->Filters().Add("x?");
  TAdvMasks& masks = selection->GetMasks();
  // Two masks, as SelectMatching dropped the "*.com" of the sample before setting its own. That
  // old mask would have matched "c.com" below.
  ASSERT_EQ(masks.Count(), 2);
  EXPECT_TRUE(masks.MatchesAny("A.COM"));
  EXPECT_FALSE(masks.MatchesAny("c.com"));
  selection->Clear();
  EXPECT_EQ(selection->Style(), TSelectionStyle::All);
  // Clear goes back to the defaults, so Keep returns to 5, not 0, and the direction from -1 for
  // top to 1.
  EXPECT_EQ(selection->Keep(), 5);
  EXPECT_EQ(selection->Column(), -1);
  EXPECT_EQ(selection->Direction(), 1);
  EXPECT_EQ(selection->Names().Count() + selection->Filters().Count(), 0);
  EXPECT_EQ(selection->Value(), 0);
  EXPECT_TRUE(selection->Exact());  // kept by Clear
}

TEST(Selections, AssignLeavesExactAlone) {
  auto copy = MakeRef<TSelection>();
  copy->Assign(Sample().get());
  EXPECT_EQ(copy->Keep(), 10);
  EXPECT_EQ(copy->Column(), 2);
  EXPECT_EQ(copy->Names().GetAsText(), "bob, ann");
  EXPECT_EQ(copy->Filters().GetAsText(), "*.com");
  EXPECT_EQ(copy->Value(), 2.5);
  // The sample has Exact set, so false shows that Assign did not carry it over.
  EXPECT_FALSE(copy->Exact());
}

TEST(Selections, WritesTheGoldenBytesAndReadsThemBack) {
  const std::string bytes = Written(*Sample());
  // Set this variable to renew the golden file after an intended change of format. The stream is a
  // temporary, closed at the end of the statement, so the comparison below already reads the new
  // bytes.
  if (std::getenv("TALLADOR_WRITE_GOLDEN")) {
    std::ofstream(TestDataFolder() / "model/summaries/data/selection.bin", std::ios::binary)
        << bytes;
  }
  EXPECT_EQ(bytes, Golden());
  auto loaded = ReadBytes(Golden());
  // Writing the loaded object again catches a field that is read wrongly or not at all, without
  // checking each one.
  EXPECT_EQ(Written(*loaded), bytes);
  EXPECT_EQ(loaded->Names().GetAsText(), "bob, ann");
  EXPECT_TRUE(loaded->Exact());
  // Names read back keep their rules.
  loaded->Names().Add("ann");
  EXPECT_EQ(loaded->Names().Count(), 2);
}

TEST(Selections, OlderFilesLackValueOrCarryALegacyString) {
  const std::string golden = Golden();
  // The Real: its type code and 8 bytes, just before the object's end.
  const std::size_t value_at = golden.size() - 1 - 9;
  const std::string without_value = golden.substr(0, value_at) + golden.substr(value_at + 9);
  auto old = ReadBytes(without_value);
  // ReadBytes had set 9 beforehand, so 0 shows that loading resets a value the file lacks.
  EXPECT_EQ(old->Value(), 0);
  EXPECT_TRUE(old->Exact());
  EXPECT_EQ(old->Keep(), 10);

  // Value, then an unnamed String of older files (type code, 32-bit length,
  // text), which is dropped.
  std::string legacy(1, static_cast<char>(TAdvFilerType::String));
  // The length, 6, is stored lowest byte first. The count of 4 keeps the zero bytes, at which a
  // plain literal would end.
  legacy += std::string("\x06\0\0\0", 4) + "legacy";
  // Goes in between the value and the closing byte of the object, which has to stay last.
  auto loaded = ReadBytes(golden.substr(0, golden.size() - 1) + legacy + golden.back());
  EXPECT_EQ(loaded->Value(), 2.5);
  EXPECT_EQ(Written(*loaded), golden);
}

TEST(Selections, XmlFilesAlwaysCarryValue) {
  // The same sample goes through the XML writer and reader, and the fields are compared, not the
  // bytes.
  auto loaded = RoundTrip(*Sample(), &TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo());
  EXPECT_EQ(loaded->Value(), 2.5);
  EXPECT_EQ(loaded->Filters().GetAsText(), "*.com");
}
