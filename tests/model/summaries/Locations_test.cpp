/*
 * Checks locations, which are lists of text parts joined by a separator, and the history that
 * moves among them. Visiting cuts off whatever lies after the current index and then adds a copy,
 * unless the location is the current one already. Back and Forward only move the index. The
 * history is also written as XML and read back, index included.
 */
#include "model/summaries/Locations.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"
#include "tests/TestData.h"

namespace {

// Parts are added one by one and never split, so a part may be empty.
TRef<TLocation> Location(std::initializer_list<const char*> parts) {
  auto location = MakeRef<TLocation>();
  for (const char* part : parts) location->Add(part);
  return location;
}

// The text is built from pointer and size, as the memory need not end in a zero.
std::string XmlOf(TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStreamWith(memory.get(), &TAdvXMLWriter::ClassInfo());
  return {reinterpret_cast<const char*>(memory->GetData()),
          static_cast<std::size_t>(memory->GetSize())};
}

// Writing leaves the position at the end, so it must go back to 0 before the reader starts.
void ReadXml(const std::string& text, TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(text.data(), static_cast<int32_t>(text.size()));
  memory->SetPosition(0);
  object.LoadFromStreamWith(memory.get(), &TAdvXMLReader::ClassInfo());
}

// Where the history is after each step.
std::string Where(const THistory& history) {
  const TLocation* current = history.GetCurrent();
  return std::to_string(history.Index()) + "/" + std::to_string(history.Count()) + " " +
         (current ? current->GetText() : "-");
}

}  // namespace

TEST(Locations, PartsJoinSplitAndCompare) {
  auto location = Location({"Organization", "bob"});
  EXPECT_EQ(location->GetText(), "Organization | bob");
  EXPECT_EQ(location->GetDepth(), 2);
  const std::vector<std::string> texts = {"ORGANIZATION", "Bob"};
  // The second argument is the index of the last part, not a count: 1 fits the depth of two, 0 and
  // 2 do not.
  EXPECT_TRUE(location->Equals(texts, 1));
  EXPECT_FALSE(location->Equals(texts, 2));
  EXPECT_FALSE(location->Equals(texts, 0));
  EXPECT_TRUE(location->FirstIs("organization"));
  EXPECT_TRUE(location->LastIs("BOB"));
  EXPECT_TRUE(location->TextIs("organization | BOB"));

  location->SetLast("ann");
  location->Add("12/02/2026");
  EXPECT_EQ(location->GetText(), "Organization | ann | 12/02/2026");
  location->DeleteLast();
  EXPECT_EQ(location->GetLast(), "ann");

  auto split = MakeRef<TLocation>();
  // Between the second and third separator nothing is left, which gives an empty third part and a
  // depth of four.
  split->SetText("a | b |  | c");
  EXPECT_EQ(split->GetDepth(), 4);
  EXPECT_EQ(split->Parts().GetString(2), "");
  split->SetSeparator("/");
  EXPECT_EQ(split->GetText(), "a/b//c");
  EXPECT_FALSE(split->SameAs(*Location({"a", "b", "", "c"})));  // the joined texts differ

  auto empty = MakeRef<TLocation>();
  EXPECT_EQ(empty->GetFirst(), "");
  EXPECT_EQ(empty->GetLast(), "");
  // With no parts there is nothing to delete, and SetLast adds the part it cannot replace.
  empty->DeleteLast();
  empty->SetLast("x");
  EXPECT_EQ(empty->GetText(), "x");
}

// Where prints index/count and the current text, so "2/3 A | c" is the last of three. An empty
// history is at -1, and a null visit leaves it there.
TEST(History, VisitBackAndForward) {
  auto history = MakeRef<THistory>();
  EXPECT_EQ(Where(*history), "-1/0 -");
  history->Visit(nullptr);
  history->Back();
  history->Forward();
  EXPECT_EQ(Where(*history), "-1/0 -");

  auto a = Location({"A"});
  history->Visit(a.get());
  history->Visit(Location({"A", "b"}).get());
  history->Visit(Location({"A", "c"}).get());
  EXPECT_EQ(Where(*history), "2/3 A | c");
  // A copy is kept: changing the visited location changes nothing.
  a->SetLast("Z");
  EXPECT_EQ(history->GetLocation(0)->GetText(), "A");

  history->Back();
  history->Back();
  // The third step back finds the index at 0 already and changes nothing.
  history->Back();
  EXPECT_FALSE(history->CanBack());
  EXPECT_TRUE(history->CanForward());
  EXPECT_EQ(Where(*history), "0/3 A");
  history->Forward();
  EXPECT_EQ(Where(*history), "1/3 A | b");
  // The current location again: the forward locations go, nothing is added.
  history->Visit(Location({"A", "b"}).get());
  EXPECT_EQ(Where(*history), "1/2 A | b");
  EXPECT_FALSE(history->CanForward());
  history->Visit(Location({"B"}).get());
  EXPECT_EQ(Where(*history), "2/3 B");

  // The history now holds "A", "A | b" and "B". Searching ignores case and prefers the latest
  // match, so "a" finds index 1, not 0; "A | c" was cut off earlier.
  EXPECT_EQ(history->IndexOfLocation("a"), 1);
  EXPECT_EQ(history->IndexOfLocation("b"), 2);
  EXPECT_EQ(history->IndexOfLocation("c"), -1);

  history->Clear();
  EXPECT_EQ(Where(*history), "-1/0 -");
}

TEST(History, StoredFormIsTheGoldenXml) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  auto history = MakeRef<THistory>();
  history->Visit(Location({"Organization"}).get());
  history->Visit(Location({"Organization", "bob"}).get());
  // Stepping back puts the index at 0 of two, so the stored form must carry the index and not just
  // the locations.
  history->Back();
  const std::string xml = XmlOf(*history);

  EXPECT_EQ(xml, GoldenBytes("model/summaries/data/history.xml", xml));

  auto loaded = MakeRef<THistory>();
  // Loading has to replace this entry; were it kept, the count would be 3.
  loaded->Visit(Location({"stale"}).get());
  ReadXml(xml, *loaded);
  EXPECT_EQ(Where(*loaded), "0/2 Organization");
  EXPECT_EQ(loaded->GetLocation(1)->GetText(), "Organization | bob");
}
