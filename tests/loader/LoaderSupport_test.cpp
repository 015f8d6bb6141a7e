/*
 * Holds the loader's text helpers to tables of small cases: the splitters, the cutters and
 * trimmers, the protocol and month lookups, and the inline number and text comparisons. Most tests
 * run a table through one function and compare the results with values written out by hand;
 * SCOPED_TRACE names the row in a failure. The splitters fill an array of views supplied by the
 * caller and return a count, and Joined turns the two into one text to compare. Where a block-wise
 * or inline routine has a plain counterpart, the test compares the two as well.
 */
#include "loader/LoaderSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/support/AdvConversions.h"

namespace {

// The fields of a split joined by "|", so that a case reads as one text.
std::string Joined(std::span<const std::string_view> fields, int count) {
  // One empty field and no field at all both read as "", which is why the tables carry the count
  // as well.
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += '|';
    text += fields[i];
  }
  return text;
}

struct SplitCase {
  std::string_view line;
  bool keep_empty;
  std::string_view expected;  // fields joined by "|"
  int count;
};

// keep_empty decides about an empty field between separators, but nothing follows a separator that
// ends the line: "a,b," gives two fields, and "a,," gives "a" and one empty field. Blanks after a
// separator are skipped, unless the separator is itself the blank and empty fields are kept.
TEST(LoaderSupport, SplitFieldsKeepsOrDropsEmptyFields) {
  const struct : SplitCase {
    char separator;
  } cases[] = {
      {{"a\t\tc", true, "a||c", 3}, '\t'},
      {{"a\t\tc", false, "a|c", 2}, '\t'},
      {{"a  b", true, "a||b", 3}, ' '},
      {{"a  b", false, "a|b", 2}, ' '},
      {{"a b ", true, "a|b", 2}, ' '},
      {{"a,b,", true, "a|b", 2}, ','},
      {{"a,,", true, "a|", 2}, ','},
      {{"a,  b, c", true, "a|b|c", 3}, ','},
      {{",a", true, "|a", 2}, ','},
      {{",a", false, "a", 1}, ','},
      {{"", true, "", 0}, ','},
      {{"abc", false, "abc", 1}, ','},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    std::array<std::string_view, 8> fields;
    const int count = SplitFields(c.line, c.separator, fields, c.keep_empty);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(Joined(fields, count), c.expected);
  }
}

// Fields of every length around the sixteen bytes the search takes at once.
TEST(LoaderSupport, SplitFieldsFindsSeparatorsAtEveryOffset) {
  for (std::size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    const std::string field(length, 'x');
    const std::string line = field + ',' + field + ",y," + field;
    std::array<std::string_view, 8> fields;
    const int count = SplitFields(line, ',', fields, true);
    // With length 0 the line is ",,y,". It ends in its separator, so there is no last field and
    // the text is "||y", not "||y|".
    const std::string expected = field + '|' + field + "|y" + (length ? "|" + field : "");
    EXPECT_EQ(Joined(fields, count), expected);
  }
}

// The split rule spelt out character by character, to hold the block-wise
// splitter to on long lines.
int SplitFieldsByRule(std::string_view line, char separator, std::span<std::string_view> fields,
                      bool keep_empty) {
  // Skipping blanks when the blank is the separator would swallow the empty fields that keep_empty
  // asks for: "a  b" has to give "a", "" and "b".
  const bool skip_blanks = !(keep_empty && separator == ' ');
  std::size_t count = 0;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t end = start;
    while (end < line.size() && line[end] != separator) ++end;
    if (end == line.size() || end > start || keep_empty) {
      if (count == fields.size()) break;
      fields[count++] = line.substr(start, end - start);
    }
    if (end == line.size()) break;
    // Blanks are skipped after a separator only. Those that open the line or stand before a
    // separator stay in the field: " a ,b" split at commas gives " a " and "b".
    start = end + 1;
    while (skip_blanks && start < line.size() && line[start] == ' ') ++start;
  }
  return static_cast<int>(count);
}

// Lines of up to 300 bytes, so that fields, runs of separators and runs of
// blanks cross the 64-byte blocks the splitter looks at, with a field array
// that fills up on the longer ones.
TEST(LoaderSupport, SplitFieldsAcrossBlocksFollowsTheRule) {
  // A fixed seed produces the same lines in each run, so a failure can be repeated. The arithmetic
  // wraps in 32 bits, and the shift takes the upper half because the low bits of such a generator
  // have short periods.
  uint32_t state = 12345;
  const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
  for (const char separator : {' ', '\t', ','}) {
    for (int round = 0; round < 400; ++round) {
      std::string line;
      const std::size_t length = next() % 300;
      while (line.size() < length) {
        const uint32_t pick = next() % 8;
        line += pick == 0 ? separator : pick == 1 ? ' ' : static_cast<char>('a' + pick);
      }
      for (const bool keep_empty : {false, true}) {
        SCOPED_TRACE(testing::Message() << "separator " << int(separator) << " keep "
                                        << keep_empty << " line '" << line << "'");
        std::array<std::string_view, 101> fields;
        std::array<std::string_view, 101> expected;
        const int count = SplitFieldsByRule(line, separator, expected, keep_empty);
        // An ASSERT, because the loop below reads count entries of both arrays; after a smaller
        // result it would compare entries that were not filled.
        ASSERT_EQ(SplitFields(line, separator, fields, keep_empty), count);
        for (int i = 0; i < count; ++i) {
          // Compares addresses, not characters: each field has to be a view into line itself, and
          // an empty field has to stand at its right place there.
          ASSERT_EQ(fields[i].data(), expected[i].data()) << "field " << i;
          ASSERT_EQ(fields[i].size(), expected[i].size()) << "field " << i;
        }
      }
    }
  }
}

// The size of the array is the limit for each splitter. "a,b,c,d" into two slots gives "a" and
// "b", and the second field does not take in the rest of the line.
TEST(LoaderSupport, SplitsStopWhenTheArrayIsFull) {
  std::array<std::string_view, 2> two;
  EXPECT_EQ(SplitFields("a,b,c,d", ',', two, false), 2);
  EXPECT_EQ(Joined(two, 2), "a|b");
  EXPECT_EQ(SplitByString("a::b::c", "::", two, false), 2);
  EXPECT_EQ(Joined(two, 2), "a|b");
  EXPECT_EQ(SplitQuotedFields("\"a\",b,c", ',', two, false), 2);
  EXPECT_EQ(Joined(two, 2), "a|b");
  EXPECT_EQ(SplitQuotedBySet("a;b,c", TCharSet(",;"), two, false), 2);
  EXPECT_EQ(Joined(two, 2), "a|b");

  std::string line;
  for (int i = 0; i < 120; ++i) line += "f\t";
  std::array<std::string_view, 101> fields;
  EXPECT_EQ(SplitFields(line, '\t', fields, true), 101);
}

// keep_empty does not drop empty fields here: "a::::b" gives three even when it is false. It
// matters for the blanks after a separator that itself starts with a blank: " |" keeps the two
// blanks before "b" when it is true and skips them when it is false, while "::" skips them even
// when it is true. An empty separator leaves the line as one field.
TEST(LoaderSupport, SplitByStringMatchesWithOneRestart) {
  const struct : SplitCase {
    std::string_view separator;
  } cases[] = {
      {{"a::b::c", false, "a|b|c", 3}, "::"},
      {{"a::::b", false, "a||b", 3}, "::"},
      {{"a:b::c", false, "a:b|c", 2}, "::"},
      {{"a:::b", false, "a|:b", 2}, "::"},
      // After "aa" the third "a" restarts the match as its first character;
      // the "a" before it is not tried again, so "aab" is never seen.
      {{"aaab", false, "aaab", 1}, "aab"},
      {{"xaab", false, "x", 1}, "aab"},
      {{"xaabyaab", false, "x|y", 2}, "aab"},
      {{"a::  b", true, "a|b", 2}, "::"},
      {{"a |  b", true, "a|  b", 2}, " |"},
      {{"a |  b", false, "a|b", 2}, " |"},
      {{"abc", false, "abc", 1}, ""},
      // Separators whose first character does not recur: a ",," before the
      // blank leaves its first comma in the field.
      {{"a, b,, c, , d", false, "a|b,|c||d", 5}, ", "},
      {{"a, b, ", false, "a|b", 2}, ", "},
      {{"a\t\tb\t", true, "a||b", 3}, "\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " by " + std::string(c.separator));
    std::array<std::string_view, 8> fields;
    const int count = SplitByString(c.line, c.separator, fields, c.keep_empty);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(Joined(fields, count), c.expected);
  }
}

// The caller gets exactly the expected number of fields. Surplus ones are joined with single
// blanks at join_index: "a b x  y c" has five fields for three, so "b x y" becomes the second.
// Missing ones are left empty from join_index on: "a d" for four gives "a", "", "" and "d".
TEST(LoaderSupport, SplitFieldsJoinSurplusKeepsTheExpectedCount) {
  const struct {
    std::string_view line;
    int expected;
    int join_index;
    std::string_view fields;
  } cases[] = {
      {"a b c", 3, 1, "a|b|c"},
      {"a b x  y c", 3, 1, "a|b x y|c"},
      {"a b c d", 3, 2, "a|b|c d"},
      {"a b c d e", 3, 0, "a b c|d|e"},
      // Short lines: the free-text column is taken as missing.
      {"a c", 3, 1, "a||c"},
      {"a", 3, 1, "a||"},
      {"a d", 4, 1, "a|||d"},
      {"", 2, 0, "|"},
  };
  std::string joined;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    std::array<std::string_view, 8> fields;
    // Stale text in the slots shows that the call also writes those the line has no field for.
    fields.fill("old");
    const std::string line(c.line);
    EXPECT_EQ(SplitFieldsJoinSurplus(line, ' ', fields, c.expected, c.join_index, false, joined),
              c.expected);
    EXPECT_EQ(Joined(fields, c.expected), c.fields);
    EXPECT_EQ(line, c.line);
  }
}

TEST(LoaderSupport, SplitNamedValuesStoresByName) {
  constexpr std::array<std::string_view, 4> kNames = {"src", "dst", "msg", "src"};
  const struct {
    std::string_view line;
    // When true, a value opens and closes with two quotes and may hold single ones. When false,
    // the same start reads as an empty value, which still counts as stored: msg at place 2 makes
    // the count 3.
    bool doubled_quotes;
    std::string_view fields;
    int count;
  } cases[] = {
      // The last "src" of the names wins.
      {"src=1.2.3.4 dst=5.6.7.8 msg=\"hello world\" junk other=1", false,
       "|5.6.7.8|hello world|1.2.3.4", 4},
      {"dst=5.6.7.8", false, "|5.6.7.8||", 2},
      {"  msg=x   SRC=y", false, "||x|", 3},
      {"msg=\"\"say \"hi\" now\"\" dst=2", true, "|2|say \"hi\" now|", 3},
      {"msg=\"\"say\"\" dst=2", false, "|2||", 3},
      {"msg=\"open to the end", false, "||open to the end|", 3},
      {"noequals another", false, "|||", 0},
      // An escaped quote does not end a quoted value, so the text after it
      // cannot set another name.
      {"msg=\"a\\\" src=6.6.6.6\" dst=1", false, "|1|a\\\" src=6.6.6.6|", 3},
      {"msg=\"dir C:\\\\\" src=6.6.6.6", false, "||dir C:\\\\|6.6.6.6", 4},
      {"msg=\"open \\\" src=6.6.6.6", false, "||open \\\" src=6.6.6.6|", 3},
      {"msg=\"ends in a backslash\\", false, "||ends in a backslash\\|", 3},
      {"msg=\"\\\"\" src=1", false, "||\\\"|1", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    std::array<std::string_view, 4> fields;
    fields.fill("old");
    EXPECT_EQ(SplitNamedValues(c.line, fields, c.doubled_quotes, kNames), c.count);
    EXPECT_EQ(Joined(fields, 4), c.fields);
    // The hashed table of the same names stores the same values.
    fields.fill("old");
    EXPECT_EQ(SplitNamedValues(c.line, fields, c.doubled_quotes, TNamePlaces(kNames)), c.count);
    EXPECT_EQ(Joined(fields, 4), c.fields);
  }
  // Fields fewer than the table's names take the first names only.
  std::array<std::string_view, 2> two;
  // Two slots leave only the first "src" and "dst" within reach. The value therefore goes to place
  // 0 and not to place 3, "msg" is ignored, and the count is 1.
  EXPECT_EQ(SplitNamedValues("src=1 msg=2", two, false, TNamePlaces(kNames)), 1);
  EXPECT_EQ(Joined(two, 2), "1|");
}

// A quoted field is kept when empty even though keep_empty is false, while a plain empty one is
// dropped. Text between the closing quote and the separator is lost, and a quote that is never
// closed takes the rest of the line, separators included.
TEST(LoaderSupport, SplitQuotedFieldsKeepsDoubledQuotes) {
  const SplitCase cases[] = {
      {"\"a,b\",c", false, "a,b|c", 2},
      {"\"say \"\"hi\"\"\",x", false, "say \"\"hi\"\"|x", 2},
      {"\"a\"junk,b", false, "a|b", 2},
      {"a,\"\",b", false, "a||b", 3},
      {"a,,b", false, "a|b", 2},
      {"a,,b", true, "a||b", 3},
      {"a, \"b\"", false, "a|b", 2},
      {"\"open,x", false, "open,x", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    std::array<std::string_view, 8> fields;
    const int count = SplitQuotedFields(c.line, ',', fields, c.keep_empty);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(Joined(fields, count), c.expected);
  }
}

// A quote in the middle of a field starts the field again. In x"a,b"y;c the "x" is dropped, the
// comma inside the quotes does not split, and the "y" after the closing quote is dropped up to the
// semicolon.
TEST(LoaderSupport, SplitQuotedBySetRestartsAtAQuote) {
  const struct : SplitCase {
    std::string_view set;
  } cases[] = {
      {{"a,b;c", false, "a|b|c", 3}, ",;"},
      {{"x\"a,b\"y;c", false, "a,b|c", 2}, ",;"},
      {{"\"he said \"\"no\"\"\",d", false, "he said \"\"no\"\"|d", 2}, ","},
      {{"a,,b", false, "a|b", 2}, ","},
      {{"a,,b", true, "a||b", 3}, ","},
      {{"a, b", true, "a|b", 2}, ","},
      {{"a  b", true, "a||b", 3}, " ,"},
      {{"a  b", false, "a|b", 2}, " ,"},
      {{"a,\"\"", false, "a|", 2}, ","},
      {{"a,b,", false, "a|b", 2}, ","},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    std::array<std::string_view, 8> fields;
    const int count = SplitQuotedBySet(c.line, TCharSet(c.set), fields, c.keep_empty);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(Joined(fields, count), c.expected);
  }
}

TEST(LoaderSupport, IndexOfTextSearchesFromTheLastName) {
  constexpr std::array<std::string_view, 3> kNames = {"x", "y", "x"};
  EXPECT_EQ(IndexOfText(kNames, "x"), 2);
  EXPECT_EQ(IndexOfText(kNames, "y"), 1);
  EXPECT_EQ(IndexOfText(kNames, "X"), -1);
  EXPECT_EQ(IndexOfText(std::span(kNames).first(1), "y"), -1);
}

TEST(LoaderSupport, CutsTexts) {
  // n counts the separators to pass. A text without a separator gives "" even for n = 0, while the
  // last field of "a, b,c" is found although no separator follows it.
  const struct {
    std::string_view text;
    int n;
    std::string_view field;
  } after[] = {{"a, b,c", 0, "a"}, {"a, b,c", 1, "b"}, {"a, b,c", 2, "c"},
               {"a, b,c", 3, ""},  {"abc", 0, ""},     {"abc,", 1, ""}};
  for (const auto& c : after) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.n));
    EXPECT_EQ(FieldAfterSeparators(c.text, ',', c.n), c.field);
  }

  // NextToken moves the cursor past the separator it finds, so calls in a row walk the text; the
  // last token empties it.
  std::string_view cursor = "GET /x HTTP";
  EXPECT_EQ(NextToken(cursor, ' '), "GET");
  EXPECT_EQ(cursor, "/x HTTP");
  cursor = "abc";
  EXPECT_EQ(NextToken(cursor, ' '), "abc");
  EXPECT_TRUE(cursor.empty());

  EXPECT_EQ(TrimChars("--a-b--", TCharSet("-")), "a-b");
  EXPECT_EQ(TrimChars("---", TCharSet("-")), "");
  EXPECT_EQ(CutAtChar("a:b:c", ':'), "a");
  EXPECT_EQ(CutAtChar("abc", ':'), "abc");
  EXPECT_EQ(CutAfterChar("a:b:c", ':'), "b:c");
  EXPECT_EQ(CutAfterChar("abc", ':'), "");
  EXPECT_TRUE(ContainsChar("abc", 'b'));
  EXPECT_FALSE(ContainsChar("abc", 'd'));

  // The argument keeps the text before the last separator and the text after it is returned. A
  // separator at the very start does not split: "/abc" stays whole and "" is returned. With no
  // separator both are the whole text.
  const struct {
    std::string_view text, after, before;
  } last[] = {{"a/b/c", "c", "a/b"}, {"/abc", "", "/abc"}, {"abc", "abc", "abc"}, {"ab/", "", "ab"}};
  for (const auto& c : last) {
    SCOPED_TRACE(std::string(c.text));
    std::string_view text = c.text;
    EXPECT_EQ(SplitAtLastChar(text, '/'), c.after);
    EXPECT_EQ(text, c.before);
  }
}

TEST(LoaderSupport, SplitHostAndPortReadsARun) {
  const struct {
    std::string_view text;
    char separator;
    std::string_view host, port;
    std::size_t read;
  } cases[] = {
      {"10.0.0.1:80 rest", ':', "10.0.0.1", "80", 11},
      {"host: 8080x", ':', "host", "8080", 10},
      {"host/80", ':', "host", "", 4},
      {"my-host.com", ':', "my-host.com", "", 11},
      {"host:", ':', "host", "", 5},
      {"[x]", ':', "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    std::string_view host, port;
    EXPECT_EQ(SplitHostAndPort(c.text, c.separator, host, port), c.read);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(port, c.port);
  }
}

// The zone is left out of the returned text, but the blank before it stays. The cursor stops on
// the first "]", not after it, and becomes empty when there is none.
TEST(LoaderSupport, StripTimeZoneLeavesTheCursorAtTheBracket) {
  const struct {
    std::string_view cursor, text, rest;
  } cases[] = {
      {"10/Oct/2000:13:55:36 -0700] \"GET", "10/Oct/2000:13:55:36 ", "] \"GET"},
      {"12:00 GMT+1] x", "12:00 ", "] x"},
      {"12:00+0100", "12:00", ""},
      {"a]b]", "a", "]b]"},
      {"12:00", "12:00", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cursor));
    std::string_view cursor = c.cursor;
    EXPECT_EQ(StripTimeZone(cursor), c.text);
    EXPECT_EQ(cursor, c.rest);
  }
}

TEST(LoaderSupport, TextBetweenMarkers) {
  EXPECT_EQ(TextBetween("[", "]", "x [abc] y]"), "abc");
  EXPECT_EQ(TextBetween("[", "]", "x [abc"), "abc");
  EXPECT_EQ(TextBetween("<", ">", "none"), "");
  EXPECT_EQ(TextBetween("id=", ";", "a=1;id=42;"), "42");
  EXPECT_EQ(IntegerBetween("id=", ";", "id=42; x"), 42);
  // No text between the markers reads as 0, but text that is only partly a number throws.
  EXPECT_EQ(IntegerBetween("id=", ";", "none"), 0);
  EXPECT_EQ(IntegerBetween("id=", ";", "id=;"), 0);
  EXPECT_THROW(IntegerBetween("id=", ";", "id=4x;"), EConvertError);

  // Unlike TextBetween, this needs the closing bracket: "<unclosed" gives "". Blanks, commas and
  // further brackets around the address are trimmed.
  const struct {
    std::string_view text, address;
  } angle[] = {
      {"\"Fred Bloggs\" <fred@x.com>", "fred@x.com"},
      {"< fred@x.com ,>", "fred@x.com"},
      {"<<a>>", "a"},
      {"a > b < c", ""},
      {"<unclosed", ""},
      {"plain@x.com", ""},
  };
  for (const auto& c : angle) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(ExtractAngleAddress(c.text), c.address);
  }
}

TEST(LoaderSupport, ProtocolsFromNamesPortsAndServices) {
  const struct {
    std::string_view name;
    int protocol;
  } names[] = {
      {"HTTPS://x", 6}, {"http", 0},     {"Http/1.1", 0},   {"ht", 10},     {"dns", 7},
      {"ftp", 3},       {"gopher", 8},   {"nntp", 9},       {"pop3", 1},    {"POP.", 1},
      {"pop:", 1},      {"pop", 10},     {"popx", 10},      {"smtp", 1},    {"shttp", 6},
      {"SOCKS5", 4},    {"socks", 4},    {"secure-http", 6}, {"sec", 10},   {"telnet", 2},
      {"www", 0},       {"", 10},        {"xyz", 10},
  };
  for (const auto& c : names) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(ProtocolFromName(c.name), c.protocol);
  }

  const std::pair<int, int> ports[] = {{21, 3}, {23, 2}, {25, 1},   {110, 1}, {53, 7}, {70, 8},
                                       {80, 0}, {8080, 0}, {119, 9}, {443, 6}, {22, 10}, {0, 10}};
  for (const auto& [port, protocol] : ports) EXPECT_EQ(PortToProtocol(port), protocol) << port;

  const std::pair<std::string_view, int> services[] = {
      {"HTTP", 0}, {"ftp", 3}, {"Ssl", 6}, {"sendmail", 1}, {"https", 10}, {"", 10}};
  for (const auto& [word, protocol] : services) {
    EXPECT_EQ(ServiceToProtocol(word), protocol) << word;
  }

  EXPECT_EQ(MonthAbbrevToNumber("Jan"), 1);
  EXPECT_EQ(MonthAbbrevToNumber("dec"), 12);
  EXPECT_EQ(MonthAbbrevToNumber("January"), 0);
  EXPECT_EQ(MonthAbbrevToNumber(""), 0);
}

// Failures come in two kinds. Pieces that are missing or empty throw EConvertError, while an
// unknown month or a day the month does not have throws EDateTime. 2024 is a leap year, so 29
// February passes and 30 February does not.
TEST(LoaderSupport, AscTimeToDateTime) {
  EXPECT_EQ(DateTimeFormat(AscTimeToDateTime("Wed Jun 30 21:49:08 1993"), "yyyy-mm-dd hh:nn:ss"),
            "1993-06-30 21:49:08");
  EXPECT_EQ(DateTimeFormat(AscTimeToDateTime("Thu feb 29 00:00:01 2024"), "yyyy-mm-dd hh:nn:ss"),
            "2024-02-29 00:00:01");
  // A day padded with a second blank leaves the day empty.
  EXPECT_THROW(AscTimeToDateTime("Thu Jun  3 21:49:08 1993"), EConvertError);
  EXPECT_THROW(AscTimeToDateTime("Wed Foo 30 21:49:08 1993"), EDateTime);
  EXPECT_THROW(AscTimeToDateTime("Fri Feb 30 21:49:08 2024"), EDateTime);
  EXPECT_THROW(AscTimeToDateTime("Wed Jun"), EConvertError);
}

// The inline reader gives what the general conversion gives, for the short
// texts it takes itself and for every text it passes on.
TEST(LoaderSupport, IntegerOrDefaultIsTheGeneralConversion) {
  for (const char* text : {"", "0", "7", "200", "007", "404", "123456789", "999999999",
                           "1234567890", "2147483647", "2147483648", "99999999999", "-5", "+5",
                           " 5", "5 ", "12a", "a12", "1.5", "-", "0x10"}) {
    SCOPED_TRACE(text);
    // With one default alone, a failed conversion could look like a value that was read: "200" and
    // a failure both give 200 when that is the default.
    for (const int32_t default_value : {0, 200, -1}) {
      EXPECT_EQ(IntegerOrDefault(text, default_value),
                StringToIntegerDefault(text, default_value));
    }
  }
}

// The inline text tests give what the general comparison gives.
TEST(LoaderSupport, TextTestsCompareAsciiLettersInAnyCase) {
  // equals implies begins, but not the reverse: "POSTED" begins with "POST", and the empty word
  // begins "x".
  struct TCase {
    const char* text;
    const char* word;
    bool equals;
    bool begins;
  };
  const TCase cases[] = {
      {"POST", "post", true, true},       {"PoSt", "POST", true, true},
      {"POSTED", "POST", false, true},    {"POS", "POST", false, false},
      {"", "", true, true},               {"-", "-", true, true},
      {"x", "", false, true},             {"anonymous", "ANONYMOUS", true, true},
      {"[", "{", false, false},           // differ by the case bit, but are no letters
      {"@", "`", false, false},           {"\xC4", "\xE4", false, false},  // above 127: as is
      {"GET ", "get", false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.word);
    EXPECT_EQ(EqualsText(c.text, c.word), c.equals);
    EXPECT_EQ(EqualsText(c.text, c.word),
              std::string_view(c.text).size() == std::string_view(c.word).size() &&
                  StringCompareInsensitive(c.text, c.word) == 0);
    EXPECT_EQ(BeginsWithText(c.text, c.word), c.begins);
  }
}

}  // namespace
