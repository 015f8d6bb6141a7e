/*
 * Checks two lists of text: one of strings alone and one that pairs each string with an object it
 * owns. Ordering, lookup and the duplicates rule all rest on one comparison, which depends on the
 * case setting and the direction, so tests change those settings and watch the others follow. Text
 * enters and leaves as one separated string, as a text file or as a stored object. File tests also
 * check that a failed save keeps the old file.
 */
#include "foundation/collections/AdvStringLists.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/streams/AdvMemories.h"
#include "foundation/support/AdvStrings.h"
#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/support/DescriptorTesting.h"
#include "tests/foundation/support/FileTesting.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using Dup = TAdvDuplicates;
using Texts = std::vector<std::string>;

Texts TextsOf(const TAdvStrings& list) {
  Texts texts;
  for (int32_t i = 0; i < list.Count(); ++i) texts.push_back(list.GetString(i));
  return texts;
}

TRef<TAdvStrings> StringsOf(const Texts& texts) {
  auto list = MakeRef<TAdvStrings>();
  for (const auto& text : texts) list->Add(text);
  return list;
}

std::filesystem::path TempFile(const char* name) {
  return std::filesystem::path(::testing::TempDir()) / name;
}

// Binary mode keeps CR LF as it stands, so the comparisons see the exact bytes written.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The unnamed stream is closed at the end of the statement, so the bytes are in the file before
  // the caller reads it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// ---- TAdvStrings

TEST(AdvStringLists, SetAsTextSplitsAtTheSeparator) {
  // A separator at the very end closes the last piece and does not open another: "a\r\n" gives one
  // text and "\r\n" gives one empty text, while an empty string gives none. Only the whole
  // separator splits, so "y,z" stays together at ", ".
  const struct {
    const char* separator;
    const char* text;
    Texts expected;
  } cases[] = {
      {"\r\n", "a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", "a\r\n", {"a"}},
      {"\r\n", "\r\n", {""}},
      {"\r\n", "", {}},
      {"\r\n", "a\nb\r", {"a\nb\r"}},
      {", ", "x, y,z", {"x", "y,z"}},
      {"", "whole", {"whole"}},  // no separator: one piece
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at \"" << c.separator << '"');
    // The old item must be gone afterwards, as SetAsText replaces the contents.
    auto list = StringsOf({"old"});
    list->SetSeparator(c.separator);
    list->SetAsText(c.text);
    EXPECT_EQ(TextsOf(*list), c.expected);
  }
}

TEST(AdvStringLists, GetAsTextJoinsWithTheSeparator) {
  EXPECT_EQ(MakeRef<TAdvStrings>()->GetAsText(), "");
  auto list = StringsOf({"a", "", "b"});
  // No separator follows the last text, unlike SaveToFile, which ends each line.
  EXPECT_EQ(list->GetAsText(), "a\r\n\r\nb");
  list->SetSeparator(";");
  EXPECT_EQ(list->GetAsText(), "a;;b");
}

TEST(AdvStringLists, SetAsTextAppliesTheListsRules) {
  auto list = MakeRef<TAdvStrings>();
  list->SetSorted(true);
  list->SetDuplicates(Dup::DuplicatesIgnore);
  // The pieces are b, a, B and an empty text. B equals b when case is ignored and is dropped, so
  // the first spelling stays, and sorting puts the empty text first.
  list->SetAsText("b\r\na\r\nB\r\n\r\n");
  EXPECT_EQ(TextsOf(*list), (Texts{"", "a", "b"}));
}

// Ignoring case upper-cases ASCII letters, so "_" sorts after letters.
TEST(AdvStringLists, ComparesIgnoringAsciiCaseUnlessSensitive) {
  auto list = StringsOf({"_x", "b", "A", "a"});
  list->SetSorted(true);
  // A and a compare equal, so their order at 0 and 1 is left open and only the last two places are
  // checked.
  EXPECT_EQ(TextsOf(*list)[2], "b");
  EXPECT_EQ(TextsOf(*list)[3], "_x");
  EXPECT_EQ(list->IndexOf("B"), 2);

  auto sensitive = StringsOf({"_x", "b", "A", "a"});
  sensitive->SetSensitive(true);
  EXPECT_EQ(sensitive->IndexOf("B"), -1);
  sensitive->SetSorted(true);
  // By character code the capitals come before "_", and "_" before the small letters.
  EXPECT_EQ(TextsOf(*sensitive), (Texts{"A", "_x", "a", "b"}));
  EXPECT_EQ(sensitive->IndexOf("a"), 2);
}

TEST(AdvStringLists, AddFollowsTheDuplicatesRule) {
  auto list = StringsOf({"m", "x", "X", "a", "x"});
  list->SetSorted(true);
  int32_t index;
  EXPECT_TRUE(list->Find("x", index));
  EXPECT_EQ(index, 2);  // the leftmost of three equal items

  list->SetDuplicates(Dup::DuplicatesIgnore);
  // The answer is the place of the item already there, which keeps its own spelling.
  index = list->Add("M");
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list->GetString(index), "m");
  EXPECT_EQ(list->Count(), 5);

  list->SetDuplicates(Dup::DuplicatesError);
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Add("A"); }), "Item already exists in list (A)");
  EXPECT_EQ(list->Count(), 5);
  // Sorted, the list is a, m and three forms of x, so n goes in at 2.
  EXPECT_EQ(list->Add("n"), 2);
}

TEST(AdvStringLists, DescendingListSortsAndFinds) {
  auto list = StringsOf({"b", "c", "a"});
  list->SetDirection(-1);
  list->SetSorted(true);
  EXPECT_EQ(TextsOf(*list), (Texts{"c", "b", "a"}));
  EXPECT_EQ(list->IndexOf("a"), 2);
  // The search for the place must use the reversed order too: bb belongs between c and b.
  EXPECT_EQ(list->Add("bb"), 1);
  EXPECT_TRUE(list->Exists("BB"));
}

TEST(AdvStringLists, DeleteAddAllAndAccess) {
  auto list = StringsOf({"a", "b"});
  list->Delete("A");
  EXPECT_EQ(TextsOf(*list), Texts{"b"});
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Delete("q"); }), "'q' not found in list");
  list->AddAll(*StringsOf({"c", "d"}));
  // The list is its own source, so only the three items present at the start may be added;
  // following the growing count would never end.
  list->AddAll(*list);
  EXPECT_EQ(TextsOf(*list), (Texts{"b", "c", "d", "b", "c", "d"}));
  list->SetString(0, "z");
  EXPECT_EQ(list->GetString(0), "z");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { list->GetString(6); }), "GetString");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { list->SetString(-1, ""); }), "SetString");
}

// Adding a list's own string while the list grows must not read freed places.
TEST(AdvStringLists, AddsItsOwnStrings) {
  auto list = StringsOf({"one", "two", "three", "four"});
  // With no room to spare, the next Add has to move the items to a larger block while its argument
  // comes from the old one.
  ASSERT_EQ(list->Count(), list->Capacity());
  list->Add(list->GetString(0));
  list->Insert(0, list->GetString(2));
  // By now the list is three, one, two, three, four, one, so index 1 gives "one". SetAsText
  // empties the list that the text came from.
  list->SetAsText(list->GetString(1));
  EXPECT_EQ(TextsOf(*list), Texts{"one"});
}

TEST(AdvStringLists, SavesAndLoadsTextFiles) {
  const auto path = TempFile("adv_strings_lines.txt");
  StringsOf({"a", "", "b"})->SaveToFile(path.string());
  EXPECT_EQ(FileBytes(path), "a\r\n\r\nb\r\n");

  // CR LF and a lone LF both end a line, a lone CR is part of the text, and the last line counts
  // without an ending. Loading adds to the items already there.
  WriteBytes(path, "x\r\ny\nlone\rcr\n\nlast");
  auto list = StringsOf({"kept"});
  list->LoadFromFile(path.string());
  EXPECT_EQ(TextsOf(*list), (Texts{"kept", "x", "y", "lone\rcr", "", "last"}));

  // Through TAdvPersistent the list is a stored object, not a text file.
  static_cast<TAdvPersistent&>(*list).SaveToFile(path.string());
  // The second byte, 0x0b, is 11, the length of the class name TAdvStrings.
  EXPECT_EQ(FileBytes(path).substr(0, 2), "\x07\x0b");
  auto back = MakeRef<TAdvStrings>();
  static_cast<TAdvPersistent&>(*back).LoadFromFile(path.string());
  EXPECT_EQ(TextsOf(*back), TextsOf(*list));
  std::filesystem::remove(path);
}

// Lines longer than a read block, and a CR LF split between two blocks.
TEST(AdvStringLists, LoadsLinesAcrossReadBlocks) {
  const auto path = TempFile("adv_strings_blocks.txt");
  const std::string first(65535, 'a');  // its CR ends the first block, the LF starts the next
  // At more than twice the block size, this line has to be gathered from several reads.
  const std::string second(150000, 'b');
  WriteBytes(path, first + "\r\n" + second + "\r\nc\r\n");
  auto list = MakeRef<TAdvStrings>();
  list->LoadFromFile(path.string());
  EXPECT_EQ(TextsOf(*list), (Texts{first, second, "c"}));
  std::filesystem::remove(path);
}

TEST(AdvStringLists, FileFailuresRaiseFileErrors) {
  // The folder does not exist, so opening fails for writing as well as for reading.
  const auto missing = TempFile("adv_strings_missing/none.txt");
  auto list = MakeRef<TAdvStrings>();
  try {
    list->LoadFromFile(missing.string());
    FAIL();
  } catch (const EAdvFile& e) {
    EXPECT_EQ(e.MethodName(), "LoadFromFile");
    EXPECT_THAT(e.Reason(), StartsWith("Unable to open file ["));
    EXPECT_EQ(e.FileName(), missing.string());
  }
  EXPECT_THAT(ReasonOf<EAdvFile>([&] { list->SaveToFile(missing.string()); }),
              StartsWith("Unable to open file ["));
}

// Notes whether the file being read is open close-on-exec when each line
// arrives.
class TWatchingStrings : public TAdvStrings {
  ADV_CLASS(TWatchingStrings, TAdvStrings)
  std::string path;
  // Stays -1 if no line arrives, which the test checks before it looks at the flag.
  int flags = -1;
  // Loading passes each line through this virtual method while the file is still open, which makes
  // it the place to look at the descriptor.
  int32_t Add(std::string_view text) override {
    flags = support_testing::OpenDescriptorFlags(path);
    return inherited::Add(text);
  }
};

// Text files are written whole or not at all, with the mode asked, and are
// not handed to programs started meanwhile.
TEST(AdvStringLists, TextFilesAreReplacedWholeAndKeptFromStartedPrograms) {
  support_testing::TTempFolder folder;
  const std::string name = folder.File("list.txt");
  // Under this umask a file created with 0666 would end as 0644, so 0600 has to come from the mode
  // passed in.
  support_testing::TUmaskScope umask(022);
  StringsOf({"user", "scrambled password"})->SaveToFile(name, kSecretDocumentMode);
  EXPECT_EQ(support_testing::ModeOf(name), 0600u);

  auto watching = MakeRef<TWatchingStrings>();
  watching->path = name;
  watching->LoadFromFile(name);
  ASSERT_GE(watching->flags, 0);
  EXPECT_NE(watching->flags & FD_CLOEXEC, 0);

  // A save that cannot finish (the disk full) leaves the previous file.
  Texts big;
  // Each line is 5 digits, 45 letters and CR LF, 52 bytes in all, so the file needs 104000 bytes
  // and cannot fit the limit of 4096.
  for (int i = 0; i < 2000; ++i) big.push_back(std::to_string(10000 + i) + std::string(45, 'x'));
  {
    support_testing::TFileSizeLimitScope limit(4096);
    EXPECT_THROW(StringsOf(big)->SaveToFile(name), EAdvFile);
  }
  EXPECT_EQ(FileBytes(name), "user\r\nscrambled password\r\n");
  // The failed save must not leave a half-written file beside the old one either.
  EXPECT_EQ(folder.Entries(), Texts{"list.txt"});
  StringsOf(big)->SaveToFile(name);
  EXPECT_EQ(FileBytes(name).size(), 2000u * 52);
}

// ---- TAdvStringList

int TagAt(const TAdvStringList& list, int32_t index) {
  // The cast is unchecked, so the index must point at an item that holds a TTestTagged and not
  // null.
  return static_cast<const TTestTagged*>(list.GetObject(index))->tag;
}

TEST(AdvStringLists, ObjectListObjectsTravelWithTheirTexts) {
  auto list = MakeRef<TAdvStringList>();
  list->Add("b", new TTestTagged(1));
  list->Add("a", new TTestTagged(2));
  list->Add("C", new TTestTagged(3));
  list->SetSorted(true);
  EXPECT_EQ(list->GetString(0), "a");
  EXPECT_EQ(TagAt(*list, 0), 2);
  EXPECT_EQ(list->GetString(2), "C");
  EXPECT_EQ(TagAt(*list, 2), 3);
  EXPECT_EQ(list->IndexOf("c"), 2);
  // The text ab goes between a and b, which moves b and its object to index 2.
  EXPECT_EQ(list->Add("ab", new TTestTagged(4)), 1);

  // Objects are found by identity, so Remove works on a list ordered by text.
  TAdvObject* b = list->GetObject(2);
  EXPECT_EQ(list->IndexOf(b), 2);
  TTestTagged::destroyed = 0;
  // Removing the object takes its text along and destroys the object, since the list held the only
  // reference.
  list->Remove(b);
  EXPECT_EQ(TTestTagged::destroyed, 1);
  EXPECT_EQ(list->IndexOf("b"), -1);
  EXPECT_EQ(list->GetString(2), "C");
  // An object added without a text gets an empty one, which sorts before the others.
  list->Add(new TTestTagged(5));
  EXPECT_EQ(list->GetString(0), "");
}

// The sort is the specified quick sort: with equal texts its (unstable)
// arrangement matches the algorithm written out literally.
TEST(AdvStringLists, ObjectListSortArrangesEqualTextsAsSpecified) {
  std::mt19937 random(7);
  for (int32_t direction : {1, -1}) {
    SCOPED_TRACE(direction);
    std::vector<std::pair<std::string, int>> reference;
    auto list = MakeRef<TAdvStringList>();
    list->SetDirection(direction);
    for (int tag = 0; tag < 300; ++tag) {
      // Six letters over 300 items make many equal texts, and the tags tell those apart.
      std::string text(1, static_cast<char>('a' + random() % 6));
      reference.emplace_back(text, tag);
      list->Add(text, new TTestTagged(tag));
    }
    // The algorithm as written: pivot value re-read after it moved, the
    // left part by recursion, the right part by the loop.
    auto compare = [&](const std::string& a, const std::string& b) {
      return StringCompareInsensitive(a, b) * direction;
    };
    std::function<void(int32_t, int32_t)> sort = [&](int32_t l, int32_t r) {
      int32_t i;
      do {
        i = l;
        int32_t j = r;
        // Adding as unsigned keeps the sum of two large indexes from overflowing int32_t.
        int32_t p = static_cast<int32_t>((static_cast<uint32_t>(l) + r) >> 1);
        std::string pivot = reference[p].first;
        do {
          while (compare(reference[i].first, pivot) < 0) ++i;
          while (compare(reference[j].first, pivot) > 0) --j;
          // Items equal to the pivot are swapped too, because both scans stop at them. This is
          // what disturbs the order of equal texts.
          if (i <= j) {
            std::swap(reference[i], reference[j]);
            // If the swap moved the pivot item, p follows it to its new place.
            if (p == i) {
              p = j;
              pivot = reference[j].first;
            } else if (p == j) {
              p = i;
              pivot = reference[i].first;
            }
            ++i;
            --j;
          }
        } while (i <= j);
        // The left part is sorted by recursion if it has at least two items; then l moves to i and
        // the loop takes the right part. That is why i is declared outside the loop that its
        // condition ends.
        if (l < j) sort(l, j);
        l = i;
      } while (i < r);
    };
    sort(0, static_cast<int32_t>(reference.size()) - 1);
    list->SetSorted(true);
    for (int32_t k = 0; k < list->Count(); ++k) {
      ASSERT_EQ(list->GetString(k), reference[k].first) << k;
      // Comparing texts alone would accept any arrangement of equal ones; the tags make the exact
      // order count.
      ASSERT_EQ(TagAt(*list, k), reference[k].second) << k;
    }
  }
}

TEST(AdvStringLists, ObjectListAddFollowsTheDuplicatesRule) {
  auto list = MakeRef<TAdvStringList>();
  list->Add("a", new TTestTagged(1));
  list->SetDuplicates(Dup::DuplicatesIgnore);
  TTestTagged::destroyed = 0;
  // The present pair's index comes back, and the list destroys the new object it did not keep.
  EXPECT_EQ(list->Add("A", new TTestTagged(2)), 0);
  EXPECT_EQ(TTestTagged::destroyed, 1);

  list->SetDuplicates(Dup::DuplicatesError);
  auto* refused = new TTestTagged(3);
  char address[32];
  // The message contains the object's address in upper-case hexadecimal. It is formatted before
  // the Add, which destroys the refused object.
  std::snprintf(address, sizeof(address), "%" PRIXPTR, reinterpret_cast<uintptr_t>(refused));
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { list->Add("a", refused); }),
            std::string("Item already exists in list (a=") + address + ")");
  EXPECT_EQ(TTestTagged::destroyed, 2);
  EXPECT_EQ(list->Count(), 1);

  list->SetSensitive(true);
  // Once case counts, A is no longer a duplicate of a, so it is added although the error rule is
  // still set.
  EXPECT_EQ(list->Add("A", new TTestTagged(4)), 1);
}

TEST(AdvStringLists, ObjectListSavesItsTextsAsLines) {
  auto list = MakeRef<TAdvStringList>();
  const std::string long_text(70000, 'x');  // longer than a write block
  list->Add("a", new TTestTagged(1));
  list->Add("", nullptr);
  list->Add(long_text, nullptr);
  list->Add("b", nullptr);
  auto memory = MakeRef<TAdvStretchMemory>();
  // Only the texts are written, each ended by CR LF; the objects leave no trace, whether present
  // or null.
  list->SaveToStream(memory.get());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize()),
            "a\r\n\r\n" + long_text + "\r\nb\r\n");
}

TEST(AdvStringLists, ObjectListAssignClonesObjectsAndCopiesTexts) {
  auto source = MakeRef<TAdvStringList>();
  source->Add("x", new TTestTagged(7));
  source->Add("y", nullptr);
  auto copy = MakeRef<TAdvStringList>();
  copy->Assign(source.get());
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->GetItem(0), "x");
  EXPECT_EQ(TagAt(*copy, 0), 7);
  // Equal tags at different addresses show a clone, so neither list depends on the other's
  // objects. A null object stays null.
  EXPECT_NE(copy->GetObject(0), source->GetObject(0));
  EXPECT_EQ(copy->GetObject(1), nullptr);
  copy->SetItem(1, "w");
  EXPECT_EQ(copy->GetString(1), "w");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { copy->GetItem(2); }), "GetItem");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { copy->SetItem(2, ""); }), "SetItem");
  EXPECT_EQ(MethodOf<EAdvItems>([&] { copy->GetString(-1); }), "GetString");
  // A list of objects without texts cannot be a source.
  EXPECT_THROW(copy->Assign(MakeRef<TAdvObjects>().get()), EAdvAssign);
}

}  // namespace
