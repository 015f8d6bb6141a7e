/*
 * Checks the text side of finding rows: typed text becomes a stored, comma-separated form, and
 * that form becomes masks or a matcher. NormalisedFindText has to run first, since FindMasks and
 * TFindMatcher are given its result and not the typed text. The history list and the strip caption
 * are checked on their own.
 */
#include "views/summaries/SummaryFinds.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TTexts = std::vector<std::string>;

TEST(SummaryFinds, TypedTextBecomesTermsAndMasks) {
  struct Case {
    const char* typed;
    const char* stored;
    TTexts masks;
  };
  // A term without a wildcard is wrapped in asterisks, and one that has a wildcard stays as it is:
  // b gives *b*, but ad? gives ad?.
  const Case cases[] = {
      {"a OR b, c", "a,b,c", {"*a*", "*b*", "*c*"}},
      {"  a ,b  ", "a,b", {"*a*", "*b*"}},
      {"*.example.com OR ad?", "*.example.com,ad?", {"*.example.com", "ad?"}},
      {"a or b", "a or b", {"*a or b*"}},  // only the upper-case OR separates
      {"a,,b", "a,,b", {"*a*", "*b*"}},     // an empty term selects nothing extra
      {"", "", {}},
      {"   ", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string stored = NormalisedFindText(c.typed);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(FindMasks(stored), c.masks);
  }
}

TEST(SummaryFinds, MatcherUsesMasksElseCaseSensitiveSubstrings) {
  struct Case {
    const char* find;
    const char* text;
    bool matches;
  };
  // One matching term is enough: "news,mail" accepts mail.example by its second term, while
  // "news,shop" has none that fits. An empty find accepts the text.
  const Case cases[] = {
      {"", "anything", true},
      {"mail", "webmail.example", true},
      {"Mail", "webmail.example", false},  // substrings keep case
      {"*MAIL*", "webmail.example", true}, // masks ignore it
      {"web*", "mail.web", false},         // a mask matches the whole text
      {"news,mail", "mail.example", true},
      {"news,?ail", "mail", true},
      {"news,shop", "mail.example", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.find) + " / " + c.text);
    const TFindMatcher matcher(NormalisedFindText(c.find));
    EXPECT_EQ(matcher.Matches(c.text), c.matches);
  }
}

TEST(SummaryFinds, HistoryPutsTheLatestFindOnTopOnce) {
  TTexts history{"alpha", "beta", "gamma"};
  PutFindOnTop(history, "delta");
  EXPECT_EQ(history, (TTexts{"delta", "alpha", "beta", "gamma"}));
  // A find already in the list is moved, not added again, so the list stays at four entries.
  PutFindOnTop(history, "beta");
  EXPECT_EQ(history, (TTexts{"beta", "delta", "alpha", "gamma"}));
  PutFindOnTop(history, "");
  EXPECT_EQ(history.size(), 4u);
}

TEST(SummaryFinds, StripCaptionCountsShownAndHiddenRows) {
  TFindStripState state;
  state.shown = state.active = state.has_view = true;
  state.text = "a OR b";
  state.plural_name = "Users";
  state.rows_shown = 12;
  state.rows_hidden = 1988;
  // The total is shown plus hidden, 12 + 1988 = 2,000, and the plural name is put in lower case.
  EXPECT_EQ(FindStripCaption(state), "Find 'a OR b' matched 12 of 2,000 users.");
  state.rows_hidden = 0;
  EXPECT_EQ(FindStripCaption(state), "Find 'a OR b' matched all users.");
  // Clears one flag at a time through a pointer to member, so each is shown to be enough by itself
  // to give the bare caption.
  for (bool TFindStripState::*flag :
       {&TFindStripState::shown, &TFindStripState::active, &TFindStripState::has_view}) {
    TFindStripState off = state;
    off.*flag = false;
    EXPECT_EQ(FindStripCaption(off), "Find");
  }
}

}  // namespace
