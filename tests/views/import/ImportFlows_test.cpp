#include "views/import/ImportFlows.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/storage/StorageInputs.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/views/import/ImportViewTesting.h"

namespace {

using IP = TImportPage;
using S = TStorageSource;
using C = TStorageChoice;
using F = TNamedFileState;

struct FlowCase {
  const char* what;
  S source;
  C choice;
  bool database;
  bool has_name;
  bool storage_open;
  F file;
  int32_t classes;
  bool known;
  IP next;
};

TEST(ImportFlow, StorageNextFollowsTheSourceTheChoiceTheLoadersAndTheMode) {
  const FlowCase cases[] = {
      // The chooser.
      {"nothing chosen", S::Chooser, C::None, false, false, false, F::Creatable, 5, true, IP::Stay},
      {"open storage, known", S::Chooser, C::Existing, false, true, true, F::Creatable, 5, true, IP::Location},
      {"open storage, unknown", S::Chooser, C::Existing, false, true, true, F::Creatable, 5, false, IP::Formats},
      {"open storage, database", S::Chooser, C::Existing, true, true, true, F::Creatable, 5, true, IP::SqlServer},
      {"open storage, database, unknown", S::Chooser, C::Existing, true, true, true, F::Creatable, 5, false, IP::Formats},
      {"new file, many formats", S::Chooser, C::Named, false, true, false, F::Creatable, 5, true, IP::Formats},
      {"new file, two formats", S::Chooser, C::Named, false, true, false, F::Creatable, 2, true, IP::Formats},
      {"new file, one format, known", S::Chooser, C::Named, false, true, false, F::Creatable, 1, true, IP::Location},
      {"new file, one format, unknown", S::Chooser, C::Named, false, true, false, F::Creatable, 1, false, IP::Formats},
      {"new file, no format, unknown", S::Chooser, C::Named, false, true, false, F::Creatable, 0, false, IP::Formats},
      {"new file, one format, database", S::Chooser, C::Named, true, true, false, F::Creatable, 1, true, IP::SqlServer},
      {"new file, many formats, database", S::Chooser, C::Named, true, true, false, F::Creatable, 4, true, IP::Formats},
      {"file replaced", S::Chooser, C::Named, false, true, false, F::ExistsReplace, 5, true, IP::Formats},
      {"file kept", S::Chooser, C::Named, false, true, false, F::ExistsKeep, 5, true, IP::Stay},
      {"file not writable", S::Chooser, C::Named, false, true, false, F::NotWritable, 1, true, IP::Stay},
      // The name panel.
      {"no name", S::NamePanel, C::None, false, false, false, F::Creatable, 5, true, IP::Stay},
      {"open name", S::NamePanel, C::None, false, true, true, F::Creatable, 5, true, IP::Formats},
      {"open name, one format", S::NamePanel, C::None, false, true, true, F::Creatable, 1, true, IP::Location},
      {"closed name", S::NamePanel, C::None, false, true, false, F::Creatable, 5, true, IP::Location},
      {"closed name, unknown", S::NamePanel, C::None, false, true, false, F::Creatable, 5, false, IP::Formats},
      {"closed name, database", S::NamePanel, C::None, true, true, false, F::Creatable, 5, true, IP::SqlServer},
      // The new-storage frame.
      {"new storage", S::NewStorage, C::None, false, true, false, F::Creatable, 5, true, IP::Formats},
      {"new storage, one format", S::NewStorage, C::None, false, true, false, F::Creatable, 1, true, IP::Location},
      {"new storage, one format, unknown", S::NewStorage, C::None, false, true, false, F::Creatable, 1, false, IP::Formats},
      {"new storage, one format, database", S::NewStorage, C::None, true, true, false, F::Creatable, 1, true, IP::SqlServer},
  };
  for (const FlowCase& c : cases) {
    TStoragePageState state;
    state.source = c.source;
    state.choice = c.choice;
    state.database = c.database;
    state.has_name = c.has_name;
    state.storage_open = c.storage_open;
    state.file = c.file;
    state.loader_classes = c.classes;
    state.loader_known = c.known;
    EXPECT_STREQ(ImportPageName(StorageNextPage(state)), ImportPageName(c.next)) << c.what;
  }
}

TEST(ImportFlow, StorageNextIsEnabledByTheNameOrTheChoice) {
  struct Case {
    S source;
    C choice;
    bool database;
    bool has_name;
    bool sql_loader;
    bool enabled;
  };
  const Case cases[] = {
      {S::Chooser, C::None, false, true, true, false},
      {S::Chooser, C::Existing, false, false, false, true},
      {S::Chooser, C::Existing, true, true, false, false},  // database needs an SQL loader
      {S::Chooser, C::Existing, true, true, true, true},
      {S::Chooser, C::Named, false, false, false, false},
      {S::Chooser, C::Named, true, true, false, true},
      {S::NamePanel, C::None, false, true, false, true},
      {S::NamePanel, C::Existing, false, false, false, false},
      {S::NewStorage, C::None, true, true, false, true},
      {S::NewStorage, C::None, false, false, false, false},
  };
  for (const Case& c : cases) {
    TStoragePageState state;
    state.source = c.source;
    state.choice = c.choice;
    state.database = c.database;
    state.has_name = c.has_name;
    state.sql_loader = c.sql_loader;
    EXPECT_EQ(StorageNextEnabled(state), c.enabled)
        << static_cast<int>(c.source) << "/" << static_cast<int>(c.choice) << "/" << c.database;
  }
  EXPECT_TRUE(IsSqlLoaderName("Microsoft SQL Loader"));
  EXPECT_TRUE(IsSqlLoaderName("Novell Nsure Audit (MySQL)"));
  EXPECT_FALSE(IsSqlLoaderName("Squid Proxy"));
  EXPECT_FALSE(IsSqlLoaderName("mysql lower"));  // as named: "SQL" in capitals
}

TEST(ImportFlow, NamedFileChecksAskOrRefuseOnlyForANamedFile) {
  TStoragePageState state;
  state.choice = C::Named;
  state.file = F::ExistsKeep;
  EXPECT_TRUE(NamedFileAsksReplace(state));
  state.file = F::NotWritable;
  EXPECT_TRUE(NamedFileRefused(state));
  EXPECT_FALSE(NamedFileAsksReplace(state));
  state.choice = C::Existing;
  EXPECT_FALSE(NamedFileRefused(state));
  EXPECT_EQ(StorageReplaceQuestion("/s/A.Storage"),
            "/s/A.Storage already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(StorageCannotCreateMessage("/s/A.Storage"),
            "/s/A.Storage cannot be created.\r\nPlease choose another filename.");
}

TEST(ImportFlow, FormatDatesAndBackPages) {
  EXPECT_EQ(FormatsNextPage(true, false), IP::Support);
  EXPECT_EQ(FormatsNextPage(true, true), IP::Support);
  EXPECT_EQ(FormatsNextPage(false, false), IP::Location);
  EXPECT_EQ(FormatsNextPage(false, true), IP::SqlServer);
  EXPECT_EQ(SelectDatesNextPage(IP::Last, true), IP::CustomDates);
  EXPECT_EQ(SelectDatesNextPage(IP::Last, false), IP::Last);
  EXPECT_EQ(LastBackPage(IP::SelectDates, true), IP::CustomDates);
  EXPECT_EQ(LastBackPage(IP::SelectDates, false), IP::SelectDates);
  EXPECT_EQ(LastBackPage(IP::Selection, true), IP::Selection);
}

class TFileTestLoader : public TLoader {
  ADV_CLASS(TFileTestLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Files"; }
  bool Accepts(const TAdvClassInfo& input_class) const override {
    return input_class.IsClassByName(TGenericFile::ClassInfo());
  }
};

TEST(ImportFlow, TheAddMenuFollowsWhatTheLoaderReads) {
  TRef<TLoader> files = MakeRef<TFileTestLoader>();
  TRef<TLoader> none = MakeRef<TLoader>();
  const TLocationMenu for_files = LocationMenuFor(false, files.get(), 0);
  EXPECT_TRUE(for_files.file && for_files.folder && for_files.ftp);
  EXPECT_FALSE(for_files.sql || for_files.next);
  const TLocationMenu for_none = LocationMenuFor(false, none.get(), 2);
  EXPECT_FALSE(for_none.file || for_none.folder || for_none.ftp || for_none.sql);
  EXPECT_TRUE(for_none.next);
  EXPECT_FALSE(LocationMenuFor(false, nullptr, 0).file);
  EXPECT_TRUE(LocationMenuFor(true, nullptr, 1).next);
  EXPECT_TRUE(IsKnownLoader(files.get()));
  EXPECT_FALSE(IsKnownLoader(none.get()));
  EXPECT_FALSE(IsKnownLoader(nullptr));
}

TEST(ImportFlow, SummaryCountsKindsSortedWithTheirCommasAndEscapesTheStorage) {
  TTempFolder temp;
  const std::string folder = temp.File("logs");
  std::filesystem::create_directories(folder + "/sub");
  for (const char* name : {"a.log", "b.log", "sub/c.log"}) TTempFolder::Write(folder + "/" + name, "x\n");
  TRef<TStorageInputs> inputs = MakeRef<TStorageInputs>();
  EXPECT_EQ(ImportSummaryText(*inputs, "Empty"), "Import  into <b>Empty.</b>");
  inputs->AddFile(folder + "/a.log");
  inputs->AddFile(folder + "/b.log");
  EXPECT_EQ(ImportSummaryText(*inputs, "Web & <Mail>"),
            "Import <b>2 files,</b> <b>1 folder,</b>  into <b>Web &amp; &lt;Mail&gt;.</b>");
  inputs->AddFile(folder + "/sub/c.log");
  EXPECT_EQ(ImportSummaryText(*inputs, "x"),
            "Import <b>3 files,</b> <b>2 folders,</b>  into <b>x.</b>");
}

TEST(ImportFlow, SummaryWritesLargeCountsWithThousandSeparators) {
  TTempFolder temp;
  const std::string folder = temp.File("many");
  std::filesystem::create_directories(folder);
  TRef<TStorageInputs> inputs = MakeRef<TStorageInputs>();
  for (int i = 0; i < 1001; ++i) {
    const std::string file = folder + "/" + std::to_string(i) + ".log";
    TTempFolder::Write(file, "x\n");
    inputs->AddFile(file);
  }
  EXPECT_EQ(ImportSummaryText(*inputs, "Big"),
            "Import <b>1,001 files,</b> <b>1 folder,</b>  into <b>Big.</b>");
}

}  // namespace
