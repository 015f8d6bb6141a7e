// A news article as the start page's label shows it, and the links it
// follows: the feed is outside input.

#include "app/NewsMarkups.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(NewsMarkups, AnArticleKeepsEmphasisBreaksAndWebLinksAndShowsTheRestAsText) {
  struct Case {
    const char* name;
    TNewsArticle article;
    const char* markup;
  };
  // The markup is the title in bold, the date in italics, the description, then "<br> ", and the
  // first two keep their tags even when empty. The time is cut from the date: "15 Dec 2026
  // 00:00:00 GMT" becomes "15 Dec 2026 GMT". Two paragraphs are parted by one break, with none
  // added before the first or after the last. A link survives with a double-quoted web address as
  // its sole attribute.
  const Case cases[] = {
      {"plain",
       {"Tue, 15 Dec 2026 00:00:00 GMT", "New", "Out now.", "https://x"},
       "<b>New</b><br><i>Tue, 15 Dec 2026 GMT</i><br>Out now.<br> "},
      {"title and date are text; other tags go, their text stays",
       {"<i>d</i>", "<a quit>T</a>", "<b>bold</b> <img src=x> &lt; <SPAN class=\"k\">k</span>", ""},
       "<b>&lt;a quit&gt;T&lt;/a&gt;</b><br><i>&lt;i&gt;d&lt;/i&gt;</i><br>"
       "<b>bold</b>  &lt; k<br> "},
      {"bold, italic, breaks and paragraphs",
       {"", "T", "<p>Read <B>more</B> <i>now</I>.</p><P>Two<br/>lines<BR></p>", ""},
       "<b>T</b><br><i></i><br>Read <b>more</b> <i>now</i>.<br>Two<br>lines<br><br> "},
      {"emphasis left open is closed, a stray close dropped",
       {"", "T", "</b><b>x<i>y", ""},
       "<b>T</b><br><i></i><br><b>x<i>y</i></b><br> "},
      {"a < that opens no tag is text",
       {"", "T", "1 < 2 <3 <> and << x", ""},
       "<b>T</b><br><i></i><br>1 &lt; 2 &lt;3 &lt;&gt; and &lt;&lt; x<br> "},
      {"comments and declarations go",
       {"", "T", "a<!-- c -->b<![CDATA[x]]>c<?pi?>d", ""},
       "<b>T</b><br><i></i><br>abcd<br> "},
      {"a web link stays",
       {"", "T", "See <A HREF=\"https://news.example/a?b=1&c=2\">more</A>.", ""},
       "<b>T</b><br><i></i><br>See <a href=\"https://news.example/a?b=1&c=2\">more</a>.<br> "},
      {"other links lose their tags",
       {"", "T",
        "<a href=\"file:///etc/passwd\">x</a><a href='https://q'>y</a>"
        "<a href=\"https://h\" onclick=\"z\">w</a>",
        ""},
       "<b>T</b><br><i></i><br>xyw<br> "},
      {"an open link is closed",
       {"", "T", "<a href=\"http://h/\">x", ""},
       "<b>T</b><br><i></i><br><a href=\"http://h/\">x</a><br> "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NewsArticleMarkup(c.article), c.markup);
  }
}

// The feed that stopped every start: a description holding a link of 60,000
// letters, and texts of many "<" without a ">", are read in one pass.
TEST(NewsMarkups, LongLinksAndUnclosedTagsAreReadWithoutDepth) {
  const std::string address = "https://news.example/" + std::string(60000, 'a');
  // A complete link comes back unchanged, however long its address.
  EXPECT_EQ(NewsDescriptionMarkup("<a href=\"" + address + "\">x</a>"),
            "<a href=\"" + address + "\">x</a>");
  // Without a closing > the same text is no tag, so its < is escaped and the rest is shown as it
  // stands.
  EXPECT_EQ(NewsDescriptionMarkup("<a href=\"" + address), "&lt;a href=\"" + address);
  const std::string opens(200000, '<');
  std::string shown;
  // Each < becomes the four characters &lt;, so 200,000 of them give 800,000 characters.
  for (std::size_t i = 0; i < opens.size(); ++i) shown += "&lt;";
  EXPECT_EQ(NewsDescriptionMarkup(opens), shown);
  // The tag's name is b followed by 100,000 x, which is not b, so the whole tag is dropped and
  // just the text before it remains.
  EXPECT_EQ(NewsDescriptionMarkup(std::string(100000, 'b') + "<b" + std::string(100000, 'x') + ">"),
            std::string(100000, 'b'));
}

// An empty result means that the identifier gives no address to open.
TEST(NewsMarkups, ANewsLinkOpensOnlyAWebAddressFromAnHrefIdentifier) {
  struct Case {
    const char* id;
    const char* address;
  };
  const Case cases[] = {
      {"href=\"https://news.example/1\"", "https://news.example/1"},
      {"href= \"http://h/a b\" ", "http://h/a b"},
      {"href=https://h/x", "https://h/"},  // the last character always goes
      {"href=\"HTTPS://h\"", "HTTPS://h"},
      {"href=\"javascript:alert(1)\"", ""},
      {"href=\"file:///etc/passwd\"", ""},
      {"href=\"www.example.com\"", ""},
      {"href=\"https://\"", ""},
      {"Import", ""},
      {"href=", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(NewsLinkAddress(c.id), c.address);
  }
}

}  // namespace
