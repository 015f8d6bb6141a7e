/*
 * Runs a templates module against files in a temporary folder and checks what it reports and what
 * it leaves on disk. Failures come back as lines in the module's synopsis, which the fixture reads
 * by index and count. Two tests load a file cut short, and one of them follows the saves that must
 * not destroy the unread rest. The last test uses a bare document module to show what holds
 * without a document.
 */
#include "reports/templates/TemplatesModules.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/support/AdvStrings.h"
#include "model/selection/Synopses.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/reports/ReportTesting.h"

namespace {

class TemplatesModulesTest : public ::testing::Test {
 protected:
  TemplatesModulesTest() {
    RegisterAllClasses();
    module_->SetFolder(folder_.File(""));
    module_->SetFileName("Workspace.Templates");
  }

  // A file of three templates cut inside the second one.
  std::string CutFile() {
    auto templates = MakeRef<TTemplates>();
    for (const char* name : {"First", "Second", "Third"}) templates->Force(name);
    const std::string whole = XmlOf(*templates);
    // The tag itself is 21 characters long, so the cut leaves 39 characters after it: First is
    // whole, Second has begun and Third is gone.
    return whole.substr(0, whole.find("<item name=\"Item[1]\">") + 60);
  }
  std::string Line(int32_t index) const { return module_->Synopsis().GetChild(index)->Name(); }
  int32_t Lines() const { return module_->Synopsis().Count(); }

  ::TTempFolder folder_;
  TRef<TTemplatesModule> module_ = MakeRef<TTemplatesModule>();
};

TEST_F(TemplatesModulesTest, ALoadFailureShowsThePathBelowTheFolderAndTheReason) {
  struct Case {
    const char* what;
    std::string file;
    const char* shown;
  };
  const std::string folder = folder_.File("");
  // A path below the module's folder loses the folder part, compared without regard to case, and
  // the name is escaped for HTML. A path elsewhere is shown in full.
  const Case cases[] = {
      {"cut file", folder + "Workspace.Templates", "Workspace.Templates"},
      {"escaped name", folder + "R&D <old>.Templates", "R&amp;D &lt;old&gt;.Templates"},
      {"folder in another case", StringUpper(folder) + "Gone.Templates", "Gone.Templates"},
      {"elsewhere", "/nonexistent/Gone.Templates", "/nonexistent/Gone.Templates"},
  };
  ::TTempFolder::Write(folder + "Workspace.Templates", CutFile());
  ::TTempFolder::Write(folder + "R&D <old>.Templates", "not xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the line of the case before; the count of one below depends on it.
    module_->Reset();
    EXPECT_FALSE(module_->TryLoadFromFile(c.file));
    ASSERT_EQ(Lines(), 1);
    const std::string line = Line(0);
    const std::string head = std::string("Unable to open from file <b>") + c.shown + ".</b> <i>";
    EXPECT_EQ(line.substr(0, head.size()), head) << line;
    // The closing " </i>" takes five characters, so a longer line has at least one character of
    // reason.
    EXPECT_GT(line.size(), head.size() + 5);  // a reason
    EXPECT_TRUE(StringEndsWith(line, " </i>")) << line;
    EXPECT_EQ(module_->Synopsis().GetChild(0)->Style(), 7);
  }
  EXPECT_EQ(module_->Synopsis().Name(), "Template Summary");
}

TEST_F(TemplatesModulesTest, ASaveAfterAPartialLoadKeepsTheUnreadFileBesideIt) {
  const std::string file = folder_.File("Workspace.Templates");
  const std::string original = CutFile();
  ::TTempFolder::Write(file, original);
  // Set first so that the check below proves that even a partial load clears the flag.
  module_->SetModified(true);
  module_->Load();
  EXPECT_FALSE(module_->Modified());
  EXPECT_EQ(module_->Templates().Count(), 1);  // what was read before the cut
  EXPECT_EQ(module_->UnreadFile(), file);

  // The old bytes have to reach ".bak" before the file is overwritten with the one template that
  // was read.
  module_->Save();
  EXPECT_EQ(::TTempFolder::Read(file + ".bak"), original);
  EXPECT_EQ(::TTempFolder::Read(file), XmlOf(module_->Templates()));
  module_->Save();  // the backup is taken once
  EXPECT_EQ(folder_.EntryCount(), 2u);

  // A second failed load of the same file while a backup exists: numbered.
  ::TTempFolder::Write(file, original);
  module_->Load();
  module_->Save();
  EXPECT_EQ(::TTempFolder::Read(file + ".bak2"), original);

  // A whole load leaves nothing to keep.
  module_->Load();
  // The save above rewrote the file whole, so this load succeeds and forgets the path. The next
  // save then adds no third backup.
  EXPECT_EQ(module_->UnreadFile(), "");
  module_->Save();
  EXPECT_EQ(folder_.EntryCount(), 3u);
}

TEST_F(TemplatesModulesTest, SavesAndMergesReportTheirFailures) {
  module_->Templates().Force("Kept")->SetDescription("mine");
  EXPECT_FALSE(module_->TrySaveToFile(folder_.File("missing/Out.Templates")));
  EXPECT_TRUE(Line(0).starts_with("Unable to save to file <b>missing/Out.Templates.</b> <i>"))
      << Line(0);

  const std::string other = folder_.File("Other & more.Templates");
  // The file does not exist yet. Unlike the load and save messages, this one shows the full path,
  // though still escaped.
  module_->MergeFromFile(other);
  const std::string merge_head =
      "Unable to merge from file <b>" + folder_.File("Other &amp; more.Templates") + ".</b> <i>";
  EXPECT_TRUE(Line(1).starts_with(merge_head)) << Line(1);

  auto incoming = MakeRef<TTemplates>();
  incoming->Force("KEPT")->SetDescription("theirs");
  incoming->Force("Added");
  incoming->SaveToFile(other);
  module_->MergeFromFile(other);
  // A successful merge adds no line. "KEPT" replaces "Kept" and "Added" is new, which makes two
  // templates.
  EXPECT_EQ(Lines(), 2);
  EXPECT_EQ(module_->Templates().Count(), 2);
  EXPECT_EQ(module_->Templates().Find("kept")->Description(), "theirs");
  EXPECT_FALSE(module_->IsEmpty());
  module_->Clear();
  EXPECT_TRUE(module_->IsEmpty());
}

TEST_F(TemplatesModulesTest, CheckTemplateWarnsOfAMissingDescription) {
  TTemplate* bare = module_->Templates().Force("Bare");
  EXPECT_EQ(&module_->CheckTemplate(*bare), &bare->Root());
  EXPECT_EQ(Line(0), "Template has no description");
  bare->SetDescription("Now described");
  module_->CheckTemplate(*bare);
  EXPECT_EQ(Lines(), 1);
}

TEST_F(TemplatesModulesTest, AModuleWithoutADocumentSaysSo) {
  auto plain = MakeRef<TDocumentModule>();
  try {
    plain->Document();
    // Without this the test would pass if Document() returned normally.
    FAIL();
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), "Document not assigned.");
  }
  EXPECT_FALSE(plain->IsEmpty());
  // The exception does not escape here: it becomes a line with its reason between the italic tags.
  EXPECT_FALSE(plain->TryLoadFromFile("x"));
  EXPECT_EQ(plain->Synopsis().GetChild(0)->Name(),
            "Unable to open from file <b>x.</b> <i>Document not assigned. </i>");
}

}  // namespace
