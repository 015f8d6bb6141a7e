/*
 * Checks a memo that keeps, for a whole text, either a match with its name or a miss. Find ignores
 * ASCII case and tells a remembered miss (Miss) from a text it does not hold (None). The cases
 * include near misses one character shorter or longer, the empty text and bytes outside ASCII.
 */
#include "model/selection/TextMemos.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextMemos, FindsTextsIgnoringAsciiCaseOnly) {
  TTextMemo memo;
  // The text has 304 characters and differs in case up to its last letters, so the whole length
  // must be compared.
  const std::string long_text = std::string(300, 'x') + "Tail";
  memo.Remember("host.Example.COM", "Example", true);
  memo.Remember("caf\xc3\xa9", "Cafe", true);
  memo.Remember(long_text, "", false);
  memo.Remember("", "Empty", true);
  memo.Remember("seven77", "Seven", true);
  struct Case {
    std::string text;
    TTextMemo::TFound found;
    std::string_view name;
  } const cases[] = {
      {"HOST.example.com", TTextMemo::TFound::Match, "Example"},
      {"host.example.co", TTextMemo::TFound::None, ""},
      {"host.example.comm", TTextMemo::TFound::None, ""},
      {"CAF\xc3\xa9", TTextMemo::TFound::Match, "Cafe"},
      {"caf\xc3\x89", TTextMemo::TFound::None, ""},  // only ASCII folds
      {std::string(300, 'X') + "tail", TTextMemo::TFound::Miss, ""},
      {"", TTextMemo::TFound::Match, "Empty"},
      {"SEVEN77", TTextMemo::TFound::Match, "Seven"},
      {"seven7", TTextMemo::TFound::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string_view name;
    EXPECT_EQ(memo.Find(c.text, name), c.found);
    // The name is compared only for a match; for the other results it is left unchecked.
    if (c.found == TTextMemo::TFound::Match) {
      EXPECT_EQ(name, c.name);
    }
  }
  memo.Rename("HOST.EXAMPLE.COM", "Renamed");
  memo.Rename("absent", "Nobody");
  std::string_view name;
  EXPECT_EQ(memo.Find("host.example.com", name), TTextMemo::TFound::Match);
  EXPECT_EQ(name, "Renamed");
  EXPECT_EQ(memo.Find("absent", name), TTextMemo::TFound::None);
  // Five texts were remembered; renaming an absent one adds nothing.
  EXPECT_EQ(memo.Count(), 5);

  // Texts too long to remember are simply not remembered.
  const std::string huge(70000, 'h');
  memo.Remember(huge, "Huge", true);
  EXPECT_EQ(memo.Find(huge, name), TTextMemo::TFound::None);
  memo.Clear();
  EXPECT_EQ(memo.Find("seven77", name), TTextMemo::TFound::None);
}
