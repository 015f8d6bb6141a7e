// Goldens of the stored table input, SQL format and database loaders, each
// written out by hand: the objects must write exactly these bytes and read
// them back to the same values. An older loader, whose column block came
// after the format table, loads with its column names as they were.

#include <string>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "loader/LoaderRegistry.h"
#include "loader/SqlColumnMaps.h"
#include "loader/SqlLoaders.h"
#include "model/ModelClasses.h"
#include "model/inputs/SQLTables.h"
#include "tests/model/StoredFormsTesting.h"

using namespace stored_forms;

namespace {

// Each test builds its expected bytes with the stored_forms helpers and passes one of the two
// class references below to SavedWith or LoadWith, so writing and reading use the same tagged
// form.
class SqlStoredForms : public ::testing::Test {
 protected:
  SqlStoredForms() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterLibraryClasses(Factory(), LoaderRows());
  }
  TAdvClass Tagged() { return &TAdvWriter::ClassInfo(); }
  TAdvClass TaggedReader() { return &TAdvReader::ClassInfo(); }
};

const std::string kNoIssues = Collection("TInputIssues", {});

// The order of the parts is the stored order and must not change. The trailing argument is already
// encoded, so an empty one adds no bytes at all, which differs from a stored empty string.
std::string SqlTableGolden(const std::string& trailing) {
  return Object("TSQLTable", String("[dbo].[Hits]") + Boolean(true) + Real(45000.5) + Integer(12) +
                                 kNoIssues + Real(45001.25) + Integer(40) + Integer64(8192) +
                                 Integer64(12) + String("2024-05-01 10:00:00.250") + trailing);
}

// The 21 column names of the proxy map, in stored order.
std::string ProxyColumnNames() {
  std::string names;
  // The empty names hold the places of attributes without a column, and logTime and resultcode
  // each stand twice. Dropping a blank or a duplicate would shift every later name to another
  // attribute.
  for (const char* name :
       {"logTime", "logTime", "ClientUserName", "ClientIP", "", "DestHost", "DestHostIP",
        "DestHostPort", "uri", "", "bytessent", "bytesrecvd", "processingtime", "resultcode",
        "objectsource", "protocol", "operation", "", "ClientAgent", "", "resultcode"}) {
    names += String(name);
  }
  return names;
}

const std::string kOneTableHash =
    Collection("TFormatHash", {Object("TFormatHashable", String("audit"))}, Real(0.85));

}  // namespace

// The rows read at the last row's time follow as a key of their own; a
// table stored before it existed loads without them and is written so again.
TEST_F(SqlStoredForms, TableWithAndWithoutTheRowsAtTheLastTime) {
  // The second pass leaves the last key out altogether, as an older table does.
  for (const std::string& trailing :
       {String("0123456789abcdef,fedcba9876543210,0123456789abcdef"), std::string()}) {
    SCOPED_TRACE(trailing.empty() ? "older" : "with hashes");
    const std::string golden = SqlTableGolden(trailing);
    auto table = MakeRef<TSQLTable>();
    LoadWith(*table, golden, TaggedReader());
    EXPECT_EQ(table->Name(), "[dbo].[Hits]");
    EXPECT_EQ(table->Hits(), 12u);
    // The golden holds two dates, 45000.5 and 45001.25; the modified time is the later one, stored
    // after the issues.
    EXPECT_EQ(table->GetModified(), 45001.25);
    EXPECT_EQ(table->Rows(), 40);
    EXPECT_EQ(table->TableSize(), 8192);
    EXPECT_EQ(table->Position(), 12);
    EXPECT_EQ(table->LastRow(), "2024-05-01 10:00:00.250");
    // Comparing whole bytes also covers the values without a check of their own, and in the older
    // pass shows that no empty key is added on saving.
    EXPECT_EQ(SavedWith(*table, Tagged()), golden);
    auto copy = MakeRef<TSQLTable>();
    copy->Assign(table.get());
    EXPECT_EQ(SavedWith(*copy, Tagged()), golden);
  }
}

TEST_F(SqlStoredForms, FormatKeepsItsColumnMap) {
  const std::string golden =
      Object("TSQLProxyFormat", ProxyColumnNames() + String("-") + String("logTime"));
  // Only the timestamp column is set here, so the 21 names and the "-" in the golden must come
  // from the format itself.
  auto format = MakeRef<TSQLProxyFormat>();
  format->SetTimestampColumn("logTime");
  EXPECT_EQ(SavedWith(*format, Tagged()), golden);
  // The base class is loaded from the same body under its own class name, so the proxy's column
  // map has to come from the bytes.
  auto loaded = MakeRef<TSQLFormat>();
  LoadWith(*loaded, Object("TSQLFormat", ProxyColumnNames() + String("-") + String("logTime")),
           TaggedReader());
  EXPECT_EQ(loaded->ColumnNames(), format->ColumnNames());
  EXPECT_EQ(loaded->EmptyValue(), "-");
  EXPECT_EQ(loaded->TimestampColumn(), "logTime");
}

TEST_F(SqlStoredForms, LoaderWritesTheColumnNamesAndTheDefaultsFlag) {
  std::string names;
  // One string is written for every attribute, blank or not, so the position alone tells which
  // attribute a name belongs to.
  for (int i = 0; i < kSqlAttributeCount; ++i) names += String(i == kSqlUser ? "Text9" : "");
  const std::string golden =
      Object("TNsureLoader", String("+01:00") + kOneTableHash + names +
                                 String("Nsure NBM Extended") + String("ClientTimestamp") +
                                 Boolean(false));
  auto loader = MakeRef<TNsureLoader>();
  loader->SetTimezone("+01:00");
  // ForceName adds an entry by name without any input being read, which gives the single hashable
  // of kOneTableHash.
  loader->Hash().ForceName("audit");
  TSqlColumnNames edited;
  edited[kSqlUser] = "Text9";
  // No line here sets the defaults flag directly; the false that ends the golden follows from
  // updating the names.
  loader->UpdateColumnNames(edited);
  loader->SetDefaultFormat("Nsure NBM Extended");
  loader->SetTimestampField("ClientTimestamp");
  EXPECT_EQ(SavedWith(*loader, Tagged()), golden);

  auto loaded = MakeRef<TNsureLoader>();
  LoadWith(*loaded, golden, TaggedReader());
  EXPECT_EQ(loaded->ColumnNames(), edited);
  EXPECT_FALSE(loaded->DefaultFields());
  EXPECT_EQ(loaded->DefaultFormat(), "Nsure NBM Extended");
  EXPECT_EQ(SavedWith(*loaded, Tagged()), golden);
}

TEST_F(SqlStoredForms, OlderLoaderWithAColumnBlockKeepsItsNames) {
  // The block is plain filler: no expectation depends on its content, only on its being read past.
  const std::string block(84, '\x07');
  const std::string older = Object("TSqlLoader", String("") + kOneTableHash + Binary(block) +
                                                     String("Trend IWSS SQL") + String("logTime"));
  auto loader = MakeRef<TSqlLoader>();
  // A name is set before loading so that names left alone can be told from names reset to blanks.
  TSqlColumnNames kept;
  kept[kSqlSite] = "Host";
  loader->SetColumnNames(kept);
  LoadWith(*loader, older, TaggedReader());
  EXPECT_EQ(loader->ColumnNames(), kept);
  // The older form carries no flag, and the loader is then expected to count as using the default
  // fields.
  EXPECT_TRUE(loader->DefaultFields());
  // These two strings stand behind the block, so they come out right only if the block is consumed
  // at its exact length.
  EXPECT_EQ(loader->DefaultFormat(), "Trend IWSS SQL");
  EXPECT_EQ(loader->TimestampField(), "logTime");
  EXPECT_EQ(loader->Hash().Count(), 1);
}
