// The start page's rows, type-ahead, drop-down and guide links, without a
// display.

#include "views/home/HomeRows.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> HomeRowNames(const std::vector<THomeRow>& rows) {
  std::vector<std::string> names;
  for (const THomeRow& row : rows) names.push_back(row.name);
  return names;
}

TEST(HomeRows, EachDockInOrderWithItsLiveCountsAndTheGuideLast) {
  THomeCounts counts;
  counts.storages = 2;
  // Size unit 2 prints this as 3.00 MB: 3 * 1024 * 1024 bytes divided by 1024 twice. The dock
  // counts all differ, so a row showing another dock's count fails its case.
  counts.storage_bytes = 3 * 1024 * 1024;
  counts.size_unit = 2;
  counts.templates = 4;
  counts.aliases = 5;
  counts.profiles = 6;
  counts.tasks = 7;
  const std::vector<THomeRow> rows = BuildHomeRows(counts);
  EXPECT_EQ(HomeRowNames(rows),
            (std::vector<std::string>{"Storages", "Summaries", "Reports", "Templates", "Aliases",
                                      "Profiles", "Tasks", "Guide"}));
  struct Case {
    std::size_t row;
    const char* tail;
  };
  const Case cases[] = {
      {0, "managing your data. <b>2</b> active using <b>3.00 MB</b> of disk space."},
      {3, "in Reports and Tasks. There are <b>4</b> templates configured."},
      {4, "summaries in Reports. There are <b>5</b> aliases configured."},
      {5, "profile in Reports. There are <b>6</b> profiles configured."},
      {6, "generating reports. There are <b>7</b> tasks configured."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(rows[c.row].name);
    const std::string& text = rows[c.row].description;
    const std::string tail = c.tail;
    // The sizes are unsigned: with a description shorter than the tail, the subtraction below
    // would wrap to a huge position and substr would throw. The assertion ends the test before
    // that.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  }
  // Row i leads to the dock after it; the guide row has the guide's picture.
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    // With eight rows i runs from 0 to 6, so Storages expects picture 1 and Tasks picture 7. The
    // bound leaves out the guide at row 7, which would get 8 by this rule but has 9.
    EXPECT_EQ(HomeRowImage(rows[i].name), static_cast<int32_t>(i) + 1) << rows[i].name;
  }
  EXPECT_EQ(HomeRowImage("Guide"), 9);
  EXPECT_EQ(HomeRowImage("Elsewhere"), -1);
}

TEST(HomeRows, WithoutStoragesTheFirstRowInvitesToImport) {
  const std::vector<THomeRow> rows = BuildHomeRows({});
  EXPECT_EQ(rows[0].description,
            "You have no files loaded. <b><a Import>Import Log data</a></b> now");
  // The short description runs up to and including the full stop, so the link markup after it
  // drops out. A text without a full stop comes back whole.
  EXPECT_EQ(HomeLocationDescription(rows[0].description), "You have no files loaded.");
  EXPECT_EQ(HomeLocationDescription("No sentence end"), "No sentence end");
}

TEST(HomeRows, TypeAheadWrapsFromTheStartRowAndLeavesTheIndexOnNoMatch) {
  const std::vector<THomeRow> rows = BuildHomeRows({});
  struct Case {
    const char* text;
    int32_t start;
    bool found;
    int32_t row;
  };
  // Storages is row 0, Summaries 1, Templates 3, Tasks 6 and Guide 7. The start row itself counts,
  // so "s" from 1 stays on 1, while "s" from 2 passes Guide and wraps to 0. The starts -3 and 99
  // lie outside the list and still reach Templates. Empty text matches the start row; text longer
  // than a name does not match it.
  const Case cases[] = {
      {"pro", 0, true, 5}, {"PRO", 6, true, 5},        {"s", 0, true, 0},  {"s", 1, true, 1},
      {"s", 2, true, 0},   {"t", 4, true, 6},          {"t", -3, true, 3}, {"t", 99, true, 3},
      {"x", 2, false, 2},  {"Storagesx", 0, false, 0}, {"", 4, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.start));
    // The search reads its start from this variable and writes the match back to it, so each case
    // works on a copy.
    int32_t row = c.start;
    EXPECT_EQ(FindHomeRow(rows, c.text, row), c.found);
    EXPECT_EQ(row, c.row);
  }
  int32_t row = 3;
  EXPECT_FALSE(FindHomeRow({}, "a", row));
  EXPECT_EQ(row, 3);
}

TEST(HomeRows, TheDropDownGoesHomeToADockOrToTheGuide) {
  const std::vector<THomeRow> rows = BuildHomeRows({});
  const auto items = static_cast<int32_t>(rows.size()) + 1;  // "Home", seven docks, "Guide"
  using TKind = THomeLocationChoice::TKind;
  struct Case {
    int32_t index;
    TKind kind;
    const char* dock;
  };
  // Item 0 is Home, so a dock's item is one above its row: item 3 takes rows[2], Reports. Item 8
  // is the last of the nine and means the guide; -1, a combo box's index for no selection, leads
  // to the root.
  const Case cases[] = {{0, TKind::Root, ""},        {1, TKind::Dock, "Storages"},
                        {3, TKind::Dock, "Reports"}, {7, TKind::Dock, "Tasks"},
                        {8, TKind::Guide, ""},       {-1, TKind::Root, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const THomeLocationChoice choice = ChooseHomeLocation(rows, c.index, items);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.dock, c.dock);
  }
}

TEST(HomeRows, GuideLinksAreKnownIgnoringCase) {
  using TKind = THomeGuideLink::TKind;
  struct Case {
    const char* link;
    TKind kind;
    const char* dock;
  };
  // A dock link comes back in the dock's own spelling, "storages" as "Storages". A link that is
  // not known, and also "tasks", gives None with an empty dock name.
  const Case cases[] = {
      {"import", TKind::Import, ""},
      {"IMPORT", TKind::Import, ""},
      {"storages", TKind::Dock, "Storages"},
      {"Summaries", TKind::Dock, "Summaries"},
      {"reports", TKind::Dock, "Reports"},
      {"templates", TKind::Dock, "Templates"},
      {"aliases", TKind::Dock, "Aliases"},
      {"profiles", TKind::Dock, "Profiles"},
      {"tasks", TKind::None, ""},
      {"options", TKind::Options, ""},
      {"abouttallador", TKind::About, ""},
      {"hideGuide", TKind::HideGuide, ""},
      {"quickStartTutorial", TKind::Tutorial, ""},
      {"newStorage", TKind::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const THomeGuideLink link = ClassifyHomeGuideLink(c.link);
    EXPECT_EQ(link.kind, c.kind);
    EXPECT_EQ(link.dock, c.dock);
  }
}

}  // namespace
