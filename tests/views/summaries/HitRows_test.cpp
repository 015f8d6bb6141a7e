/*
 * Checks the plain functions that turn a hit into cell markup, pictures, captions, panel
 * visibility and address texts, comparing exact results for fixed inputs. The tests share no state
 * and open no window. A keyword is one start and length over the raw site and resource joined, and
 * two separate calls each mark their own share of it.
 */
#include "views/summaries/HitRows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(HitRows, TheKeywordIsSplitOutOfTheRawTextThenEscaped) {
  struct Case {
    const char* what;
    const char* site;
    const char* resource;
    int32_t start;  // from the site's first character
    uint32_t length;
    const char* site_cell;
    const char* resource_cell;
  };
  // For "shop.example" with start 5 and length 9, the site has 12 characters, so 7 of the keyword
  // fall on "example" and the remaining 2 on "/c". A length of 200 is cut at the end of the
  // resource.
  const Case cases[] = {
      {"inside the site", "news.example", "/a&b", 0, 4, "<b>news</b>.example", "/a&amp;b"},
      {"spanning site to resource", "shop.example", "/cart<1>", 5, 9, "shop.<b>example</b>",
       "<b>/c</b>art&lt;1&gt;"},
      {"inside the resource", "x.example", "/a<b>c", 11, 3, "x.example", "/a<b>&lt;b&gt;</b>c"},
      {"not profiled", "a&b.example", "/p", -1, 3, "a&amp;b.example", "/p"},
      {"overlong length", "site", "/r&", 2, 200, "si<b>te</b>", "<b>/r&amp;</b>"},
      {"start past both", "site", "/r", 9, 2, "site", "/r"},
      {"no length", "site", "/r", 1, 0, "site", "/r"},
      // An escaped split would cut "&amp;" apart; the raw split cannot.
      {"entity at the edge", "a&b", "", 1, 1, "a<b>&amp;</b>b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SiteKeywordCell(c.site, c.start, c.length), c.site_cell);
    // The raw site length turns the start into a resource position: 11 - 9 = 2 for "x.example". An
    // escaped length would shift it too far.
    EXPECT_EQ(ResourceKeywordCell(c.resource, c.start, c.length, std::string(c.site).size()),
              c.resource_cell);
  }
  EXPECT_EQ(KeywordMarkedCell("abc", -2, 2), "abc");  // a negative start marks nothing
}

TEST(HitRows, FlaggedHitsAreRedWithTheFlaggedPicture) {
  EXPECT_EQ(HitRowImage(0, false), 0);
  // A flagged picture sits 11 places after its plain one: 1 + 11 = 12 and 10 + 11 = 21.
  EXPECT_EQ(HitRowImage(1, true), 12);
  EXPECT_EQ(HitRowImage(10, true), 21);
  EXPECT_EQ(HitRowImage(200, false), 10);  // damaged data: unknown
  EXPECT_EQ(HitRowFontColor(true), clRed);
  EXPECT_EQ(HitRowFontColor(false), clWindowText);
}

TEST(HitRows, TheContentStripSaysWhatIsShown) {
  struct Case {
    bool focused, content;
    uint8_t protocol;
    bool decode, invalid;
    const char* caption;
  };
  // Missing content wins over the decode flags, and without a focused hit the caption drops the
  // protocol name.
  const Case cases[] = {
      {true, true, 0, true, true, "Decoded Web Content (Invalid Decode)"},
      {true, true, 1, false, false, "Raw Mail Content"},
      {true, true, 7, true, false, "Decoded Domain Name Lookup Content"},
      {true, false, 0, true, true, "No Captured Content"},
      {false, false, 0, true, false, "Decoded Content"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContentStripCaption(c.focused, c.content, c.protocol, c.decode, c.invalid), c.caption);
  }
}

TEST(HitRows, TheContentPaneHidesWithoutContentWhateverTheFlag) {
  struct Case {
    bool list, flag, focused;
    bool content, browser, splitter;
  };
  // The browser needs all three inputs, while the splitter follows the content pane.
  const Case cases[] = {
      {false, true, false, false, false, false},
      {true, true, true, true, true, true},
      {true, true, false, true, false, true},
      {true, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    const TContentPanels panels = ContentPanelsOf(c.list, c.flag, c.focused);
    EXPECT_EQ(panels.content, c.content);
    EXPECT_EQ(panels.browser, c.browser);
    EXPECT_EQ(panels.splitter, c.splitter);
  }
}

TEST(HitRows, AddressesAndKeywordSuggestions) {
  EXPECT_EQ(HitAddress("http://a.example/p", ""), "http://a.example/p");
  EXPECT_EQ(HitAddress("http://a.example/p", "q=1&r"), "http://a.example/p?q=1&r");
  EXPECT_EQ(BrowseCaption("http://a.example/"), "Browse to: http://a.example/");
  EXPECT_EQ(BrowseCaption(""), "Browse to:");

  // Kind 0 also offers site and resource joined; kind 1 keeps them apart, and an empty resource
  // adds no entry.
  EXPECT_EQ(HitKeywordSuggestions(0, "a.example", "/p"),
            (std::vector<std::string>{"a.example", "/p", "a.example/p"}));
  EXPECT_EQ(HitKeywordSuggestions(1, "bob@example", "Figures"),
            (std::vector<std::string>{"bob@example", "Figures"}));
  EXPECT_EQ(HitKeywordSuggestions(3, "ftp.example", ""), std::vector<std::string>{"ftp.example"});
}

}  // namespace
