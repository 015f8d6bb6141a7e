// The input module around its engine: container expansion order, stops,
// refusals, the input factory's table, and what its texts show of an input
// whose location carries a password.

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/imports/CheckActions.h"
#include "app/modules/InputFactories.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "model/inputs/CompressedFiles.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLServers.h"
#include "model/inputs/ZipContainers.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/foundation/net/NetTesting.h"
#include "tests/foundation/volumes/ZipTesting.h"
#include "tests/model/StoredFormsTesting.h"

namespace {

namespace fs = std::filesystem;
using import_testing::ImportFixture;
using import_testing::LinesOf;
using InputModulesLines = std::vector<std::string>;

class InputModule : public ImportFixture {
 protected:
  // Where a log is kept: as itself, in a folder or in a zip archive.
  enum class TPlace { File, Folder, Zip };

  // `lines` Squid lines at `place`: the log itself, or the log named `inner`
  // in that folder or zip archive.
  static void WriteLogAt(TPlace kind, const std::string& place, const std::string& inner,
                         int lines) {
    const std::string log = import_testing::SquidLinesWithBadOnes(lines, {});
    if (kind == TPlace::File) TTempFolder::Write(place, log);
    if (kind == TPlace::Folder) {
      fs::create_directories(place);
      TTempFolder::Write(place + "/" + inner, log);
    }
    if (kind == TPlace::Zip) {
      zip_testing::TZipLayout layout;
      layout.entries.push_back({.name = inner, .content = log});
      TTempFolder::Write(place, zip_testing::BuildZip(layout));
    }
  }

  // A new storage of Squid logs without inputs; none when it cannot be made.
  TStorage* NewSquidStorage(const std::string& name) {
    storages_->Load();
    TStorage* storage = storages_->CreateStorage(storages_->Storages().Path(name));
    if (storage) storage->SetLoader(storages_->LoaderEngine().LoaderFor("Squid Proxy").release());
    return storage;
  }

  // One import of the storage's new hits, the storage kept between imports
  // as the window keeps it.
  bool ImportNewInSession(TStorage* storage) {
    inputs_->Clear();
    return ImportNew(storage);
  }

  // The last import's failure lines.
  InputModulesLines Failures() const {
    InputModulesLines lines;
    for (const std::string& line : LinesOf(*inputs_)) {
      if (line.starts_with("7: ")) lines.push_back(line);
    }
    return lines;
  }

  // One import of the storage's new hits from the storage as it was saved:
  // it is closed and opened again from its file first, as by a task run.
  bool ImportNewSaved(TStorage*& storage) {
    const std::string path = storage->Path();
    storages_->CloseStorage(storage);
    storage = storages_->OpenStorage(path);
    EXPECT_TRUE(storage);
    inputs_->Clear();
    return storage && ImportNew(storage);
  }
};

TEST_F(InputModule, ExpandsFilesBeforeSubFoldersIgnoringCase) {
  TStorage* storage = NewStorage("Order", "Squid Proxy", WriteLog("b.log", ""));
  ASSERT_TRUE(storage);
  WriteLog("A.log", "");
  fs::create_directory(logs_ + "/c");
  WriteLog("c/x.log", "");
  WriteLog("c/a.log", "");
  auto folder = MakeRef<TGenericFolder>();
  folder->SetName(logs_ + "/");
  folder->SetSearch(true);
  folder->SetMask("*.log");
  inputs_->SetStorage(storage);
  inputs_->Reset();
  inputs_->AddInput(inputs_->Engine(), *folder);
  InputModulesLines names;
  for (int32_t i = 0; i < inputs_->Engine().Inputs().Count(); ++i) {
    names.push_back(fs::relative(inputs_->Engine().Inputs().GetInput(i)->Name(), logs_));
  }
  EXPECT_EQ(names, (InputModulesLines{"A.log", "b.log", "c/a.log", "c/x.log"}));
  inputs_->Finish();
}

TEST_F(InputModule, AStopDuringExpansionEndsTheImport) {
  TStorage* storage = NewStorage("Stopped", "Squid Proxy", WriteLog("s.log", import_testing::kSquidLog));
  ASSERT_TRUE(storage);
  inputs_->SetOnIdle([&] { inputs_->Stop(); });
  EXPECT_FALSE(ImportNew(storage));
  EXPECT_EQ(LinesOf(*inputs_), InputModulesLines{"7: Import was interrupted by the user."});
  EXPECT_EQ(inputs_->Engine().Inputs().Count(), 0);
  EXPECT_EQ(storage->GetHits(), 0u);
}

TEST_F(InputModule, RefusesWithoutAStorageOrInputs) {
  inputs_->Reset();
  EXPECT_FALSE(inputs_->CanRun());
  EXPECT_FALSE(inputs_->ImportNew());
  EXPECT_EQ(LinesOf(*inputs_), InputModulesLines{"7: <b>You need to select a storage to update.</b>"});
  inputs_->Finish();

  storages_->Load();
  TStorage* empty = storages_->CreateStorage(storages_->Storages().Path("Empty"));
  ASSERT_TRUE(empty);
  EXPECT_FALSE(ImportNew(empty));
  EXPECT_EQ(LinesOf(*inputs_), InputModulesLines{"11: <b>No files were checked.</b>"});
  EXPECT_EQ(inputs_->Synopsis().Name(), "Input Summary");
}

// A log that cannot be opened is named in the synopsis and fails the import,
// whether it is the only input or one of several; the others are read.
TEST_F(InputModule, AMissingLogIsALineAndFailsTheImport) {
  for (const bool with_another : {false, true}) {
    SCOPED_TRACE(with_another ? "beside a log that reads" : "alone");
    const std::string missing = WriteLog("gone.log", import_testing::kSquidLog);
    TStorage* storage = NewStorage(with_another ? "Two" : "One", "Squid Proxy", missing);
    ASSERT_TRUE(storage);
    if (with_another) storage->Inputs()->AddFile(WriteLog("here.log", import_testing::kSquidLog));
    fs::remove(missing);
    inputs_->Clear();
    EXPECT_FALSE(ImportNew(storage));
    const InputModulesLines lines = LinesOf(*inputs_);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(),
              "7: <b>Unable to read gone.log.</b> <i>Failed to open file \"" + missing + "\".</i>")
        << ::testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), "8: <b>" + std::string(with_another ? "2" : "1") + "</b> log file " +
                                (with_another ? "issues were" : "issue was") + " found.");
    ASSERT_GE(inputs_->Problems().Count(), 1);
    EXPECT_EQ(inputs_->Problems().GetInput(0)->Name(), missing);
    EXPECT_EQ(storage->GetHits(), with_another ? 3u : 0u);
  }
  {
    SCOPED_TRACE("a log that was not there yet when it was added");
    const std::string later = logs_ + "/later.log";
    TStorage* storage = NewStorage("Later", "Squid Proxy", later);
    ASSERT_TRUE(storage);
    inputs_->Clear();
    EXPECT_FALSE(ImportNew(storage));
    EXPECT_EQ(LinesOf(*inputs_),
              (InputModulesLines{"7: <b>Unable to read later.log.</b> <i>Failed to open file \"" +
                                     later + "\".</i>",
                                 "8: <b>1</b> log file issue was found."}));
  }
  {
    SCOPED_TRACE("a folder that is not there");
    TStorage* storage = NewStorage("Folder", "Squid Proxy", WriteLog("kept.log", import_testing::kSquidLog));
    ASSERT_TRUE(storage);
    const std::string gone = logs_ + "/gone/";
    fs::create_directory(gone);
    TGenericFolder* folder = storage->Inputs()->AddFolder(gone);
    ASSERT_TRUE(folder);
    folder->SetSearch(true);
    fs::remove(gone);
    inputs_->Clear();
    EXPECT_FALSE(ImportNew(storage));
    const InputModulesLines lines = LinesOf(*inputs_);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("7: <b>Unable to read ", 0), 0u) << ::testing::PrintToString(lines);
    EXPECT_EQ(storage->GetHits(), 3u);
  }
}

// An input that an import could not reach (a log rotated away, a share not
// mounted, an archive being replaced) is checked again at every import, also
// when its storage was saved with it left out: each import names it and
// fails while it cannot be reached, and once it is back the import reads what
// was added. What the user left out stays out.
TEST_F(InputModule, AnInputThatCouldNotBeReachedIsCheckedAgainAtEveryImport) {
  const struct {
    const char* label;
    TPlace place;
    bool there_when_added;
  } cases[] = {
      {"a log", TPlace::File, true},
      {"a log not there yet when it was added", TPlace::File, false},
      {"a searched folder", TPlace::Folder, true},
      {"a zip archive", TPlace::Zip, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = "Away" + std::to_string(n++);
    // What goes away and comes back, and the name the synopsis gives it.
    std::string place = logs_ + "/" + name + ".log";
    std::string shown = name + ".log";
    if (c.place == TPlace::Folder) shown = place = logs_ + "/" + name;
    if (c.place == TPlace::Zip) shown = fs::path(place = logs_ + "/" + name + ".zip").filename();
    const auto write = [&](int lines) { WriteLogAt(c.place, place, "access.log", lines); };
    const auto named = [&] {
      for (const std::string& line : LinesOf(*inputs_)) {
        if (line.starts_with("7: <b>Unable to read ") && line.find(shown) != std::string::npos)
          return true;
      }
      return false;
    };

    if (c.there_when_added) write(4);
    storages_->Load();
    TStorage* storage = storages_->CreateStorage(storages_->Storages().Path(name));
    ASSERT_TRUE(storage);
    storage->SetLoader(storages_->LoaderEngine().LoaderFor("Squid Proxy").release());
    if (c.place == TPlace::Folder) {
      storage->Inputs()->AddFolder(place);
    } else {
      storage->Inputs()->AddFile(place);
    }
    storage->Open();
    storage->Save();
    storage->Close();
    if (c.there_when_added) {
      EXPECT_TRUE(ImportNewSaved(storage));
      EXPECT_EQ(storage->GetHits(), 4u);
      fs::rename(place, place + ".away");
    }
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run == 0 ? "the first import without it" : "the next");
      EXPECT_FALSE(ImportNewSaved(storage));
      EXPECT_TRUE(named()) << ::testing::PrintToString(LinesOf(*inputs_));
    }
    // Back, with two lines more.
    if (c.there_when_added) fs::rename(place + ".away", place);
    write(6);
    EXPECT_TRUE(ImportNewSaved(storage)) << ::testing::PrintToString(LinesOf(*inputs_));
    EXPECT_FALSE(named());
    EXPECT_EQ(storage->GetHits(), 6u);

    // Left out by the user: not read, not named.
    storage->Open();
    storage->Inputs()->GetInput(0)->SetEnabled(false);
    storage->Save();
    storage->Close();
    write(8);
    ImportNewSaved(storage);
    EXPECT_FALSE(named());
    EXPECT_EQ(storage->GetHits(), 6u);
  }
}

// A folder of rotated logs: what its search no longer finds (a log, a
// sub-folder or an archive deleted by the rotation) stays in the folder and
// fails the first import without it, as anything that cannot be read; the
// imports after it pass over it without a word while it is away, and read it
// once it is back. One found but that cannot be opened is named while it
// fails. The other logs are read all along.
TEST_F(InputModule, WhatAFolderSearchNoLongerFindsFailsOneImportOnly) {
  const struct {
    const char* label;
    TPlace place;
    const char* shown;  // the name the synopsis gives it
  } cases[] = {
      {"a log", TPlace::File, "b.log"},
      {"a sub-folder", TPlace::Folder, "sub"},
      {"a zip archive", TPlace::Zip, "b.zip"},
  };
  int n = 0;
  for (const auto& c : cases) {
    for (const bool saved : {true, false}) {
      SCOPED_TRACE(std::string(c.label) +
                   (saved ? ", the storage read again" : ", in one session"));
      const std::string name = "Rotated" + std::to_string(n++);
      const std::string folder = logs_ + "/" + name + "/";
      const std::string place = folder + c.shown;
      const std::string away = logs_ + "/" + name + ".away";  // out of the folder
      const auto write_a = [&](int lines) {
        TTempFolder::Write(folder + "a.log", import_testing::SquidLinesWithBadOnes(lines, {}));
      };
      const auto write_away = [&](int lines) { WriteLogAt(c.place, place, "b.log", lines); };
      const auto import = [&](TStorage*& storage) {
        return saved ? ImportNewSaved(storage) : ImportNewInSession(storage);
      };

      fs::create_directories(folder);
      write_a(4);
      write_away(4);
      TStorage* storage = NewSquidStorage(name);
      ASSERT_TRUE(storage);
      storage->Inputs()->AddFolder(folder)->SetMask("*.log");
      storage->Open();
      storage->Save();
      storage->Close();
      EXPECT_TRUE(ImportNewSaved(storage));
      EXPECT_EQ(storage->GetHits(), 8u);

      fs::rename(place, away);
      write_a(6);
      EXPECT_FALSE(import(storage));
      const InputModulesLines first = Failures();
      ASSERT_EQ(first.size(), 1u) << ::testing::PrintToString(LinesOf(*inputs_));
      EXPECT_TRUE(first[0].starts_with(std::string("7: <b>Unable to read ") + c.shown + ".</b>"))
          << first[0];
      EXPECT_EQ(storage->GetHits(), 10u);
      for (int later = 0; later < 2; ++later) {
        SCOPED_TRACE(later == 0 ? "the next import" : "the one after");
        write_a(8 + 2 * later);
        EXPECT_TRUE(import(storage)) << ::testing::PrintToString(LinesOf(*inputs_));
        EXPECT_EQ(Failures(), InputModulesLines{});
        EXPECT_EQ(storage->GetHits(), 12u + 2 * later);
        // Still there, greyed out with its reason.
        const auto* top = AdvCast<TContainer>(storage->Inputs()->FindByName(folder));
        ASSERT_TRUE(top);
        const TInput* missed = top->FindInput(place + (c.place == TPlace::Folder ? "/" : ""));
        EXPECT_TRUE(missed && missed->FailedCheck());
      }
      if (c.place == TPlace::File) {
        // Found again, but not a file that can be read (as one without the
        // right to read it): named while it fails.
        ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0);
        for (int fails = 0; fails < 2; ++fails) {
          EXPECT_FALSE(import(storage));
          EXPECT_EQ(Failures().size(), 1u) << ::testing::PrintToString(LinesOf(*inputs_));
        }
        fs::remove(place);
      }

      // Back, with two lines more.
      fs::rename(away, place);
      write_away(6);
      EXPECT_TRUE(import(storage)) << ::testing::PrintToString(LinesOf(*inputs_));
      EXPECT_EQ(Failures(), InputModulesLines{});
      EXPECT_EQ(storage->GetHits(), 16u);
    }
  }
}

// The window keeps its storage between imports: a log that was read and
// then cannot be opened (moved away, or replaced by something that is not a
// file) is named at every import of the session while it fails, each import
// failing, not only at the first; once it opens again what was added is
// read. Alike for a log added on its own, a gzip log and a log its folder's
// search still finds.
TEST_F(InputModule, ALogThatNoLongerOpensIsNamedAtEveryImportOfASession) {
  const struct {
    const char* label;
    const char* file;  // in its folder
    bool searched;     // in a searched folder (else added on its own)
    bool fifo;         // replaced by a named pipe (else moved away)
  } cases[] = {
      {"a log added on its own", "a.log", false, false},
      {"a gzip log added on its own", "a.log.gz", false, false},
      {"a log of a searched folder, found but not a file", "a.log", true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = "Session" + std::to_string(n++);
    const std::string folder = logs_ + "/" + name + "/";
    const std::string place = folder + c.file;
    const std::string away = logs_ + "/" + name + ".away";
    const bool gzip = std::string_view(c.file).ends_with(".gz");
    const auto write = [&](int lines) {
      const std::string log = import_testing::SquidLinesWithBadOnes(lines, {});
      TTempFolder::Write(place, gzip ? samples::GzipMember(log) : log);
    };

    fs::create_directories(folder);
    write(4);
    TStorage* storage = NewSquidStorage(name);
    ASSERT_TRUE(storage);
    if (c.searched) {
      storage->Inputs()->AddFolder(folder)->SetMask("*.log");
    } else {
      storage->Inputs()->AddFile(place);
    }
    EXPECT_TRUE(ImportNewInSession(storage)) << ::testing::PrintToString(LinesOf(*inputs_));
    EXPECT_EQ(storage->GetHits(), 4u);

    fs::rename(place, away);
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0);
    }
    for (int run = 0; run < 3; ++run) {
      SCOPED_TRACE("import " + std::to_string(run + 1) + " that cannot open it");
      EXPECT_FALSE(ImportNewInSession(storage));
      const InputModulesLines lines = Failures();
      EXPECT_EQ(lines.size(), 1u) << ::testing::PrintToString(LinesOf(*inputs_));
      if (!lines.empty()) {
        EXPECT_TRUE(lines[0].starts_with(std::string("7: <b>Unable to read ") +
                                         (gzip ? "a.log" : c.file) + ".</b>"))
            << lines[0];
      }
      EXPECT_EQ(storage->GetHits(), 4u);
      // Greyed out with its reason, as an import of the storage read again
      // from its file leaves it.
      const auto* top = AdvCast<TContainer>(storage->Inputs()->FindByName(folder));
      ASSERT_TRUE(top);
      const TInput* log = top->FindInput(place);
      EXPECT_TRUE(log && log->FailedCheck());
    }

    // Back, with two lines more.
    if (c.fifo) fs::remove(place);
    fs::rename(away, place);
    write(6);
    EXPECT_TRUE(ImportNewInSession(storage)) << ::testing::PrintToString(LinesOf(*inputs_));
    EXPECT_EQ(Failures(), InputModulesLines{});
    EXPECT_EQ(storage->GetHits(), 6u);
  }
}

// A log that the check opened but the reading could not (gone between the
// two) is named and fails the import each time, also when its failure is
// the one it had the time before.
TEST_F(InputModule, ALogGoneBetweenTheCheckAndTheReadingIsNamedEachTime) {
  const std::string log = WriteLog("between.log", import_testing::kSquidLog);
  TStorage* storage = NewStorage("Between", "Squid Proxy", log);
  ASSERT_TRUE(storage);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("import " + std::to_string(run + 1));
    inputs_->Clear();
    inputs_->SetStorage(storage);
    inputs_->Reset();
    inputs_->Engine().Reset();
    inputs_->PrepareFilters();
    inputs_->AddInputs(inputs_->Engine(), *storage->Inputs());
    ASSERT_EQ(inputs_->Engine().Inputs().Count(), 1);
    fs::rename(log, log + ".away");
    EXPECT_FALSE(inputs_->RunChecks(false));
    inputs_->Finish();
    const InputModulesLines lines = LinesOf(*inputs_);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(),
              "7: <b>Unable to read between.log.</b> <i>Failed to open file \"" + log + "\".</i>");
    EXPECT_EQ(inputs_->Problems().Count(), 1);
    fs::rename(log + ".away", log);
  }
}

TEST_F(InputModule, NamesInputsWithoutTheirPasswords) {
  const std::string secret = "s3cr3t-word";
  const std::string location = "ftp://ann:" + secret + "@127.0.0.1:" +
                               std::to_string(net_testing::ClosedPort()) + "/logs/";
  storages_->Load();
  TStorage* storage = storages_->CreateStorage(storages_->Storages().Path("Remote & Co"));
  ASSERT_TRUE(storage);
  storage->SetLoader(storages_->LoaderEngine().LoaderFor("Squid Proxy").release());
  TGenericFolder* folder = storage->Inputs()->AddFTP(location);
  // Adding it tried the server once already, and disabled it.
  folder->SetEnabled(true);
  inputs_->SetStorage(storage);
  inputs_->Reset();
  inputs_->ImportNewFrom(*folder);
  inputs_->Finish();
  EXPECT_EQ(inputs_->Status().find(secret), std::string::npos) << inputs_->Status();
  EXPECT_NE(inputs_->Status().find("into <b>Remote &amp; Co</b>"), std::string::npos)
      << inputs_->Status();
  ASSERT_EQ(inputs_->Problems().Count(), 1);
  for (const std::string& line : LinesOf(*inputs_)) {
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
  const TInput& problem = *inputs_->Problems().GetInput(0);
  EXPECT_GT(problem.Issues()->Count(), 0);
  for (int32_t i = 0; i < problem.Issues()->Count(); ++i) {
    EXPECT_EQ(problem.Issues()->GetIssue(i)->Message().find(secret), std::string::npos);
  }
}

TEST(InputFactory, NamesEveryInputClassInItsOrder) {
  auto factory = MakeRef<TInputFactory>();
  RegisterInputClasses(*factory);
  const InputModulesLines expected = {"TGenericFile File TdlgFile",
                          "TGZipFile GZIP File TdlgGZipFile",
                          "TBzipFile Bzip2 File TdlgFile",
                          "TGenericFolder Folder TdlgFolder",
                          "TMsSqlServer Microsoft SQL Server TdlgSQLServer",
                          "TMySqlServer MySQL Server TdlgSQLServer",
                          "TSQLTable Table TdlgSQLTable",
                          "TZipContained File TdlgFile",
                          "TZipContainer Zip file TdlgZipfile",
                          "TMsSqlHost Microsoft SQL Server TdlgSqlHost",
                          "TMySqlHost MySQL Server TdlgSqlHost"};
  InputModulesLines entries;
  for (int32_t i = 0; i < factory->Count(); ++i) {
    const TInputFactoryEntry& entry = factory->GetEntry(i);
    entries.push_back(std::string(entry.input_class->name) + " " + entry.caption + " " +
                      entry.dialog_class);
  }
  EXPECT_EQ(entries, expected);
  auto zip = MakeRef<TZipContainer>();
  EXPECT_EQ(factory->IndexOf(*zip), 8);
  EXPECT_EQ(factory->IndexOfName("tgzipfile"), 1);
  EXPECT_EQ(factory->IndexOfClass(&TInput::ClassInfo()), -1);
  EXPECT_THROW(factory->Register(&TGenericFile::ClassInfo(), "File", "TdlgFile"), EInputFactory);
  EXPECT_THROW(factory->GetEntry(11), EInputFactory);
}

// The factory is stored as "Items": a string list keyed by input class, each
// item a TInputContainer with the caption, the dialog and the class's name.
// Read back it holds the same entries; a stored class that is no input is
// refused.
TEST(InputFactory, StoresItsItemsAsInputContainersAndReadsThemBack) {
  import_testing::RegisterAllClasses();
  auto factory = MakeRef<TInputFactory>();
  RegisterInputClasses(*factory);
  const std::string xml = stored_forms::SavedWith(*factory, &TAdvXMLWriter::ClassInfo());
  for (const char* part :
       {R"(<object name="Items" classname="TAdvStringList">)",
        R"(<object name="Object" classname="TInputContainer">)",
        R"(<string name="String"><![CDATA[TGZipFile]]></string>)",
        R"(<string name="Caption"><![CDATA[GZIP File]]></string>)",
        R"(<string name="Dialog"><![CDATA[TdlgGZipFile]]></string>)",
        R"(<string name="InputClass"><![CDATA[TGZipFile]]></string>)"}) {
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  }
  auto again = MakeRef<TInputFactory>();
  stored_forms::LoadWith(*again, xml, &TAdvXMLReader::ClassInfo());
  ASSERT_EQ(again->Count(), factory->Count());
  for (int32_t i = 0; i < factory->Count(); ++i) {
    EXPECT_EQ(again->GetEntry(i).input_class, factory->GetEntry(i).input_class);
    EXPECT_EQ(again->GetEntry(i).caption, factory->GetEntry(i).caption);
    EXPECT_EQ(again->GetEntry(i).dialog_class, factory->GetEntry(i).dialog_class);
  }
  auto copy = MakeRef<TInputFactory>();
  copy->Assign(again.get());
  EXPECT_EQ(copy->IndexOfName("TMySqlHost"), 10);

  const std::string stored = R"(name="InputClass"><![CDATA[TGZipFile]]>)";
  for (const char* other : {"TNoSuchFile", "TStorage"}) {
    SCOPED_TRACE(other);
    std::string damaged = xml;
    damaged.replace(damaged.find(stored), stored.size(),
                    std::string(R"(name="InputClass"><![CDATA[)") + other + "]]>");
    auto refused = MakeRef<TInputFactory>();
    EXPECT_THROW(stored_forms::LoadWith(*refused, damaged, &TAdvXMLReader::ClassInfo()),
                 EAdvanced);
  }
}

}  // namespace
