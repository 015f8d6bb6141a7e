/*
 * Checks the list of distinct texts apart from any widget: pasting, copying, adding, editing,
 * deleting, sorting and exchange with a stored string list. Two texts that differ only in case
 * count as the same throughout.
 */
#include "views/templates/ValueLists.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"

namespace {

std::vector<std::string> ValueListTexts(const TValueList& list) {
  std::vector<std::string> texts;
  for (int32_t row = 0; row < list.Count(); ++row) texts.push_back(list.Value(row));
  return texts;
}

// Add returns an empty string on success and the refusal message otherwise, so a repeated text in
// the test data is reported at once.
TValueList ValueListOf(std::initializer_list<const char*> texts) {
  TValueList list;
  for (const char* text : texts) EXPECT_EQ(list.Add(text), "");
  return list;
}

TEST(ValueLists, PasteSplitsAtEveryBreakAndSkipsPresentTexts) {
  // Each case starts from the single value zed. Pasting "a\nA\nb" adds a, skips A as a repeat
  // within the same paste and adds b, which counts 2. Blank lines add nothing.
  const struct {
    const char* clipboard;
    std::vector<std::string> expected;
    int32_t added;
  } cases[] = {
      {"alpha", {"zed", "alpha"}, 1},
      {"a\nA\nb", {"zed", "a", "b"}, 2},
      {"one\r\ntwo\rthree\n", {"zed", "one", "two", "three"}, 3},
      {"\r\n\r\nZED\nzed", {"zed"}, 0},
      {"", {"zed"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clipboard);
    TValueList list = ValueListOf({"zed"});
    EXPECT_EQ(list.Paste(c.clipboard), c.added);
    EXPECT_EQ(ValueListTexts(list), c.expected);
  }
}

TEST(ValueLists, CopiesTheChosenRowsInRowOrderOrEveryRow) {
  const TValueList list = ValueListOf({"alpha", "beta", "gamma"});
  EXPECT_EQ(list.CopyText({}), "alpha\nbeta\ngamma\n");
  EXPECT_EQ(list.CopyText({2, 0}), "alpha\ngamma\n");
  EXPECT_EQ(TValueList().CopyText({}), "");
}

TEST(ValueLists, AddAndEditRefuseATextAnotherRowHolds) {
  TValueList list = ValueListOf({"alpha", "beta"});
  EXPECT_EQ(list.Add("ALPHA"), "'ALPHA' already exists.");
  // Row 0 already holds alpha. The later change of row 1 to BETA passes because a row isn't
  // compared with itself.
  EXPECT_EQ(list.Edit(1, "Alpha"), "'Alpha' already exists.");
  EXPECT_EQ(ValueListTexts(list), (std::vector<std::string>{"alpha", "beta"}));
  EXPECT_EQ(list.Edit(1, "BETA"), "") << "a change of case only is accepted";
  EXPECT_EQ(list.Edit(0, "delta"), "");
  EXPECT_EQ(ValueListTexts(list), (std::vector<std::string>{"delta", "BETA"}));
}

TEST(ValueLists, DeletesFromTheHighestRowAndSortsIgnoringCase) {
  TValueList list = ValueListOf({"b", "C", "a", "d"});
  // Row 7 doesn't exist in a list of four, so nothing is deleted and the result is false.
  EXPECT_FALSE(list.Delete({7}));
  // The repeated 3 removes d only once; b at row 0 goes too, leaving C and a.
  EXPECT_TRUE(list.Delete({0, 3, 3}));
  EXPECT_EQ(ValueListTexts(list), (std::vector<std::string>{"C", "a"}));
  // 1 sorts ascending and -1 descending. By character code C would come before a.
  list.Sort(1);
  EXPECT_EQ(ValueListTexts(list), (std::vector<std::string>{"a", "C"}));
  list.Sort(-1);
  EXPECT_EQ(ValueListTexts(list), (std::vector<std::string>{"C", "a"}));

  // A stored list with a repeated name comes in once, and goes back whole.
  TRef<TAdvStrings> stored = MakeRef<TAdvStrings>();
  stored->Add("x");
  stored->Add("X");
  stored->Add("y");
  list.Assign(*stored);
  EXPECT_EQ(ValueListTexts(list), (std::vector<std::string>{"x", "y"}));
  list.AssignTo(*stored);
  EXPECT_EQ(stored->GetAsText(), "x\r\ny");
}

}  // namespace
