// Goldens of the stored input tree (the storage part "_Inputs") and of the
// SQL inputs. Each expected form is written out by hand; the tree built with
// known values must write exactly it, and reading it must give those values
// back. Scrambled texts were worked out by hand from the scramble's rotation
// rule and the input's key.

#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/ZipContainers.h"
#include "model/storage/StorageInputs.h"
#include "tests/model/StoredFormsTesting.h"
#include "tests/model/inputs/InputTesting.h"

using namespace stored_forms;

namespace {

// The stored forms name the class of each object, so the input classes are registered before a
// test reads one back. The fixture is built anew for every test, and registration is repeated with
// it.
class StoredInputForms : public ::testing::Test {
 protected:
  StoredInputForms() { input_testing::RegisterClasses(); }
  // The class passed to SavedWith picks the format that is written; its counterpart below does the
  // same for LoadWith.
  TAdvClass Tagged() { return &TAdvWriter::ClassInfo(); }
  TAdvClass TaggedReader() { return &TAdvReader::ClassInfo(); }
};

// The keys every input starts with: "Name", "Enabled", "Checked", "Hits"
// (a cardinal, stored with the integer code), "Issues".
std::string InputKeys(const std::string& name, bool enabled, double checked, int32_t hits,
                      const std::string& issues) {
  // The order of the terms is the stored order. The issues arrive already encoded, so a caller can
  // pass either an empty or a filled collection.
  return String(name) + Boolean(enabled) + Real(checked) + Integer(hits) + issues;
}

// An input without issues still writes its collection, with the class name and no items.
const std::string kNoIssues = Collection("TInputIssues", {});

}  // namespace

// A folder input holding a log file with an issue, a gzip file, a zip
// archive with one entry and a bzip2 file, in the order they were added. The
// folder's own name is stored scrambled; its volume's name in plain text.
TEST_F(StoredInputForms, InputTree) {
  // The scrambled name is as long as the plain one, six bytes for six characters, and is written
  // as escapes because some bytes lie outside ASCII.
  const std::string scrambled_folder = "\x97\xc6\xed\x76\xdc\xe5";  // "/logs/"
  // The enumerated value 1 is TInputIssueStyle::Date; the two 64-bit numbers are the issue's first
  // and last positions.
  const std::string issue =
      Object("TInputIssue", String("Bad date") + Enumerated(1) + Integer64(10) + Integer64(20));
  // After the common keys a file stores its index, count, used and modified values, in that order.
  // The test gives them the distinct values 100, 200, 90 and 44999.75, so a swap of two keys can't
  // go unnoticed.
  const std::string file =
      Object("TGenericFile",
             InputKeys("/logs/access.log", true, 45000.5, 12, Collection("TInputIssues", {issue})) +
                 Integer64(100) + Integer64(200) + Integer64(90) + Real(44999.75));
  // A gzip file adds its compressed size, 1500, behind the four file keys. Index and used are
  // never set on it, and they are still written, as zeros.
  const std::string gzip =
      Object("TGZipFile", InputKeys("/logs/old.log.gz", false, 0.0, 0, kNoIssues) + Integer64(0) +
                              Integer64(4096) + Integer64(0) + Real(44000.0) + Integer64(1500));
  // A zip archive adds no keys of its own; its entries are file inputs.
  const std::string entry =
      Object("TZipContained", InputKeys("inner.log", true, 0.0, 3, kNoIssues) + Integer64(0) +
                                  Integer64(64) + Integer64(0) + Real(43000.5));
  const std::string zip =
      Object("TZipContainer", InputKeys("/logs/a.zip", true, 0.0, 0, kNoIssues) +
                                  Collection("TContained", {entry}) + Boolean(false));
  const std::string bzip =
      Object("TBzipFile", InputKeys("/logs/b.log.bz2", true, 0.0, 0, kNoIssues) + Integer64(7) +
                              Integer64(8) + Integer64(9) + Real(0.0));
  // Behind its children the folder stores the flags for collapsed, search and recurse, then the
  // mask, and last its volume as a class name followed by a name.
  const std::string folder =
      Object("TGenericFolder", InputKeys(scrambled_folder, true, 45000.25, 0, kNoIssues) +
                                   Collection("TContained", {file, gzip, zip, bzip}) +
                                   Boolean(true) + Boolean(true) + Boolean(false) +
                                   String("*.log") + String("TWindowsVolume") + String("/logs/"));
  const std::string golden = Collection("TStorageInputs", {folder});

  auto inputs = MakeRef<TStorageInputs>();
  // Force and ForceInput return the input as a base type; the static casts hold because each one
  // names the class that was asked for.
  auto* logs = static_cast<TGenericFolder*>(inputs->Force("/logs/", TGenericFolder::ClassInfo()));
  // Dates are day numbers with the time as a fraction, so .25 is 06:00. Quarters and halves are
  // exact in binary, which lets the checks below compare doubles with plain equality.
  logs->SetChecked(45000.25);
  logs->SetCollapsed(true);
  logs->SetSearch(true);
  logs->SetRecurse(false);
  logs->SetMask("*.log");
  auto* access =
      static_cast<TGenericFile*>(logs->ForceInput("/logs/access.log", TGenericFile::ClassInfo()));
  access->SetChecked(45000.5);
  // Hits are added to a count that starts at zero, so 12 is what gets stored.
  access->AddHits(12);
  access->Issues()->Add("Bad date", TInputIssueStyle::Date, 10, 20);
  access->SetIndex(100);
  access->SetCount(200);
  access->SetUsed(90);
  access->SetModified(44999.75);
  auto* old = static_cast<TGZipFile*>(logs->ForceInput("/logs/old.log.gz", TGZipFile::ClassInfo()));
  old->SetEnabled(false);
  old->SetCount(4096);
  old->SetModified(44000.0);
  old->SetCompressed(1500);
  auto* archive =
      static_cast<TZipContainer*>(logs->ForceInput("/logs/a.zip", TZipContainer::ClassInfo()));
  // The entry is forced on the archive and not on the folder, so it belongs in the archive's own
  // collection and the folder keeps four inputs.
  auto* inner =
      static_cast<TZipContained*>(archive->ForceInput("inner.log", TZipContained::ClassInfo()));
  inner->AddHits(3);
  inner->SetCount(64);
  inner->SetModified(43000.5);
  auto* bzip2 =
      static_cast<TBzipFile*>(logs->ForceInput("/logs/b.log.bz2", TBzipFile::ClassInfo()));
  bzip2->SetIndex(7);
  bzip2->SetCount(8);
  bzip2->SetUsed(9);
  EXPECT_EQ(SavedWith(*inputs, Tagged()), golden);
  EXPECT_EQ(logs->Name(), "/logs/");  // the plain name is back after saving

  auto loaded = MakeRef<TStorageInputs>();
  // Reads the handwritten form and not the text just saved, so a mistake shared by writer and
  // reader can't cancel itself out.
  LoadWith(*loaded, golden, TaggedReader());
  ASSERT_EQ(loaded->Count(), 1);
  // The dynamic cast proves that the stored class name produced the right type. A null stops the
  // test here, because the lines below dereference the pointer.
  auto* folder_back = dynamic_cast<TGenericFolder*>(loaded->GetInput(0));
  ASSERT_NE(folder_back, nullptr);
  EXPECT_EQ(folder_back->Name(), "/logs/");
  // The volume has to be rebuilt from its stored class name and its plain name.
  EXPECT_EQ(folder_back->GetVolume()->Name(), "/logs/");
  EXPECT_STREQ(folder_back->GetVolume()->ClassName(), "TWindowsVolume");
  EXPECT_TRUE(folder_back->Enabled());
  EXPECT_EQ(folder_back->Checked(), 45000.25);
  EXPECT_TRUE(folder_back->Collapsed());
  EXPECT_TRUE(folder_back->Search());
  EXPECT_FALSE(folder_back->Recurse());
  EXPECT_EQ(folder_back->Mask(), "*.log");
  ASSERT_EQ(folder_back->GetInputCount(), 4);

  auto* access_back = dynamic_cast<TGenericFile*>(folder_back->GetInput(0));
  ASSERT_NE(access_back, nullptr);
  EXPECT_EQ(access_back->Name(), "/logs/access.log");
  // The parent has no key in the stored form, so loading must set it when the child joins the
  // folder.
  EXPECT_EQ(access_back->Parent(), folder_back);
  EXPECT_EQ(access_back->Checked(), 45000.5);
  EXPECT_EQ(access_back->Hits(), 12u);
  EXPECT_EQ(access_back->Index(), 100);
  EXPECT_EQ(access_back->Count(), 200);
  EXPECT_EQ(access_back->GetUsed(), 90);
  EXPECT_EQ(access_back->GetModified(), 44999.75);
  ASSERT_EQ(access_back->Issues()->Count(), 1);
  const TInputIssue* issue_back = access_back->Issues()->GetInputIssue(0);
  EXPECT_EQ(issue_back->Message(), "Bad date");
  EXPECT_EQ(issue_back->Style(), TInputIssueStyle::Date);
  EXPECT_EQ(issue_back->First(), 10);
  EXPECT_EQ(issue_back->Last(), 20);

  // Position 3 is where the bzip2 file was added; children come back in their stored order.
  auto* bzip_back = dynamic_cast<TBzipFile*>(folder_back->GetInput(3));
  ASSERT_NE(bzip_back, nullptr);
  EXPECT_EQ(bzip_back->Index(), 7);
  EXPECT_EQ(bzip_back->Count(), 8);
  EXPECT_EQ(bzip_back->GetUsed(), 9);

  auto* old_back = dynamic_cast<TGZipFile*>(folder_back->GetInput(1));
  ASSERT_NE(old_back, nullptr);
  EXPECT_FALSE(old_back->Enabled());
  EXPECT_EQ(old_back->Count(), 4096);
  EXPECT_EQ(old_back->GetModified(), 44000.0);
  EXPECT_EQ(old_back->Compressed(), 1500);

  auto* zip_back = dynamic_cast<TZipContainer*>(folder_back->GetInput(2));
  ASSERT_NE(zip_back, nullptr);
  EXPECT_EQ(zip_back->Name(), "/logs/a.zip");
  ASSERT_EQ(zip_back->GetInputCount(), 1);
  // The entry sits two levels below the folder, which checks that nested collections are read back
  // as well.
  auto* inner_back = dynamic_cast<TZipContained*>(zip_back->GetInput(0));
  ASSERT_NE(inner_back, nullptr);
  EXPECT_EQ(inner_back->Name(), "inner.log");
  EXPECT_EQ(inner_back->Hits(), 3u);
  EXPECT_EQ(inner_back->Count(), 64);
  EXPECT_EQ(inner_back->GetModified(), 43000.5);
}

// A database server with one database. The password is stored scrambled with
// the SQL password key; the keys after "Integrated" follow the order of the
// host's field table, "SearchForNew" before "Timeout".
TEST_F(StoredInputForms, SqlHost) {
  const std::string scrambled_password = "\x6e\xb2\x63\xc9\x65\x74";  // "secret"
  // A database has no children here, yet it writes the empty collection and the flag that follows
  // it.
  const std::string database =
      Object("TSqlDatabase", InputKeys("weblogs", true, 0.0, 0, kNoIssues) +
                                 Collection("TContained", {}) + Boolean(false));
  // Behind the password come Integrated, the database and table masks, UseMask, UpdatingForWizard,
  // SearchForNew and the time-out. Integrated and UpdatingForWizard are not set by the test, so
  // their false values are the defaults.
  const std::string golden =
      Object("TMsSqlHost", InputKeys("dbserver", true, 0.0, 0, kNoIssues) +
                               Collection("TContained", {database}) + Boolean(false) +
                               String("sa") + String(scrambled_password) + Boolean(false) +
                               String("web*") + String("log*") + Boolean(true) + Boolean(false) +
                               Boolean(true) + Integer(30));

  auto host = MakeRef<TMsSqlHost>();
  host->SetName("dbserver");
  host->ForceInput("weblogs", TSqlDatabase::ClassInfo());
  host->SetUsername("sa");
  // Set in plain text. The scrambled bytes belong in the stored form only: after saving, the host
  // must still return "secret", and loading must turn the bytes back into it.
  host->SetPassword("secret");
  host->SetDatabaseMask("web*");
  host->SetTableMask("log*");
  host->SetUseMask(true);
  host->SetSearchForNew(true);
  host->SetTimeout(30);
  EXPECT_EQ(SavedWith(*host, Tagged()), golden);
  EXPECT_EQ(host->Password(), "secret");

  auto loaded = MakeRef<TMsSqlHost>();
  LoadWith(*loaded, golden, TaggedReader());
  EXPECT_EQ(loaded->Name(), "dbserver");
  ASSERT_EQ(loaded->GetInputCount(), 1);
  EXPECT_EQ(loaded->GetInput(0)->Name(), "weblogs");
  EXPECT_STREQ(loaded->GetInput(0)->ClassName(), "TSqlDatabase");
  EXPECT_EQ(loaded->Username(), "sa");
  EXPECT_EQ(loaded->Password(), "secret");
  EXPECT_FALSE(loaded->Integrated());
  EXPECT_EQ(loaded->DatabaseMask(), "web*");
  EXPECT_EQ(loaded->TableMask(), "log*");
  EXPECT_TRUE(loaded->UseMask());
  EXPECT_FALSE(loaded->UpdatingForWizard());
  EXPECT_TRUE(loaded->SearchForNew());
  EXPECT_EQ(loaded->Timeout(), 30);
}

// The older single-database server input.
TEST_F(StoredInputForms, SqlServer) {
  const std::string scrambled_password = "\x6e\xb2\x63\xc9\x65\x74";  // "secret"
  // This form has no masks: the database name stands between the password and Integrated, and the
  // time-out comes last. The password has the same scrambled bytes as in the host's form, so the
  // result doesn't depend on the class that stores it.
  const std::string golden =
      Object("TMsSqlServer", InputKeys("oldserver", true, 0.0, 0, kNoIssues) +
                                 Collection("TContained", {}) + Boolean(false) + String("sa") +
                                 String(scrambled_password) + String("weblogs") + Boolean(false) +
                                 Integer(45));

  auto server = MakeRef<TMsSqlServer>();
  server->SetName("oldserver");
  server->SetUsername("sa");
  server->SetPassword("secret");
  server->SetDatabase("weblogs");
  server->SetIntegrated(false);
  server->SetTimeout(45);
  EXPECT_EQ(SavedWith(*server, Tagged()), golden);

  // A new object is filled from the golden, so none of the values checked below can be left over
  // from the setters above.
  auto loaded = MakeRef<TMsSqlServer>();
  LoadWith(*loaded, golden, TaggedReader());
  EXPECT_EQ(loaded->Name(), "oldserver");
  EXPECT_EQ(loaded->Username(), "sa");
  EXPECT_EQ(loaded->Password(), "secret");
  EXPECT_EQ(loaded->Database(), "weblogs");
  EXPECT_FALSE(loaded->Integrated());
  EXPECT_EQ(loaded->Timeout(), 45);
}
