/*
 * Checks three decisions of the import wizard through tables of cases, without opening a window or
 * a storage: which storage it starts on, where a new storage file goes and whether the import's
 * synopsis moves on to the analysis.
 */
#include "views/storages/StorageWizardFlows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A storage in view wins over the selection and is the one case that lends its filters. Without it
// a single selected storage is taken; two selected ones are ambiguous and give an empty path.
TEST(StorageWizardFlows, TheWizardStartsOnTheStorageInViewElseTheOneSelected) {
  struct Case {
    const char* current;
    std::vector<std::string> selected;
    const char* path;
    bool copy_filters;
  } const kCases[] = {
      {"/s/Proxy.Storage", {}, "/s/Proxy.Storage", true},
      {"/s/Proxy.Storage", {"/s/Mail.Storage"}, "/s/Proxy.Storage", true},
      {"", {"/s/Mail.Storage"}, "/s/Mail.Storage", false},
      {"", {"/s/Mail.Storage", "/s/Web.Storage"}, "", false},
      {"", {}, "", false},
  };
  for (const Case& c : kCases) {
    const TWizardPreselection got = WizardPreselectionFor(c.current, c.selected);
    EXPECT_EQ(got.storage_path, c.path) << c.current << " " << c.selected.size();
    EXPECT_EQ(got.copy_filters, c.copy_filters) << c.current << " " << c.selected.size();
  }
}

// The extension is recognised in any letter case and kept as typed, while another ending stays
// part of the name: Proxy.log becomes Proxy.log.Storage. A name with a slash keeps its own folder,
// so sub/Web stays relative.
TEST(StorageWizardFlows, ANewStorageGoesIntoTheStoragesFolderWithItsExtension) {
  struct Case {
    const char* path;
    const char* file;
  } const kCases[] = {
      {"Proxy", "/home/u/Storages/Proxy.Storage"},
      {"Proxy.STORAGE", "/home/u/Storages/Proxy.STORAGE"},
      {"Proxy.storage", "/home/u/Storages/Proxy.storage"},
      {"Proxy.log", "/home/u/Storages/Proxy.log.Storage"},
      {"/data/Mail", "/data/Mail.Storage"},
      {"/data/Mail.Storage", "/data/Mail.Storage"},
      {"sub/Web", "sub/Web.Storage"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(WizardNewStorageFile(c.path, "/home/u/Storages/"), c.file) << c.path;
  }
}

// The first row meets all four conditions; each later row breaks exactly one of them.
TEST(StorageWizardFlows, OnlyAWholeCleanImportCarriesItsSynopsisIntoTheAnalysis) {
  struct Case {
    TWizardImportEnd end;
    bool moves;
  } const kCases[] = {
      {{false, 0, true, true}, true},
      {{true, 0, true, true}, false},   // stopped
      {{false, 3, true, true}, false},  // issues to read
      {{false, 0, false, true}, false}, // nothing imported
      {{false, 0, true, false}, false}, // no analysis follows
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MovesImportSynopsis(c.end), c.moves)
        << c.end.stopped << c.end.issues << c.end.imported << c.end.analysis_wanted;
  }
}

}  // namespace
