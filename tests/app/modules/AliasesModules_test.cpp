/*
 * Runs the aliases module's merges, loads and CSV transfers on files in a temporary folder and
 * compares the catalogue, written out as text, with what is expected. The context plays two parts:
 * its callbacks are the readers of older file forms, and its counters show how often changes were
 * announced and whether the guard was lowered again. A failed merge, import or export appears as a
 * synopsis line, while a failed load shows only in its result.
 */
#include "app/modules/AliasesModules.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "model/selection/Catalogues.h"
#include "tests/app/modules/ModuleTesting.h"
#include "tests/model/selection/TempFolder.h"

namespace {

// The cast is unchecked, so the group must be one whose entries are TStringAlias objects.
void AddAlias(TAliases& group, std::string_view name, std::string_view pattern) {
  static_cast<TStringAlias*>(group.ForceByName(name))->AddPattern(pattern);
}

// Each group as "name: alias=patterns, ...", one a line.
std::string Contents(const TCatalogue& catalogue) {
  // Groups and aliases are written in catalogue order, so comparing this text also checks that
  // order.
  std::string text;
  for (int32_t g = 0; g < catalogue.Count(); ++g) {
    const TAliases* group = catalogue.GetAliases(g);
    text += group->Name() + ":";
    for (int32_t i = 0; i < group->GetCount(); ++i) {
      const auto* alias = static_cast<const TStringAlias*>(group->GetAlias(i));
      text += " " + alias->Name() + "=" + alias->Patterns().GetAsText();
    }
    text += "\n";
  }
  return text;
}

class AliasesModulesTest : public ::testing::Test {
 protected:
  AliasesModulesTest() {
    context_.Guard(*module_);
    module_->SetFolder(folder_.File(""));
    AddAlias(*module_->Catalogue().ForceGroup("Usernames"), "Jane", "jsmith");
    // Cleared last, so that adding Jane does not count. guard_calls is left as it is, and tests
    // that read it count from construction.
    context_.publications = 0;
  }

  TGuardedContext context_;
  TTempFolder folder_;
  TRef<TAliasesModule> module_ = MakeRef<TAliasesModule>();
};

TEST_F(AliasesModulesTest, MergeTriesEachReaderAndReportsOneLineWhenNoneFits) {
  const std::string catalogue_file = folder_.File("Other.Aliases");
  {
    auto other = MakeRef<TCatalogue>();
    AddAlias(*other->ForceGroup("Usernames"), "Bob", "rob");
    other->SaveToFile(catalogue_file);
  }
  const std::string generation1_file = folder_.File("Old.Catalogue");
  TTempFolder::Write(generation1_file, "generation 1");
  const std::string junk = folder_.File("Junk.Aliases");
  TTempFolder::Write(junk, "neither form");
  TTempFolder::Write(folder_.File("v3.USERNAMES"), "v3");
  TTempFolder::Write(folder_.File("v3.departments"), "v3");

  context_.generation1 = [&](const std::string& path, TCatalogue& catalogue) {
    // A reader rejects a file by throwing. For the junk file no reader fits, yet the merge must
    // report a single line and not one for each attempt.
    if (path != generation1_file) throw std::runtime_error("not generation 1");
    AddAlias(*catalogue.ForceGroup("Sitenames"), "Intranet", "10.*");
  };
  struct Case {
    const char* what;
    std::string file;
    // Whether the context offers a version 3 reader; without one, the same file that merges in an
    // earlier case must fail.
    bool version3_reader;
    std::string contents;
    std::string synopsis;
  };
  const std::string failed = "7:Unable to merge from file <b>";
  const Case cases[] = {
      {"current form", catalogue_file, false, "Usernames: Jane=jsmith Bob=rob\n", ""},
      {"generation 1", generation1_file, false,
       "Usernames: Jane=jsmith\nSitenames: Intranet=10.*\n", ""},
      {"unknown form", junk, false, "Usernames: Jane=jsmith\n", failed + junk + ".</b> <i>…</i>\n"},
      {"version 3, extension in any case", folder_.File("v3.USERNAMES"), true,
       "Usernames: Ann=ann\n", ""},
      {"version 3, group missing", folder_.File("v3.departments"), true,
       "Usernames: Jane=jsmith\nDepartments: Ann=ann\n", ""},
      {"version 3 without a reader", folder_.File("v3.USERNAMES"), false,
       "Usernames: Jane=jsmith\n", failed + folder_.File("v3.USERNAMES") + ".</b> <i>…</i>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the same catalogue with an empty synopsis, so its result does not
    // depend on the cases before it.
    module_->Reset();
    module_->Catalogue().Clear();
    AddAlias(*module_->Catalogue().ForceGroup("Usernames"), "Jane", "jsmith");
    context_.version3 = nullptr;
    if (c.version3_reader) {
      context_.version3 = [](const std::string&, TStringAliases& group) {
        // Clearing the group is why Jane is missing from the expected text of the USERNAMES case,
        // whereas the current form keeps her and adds Bob. For "departments" the group does not
        // exist yet and has to be made.
        group.Clear();
        AddAlias(group, "Ann", "ann");
      };
    }
    // Set back just before the merge, since rebuilding the catalogue above may publish too.
    context_.publications = 0;
    module_->Merge(c.file);
    EXPECT_EQ(Contents(module_->Catalogue()), c.contents);
    EXPECT_EQ(SynopsisText(*module_), c.synopsis);
    EXPECT_EQ(context_.guard, 0);
    // One publication at the end of a merge; none for a failed one.
    EXPECT_EQ(context_.publications, c.synopsis.empty() ? 1 : 0);
  }
  EXPECT_EQ(module_->Synopsis().Name(), "Aliases Summary");
}

TEST_F(AliasesModulesTest, AFailingVersion3ReaderIsCaughtAndChangesNothing) {
  const std::string file = folder_.File("Broken.SiteNames");
  TTempFolder::Write(file, "damaged");
  context_.version3 = [](const std::string&, TStringAliases& group) {
    // Leaves an alias behind before failing, so the test can tell that neither "Half" nor a new
    // Sitenames group reaches the catalogue.
    AddAlias(group, "Half", "read");
    throw std::runtime_error("damaged list");
  };
  module_->Merge(file);
  EXPECT_EQ(SynopsisText(*module_),
            "7:Unable to merge from file <b>" + file + ".</b> <i>…</i>\n");
  // SynopsisText shortens the reason to "…", so the line's own name is read to find the reader's
  // message.
  EXPECT_NE(module_->Synopsis().GetChild(0)->Name().find("damaged list"), std::string::npos);
  EXPECT_EQ(Contents(module_->Catalogue()), "Usernames: Jane=jsmith\n");
  EXPECT_EQ(context_.guard, 0);
}

TEST_F(AliasesModulesTest, LoadingIsGuardedSilentAndAnnouncedOnce) {
  const std::string file = folder_.File("Default.Aliases");
  module_->SetFileName("Default.Aliases");
  module_->Save();
  // Emptied after saving, so that Jane can only come back from the file.
  module_->Catalogue().Clear();
  context_.publications = 0;

  EXPECT_TRUE(module_->TryLoadFromFile(file));
  EXPECT_EQ(Contents(module_->Catalogue()), "Usernames: Jane=jsmith\n");
  EXPECT_EQ(context_.publications, 1);
  // One raise and one lowering, both from the load: neither the setup nor Save and Clear touched
  // the guard.
  EXPECT_EQ(context_.guard_calls, 2);

  TTempFolder::Write(file, "damaged");
  EXPECT_FALSE(module_->TryLoadFromFile(file));
  EXPECT_FALSE(module_->TryLoadFromFile(folder_.File("Missing.Aliases")));
  EXPECT_EQ(SynopsisText(*module_), "");  // a failed load says nothing
  // Each failed load is announced as well, the damaged file and the missing one, which makes 1 + 2
  // = 3.
  EXPECT_EQ(context_.publications, 3);
  EXPECT_EQ(context_.guard, 0);
}

TEST_F(AliasesModulesTest, CsvImportReplacesTheGroupOnlyWhenTheFileReads) {
  // The group is found although its name is written in lower case. The reference is used again
  // after the import, so ImportCsv must refill this group rather than put another in its place.
  TAliases& users = *module_->GetGroup("usernames");
  const std::string csv = folder_.File("users.csv");
  // The first field of a row is the alias name and the rest are its patterns, so Ann gets both
  // "ann" and "a.nn".
  TTempFolder::Write(csv, "Ann,ann,a.nn\r\nBob,rob\r\n");

  module_->ImportCsv(users, folder_.File("missing.csv"));
  EXPECT_EQ(Contents(module_->Catalogue()), "Usernames: Jane=jsmith\n");
  EXPECT_EQ(SynopsisText(*module_), "7:Unable to import from file <b>" +
                                        folder_.File("missing.csv") + ".</b> <i>…</i>\n");
  EXPECT_EQ(context_.publications, 0);

  module_->Reset();
  module_->ImportCsv(users, csv);
  EXPECT_EQ(Contents(module_->Catalogue()), "Usernames: Ann=ann, a.nn Bob=rob\n");
  EXPECT_EQ(context_.publications, 1);

  // With no Reset between them, the two failures leave two lines in the order of the calls.
  module_->MergeCsv(users, folder_.File("missing.csv"));
  module_->ExportCsv(users, folder_.File("no/such/folder/out.csv"));
  EXPECT_EQ(SynopsisText(*module_),
            "7:Unable to merge from file <b>" + folder_.File("missing.csv") +
                ".</b> <i>…</i>\n7:Unable to export to file <b>" +
                folder_.File("no/such/folder/out.csv") + ".</b> <i>…</i>\n");
  // Only Cid is in the file now; a merge keeps Ann and Bob, where an import would have replaced
  // them.
  TTempFolder::Write(csv, "Cid,sid\r\n");
  module_->MergeCsv(users, csv);
  EXPECT_EQ(Contents(module_->Catalogue()), "Usernames: Ann=ann, a.nn Bob=rob Cid=sid\n");
  EXPECT_EQ(context_.guard, 0);
}

// Summary names must match exactly, including case: "Users" gives "Usernames" but "users" gives an
// empty string, as does a summary without an alias group.
TEST(AliasesModules, CatalogueForSummaryNamesTheAliasGroup) {
  const std::pair<const char*, const char*> cases[] = {
      {"Users", "Usernames"}, {"Internet Users", "Usernames"}, {"Sites", "Sitenames"},
      {"Extensions", "Files"}, {"users", ""},                  {"Departments", ""},
  };
  for (const auto& [summary, group] : cases) {
    SCOPED_TRACE(summary);
    EXPECT_EQ(TAliasesModule::CatalogueForSummary(summary), group);
  }
}

}  // namespace
