/*
 * Exercises a cursor that moves forward through one line of text. Each case runs one or more steps
 * and compares both the answer and what is left of the line, since a step that finds nothing also
 * moves the cursor. The rule throughout is that the cursor never leaves the line: steps that run
 * out of text stop at its end, and later steps find nothing there.
 */
#include "loader/LineCursors.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Each step of a small grammar, as "what it answered|where the cursor is".
std::string Step(TLineCursor& cursor, std::string_view answer) {
  // The cursor comes by reference and is read here, after the caller's argument has already moved
  // it, so Rest shows the place behind the step.
  return std::string(answer) + "|" + std::string(cursor.Rest());
}

TEST(LineCursors, StepsStayInsideTheLine) {
  struct Case {
    const char* what;
    std::string_view line;
    // A plain function pointer is enough because none of the lambdas below captures anything.
    std::string (*run)(TLineCursor&);
    const char* expected;
  } cases[] = {
      {"scan to a found character passes it", "10.0.0.1:80)",
       [](TLineCursor& c) { return Step(c, c.ScanTo(':')); }, "10.0.0.1|80)"},
      {"scan to nothing stops at the end", "10.0.0.1",
       [](TLineCursor& c) { return Step(c, c.ScanTo(':')); }, "10.0.0.1|"},
      {"scan to at the end answers empty", "",
       [](TLineCursor& c) { return Step(c, c.ScanTo(':')); }, "|"},
      {"scan to any stops at the first stop", "jdoe(x)@host",
       [](TLineCursor& c) { return Step(c, c.ScanToAny(TCharStops(" \t\b(@"))); }, "jdoe|x)@host"},
      {"skip past a long word passes one more", "applet from (10.0.0.1:80)",
       [](TLineCursor& c) { return Step(c, c.SkipPast("from ") ? "found" : "none"); },
       "found|10.0.0.1:80)"},
      {"skip past one character passes only it", "list 1 denied tcp",
       [](TLineCursor& c) { return Step(c, c.SkipPast(" ") ? "found" : "none"); },
       "found|1 denied tcp"},
      {"skip past a word ending the line stops at the end", "sent",
       [](TLineCursor& c) { return Step(c, c.SkipPast("sent") ? "found" : "none"); }, "found|"},
      {"skip past nothing stops at the end", "tcp session",
       [](TLineCursor& c) { return Step(c, c.SkipPast("initiator ") ? "found" : "none"); },
       "none|"},
      {"skip after a long word stops right behind it", "Dest IP :10.0.0.1, Src",
       [](TLineCursor& c) { return Step(c, c.SkipAfter("Dest IP :") ? "found" : "none"); },
       "found|10.0.0.1, Src"},
      {"skip after nothing stops at the end", "[TCP] no marker",
       [](TLineCursor& c) { return Step(c, c.SkipAfter("]:") ? "found" : "none"); }, "none|"},
      {"skip blanks passes tabs and backspaces", " \t\b x",
       [](TLineCursor& c) {
         c.SkipBlanks();
         return Step(c, "");
       },
       "|x"},
      {"take ignores case and moves only on a match", "accessed URL",
       [](TLineCursor& c) {
         // The first word matches and is passed. The second fails because a blank stands before
         // "URL", and the cursor stays on that blank.
         const bool first = c.TakeNoCase("ACCESSED");
         const bool second = c.TakeNoCase("url");
         return Step(c, std::string(first ? "yes" : "no") + (second ? "yes" : "no"));
       },
       "yesno| URL"},
      {"advance stops at the end", "abc",
       [](TLineCursor& c) {
         c.Advance(10);
         return Step(c, c.AtEnd() ? "end" : "");
       },
       "end|"},
      {"after the end every step finds nothing", "a:b",
       [](TLineCursor& c) {
         // No ";" is found, so the cursor goes to the end. The "a" at the start of the line is
         // then out of reach, because searches only go forward.
         c.ScanTo(';');
         const bool found = c.SkipPast("a");
         return Step(c, std::string(c.ScanTo(':')) + (found ? "found" : "none") +
                            (c.Peek() == '\0' ? "" : "?"));
       },
       "none|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLineCursor cursor(c.line);
    EXPECT_EQ(c.run(cursor), c.expected);
    // A position equal to the size is allowed: it is the end.
    EXPECT_LE(cursor.Position(), c.line.size());
  }
}

// The views answered lie in the line, so a line cut short is read as far as
// it goes and no further.
TEST(LineCursors, AnswersAreViewsOfTheLine) {
  const std::string line = "initiator (10.0.0.1:1025) sent 42";
  TLineCursor cursor(line);
  // SkipPast passes the ten characters of "initiator " and one more, the "(", so the address
  // starts at offset 11.
  cursor.SkipPast("initiator ");
  const std::string_view address = cursor.ScanTo(':');
  // Compares pointers, not text: the answer points into the line and is valid only as long as the
  // line is.
  EXPECT_EQ(address.data(), line.data() + 11);
  // Counted from the cursor, not from the start of the line. ScanTo has passed the ":", so the
  // rest is "1025) sent 42" and "sent" is 6 characters in.
  EXPECT_EQ(cursor.Find("sent"), 6u);
  EXPECT_TRUE(cursor.Contains(")"));
  EXPECT_EQ(cursor.Find("nowhere"), std::string_view::npos);
  cursor.MoveTo(1000);
  EXPECT_TRUE(cursor.AtEnd());
  EXPECT_EQ(cursor.Peek(), '\0');
}

}  // namespace
