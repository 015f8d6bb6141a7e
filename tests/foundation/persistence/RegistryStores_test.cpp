/*
 * Exercises a tree of registry keys and typed values that is kept in a text file. CreateKey,
 * SetValue and DeleteKey change the tree in memory, Save writes it out, and Refresh brings in what
 * the file holds; Text and SetText convert between tree and text without a file. The tests compare
 * the whole text, so order, escapes and type names are all fixed by them.
 */
#include "foundation/persistence/RegistryStores.h"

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
  auto& vorlex = store.CreateKey("Software\\Vorlex");
  // The lengths are given by hand so that the closing zero byte becomes part of the data; a plain
  // literal would stop before it, and the text would lack its %00.
  TRegistryStore::SetValue(vorlex, "", kRegString, std::string("Tallador\0", 9));
  TRegistryStore::SetValue(vorlex, "Count", kRegDWord, std::string("\x2a\0\0\0", 4));
  TRegistryStore::SetValue(vorlex, "a=b;[c]%", kRegBinary, std::string("\x00\xff", 2));
  TRegistryStore::SetValue(vorlex, "Path", kRegExpandString, std::string("%HOME%\n\0", 8));
  TRegistryStore::SetValue(vorlex, "Odd", 9, "xy");
  store.CreateKey("Software\\Empty");
  TRegistryStore::SetValue(store.Root(), "Top", kRegQWord, std::string(8, '\1'));
  ASSERT_TRUE(store.Save());

  // Keys come out sorted, Empty before Vorlex although it was created later, while values keep the
  // order in which they were set. Type 9 has no name, so its number is written and its data as
  // hex: "xy" becomes 7879.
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
  EXPECT_EQ(std::filesystem::status(store.Path()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  TRegistryStore again(store.Path());
  ASSERT_TRUE(again.Refresh());
  EXPECT_EQ(again.Text(), text);
  // Case, doubled backslashes and those at either end make no difference to finding a key.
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
  // "Loose" stands before any header and so belongs to the root. A damaged header does not change
  // the current key, which is why "Kept" and "Also" both land in [Good]. The last line counts even
  // without a line break.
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

TEST(RegistryStores, SeesChangesOthersSavedAndKeepsTheOldFileOnFailure) {
  TTempFolder folder;
  TRegistryStore first(folder / "HKEY_CLASSES_ROOT.ini");
  TRegistryStore second(folder / "HKEY_CLASSES_ROOT.ini");
  ASSERT_TRUE(first.Refresh());
  ASSERT_TRUE(second.Refresh());
  first.CreateKey("CLSID\\{1}");
  ASSERT_TRUE(first.Save());
  // The second store loaded its tree before the first one saved, so only this call can show it the
  // new key.
  ASSERT_TRUE(second.Refresh());
  EXPECT_NE(second.FindKey("clsid\\{1}"), nullptr);
  EXPECT_FALSE(second.DeleteKey("CLSID"));  // it has a sub-key
  EXPECT_FALSE(second.DeleteKey(""));
  EXPECT_TRUE(second.DeleteKey("CLSID\\{1}"));
  ASSERT_TRUE(second.Save());
  ASSERT_TRUE(first.Refresh());
  EXPECT_EQ(first.FindKey("CLSID\\{1}"), nullptr);

  // A folder where the file should be: nothing is written, nothing is lost.
  TRegistryStore blocked(folder / "blocked");
  std::filesystem::create_directories(folder / "blocked");
  EXPECT_FALSE(blocked.Refresh());
  blocked.CreateKey("x");
  EXPECT_FALSE(blocked.Save());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "blocked"));
}

}  // namespace
