#include "views/import/InputRows.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/SQLTables.h"
#include "model/inputs/ZipContainers.h"

namespace {

template <class T>
T* AddInputTo(TContainer& folder, const std::string& name) {
  auto* input = new T();
  input->SetName(name);
  folder.AddInput(input);
  return input;
}

TGenericFile* AddSizedFile(TContainer& folder, const std::string& name, int64_t size,
                           uint64_t hits, double modified) {
  auto* file = AddInputTo<TGenericFile>(folder, name);
  file->SetCount(size);
  file->SetHits(hits);
  file->SetModified(modified);
  return file;
}

std::string RowNames(const std::vector<TInput*>& rows) {
  std::string names;
  for (const TInput* row : rows) names += row->Name() + ";";
  return names;
}

// A file at the top, a folder of three files and a sub-folder, and a
// collapsed folder whose entry stays hidden.
class InputRowsTree : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_ = MakeRef<TInputs>();
    auto* top = new TGenericFile();
    top->SetName("/top.log");
    tree_->Add(top);
    auto* folder = new TGenericFolder();
    folder->SetName("/logs/");
    tree_->Add(folder);
    AddSizedFile(*folder, "/logs/b.log", 300, 1, 45000);
    AddSizedFile(*folder, "/logs/a.log", 100, 3, 45002);
    AddSizedFile(*folder, "/logs/c.log", 200, 2, 45001);
    auto* sub = AddInputTo<TGenericFolder>(*folder, "/logs/sub/");
    AddSizedFile(*sub, "/logs/sub/z.log", 5, 0, 0);
    auto* hidden = new TGenericFolder();
    hidden->SetName("/hidden/");
    hidden->SetCollapsed(true);
    tree_->Add(hidden);
    AddSizedFile(*hidden, "/hidden/h.log", 1, 0, 0);
  }

  TRef<TInputs> tree_;
};

TEST_F(InputRowsTree, FlattensEachOpenContainerWithItsEntriesInTheViewsOrder) {
  struct TCase {
    TInputColumn column;
    bool descending;
    const char* expected;
  };
  const TCase cases[] = {
      {TInputColumn::Files, false,
       "/top.log;/logs/;/logs/a.log;/logs/b.log;/logs/c.log;/logs/sub/;/logs/sub/z.log;/hidden/;"},
      {TInputColumn::Files, true,
       "/top.log;/logs/;/logs/sub/;/logs/sub/z.log;/logs/c.log;/logs/b.log;/logs/a.log;/hidden/;"},
      {TInputColumn::Size, false,
       "/top.log;/logs/;/logs/sub/;/logs/sub/z.log;/logs/a.log;/logs/c.log;/logs/b.log;/hidden/;"},
      {TInputColumn::Hits, false,
       "/top.log;/logs/;/logs/sub/;/logs/sub/z.log;/logs/b.log;/logs/c.log;/logs/a.log;/hidden/;"},
      {TInputColumn::Modified, true,
       "/top.log;/logs/;/logs/a.log;/logs/c.log;/logs/b.log;/logs/sub/;/logs/sub/z.log;/hidden/;"},
  };
  for (const TCase& c : cases) {
    std::vector<TInput*> rows;
    FlattenInputs(*tree_, c.column, c.descending, rows);
    EXPECT_EQ(RowNames(rows), c.expected)
        << "column " << static_cast<int>(c.column) << (c.descending ? " descending" : "");
  }
}

TEST_F(InputRowsTree, StateImagesShowWhetherAContainerCanOpenOrClose) {
  auto* folder = static_cast<TContainer*>(tree_->GetInput(1));
  auto* empty = AddInputTo<TGenericFolder>(*folder, "/logs/empty/");
  EXPECT_EQ(InputRowState(*tree_->GetInput(0)), kInputStateNone);
  EXPECT_EQ(InputRowState(*folder), kInputStateExpanded);
  EXPECT_EQ(InputRowState(*tree_->GetInput(2)), kInputStateCollapsed);
  EXPECT_EQ(InputRowState(*empty), kInputStateNone);
  empty->SetCollapsed(true);
  EXPECT_EQ(InputRowState(*empty), kInputStateCollapsed);
}

TEST_F(InputRowsTree, FootersSumTheTreeAndSizesMayShowWhatWasRead) {
  auto* folder = static_cast<TContainer*>(tree_->GetInput(1));
  static_cast<TGenericFile*>(folder->GetInput(0))->SetIndex(100);
  static_cast<TGenericFile*>(folder->GetInput(0))->SetUsed(1024);
  const std::vector<std::string> footers = InputColumnFooters(tree_.get(), {0, 0, false});
  EXPECT_EQ(footers[0], "Files: 6");
  EXPECT_EQ(footers[1], "606 B");
  EXPECT_EQ(footers[2], "");
  EXPECT_EQ(footers[3], "6");
  EXPECT_EQ(footers[4], "17%");
  EXPECT_EQ(InputColumnFooters(tree_.get(), {1, 0, true})[1], "1.0 KB / 0.6 KB");
  EXPECT_EQ(InputColumnFooters(nullptr, {}), std::vector<std::string>(kInputColumnCount));
  EXPECT_EQ(InputColumnHeaders(2)[1], "Size (MB)");
}

TEST(InputRows, ImagesAndColoursFollowTheKindOfInput) {
  struct TCase {
    TRef<TInput> input;
    int32_t image;
    TColor font;
    TColor background;
  };
  auto named = [](TInput* input) {
    input->SetName("x");
    return TRef<TInput>(input);
  };
  std::vector<TCase> cases;
  cases.push_back({named(new TGenericFile()), 2, clWindowText, clWindow});
  cases.push_back({named(new TGZipFile()), 2, clBlue, clWindow});
  cases.push_back({named(new TBzipFile()), 2, clBlue, clWindow});
  cases.push_back({named(new TGenericFolder()), 1, clWindowText, kInputContainerColor});
  cases.push_back({named(new TZipContainer()), 1, clWindowText, kInputContainerColor});
  cases.push_back({named(new TMySqlHost()), 12, clWindowText, kInputContainerColor});
  cases.push_back({named(new TMsSqlServer()), 6, clWindowText, kInputContainerColor});
  cases.push_back({named(new TSqlDatabase()), 6, clWindowText, kInputContainerColor});
  cases.push_back({named(new TSQLTable()), 8, clWindowText, clWindow});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.input->ClassName());
    EXPECT_EQ(InputRowImage(*c.input), c.image);
    EXPECT_EQ(InputRowColors(*c.input).font, c.font);
    EXPECT_EQ(InputRowColors(*c.input).background, c.background);
    c.input->SetEnabled(false);
    const TColor disabled = c.font == clBlue ? clBlue : clGrayText;
    EXPECT_EQ(InputRowColors(*c.input).font, disabled);
    c.input->Issues()->AddException(std::runtime_error("unreadable"));
    EXPECT_EQ(InputRowImage(*c.input), c.image + 3);
    EXPECT_EQ(InputRowColors(*c.input).font, disabled) << "a disabled input is not red";
    c.input->SetEnabled(true);
    EXPECT_EQ(InputRowColors(*c.input).font, clRed);
  }
}

TEST(InputRows, CellsEscapeNamesAndSayWhatIsNotKnown) {
  TRef<TGenericFile> file = MakeRef<TGenericFile>();
  file->SetName("/var/log/<b>&.log");
  file->SetCount(2 * 1048576);
  file->SetHits(1234567);
  file->SetIndex(1048576);
  std::vector<std::string> texts = InputRowTexts(*file, {2, 0, false});
  EXPECT_EQ(texts[0], "/var/log/&lt;b&gt;&amp;.log");
  EXPECT_EQ(texts[1], "2.00 MB");
  EXPECT_EQ(texts[2], "Unknown");
  EXPECT_EQ(texts[3], "1,234,567");
  EXPECT_EQ(texts[4], "50%");
  file->SetModified(45658.5);  // 2025-01-01 12:00
  EXPECT_EQ(InputRowTexts(*file, {2, 0, false})[2], "1/1/2025 12:00:00 PM");
  EXPECT_EQ(InputSizeText(0, -1, 2, true), "?");
  EXPECT_EQ(InputSizeText(512, 2048, 1, true), "0.5 KB / 2.0 KB");
}

TEST(InputRows, AnFtpFolderRowNeverShowsItsCredentials) {
  TRef<TGenericFolder> folder = MakeRef<TGenericFolder>();
  folder->SetName("ftp://ann:s3cret@logs.example/web/");
  const std::string name = InputRowTexts(*folder, {})[0];
  EXPECT_EQ(name.find("s3cret"), std::string::npos) << name;
  EXPECT_EQ(name.find("ann"), std::string::npos) << name;
}

TEST(InputRows, TheDeleteQuestionIsShortOnlyForOneInputWithoutHits) {
  const std::string short_form = "Are you sure you want to delete the selected inputs from the list?";
  const std::string long_form =
      short_form + "\n\nThis will not erase the data imported or delete it from the disk.";
  EXPECT_EQ(DeleteInputsQuestion(1, false), short_form);
  EXPECT_EQ(DeleteInputsQuestion(1, true), long_form);
  EXPECT_EQ(DeleteInputsQuestion(2, false), long_form);
}

}  // namespace
