/*
 * Checks a store that keeps registry keys and typed values as a tree and saves them as text in
 * sections. Trees are built with CreateKey and SetValue, written by Save and read back by Refresh,
 * while SetText and Text run the same format without touching a file. Two stores on one path share
 * nothing but the file, so one sees the other's changes only after a Save there and a Refresh
 * here. Key and value names are found regardless of case but keep the spelling they have.
 */
#include "foundation/documents/RegistryStores.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"

namespace {

using support_testing::ReadWholeFile;
using support_testing::TTempFolder;

TEST(RegistryStores, WritesTheDocumentedTextAndReadsItBack) {
  TTempFolder folder;
  TRegistryStore store(folder / "settings/HKEY_CURRENT_USER.ini");
  ASSERT_TRUE(store.Refresh());  // no file yet: an empty tree
  auto& vorlex = *store.CreateKey("Software\\Vorlex");
  // The length counts the closing NUL, which is part of the data and appears in the file as %00.
  TRegistryStore::SetValue(vorlex, "", kRegString, std::string("Tallador\0", 9));
  TRegistryStore::SetValue(vorlex, "Count", kRegDWord, std::string("\x2a\0\0\0", 4));
  TRegistryStore::SetValue(vorlex, "a=b;[c]%", kRegBinary, std::string("\x00\xff", 2));
  TRegistryStore::SetValue(vorlex, "Path", kRegExpandString, std::string("%HOME%\n\0", 8));
  // A type without a name in the format is written as its number, with the data in hex: "xy"
  // becomes 7879.
  TRegistryStore::SetValue(vorlex, "Odd", 9, "xy");
  store.CreateKey("Software\\Empty");
  TRegistryStore::SetValue(store.Root(), "Top", kRegQWord, std::string(8, '\1'));
  ASSERT_TRUE(store.Save());

  // Keys come out sorted, so Empty precedes Vorlex although it was made later, while values keep
  // the order in which they were set. Characters with a meaning in the format are escaped in names
  // and in text, as '=' to %3D. The dword shows its bytes as stored, lowest first, so 42 is
  // 2a000000.
  const std::string text =
      "[]\n"
      "Top=qword:0101010101010101\n"
      "[Software]\n"
      "[Software\\Empty]\n"
      "[Software\\Vorlex]\n"
      "=sz:Tallador%00\n"
      "Count=dword:2a000000\n"
      "a%3Db%3B%5Bc%5D%25=binary:00ff\n"
      "Path=expand_sz:%25HOME%25%0A%00\n"
      "Odd=9:7879\n";
  EXPECT_EQ(ReadWholeFile(store.Path()), text);
  // The saved file may be read and written by its owner alone.
  EXPECT_EQ(std::filesystem::status(store.Path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  TRegistryStore again(store.Path());
  ASSERT_TRUE(again.Refresh());
  EXPECT_EQ(again.Text(), text);
  // Leading, doubled and trailing backslashes make no empty key names; they are skipped.
  auto* key = again.FindKey("\\SOFTWARE\\\\vorlex\\");
  ASSERT_NE(key, nullptr);
  const TRegistryValue* value = TRegistryStore::FindValue(*key, "A=B;[C]%");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->type, kRegBinary);
  EXPECT_EQ(value->data, std::string("\x00\xff", 2));
  EXPECT_EQ(TRegistryStore::SubKeyNames(*again.FindKey("Software")),
            (std::vector<std::string>{"Empty", "Vorlex"}));
}

TEST(RegistryStores, PassesOverLinesThatAreDamaged) {
  TRegistryStore store("/nonexistent/none.ini");
  // A value ahead of the first header belongs to the root. A damaged header does not change the
  // current key, so both Kept and Also land in Good. The last line counts although no line break
  // ends it.
  store.SetText(
      "; a comment\r\n"
      "Loose=dword:01000000\n"
      "[Good]\r\n"
      "Bad hex=binary:0g\n"
      "Odd hex=binary:012\n"
      "Bad escape=sz:%4\n"
      "No type=x\n"
      "Unknown type=word:00\n"
      "Huge type=99999999999:00\n"
      "[Broken\n"
      "Kept=sz:yes%00\n"
      "[Bad%ZZ]\n"
      "Also=dword:02000000");
  EXPECT_EQ(store.Text(),
            "[]\n"
            "Loose=dword:01000000\n"
            "[Good]\n"
            "Kept=sz:yes%00\n"
            "Also=dword:02000000\n");
}

TEST(RegistryStores, KeysDeeperThanTheLimitAreNotMade) {
  // Joins that many keys named k, so a depth of 3 gives k\k\k.
  const auto path = [](std::size_t depth) {
    std::string text = "k";
    for (std::size_t i = 1; i < depth; ++i) text += "\\k";
    return text;
  };
  const std::string deepest = path(TRegistryStore::kMaxKeyDepth);
  const std::string too_deep = path(TRegistryStore::kMaxKeyDepth + 1);
  TRegistryStore store("/nonexistent/none.ini");
  EXPECT_NE(store.CreateKey(deepest), nullptr);
  EXPECT_EQ(store.CreateKey(too_deep), nullptr);
  EXPECT_EQ(store.FindKey(too_deep), nullptr);

  // Read from a file, the too deep key is passed over and its values go to
  // the key before it.
  store.SetText("[Top]\n[" + too_deep + "]\nDeep=dword:03000000\n");
  // The root section is written only when the root has values, so no "[]" appears here.
  EXPECT_EQ(store.Text(), "[Top]\nDeep=dword:03000000\n");
}

TEST(RegistryStores, ValuesKeepTheirOrderThroughChangesAndDeletions) {
  TRegistryStore store("/nonexistent/none.ini");
  TRegistryStore::TKey& key = *store.CreateKey("Many");
  for (int i = 0; i < 5; ++i) {
    TRegistryStore::SetValue(key, "v" + std::to_string(i), kRegDWord, std::string(4, '\0'));
  }
  // Setting an existing value changes it in place: it keeps its position and its first spelling,
  // v3.
  TRegistryStore::SetValue(key, "V3", kRegString, std::string("x\0", 2));
  EXPECT_TRUE(TRegistryStore::DeleteValue(key, "V1"));
  EXPECT_FALSE(TRegistryStore::DeleteValue(key, "v1"));
  std::string names;
  for (const TRegistryValue& value : key.values) names += value.name + ";";
  EXPECT_EQ(names, "v0;v2;v3;v4;");
  // Deleting v1 moved the later values up by one, v4 from index 4 to 3, and lookups by name must
  // follow that.
  ASSERT_NE(TRegistryStore::FindValue(key, "v4"), nullptr);
  EXPECT_EQ(TRegistryStore::FindValue(key, "v4")->name, "v4");
  EXPECT_EQ(TRegistryStore::FindValue(key, "v3")->type, kRegString);
  TRegistryStore::SetValue(key, "new", kRegDWord, std::string(4, '\0'));
  EXPECT_EQ(key.values.back().name, "new");
  EXPECT_EQ(TRegistryStore::FindValue(key, "NEW"), &key.values.back());
}

TEST(RegistryStores, SeesChangesOthersSavedAndKeepsTheOldFileOnFailure) {
  TTempFolder folder;
  TRegistryStore first(folder / "File Types and Classes.ini");
  TRegistryStore second(folder / "File Types and Classes.ini");
  ASSERT_TRUE(first.Refresh());
  ASSERT_TRUE(second.Refresh());
  first.CreateKey("CLSID\\{1}");
  ASSERT_TRUE(first.Save());
  ASSERT_TRUE(second.Refresh());
  EXPECT_NE(second.FindKey("clsid\\{1}"), nullptr);
  // Keys are deleted from the leaves up; one with sub-keys is refused, and so is the root, named
  // by the empty path.
  EXPECT_FALSE(second.DeleteKey("CLSID"));  // it has a sub-key
  EXPECT_FALSE(second.DeleteKey(""));
  EXPECT_TRUE(second.DeleteKey("CLSID\\{1}"));
  ASSERT_TRUE(second.Save());
  ASSERT_TRUE(first.Refresh());
  EXPECT_EQ(first.FindKey("CLSID\\{1}"), nullptr);

  // A folder where the file should be: nothing is written, nothing is lost.
  TRegistryStore blocked(folder / "blocked");
  // The folder is made only after the store was constructed on its path, so it is Refresh that
  // first meets it.
  std::filesystem::create_directories(folder / "blocked");
  EXPECT_FALSE(blocked.Refresh());
  blocked.CreateKey("x");
  EXPECT_FALSE(blocked.Save());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "blocked"));
}

}  // namespace
