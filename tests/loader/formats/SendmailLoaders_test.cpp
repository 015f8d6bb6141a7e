// The sendmail loader's table of message senders: its stored form (the
// string match of queue id and sender data, sorted by queue id, after the
// date-format loader's keys), and what a copy, a reload and a reset keep.

#include "loader/formats/SendmailLoaders.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/SendmailFormats.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

class SendmailLoaders : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    frame_testing::RegisterClasses();
    RegisterSendmailClasses(Factory());
  }
};

std::string SendmailData(const TSendmailTable& table, std::string_view queue_id) {
  const std::string* data = table.Lookup(queue_id);
  return data ? *data : "(none)";
}

TEST_F(SendmailLoaders, StoresTheTableSortedAfterTheDateFormat) {
  auto loader = MakeRef<TSendmailLoader>();
  loader->SetTimezone("+01:00");
  loader->Table().Store("k2BBB", "bob@example.org\n10.0.0.9\n77");
  loader->Table().Store("k1AAA", "ann@example.com\n\n2048");

  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // The stream loader's keys, "DateFormat" ("M/D/Y"), then "Table": object
  // TSendmailTable holding "Item[0]" k1AAA and "Item[1]" k2BBB, each with
  // "Key" and "Value".
  EXPECT_EQ(bytes, GoldenBytes("loader/data/SendmailLoader.tagged", bytes));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_EQ(back->Table().EntryCount(), 2);
  EXPECT_EQ(SendmailData(back->Table(), "K1aaa"), "ann@example.com\n\n2048");
  EXPECT_EQ(SendmailData(back->Table(), "k2BBB"), "bob@example.org\n10.0.0.9\n77");
  // Storing leaves the live table as it was.
  EXPECT_EQ(loader->Table().EntryCount(), 2);
  EXPECT_EQ(loader->Table().Count(), 0);

  auto copy = MakeRef<TSendmailLoader>();
  copy->Assign(loader.get());
  EXPECT_EQ(SendmailData(copy->Table(), "k1AAA"), "ann@example.com\n\n2048");
  EXPECT_NE(&copy->Table(), &loader->Table());

  loader->Reset();
  EXPECT_EQ(loader->Table().EntryCount(), 0);
  EXPECT_EQ(SendmailData(loader->Table(), "k1AAA"), "(none)");
}

TEST_F(SendmailLoaders, TheTableKeepsItsNewestEntriesUpToItsCap) {
  auto table = MakeRef<TSendmailTable>();
  table->SetCapacity(3);
  for (const char* id : {"a", "b", "c"}) table->Store(id, id);
  table->Store("A", "again");  // stored anew: the newest now
  table->Store("d", "d");
  EXPECT_EQ(table->EntryCount(), 3);
  EXPECT_EQ(SendmailData(*table, "b"), "(none)");
  EXPECT_EQ(SendmailData(*table, "a"), "again");
  EXPECT_EQ(SendmailData(*table, "c"), "c");
  EXPECT_EQ(SendmailData(*table, "d"), "d");
  // Loading a larger table keeps its last entries.
  auto large = MakeRef<TSendmailTable>();
  for (int i = 0; i < 5; ++i) large->Store("q" + std::to_string(i), std::to_string(i));
  auto saved = input_testing::Saved(*large);
  auto small = MakeRef<TSendmailTable>();
  small->SetCapacity(2);
  small->LoadFromStream(saved.get());
  EXPECT_EQ(small->EntryCount(), 2);
  EXPECT_EQ(SendmailData(*small, "q0"), "(none)");
  EXPECT_EQ(SendmailData(*small, "q4"), "4");
}

}  // namespace
