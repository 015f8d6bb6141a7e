/*
 * Fills file detail lists from real temporary files, a missing path and a search entry, then
 * checks order, totals, lookup and storage. AddPath reads the disk, while FillFromSearch takes its
 * fields from the record it is given.
 */
#include "foundation/collections/AdvFileDetails.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"
#include "tests/foundation/persistence/PersistenceTesting.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

using support_testing::TTempFolder;

std::vector<std::string> Names(const TAdvFileDetails& details) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < details.Count(); ++i) names.push_back(details.GetFileDetail(i)->Name());
  return names;
}

TEST(AdvFileDetails, OrdersFoldersBeforeFilesThenByPath) {
  TTempFolder folder;
  folder.Write("b.txt", "12345");
  folder.MakeFolder("z");
  folder.Write("A.txt", "12");
  auto details = MakeRef<TAdvFileDetails>();
  details->SetSorted(true);
  for (const char* name : {"b.txt", "z", "A.txt"}) details->AddPath(folder / name);
  // Folder names end in a slash, and z/ comes first although its letter sorts last.
  EXPECT_EQ(Names(*details),
            (std::vector<std::string>{folder / "z/", folder / "A.txt", folder / "b.txt"}));
  EXPECT_EQ(details->FolderCount(), 1);
  EXPECT_EQ(details->FileCount(), 2);
  // The two files hold 5 and 2 bytes; the folder adds nothing.
  EXPECT_EQ(details->TotalSize(), 7);
  EXPECT_EQ(details->IndexByName(folder / "Z/"), 0);  // found although ordered by kind first
  EXPECT_EQ(details->IndexByName(folder / "B.TXT"), 2);
  EXPECT_GT(details->GetFileDetail(1)->Modified(), 0);
}

TEST(AdvFileDetails, MissingPathIsNoFolder) {
  TTempFolder folder;
  auto details = MakeRef<TAdvFileDetails>();
  // A path that does not exist still gets an entry, with size 0 and no slash at its end.
  details->AddPath(folder / "missing");
  EXPECT_EQ(Names(*details), std::vector<std::string>{folder / "missing"});
  EXPECT_FALSE(details->GetFileDetail(0)->IsFolder());
  EXPECT_EQ(details->GetFileDetail(0)->Size(), 0);
}

TEST(AdvFileDetails, FillsFromASearchEntryAndStoresAllFields) {
  TSearchRec search;
  search.name = "log.txt";
  // Larger than 32 bits can hold, so a size cut short anywhere on the way would show.
  search.size = 5000000000;
  search.attributes = 0x20;
  // In ticks of 100 ns this is 134774 days after 1601; less the 109205 days up to 1899-12-30, it
  // gives the 25569.0 expected below.
  search.last_write_time = 116444736000000000;  // 1970-01-01 00:00 UTC
  auto detail = MakeRef<TAdvFileDetail>();
  detail->FillFromSearch(search);
  EXPECT_EQ(detail->Name(), "log.txt");
  EXPECT_EQ(detail->Size(), 5000000000);
  EXPECT_DOUBLE_EQ(detail->Modified(), 25569.0);
  EXPECT_FALSE(detail->IsFolder());

  // Loading creates each item from its stored class name, so the classes are registered first.
  Factory().RegisterArray({&TAdvFileDetail::ClassInfo(), &TAdvFileDetails::ClassInfo()});
  auto details = MakeRef<TAdvFileDetails>();
  details->Add(detail.release());
  auto memory = MakeRef<TAdvStretchMemory>();
  details->SaveToStream(memory.get());
  // Goes back to the start, since saving left the position at the end.
  memory->Reset();
  auto loaded = MakeRef<TAdvFileDetails>();
  loaded->LoadFromStream(memory.get());
  ASSERT_EQ(loaded->Count(), 1);
  const TAdvFileDetail* copy = loaded->GetFileDetail(0);
  EXPECT_EQ(copy->Name(), "log.txt");
  EXPECT_EQ(copy->Size(), 5000000000);
  EXPECT_DOUBLE_EQ(copy->Modified(), 25569.0);
  EXPECT_EQ(copy->Attributes(), 0x20u);
}

}  // namespace
