/*
 * Tests the rules behind the loader settings forms as plain functions, without making a form. They
 * turn stored settings into what a form shows and read the shown or typed text back: separators,
 * lists on one line, the default format, indexes and pasted rows. Where both directions exist, the
 * tests check that a value survives the round trip. Other cases check which boxes a chosen format
 * enables.
 */
#include "loader/forms/LoaderFormRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvConversions.h"

namespace {

using namespace loader_forms;
using TTexts = std::vector<std::string>;

TEST(LoaderFormRules, TimeZonesRunInWholeHoursWithAPlusZero) {
  const TTexts items = TimeZoneItems();
  // Item i stands for i - 12 hours: item 0 is -12:00, item 12 is +00:00 and item 25 is +13:00.
  ASSERT_EQ(items.size(), 26u);
  EXPECT_EQ(items.front(), "-12:00");
  EXPECT_EQ(items[11], "-01:00");
  EXPECT_EQ(items[12], "+00:00");
  EXPECT_EQ(items.back(), "+13:00");
}

TEST(LoaderFormRules, SeparatorsShowAndReadBackAsTheSameCharacters) {
  struct TCase {
    std::string separator;
    std::string shown;
    TSeparatorChoice choice;
  };
  // A control character shows as "$" and two hex digits, so a tab (9) becomes "$09". A longer
  // separator such as " | " shows as it is, and a character without a choice of its own, such as
  // "|", counts as Other.
  const TCase cases[] = {
      {"", "", TSeparatorChoice::Other},
      {",", ",", TSeparatorChoice::Comma},
      {"\t", "$09", TSeparatorChoice::Tab},
      {" ", " ", TSeparatorChoice::Space},
      {":", ":", TSeparatorChoice::Colon},
      {";", ";", TSeparatorChoice::Semicolon},
      {"|", "|", TSeparatorChoice::Other},
      {"\x1f", "$1F", TSeparatorChoice::Other},
      // A stored code mark shows as its code, or it would read as one.
      {"#", "$23", TSeparatorChoice::Other},
      {"$", "$24", TSeparatorChoice::Other},
      {" | ", " | ", TSeparatorChoice::Other},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("separator '" + c.separator + "'");
    EXPECT_EQ(ShowSeparator(c.separator), c.shown);
    EXPECT_EQ(ReadSeparator(c.shown), c.separator);
    EXPECT_EQ(SeparatorChoiceOf(c.separator), c.choice);
  }
}

TEST(LoaderFormRules, SeparatorCodesReadUpToTwoHexDigits) {
  // Both "#" and "$" mark a code. At most two digits are read, so "#093" gives 09, a tab, and the
  // 3 is dropped; a mark with nothing after it stands for itself.
  const struct {
    const char* shown;
    const char* separator;
  } cases[] = {{"#9", "\t"}, {"$09", "\t"}, {"#2c", ","}, {"$7C", "|"}, {"#093", "\t"},
               {"#", "#"},   {"$", "$"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(ReadSeparator(c.shown), c.separator);
  }
  // One good digit does not save a code: "$9g" throws as "#zz" does.
  for (const char* bad : {"#zz", "$9g", "#x"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ReadSeparator(bad), EConvertError);
  }
  EXPECT_EQ(SeparatorTextOf(TSeparatorChoice::Tab), "#9");
  EXPECT_EQ(ReadSeparator(SeparatorTextOf(TSeparatorChoice::Tab)), "\t");
  EXPECT_EQ(SeparatorTextOf(TSeparatorChoice::Other), "");
}

TEST(LoaderFormRules, OneLineListsSplitAtCommasTrimmedWithoutEmptyItems) {
  const struct {
    const char* line;
    TTexts items;
  } cases[] = {
      {"1000 , 1011", {"1000", "1011"}},
      {"Inbound Rule (1) not match, Inbound Rule (2) not match",
       {"Inbound Rule (1) not match", "Inbound Rule (2) not match"}},
      {"", {}},
      {" , ,7,", {"7"}},
  };
  // Only commas split, so blanks inside an item stay. " , ,7," falls into two blank pieces, "7"
  // and an empty one, and only "7" is kept.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitListLine(c.line), c.items);
  }
}

TEST(LoaderFormRules, AStaleDefaultFormatClearsTheChoiceAndSelectsTheFirst) {
  const TTexts names = {"Netgear", "Netgear security log"};
  const struct {
    const char* what;
    TTexts names;
    const char* default_format;
    bool choose;
    int32_t index;
    const char* saved;
  } cases[] = {
      {"listed", names, "Netgear security log", true, 1, "Netgear security log"},
      {"no longer listed", names, "Netgear old", false, 0, ""},
      {"other case", names, "netgear", false, 0, ""},
      {"none", names, "", false, 0, ""},
      {"no formats", {}, "Netgear", false, -1, ""},
  };
  // A name must match whole and in case. Without a match the index falls to 0, or to -1 when there
  // are no names to select.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TFormatChoice choice = ChoiceOfDefaultFormat(c.names, c.default_format);
    EXPECT_EQ(choice.choose, c.choose);
    EXPECT_EQ(choice.index, c.index);
    // The selected index alone saves nothing: for "Netgear old" the first name is selected, yet
    // the saved text is empty because choose is false.
    EXPECT_EQ(DefaultFormatOfChoice(c.names, choice), c.saved);
  }
  EXPECT_EQ(DefaultFormatOfChoice(names, {false, 1}), "") << "unchecked: detected";
}

TEST(LoaderFormRules, VendorSwitchesFollowTheChosenFormat) {
  const struct {
    const char* chosen;
    bool subject;
    bool codes55;
    bool codes2k;
    bool netgear;
  } cases[] = {
      {"", false, false, false, false},
      {"MDaemon", true, false, false, false},
      {"MDaemon 7", false, false, false, false},
      {"Exchange 5.5", true, true, false, false},
      {"Exchange 2000", true, false, true, false},
      {"Exchange 2007", true, false, false, false},
      {"Netgear", true, false, false, true},
      {"Netgear security log", true, false, false, false},
  };
  // Names that merely begin alike are told apart: "MDaemon 7" has no subject switch and "Netgear
  // security log" no blocking box, so a test on the start of the name would fail here.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("chosen '") + c.chosen + "'");
    EXPECT_EQ(MDaemonSubjectEnabled(c.chosen), c.subject);
    EXPECT_EQ(ExchangeCodesEnabled(c.chosen).codes55, c.codes55);
    EXPECT_EQ(ExchangeCodesEnabled(c.chosen).codes2k, c.codes2k);
    // The tick and the enabling are separate: with "MDaemon" a checked box is disabled but stays
    // checked, and the edit beside it is disabled as well.
    for (const bool checked : {false, true}) {
      const TNetgearBlockingState state = NetgearBlockingState(c.chosen, checked);
      EXPECT_EQ(state.box_enabled, c.netgear);
      EXPECT_EQ(state.edit_enabled, c.netgear && checked);
      // Without a chosen format the box is cleared: blocking is stored off.
      EXPECT_EQ(state.box_checked, *c.chosen != '\0' && checked);
    }
  }
}

TEST(LoaderFormRules, TypedIndexesAndPastedAndCopiedTexts) {
  const struct {
    const char* text;
    int32_t index;
  } indexes[] = {{"12", 12}, {"0", 0}, {"-1", -1}, {"", -1}, {"x", -1}, {"3 ", -1}, {"1e2", -1}};
  // The whole text must be a number: "3 " with its blank and "1e2" both give -1, the same answer
  // as a typed -1.
  for (const auto& c : indexes) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IndexOfText(c.text), c.index);
  }
  // Unlike a list on one line, pasted text splits at blanks too, and a run of separators gives no
  // empty piece.
  EXPECT_EQ(SplitPastedText("a b,c\r\nd\n\n, e"), (TTexts{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(SplitPastedText(" ,\r\n"), TTexts{});
  // Each row ends with a line break, the last one included, so the copied text splits back into
  // the same rows when pasted.
  EXPECT_EQ(JoinCopiedRows({"7", "9"}), "7\n9\n");
  EXPECT_EQ(JoinCopiedRows({}), "");
}

}  // namespace
