/*
 * Checks the string helpers: comparison, search, editing, padding, splitting, English word forms
 * and hexadecimal. Most tests walk a table and name the current row in a trace. Positions in text
 * count from 1, with 0 for not found, while array indexes count from 0, with -1 for not found.
 * Case folding covers ASCII letters only, and other bytes pass through unchanged.
 */
#include "foundation/support/AdvStrings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Reduces a comparison result to -1, 0 or 1, so the tables depend on its sign and not on its size:
// 32 becomes 1 - 0, and -32 becomes 0 - 1.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(AdvStrings, ComparesIgnoringAsciiCaseOnly) {
  // The two orders can disagree. "a" sorts before "B" once both are upper case, but after it as
  // bytes (97 against 66). "_" is 95, above a folded 'A' at 65 and below a plain 'a' at 97.
  struct Case {
    const char* a;
    const char* b;
    int insensitive;
    int sensitive;
  } cases[] = {
      {"abc", "ABC", 0, 1},
      {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1},  // a prefix sorts first
      {"", "", 0, 0},
      {"a", "B", -1, 1},
      {"_", "a", 1, -1},               // letters are folded to upper case
      {"\xC3\xA9", "\xC3\x89", 1, 1},  // e-acute vs E-acute: bytes, not folded
      {"\xFF", "a", 1, 1},             // bytes compare unsigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(Sign(StringCompareInsensitive(c.a, c.b)), c.insensitive);
    // Swapping the arguments must flip the sign, as sorting needs a consistent order.
    EXPECT_EQ(Sign(StringCompareInsensitive(c.b, c.a)), -c.insensitive);
    EXPECT_EQ(Sign(StringCompareSensitive(c.a, c.b)), c.sensitive);
  }
  // The difference in the fourth character lies beyond the limit of 3.
  EXPECT_EQ(PCharCompareInsensitive("abcX", "ABCy", 3), 0);
  EXPECT_LT(PCharCompareInsensitive("ab", "abc", 3), 0);  // stops at the terminator
  EXPECT_EQ(PCharCompareInsensitive("ab", "AB", 10), 0);
  // A null pointer compares like an empty string.
  EXPECT_EQ(PCharCompareInsensitive(nullptr, "", 5), 0);
  EXPECT_EQ(PCharCompareInsensitive("x", "y", 0), 0);
  EXPECT_EQ(StringCompareInsensitiveLength("abcd", "ABCE", 3), 0);
  EXPECT_LT(StringCompareInsensitiveLength("abcd", "ABCE", 4), 0);
  EXPECT_LT(StringCompareInsensitiveLength("ab", "abc", 3), 0);
}

TEST(AdvStrings, SearchesByPosition) {
  EXPECT_TRUE(StringContains("log.txt", ".tx"));
  EXPECT_FALSE(StringContains("log.txt", ".TX"));
  EXPECT_FALSE(StringContains("log.txt", ""));
  // The start is a position too: from 1 the first "bc" is at 2, and from 3 the next one is at 5,
  // counted from the beginning of the text and not from the start.
  EXPECT_EQ(StringFindFrom("abcabc", "bc", 1), 2u);
  EXPECT_EQ(StringFindFrom("abcabc", "bc", 3), 5u);
  EXPECT_EQ(StringFindFrom("abcabc", "bc", 6), 0u);
  EXPECT_EQ(StringFindFrom("abc", "c", 4), 0u);  // start beyond the text
  // Position 0 lies before the text, so nothing is found although "a" is there.
  EXPECT_EQ(StringFindFrom("abc", "a", 0), 0u);
  EXPECT_EQ(StringFindFrom("abc", "", 1), 0u);
  // Matches do not overlap: "aaaa" holds "aa" at 1 and 3, and the one at 2 is not counted.
  EXPECT_EQ(StringCount("aa", "aaaa"), 2u);
  EXPECT_EQ(StringCount("aa", "aaa"), 1u);  // resumes after the match
  EXPECT_EQ(StringCount("", "abc"), 0u);
  EXPECT_EQ(StringCount("ab", "xAbyab"), 1u);
  EXPECT_EQ(CharacterLastPos('/', "a/b/c"), 4u);
  EXPECT_EQ(CharacterLastPos('\\', "a/b/c"), 0u);
  EXPECT_TRUE(StringContainsAny("name.log", TCharSet(".,")));
  EXPECT_FALSE(StringContainsAny("name", TCharSet(".,")));
  EXPECT_FALSE(StringContainsAny("", TCharSet(".,")));

  const std::vector<std::string> names = {"a", "B", "b"};
  // Case is ignored and the last match wins: "b" matches both index 1 and index 2.
  EXPECT_EQ(StringArrayIndexOf(names, "b"), 2);
  EXPECT_EQ(StringArrayIndexOf(names, "A"), 0);
  EXPECT_EQ(StringArrayIndexOf(names, "c"), -1);
  EXPECT_TRUE(StringToBoolean("TRUE"));
  EXPECT_FALSE(StringToBoolean("True "));
  EXPECT_FALSE(StringToBoolean("1"));
}

TEST(AdvStrings, SuffixesAndPrefixesIgnoreCase) {
  EXPECT_FALSE(StringEndsWith("abc", "abc"));  // must be longer than the suffix
  EXPECT_TRUE(StringEndsWith("xabc", "ABC"));
  EXPECT_TRUE(StringEndsWith("abc", ""));
  EXPECT_FALSE(StringEndsWith("", ""));
  EXPECT_FALSE(StringEndsWith("bc", "abc"));
  // The whole text may be removed as a suffix, although StringEndsWith denies that "abc" ends with
  // itself.
  EXPECT_EQ(StringExcludeSuffix("abc", "abc"), "");
  EXPECT_EQ(StringExcludeSuffix("file.LOG", ".log"), "file");
  EXPECT_EQ(StringExcludeSuffix("file", ".log"), "file");
  // A suffix already there in another case counts as present, and the text keeps its own case.
  EXPECT_EQ(StringIncludeSuffix("abc", "ABC"), "abc");
  EXPECT_EQ(StringIncludeSuffix("file", ".log"), "file.log");
  EXPECT_EQ(StringExcludePrefix("HTTP://x", "http://"), "x");
  EXPECT_EQ(StringExcludePrefix("ftp://x", "http://"), "ftp://x");
  EXPECT_EQ(StringIncludeLeadingCharacter("", '/'), "/");
  EXPECT_EQ(StringIncludeLeadingCharacter("/a", '/'), "/a");
  EXPECT_EQ(StringIncludeLeadingCharacter("a", '/'), "/a");
  // Empty text stays empty here, whereas StringIncludeLeadingCharacter turns it into "/".
  EXPECT_EQ(StringIncludeTrailingCharacter("", '/'), "");
  EXPECT_EQ(StringIncludeTrailingCharacter("a/", '/'), "a/");
  EXPECT_EQ(StringIncludeTrailingCharacter("a", '/'), "a/");
  EXPECT_EQ(StringExcludeLeadingCharacter("//a", '/'), "/a");
  EXPECT_EQ(StringExcludeLeadingCharacter("a", '/'), "a");
}

TEST(AdvStrings, ReplacesLeftToRight) {
  // The scan goes on after each match: in "aaa" the first two letters become "b" and the lone "a"
  // left over is kept, giving "ba".
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    bool case_sensitive;
    const char* expected;
  } cases[] = {
      {"aXbxc", "x", "-", false, "a-b-c"},
      {"aXbxc", "x", "-", true, "aXb-c"},
      {"abc", "", "-", true, "abc"},
      {"aa", "a", "aa", true, "aaaa"},  // a replacement is not searched again
      {"abc", "abc", "", false, ""},
      {"aaa", "aa", "b", true, "ba"},
      {"", "a", "b", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringReplace(c.text, c.find, c.replacement, c.case_sensitive), c.expected);
  }
  TCharSet bad("\"*/:<>?\\|");
  EXPECT_EQ(StringReplaceCharacters("a/b:c?", bad, '_'), "a_b_c_");
}

TEST(AdvStrings, SplitsAtTheFirstDelimiter) {
  // Both start with other text, so the checks after a failed split show that the outputs are
  // cleared and not left as they were.
  std::string_view left = "stale";
  std::string_view right = "stale";
  EXPECT_TRUE(StringSplit("key=value=x", "=", left, right));
  EXPECT_EQ(left, "key");
  EXPECT_EQ(right, "value=x");
  // The whole delimiter is skipped, so the right part does not begin with a colon.
  EXPECT_TRUE(StringSplit("a::b", "::", left, right));
  EXPECT_EQ(right, "b");
  EXPECT_TRUE(StringSplit("=", "=", left, right));
  EXPECT_EQ(left, "");
  EXPECT_EQ(right, "");
  // Text without the delimiter does not go to the left part; both parts come back empty.
  EXPECT_FALSE(StringSplit("novalue", "=", left, right));
  EXPECT_EQ(left, "");
  EXPECT_EQ(right, "");
  EXPECT_FALSE(StringSplit("a=b", "", left, right));

  std::string l = "x";
  std::string r = "y";
  EXPECT_TRUE(StringSplit("host:80", ":", l, r));
  EXPECT_EQ(l, "host");
  EXPECT_EQ(r, "80");
}

TEST(AdvStrings, InsertsAndDeletesByPosition) {
  // Index 2 inserts before the second character. An index below 1 inserts at the front and one
  // past the end appends, so no insert is refused.
  struct Insert {
    int index;
    const char* expected;
  } inserts[] = {{1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {9, "abcXY"}, {0, "XYabc"}};
  for (const Insert& c : inserts) {
    SCOPED_TRACE(c.index);
    std::string target = "abc";
    StringInsert("XY", target, c.index);
    EXPECT_EQ(target, c.expected);
  }
  // Unlike an insert, a delete that starts outside the text does nothing, nor does a count below
  // 1. A count that runs past the end is cut: 10 characters from position 3 of "abcd" removes only
  // "cd".
  struct Delete {
    int index;
    int count;
    const char* expected;
  } deletes[] = {{2, 1, "acd"},  {3, 10, "ab"},  {1, 4, ""},     {0, 1, "abcd"},
                 {5, 1, "abcd"}, {2, 0, "abcd"}, {2, -1, "abcd"}};
  for (const Delete& c : deletes) {
    SCOPED_TRACE(std::to_string(c.index) + "," + std::to_string(c.count));
    std::string target = "abcd";
    StringDelete(target, c.index, c.count);
    EXPECT_EQ(target, c.expected);
  }
}

TEST(AdvStrings, FillsAndPads) {
  EXPECT_EQ(StringMultiply("ab", 3), "ababab");
  EXPECT_EQ(StringMultiply("ab", 0), "");
  EXPECT_EQ(StringMultiply("ab", -2), "");
  EXPECT_EQ(StringFill('-', 3), "---");
  EXPECT_EQ(StringFill('-', -1), "");
  struct Case {
    const char* text;
    // The total width wanted, not the number of characters to add.
    int length;
    const char* left;
    const char* right;
    // An odd remainder goes to the right: "ab" to 7 needs 5 fillers, 2 before and 3 after.
    const char* centre;
  } cases[] = {
      {"ab", 7, "*****ab", "ab*****", "**ab***"},
      {"ab", 5, "***ab", "ab***", "*ab**"},
      {"ab", 4, "**ab", "ab**", "*ab*"},
      {"abc", 2, "abc", "abc", "abc"},  // never cut
      {"", 2, "**", "**", "**"},
      {"ab", -3, "ab", "ab", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " to " + std::to_string(c.length));
    EXPECT_EQ(StringPadLeft(c.text, '*', c.length), c.left);
    EXPECT_EQ(StringPadRight(c.text, '*', c.length), c.right);
    EXPECT_EQ(StringPadCentre(c.text, '*', c.length), c.centre);
  }
}

TEST(AdvStrings, TrimsAndChangesCase) {
  EXPECT_EQ(StringTrim("\t a b \r\n"), "a b");
  EXPECT_EQ(StringTrimLeft("\t a b \r\n"), "a b \r\n");
  EXPECT_EQ(StringTrimRight("\t a b \r\n"), "\t a b");
  // Trimming removes control characters as well as blanks, so nothing is left.
  EXPECT_EQ(StringTrim(" \x01 "), "");
  EXPECT_EQ(StringTrim("\xC2\xA0x"), "\xC2\xA0x");  // bytes above 32 stay
  EXPECT_EQ(StringTrimCharacters("--a-b--", TCharSet("-")), "a-b");
  EXPECT_EQ(StringTrimCharacters("----", TCharSet("-")), "");
  EXPECT_EQ(StringTrimCharacters("", TCharSet("-")), "");
  EXPECT_EQ(StringUpper("abz\xC3\xA9"), "ABZ\xC3\xA9");
  EXPECT_EQ(StringLower("ABZ\xC3\x89"), "abz\xC3\x89");
  EXPECT_EQ(CharacterUpper('q'), 'Q');
  EXPECT_EQ(CharacterUpper('1'), '1');
  EXPECT_EQ(StringByteSum(""), 0u);
  // Bytes are summed unsigned, 255 + 1 = 256. As signed characters they would give 0.
  EXPECT_EQ(StringByteSum("\xFF\x01"), 256u);
}

// Splits a copy of text and gives the fields, each in brackets.
std::string Split(const char* text, char separator, bool keep_empty, std::size_t capacity,
                  int* count) {
  // PCharSplit writes zero bytes into its input, so it gets a private copy. The fields point into
  // that copy and must be turned into strings before it goes out of scope.
  std::string buffer(text);
  // The size of this vector is the limit on how many fields may be stored.
  std::vector<char*> fields(capacity, nullptr);
  *count = PCharSplit(buffer.data(), separator, fields, keep_empty);
  std::string out;
  for (int i = 0; i < *count; ++i) out += "[" + std::string(fields[i]) + "]";
  return out;
}

TEST(AdvStrings, PCharSplitsInPlace) {
  // With keep_empty off, "a,,b" loses its middle field, yet the field after the last separator is
  // still reported, so empty text gives one empty field. Blanks are skipped after a separator but
  // kept before one, as in "[b ]". When the array is full the remaining text is dropped: "a,b,c,d"
  // with room for 2 gives a and b.
  struct Case {
    const char* text;
    char separator;
    bool keep_empty;
    std::size_t capacity;
    const char* fields;
  } cases[] = {
      {"a,,b", ',', false, 8, "[a][b]"},
      {"a,,b", ',', true, 8, "[a][][b]"},
      {"a,b,", ',', false, 8, "[a][b][]"},  // the last field always counts
      {"a,b,", ',', true, 8, "[a][b][]"},
      {"", ',', false, 8, "[]"},
      {" a, b ,  c", ',', false, 8, "[ a][b ][c]"},  // blanks skipped after a separator
      {"a  b", ' ', false, 8, "[a][b]"},
      {"a  b", ' ', true, 8, "[a][][b]"},    // a blank separator with keep_empty keeps them
      {"a,b,c,d", ',', false, 2, "[a][b]"},  // stops when full
      {"a,b", ',', false, 2, "[a][b]"},
      {"a,b", ',', false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "' keep " + (c.keep_empty ? "yes" : "no"));
    int count = 0;
    EXPECT_EQ(Split(c.text, c.separator, c.keep_empty, c.capacity, &count), c.fields);
  }
  // The fields point into the buffer, whose separators became zero bytes.
  char buffer[] = "x;y";
  std::array<char*, 4> fields{};
  // The checks below read the first two fields, so the test must stop if they were not filled.
  ASSERT_EQ(PCharSplit(buffer, ';', fields, false), 2);
  EXPECT_EQ(fields[0], buffer);
  EXPECT_EQ(fields[1], buffer + 2);
  EXPECT_EQ(buffer[1], '\0');
}

TEST(AdvStrings, EnglishWordForms) {
  // "entries" turns its ending into y, "matches" loses "es" and "pages" only "s". Short words
  // escape the longer rules: "ies" just drops its s, and "s" stays whole. Capital endings are not
  // recognised.
  struct Singular {
    const char* word;
    const char* singular;
  } singulars[] = {
      {"files", "file"},
      {"entries", "entry"},
      {"matches", "match"},
      {"boxes", "box"},
      {"addresses", "address"},
      {"pages", "page"},
      {"series", "sery"},  // rule-based
      {"s", "s"},
      {"ies", "ie"},
      {"file", "file"},
      {"es", "e"},
      {"FILES", "FILES"},
  };
  for (const Singular& c : singulars) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(StringSingular(c.word), c.singular);
  }
  // Only a count of 1 keeps the word, so 0 gives a plural. A final y becomes "ies" after a
  // consonant ("entry") but not after a vowel ("day"), and the two-letter "by" just takes an s.
  struct Plural {
    const char* word;
    int64_t count;
    const char* plural;
  } plurals[] = {
      {"file", 1, "file"},    {"file", 0, "files"},
      {"file", 2, "files"},   {"entry", 5, "entries"},
      {"day", 2, "days"},     {"match", 2, "matches"},
      {"month", 2, "months"}, {"address", 2, "addresses"},
      {"box", 2, "boxes"},    {"TRy", 2, "TRies"},
      {"by", 2, "bys"},       {"", 2, ""},
      {"key", 3, "keys"},
  };
  for (const Plural& c : plurals) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(StringPlural(c.word, c.count), c.plural);
  }
}

TEST(AdvStrings, HexadecimalForms) {
  EXPECT_EQ(HexDigitValue('7'), 7);
  EXPECT_EQ(HexDigitValue('b'), 11);
  EXPECT_EQ(HexDigitValue('F'), 15);
  // An invalid digit gives 0, the same as '0'. HexDigitTryValue is the one that tells them apart.
  EXPECT_EQ(HexDigitValue('G'), 0);
  uint8_t value = 99;
  EXPECT_FALSE(HexDigitTryValue('g', value));
  EXPECT_TRUE(HexDigitTryValue('a', value));
  EXPECT_EQ(value, 10);
  EXPECT_TRUE(HexPairToByte('7', 'f', value));
  EXPECT_EQ(value, 0x7F);
  EXPECT_FALSE(HexPairToByte('7', 'x', value));
  EXPECT_EQ(HexToInt64("ff"), 255);
  // The invalid digit counts as 0 but still takes a place: 1 * 16 + 0 = 16.
  EXPECT_EQ(HexToInt64("1G"), 16);
  EXPECT_EQ(HexToInt64(""), 0);
  EXPECT_EQ(HexToInt64("FFFFFFFFFFFFFFFF"), -1);
  // The 17th digit from the right is shifted out of the 64 bits, leaving the final 1.
  EXPECT_EQ(HexToInt64("10000000000000001"), 1);  // wraps

  std::array<uint8_t, 4> bytes{};
  // The filler 0xEE shows which bytes a call left untouched.
  bytes.fill(0xEE);
  // The pairs are 0a, Ff and z1. The invalid z counts as 0, which makes the third byte 0x01, and
  // the fourth is not written.
  HexToBytes("0aFfz1", bytes);
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x0A, 0xFF, 0x01, 0xEE}));
  bytes.fill(0xEE);
  HexToBytes("123", bytes);  // an odd last digit: low half 0
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x12, 0x30, 0xEE, 0xEE}));
  bytes.fill(0xEE);
  // Five pairs meet room for two, and writing stops at the end of the span, not at the end of the
  // text.
  HexToBytes("0102030405", std::span<uint8_t>(bytes).first(2));
  EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x01, 0x02, 0xEE, 0xEE}));

  const uint8_t data[] = {0x00, 0xAB, 0x7F};
  EXPECT_EQ(BytesToHex(data, 3), "00AB7F");
  EXPECT_EQ(BytesToHex(data, 0), "");
  EXPECT_EQ(ByteToHex(0x0C), "0C");
  EXPECT_EQ(IntegerBytesToHex(1), "01000000");
  // The lowest byte comes first: -2 is 0xFFFFFFFE, so FE leads.
  EXPECT_EQ(IntegerBytesToHex(-2), "FEFFFFFF");
  EXPECT_EQ(IntegerBytesToHex(0x12345678), "78563412");
}

}  // namespace
