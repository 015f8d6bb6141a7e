/*
 * Checks TAdvRegistry, a filer that keeps registry keys and values in ini files, with a file of
 * its own for each root key tested here. A registry gets a root and a mode, moves to a key with
 * SetKey, and then Field names the value that the following Define call reads or writes. Several
 * tests write inside an inner block and read after it, so the writer is gone before the file or a
 * second registry is looked at. The fixture points XDG_CONFIG_HOME into a temporary folder, which
 * keeps each test away from the user's real settings.
 */
#include "foundation/documents/AdvRegistries.h"

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/support/AdvSystem.h"
#include "tests/foundation/persistence/FilerKindsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TTempFolder;

// Each test has a settings folder of its own.
class AdvRegistries : public ::testing::Test {
 protected:
  AdvRegistries() { RegisterTestClasses(); }

  // Root and mode come before the caller's first SetKey. Changing the root drops the open key, and
  // the mode decides whether SetKey makes a missing key or raises.
  TRef<TAdvRegistry> Registry(bool writing, TRegistryKey root = kHKeyCurrentUser) {
    auto registry = MakeRef<TAdvRegistry>();
    registry->SetRootKey(root);
    registry->SetWriting(writing);
    return registry;
  }

  // The message of what `body` raised; empty when it raised nothing.
  template <class F>
  static std::string RaisedBy(F&& body) {
    // Only EAdvRegistry is caught; any other exception goes on to the test framework and fails the
    // test.
    try {
      body();
    } catch (const EAdvRegistry& e) {
      return e.Reason();
    }
    return {};
  }

  // Declared first because the members below are initialised from its path. They are also
  // destroyed before it, in reverse order.
  TTempFolder folder_;
  TEnvironmentScope environment_{{"XDG_CONFIG_HOME", folder_ / "config"}};
  // The settings folder, below folder_ and in full.
  const std::string settings_relative_ = "config/Vorlex/Tallador Ambertin 4.3/";
  const std::string settings_ = folder_ / settings_relative_;
};

TEST_F(AdvRegistries, StartsAtTheCurrentUsersRoot) {
  auto registry = MakeRef<TAdvRegistry>();
  EXPECT_EQ(registry->RootKey(), kHKeyCurrentUser);
  EXPECT_EQ(registry->CurrentKey(), kHKeyCurrentUser);
  EXPECT_FALSE(registry->Writing());
  EXPECT_EQ(registry->KeyStack().Count(), 0);
  EXPECT_EQ(registry->MachineName(), "");
  EXPECT_EQ(RegistryFileName(kHKeyClassesRoot), settings_ + "File Types and Classes.ini");
  EXPECT_EQ(RegistryFileName(kHKeyCurrentUser), settings_ + "HKEY_CURRENT_USER.ini");
  // A number that is no known root gives an empty name and raises nothing.
  EXPECT_EQ(RegistryFileName(0x1234), "");
}

TEST_F(AdvRegistries, ValuesOfEveryKindReadBackUnchanged) {
  auto kinds = MakeRef<TTestKinds>();
  kinds->Fill();
  uint8_t blob[5] = {0, 1, 2, 0xFE, 0xFF};
  {
    auto writer = Registry(true);
    writer->SetKey("Software\\Vorlex\\Tallador");
    EXPECT_NE(writer->CurrentKey(), kHKeyCurrentUser);
    EXPECT_EQ(writer->KeyPath(), "Software\\Vorlex\\Tallador");
    kinds->Define(*writer);
    writer->Field("Blob").DefineBinary(blob, sizeof blob);
    std::string empty;
    writer->Field("").DefineString(empty);  // the key's default value
  }
  const std::string text = ReadWholeFile(settings_ + "HKEY_CURRENT_USER.ini");
  // Text is stored with its terminator, written %00, and line breaks are escaped so that a value
  // stays on one line of the file.
  EXPECT_NE(text.find("Text=sz:Grüße \"quoted\"%0D%0Asecond line%00\n"), std::string::npos) << text;
  // Numbers are the hex digits of their bytes, low byte first and in their own width: two bytes
  // for Small, one for Flag.
  EXPECT_NE(text.find("Small=dword:feff\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Flag=dword:01\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Large=binary:"), std::string::npos) << text;

  auto reader = Registry(false);
  // Key names match in any letter case, and so do value names: "BLOB" below finds Blob.
  reader->SetKey("software\\VORLEX\\tallador");
  auto read = MakeRef<TTestKinds>();
  read->Define(*reader);
  ExpectSameKinds(*read, *kinds);
  // Larger than the stored value and filled with 9, to show that reading replaces the first five
  // bytes and leaves the other three alone.
  uint8_t back[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  reader->Field("Blob").DefineBinary(back, sizeof back);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 8),
            std::string("\x00\x01\x02\xFE\xFF\x09\x09\x09", 8));
  // Starts non-empty, so that an empty result proves the value was really read.
  std::string default_value = "x";
  reader->Field("").DefineString(default_value);
  EXPECT_EQ(default_value, "");
  // The size of a text includes its terminator, hence the extra 1.
  EXPECT_EQ(reader->FieldSize("Text"), static_cast<int32_t>(kinds->text.size() + 1));
  EXPECT_EQ(reader->DataSize("Blob"), 5);
  EXPECT_TRUE(reader->ValueExists("BLOB"));
  EXPECT_FALSE(reader->ValueExists("Missing"));
}

TEST_F(AdvRegistries, ReadingReportsMissingAndMismatchedValues) {
  {
    auto writer = Registry(true);
    writer->SetKey("Software\\Vorlex");
    std::string name = "Tallador";
    writer->Field("Name").DefineString(name);
    int32_t count = 7;
    writer->Field("Count").DefineInteger(count);
  }
  auto reader = Registry(false);
  reader->SetKey("Software\\Vorlex");
  int32_t integer = 0;
  int16_t small = 0;
  std::string text;
  uint8_t room[2];
  struct Case {
    const char* what;
    std::function<void()> body;
    std::string message;
  };
  // The kind is checked before the size. Count holds four bytes: reading it into two as an integer
  // fails on size, while reading it as binary reports the type, although the room is too small
  // there as well. A missing text is reported as a size that cannot be determined, a missing
  // integer as a failed read.
  const Case cases[] = {
      {"int from string", [&] { reader->Field("Name").DefineInteger(integer); },
       "Different data type in 'Name', expected Integer"},
      {"string from int", [&] { reader->Field("Count").DefineString(text); },
       "Different data type in 'Count', expected String"},
      {"missing", [&] { reader->Field("Gone").DefineInteger(integer); },
       "Unable to read value 'Gone' [2]"},
      {"too small", [&] { reader->Field("Count").DefineInteger16(small); },
       "Unable to read value 'Count' [75]"},
      {"binary too small", [&] { reader->Field("Count").DefineBinary(room, 2); },
       "Different data type in 'Count', expected Binary"},
      {"missing string", [&] { reader->Field("Gone").DefineString(text); },
       "Unable to determine the size of 'Gone'"},
      {"field size", [&] { reader->FieldSize("Gone"); }, "Unable to determine the size of 'Gone'"},
      {"data size", [&] { reader->DataSize("Gone"); }, "No such file or directory"},
      {"missing key", [&] { reader->SetKey("Software\\Nobody"); },
       "Unable to change to key 'Software\\Nobody'"},
      {"write while reading",
       [&] {
         // Switching the mode does not reopen the key, which was opened for reading, so the write
         // is still refused. The mode stays on for the delete case after this one. The missing-key
         // case has to come earlier, because in writing mode SetKey would make the key.
         reader->SetWriting(true);
         reader->Field("Count").DefineInteger(integer);
       },
       "Unable to write value 'Count'"},
      {"delete while reading", [&] { reader->DeleteValue("Count"); },
       "Unable to delete value Count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RaisedBy(c.body), c.message);
  }
  // A failed SetKey left the open key as it was.
  EXPECT_EQ(reader->KeyPath(), "Software\\Vorlex");
}

TEST_F(AdvRegistries, WritingMakesKeysAndDeletesWhatItIsTold) {
  auto registry = Registry(true);
  registry->SetKey("Software\\Vorlex\\Tallador\\Columns");
  // Paths start at the root and not at the open key, so this goes back up from Columns. The first
  // call made every key on its way, including Tallador, which the list below finds.
  registry->SetKey("Software\\Vorlex");
  int32_t one = 1;
  registry->Field("One").DefineInteger(one);
  auto names = MakeRef<TAdvStrings>();
  // GetKeyNames must replace what the list held: only "Tallador" may be left. It lists direct
  // sub-keys, so Columns does not appear.
  names->Add("stale");
  registry->GetKeyNames(*names);
  ASSERT_EQ(names->Count(), 1);
  EXPECT_EQ(names->GetString(0), "Tallador");

  // A key that still has sub-keys is not deleted, so Columns has to go first. Names are relative
  // to the open key, and a key that is already gone raises the same message.
  EXPECT_EQ(RaisedBy([&] { registry->DeleteKey("Tallador"); }), "Unable to delete key Tallador");
  registry->DeleteKey("Tallador\\Columns");
  registry->DeleteKey("TALLADOR");
  registry->GetKeyNames(*names);
  EXPECT_EQ(names->Count(), 0);
  EXPECT_EQ(RaisedBy([&] { registry->DeleteKey("Tallador"); }), "Unable to delete key Tallador");

  registry->DeleteValue("one");
  EXPECT_FALSE(registry->ValueExists("One"));
  EXPECT_EQ(RaisedBy([&] { registry->DeleteValue("One"); }), "Unable to delete value One");

  registry->CloseKey();
  EXPECT_EQ(registry->CurrentKey(), kHKeyCurrentUser);
  EXPECT_EQ(registry->KeyPath(), "");
  // Back at the root, the direct sub-key is "Software".
  registry->GetKeyNames(*names);
  ASSERT_EQ(names->Count(), 1);
  EXPECT_EQ(names->GetString(0), "Software");
}

TEST_F(AdvRegistries, RootKeysHaveFilesOfTheirOwn) {
  {
    auto writer = Registry(true, kHKeyClassesRoot);
    writer->SetKey("VxReportBho.VorlexReportProtocol\\CLSID");
    std::string id = "{B1E2}";
    writer->Field("").DefineString(id);
  }
  EXPECT_TRUE(std::filesystem::exists(settings_ + "File Types and Classes.ini"));
  EXPECT_FALSE(std::filesystem::exists(settings_ + "HKEY_CLASSES_ROOT.ini"));
  // Writing below one root must not make a file for another.
  EXPECT_FALSE(std::filesystem::exists(settings_ + "HKEY_CURRENT_USER.ini"));
  auto reader = Registry(false, kHKeyClassesRoot);
  reader->SetKey("VxReportBho.VorlexReportProtocol\\CLSID");
  std::string id;
  reader->Field("").DefineString(id);
  EXPECT_EQ(id, "{B1E2}");
  // Drops the open key and returns to the top of the new root, where the key just read does not
  // exist.
  reader->SetRootKey(kHKeyCurrentUser);
  EXPECT_EQ(reader->CurrentKey(), kHKeyCurrentUser);
  EXPECT_EQ(RaisedBy([&] { reader->SetKey("VxReportBho.VorlexReportProtocol"); }),
            "Unable to change to key 'VxReportBho.VorlexReportProtocol'");
}

// A settings folder of an earlier version keeps the classes root (the report
// viewer's registration) in "HKEY_CLASSES_ROOT.ini": it is still read, and
// moves to today's name unless a file of that name is there already or the
// move fails (here a folder in its place).
TEST_F(AdvRegistries, TheClassesRootIsReadFromAnEarlierVersionsFile) {
  namespace fs = std::filesystem;
  const std::string earlier = settings_ + "HKEY_CLASSES_ROOT.ini";
  const std::string today = settings_ + "File Types and Classes.ini";
  // Builds the text the registry itself would write: the key path as the section name, then the
  // default value, whose name before the "=" is empty.
  const auto file_with_id = [](const std::string& id) {
    return "[VxReportBho.VorlexReportProtocol\\CLSID]\n=sz:" + id + "%00\n";
  };
  struct Case {
    const char* what;
    const char* today;  // nullptr: no such file; "": a folder in its place
    const char* read;
    bool earlier_stays;
  };
  const Case cases[] = {
      {"earlier file only", nullptr, "{OLD}", false},
      {"both files", "{NEW}", "{NEW}", true},
      {"no move possible", "", "{OLD}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder; otherwise the file moved in the first case would
    // still be there for the later ones.
    fs::remove_all(settings_);
    fs::create_directories(settings_);
    folder_.Write(settings_relative_ + "HKEY_CLASSES_ROOT.ini", file_with_id("{OLD}"));
    if (c.today && *c.today) {
      folder_.Write(settings_relative_ + "File Types and Classes.ini", file_with_id(c.today));
    }
    if (c.today && !*c.today) fs::create_directory(today);

    auto reader = Registry(false, kHKeyClassesRoot);
    reader->SetKey("VxReportBho.VorlexReportProtocol\\CLSID");
    std::string id;
    reader->Field("").DefineString(id);
    EXPECT_EQ(id, c.read);
    EXPECT_EQ(fs::exists(earlier), c.earlier_stays);
    if (!c.earlier_stays) {
      // The move must keep the content byte for byte.
      EXPECT_EQ(ReadWholeFile(today), file_with_id("{OLD}"));
    }
  }
}

// The system's own reason reaches the user when the settings file cannot be
// read, here a folder where the file should be.
TEST_F(AdvRegistries, AnUnreadableSettingsFileGivesTheSystemsReason) {
  std::filesystem::create_directories(settings_ + "HKEY_CURRENT_USER.ini");
  auto reader = Registry(false);
  // DataSize passes on the system's text alone, just as it does for a missing value.
  EXPECT_EQ(RaisedBy([&] { reader->DataSize("Count"); }), "Is a directory");
}

TEST_F(AdvRegistries, OnlyThisComputersRegistryIsReached) {
  auto registry = Registry(true);
  // Setting a foreign name is accepted; the refusal comes only when a key is to be opened.
  registry->SetMachineName("\\\\fileserver");
  EXPECT_EQ(RaisedBy([&] { registry->SetKey("Software"); }),
            "Unable to connect to remote registry on '\\\\fileserver'");
  // This computer's own name counts as local, so SetKey raises nothing and the message is empty.
  registry->SetMachineName("\\\\" + SystemComputerName());
  EXPECT_EQ(RaisedBy([&] { registry->SetKey("Software"); }), "");
}

TEST_F(AdvRegistries, ObjectsAreReadFromTheKeyThatNamesTheirClass) {
  {
    auto writer = Registry(true);
    writer->SetKey("Software\\Objects");
    auto other = MakeRef<TTestOther>();
    other->value = 99;
    TAdvObject* object = other.get();
    // The fields go into the current key; DefineBegin/End then write the
    // class name into the sub-key the reader looks in.
    writer->Field("Other").DefineObject(object);
    // DefineObject leaves the class name behind here, and the DefineBegin that follows stores it
    // as the default value of the sub-key.
    EXPECT_EQ(writer->ObjectClassName(), "TTestOther");
    // Opens the sub-key named by the field and remembers the key above it on the stack; DefineEnd
    // goes back there. Each Begin therefore needs its End.
    writer->Field("Other").DefineBegin();
    EXPECT_EQ(writer->KeyPath(), "Software\\Objects\\Other");
    EXPECT_EQ(writer->KeyStack().Count(), 1);
    writer->DefineEnd();
    EXPECT_EQ(writer->KeyPath(), "Software\\Objects");
    EXPECT_EQ(writer->KeyStack().Count(), 0);
    // No object was written just before this, so the class name comes from the field: "Items1"
    // gives "Item". A field such as "Fresh" in the last test gives none.
    writer->Field("Items1").DefineBegin();
    writer->DefineEnd();
  }
  const std::string text = ReadWholeFile(settings_ + "HKEY_CURRENT_USER.ini");
  // 99 is 0x63, stored low byte first as 63000000. It stands in Software\Objects itself, not in
  // the sub-key Other.
  EXPECT_NE(text.find("[Software\\Objects]\nValue=dword:63000000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Software\\Objects\\Items1]\n=sz:Item%00\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Software\\Objects\\Other]\n=sz:TTestOther%00\n"), std::string::npos)
      << text;

  auto reader = Registry(false);
  reader->SetKey("Software\\Objects");
  // A null pointer asks the reader to make the object. It takes the class name from the sub-key
  // Other but the fields from the current key, and ends up in that key again.
  TTestOther* made = nullptr;
  reader->Field("Other").DefineObject(made);
  ASSERT_NE(made, nullptr);
  // The caller owns the object that was made, so it is put into a TRef straight away.
  TRef<TTestOther> owned(made);
  EXPECT_EQ(made->value, 99);
  EXPECT_EQ(reader->KeyPath(), "Software\\Objects");

  // A held object of another class, a made object of an unexpected class,
  // and a sub-key without a class name.
  TRef<TTestPair> pair = MakeRef<TTestPair>();
  EXPECT_EQ(RaisedBy([&] { reader->Field("Other").DefineObject(pair); }),
            "Expected object TTestPair but found object TTestOther");
  reader->SetKey("Software\\Objects");  // a failed read is left in the sub-key
  TTestPair* wrong = nullptr;
  EXPECT_EQ(RaisedBy([&] { reader->Field("Other").DefineObject(wrong); }),
            "Expected object TTestPair but found object TTestOther");
  // An object of the wrong class must not be handed out; the pointer stays null.
  EXPECT_EQ(wrong, nullptr);
  {
    auto writer = Registry(true);
    // SetKey alone makes the key, and no value is written into it.
    writer->SetKey("Software\\Objects\\Bare");
  }
  reader->SetKey("Software\\Objects");
  TTestOther* none = nullptr;
  EXPECT_EQ(RaisedBy([&] { reader->Field("Bare").DefineObject(none); }),
            "Unable to read value default [2]");
}

TEST_F(AdvRegistries, DefineBeginWithoutAnObjectWritesNoClassName) {
  auto writer = Registry(true);
  writer->SetKey("Software");
  writer->Field("Fresh").DefineBegin();
  writer->DefineEnd();
  // The stack is empty after the matching End, so one more has no key to go back to.
  EXPECT_EQ(RaisedBy([&] { writer->DefineEnd(); }), "No key to return to.");
  writer->SetKey("Software\\Fresh");
  // The empty name asks for the default value, which is where a class name would have been stored.
  EXPECT_FALSE(writer->ValueExists(""));
}

}  // namespace
