// The loader libraries end to end, as the program binds them: the real
// library and a library of fake formats loaded from a private folder, their
// loaders made by name, logs imported through the protocol driver, stored
// loaders read back, and every trace of the libraries gone once they close.

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvVersions.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/loaders/Formats.h"
#include "model/loaders/ImportProtocol.h"
#include "model/loaders/Libraries.h"
#include "model/loaders/LoaderClasses.h"
#include "model/storage/Storages.h"
#include "platform/Libraries.h"
#include "tests/model/inputs/InputTesting.h"
#include "tests/model/selection/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// Each stored hit as "<source> <bytes out>".
class TCollectingSink : public TImportSink {
 public:
  Texts hits;
  bool Accepts(THit& /*hit*/) override { return true; }
  int32_t AddHit(THit& hit) override {
    // Copied out at once, since the driver hands over the same hit object for record after record.
    hits.push_back(std::string(hit.Source()) + " " + std::to_string(hit.BytesOut()));
    return 1;
  }
};

Texts IssuesOf(const TInput& input) {
  Texts messages;
  for (int32_t i = 0; i < input.Issues()->Count(); ++i)
    messages.push_back(input.Issues()->GetIssue(i)->Message());
  return messages;
}

// SetUp only places the two libraries. Loading waits for Bind or for the test itself, so a test
// can first put a further library beside them.
class LibraryImport : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFoundationClasses();
    RegisterModelClasses();
    loaders_folder_ = temp_.File("loaders");
    fs::create_directory(loaders_folder_);
    fs::permissions(loaders_folder_, fs::perms::owner_all, fs::perm_options::replace);
    real_path_ = Place(TALLADOR_LOADER_LIBRARY, "libloader.so");
    fake_path_ = Place(TEST_LOADER_FAKE, "libfake.so");
  }
  // Runs after a failed ASSERT too, so the libraries are let go before the temporary folder is
  // removed. A second Unbind only sets empty references to null again.
  void TearDown() override { Unbind(); }

  std::string Place(const std::string& library, const std::string& name) {
    const std::string path = loaders_folder_ + "/" + name;
    // Raises if the name is taken, so a test that places several libraries under one name has to
    // remove each before the next.
    fs::copy_file(library, path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
    return path;
  }

  // Loads the folder and binds its libraries into the program's registry.
  void Bind() {
    libraries_ = MakeRef<TLoaderLibraries>();
    // Collects the failures of both steps, loading and binding, so either one fails the test with
    // its reason.
    TSkippedLibraries skipped;
    libraries_->LoadFolder(loaders_folder_, skipped);
    registry_ = MakeRef<TLoaderClasses>();
    registry_->SetSorted(true);
    libraries_->BindInto(*registry_, Factory(), skipped);
    for (const TSkippedLibrary& entry : skipped)
      ADD_FAILURE() << entry.file_name << ": " << entry.reason;
  }
  // The registry goes first, as the classes it refers to lie in the libraries. Loaders and formats
  // that a test made must be gone by then as well, or their code would be unloaded under them.
  void Unbind() {
    registry_ = nullptr;
    libraries_ = nullptr;
  }

  // A new loader of the bound class of that format name.
  TRef<TLoader> MakeLoader(const std::string& format_name) {
    // Bind has to come first, and the name must be one that it bound: the class is used at once.
    TAdvClass loader_class = registry_->GetByName(format_name);
    return TRef<TLoader>(static_cast<TLoader*>(loader_class->CreateInstance()));
  }

  // The log files of a folder input over `files` (name, text).
  TRef<TGenericFolder> LogFolder(const std::vector<std::pair<std::string, std::string>>& files) {
    // The closing slash matters, because the file names are appended directly.
    const std::string folder_path = temp_.File("logs") + "/";
    fs::create_directory(folder_path);
    for (const auto& [name, text] : files) TTempFolder::Write(folder_path + name, text);
    auto folder = MakeRef<TGenericFolder>();
    folder->SetName(folder_path);
    folder->SetSearch(true);
    folder->SetMask("*.log");
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which a function with a
    // result does not allow.
    EXPECT_TRUE(folder->Verify());
    return folder;
  }

  // Looks by file name, so the tests do not depend on the order in which the folder lists its
  // inputs. On null a failure is already recorded, but the caller still has to stop.
  static TInput* InputNamed(const TGenericFolder& folder, const std::string& file_name) {
    for (int32_t i = 0; i < folder.GetInputCount(); ++i) {
      TInput* input = folder.GetInput(i);
      if (fs::path(input->Name()).filename() == file_name) return input;
    }
    ADD_FAILURE() << "no input " << file_name;
    return nullptr;
  }

  TTempFolder temp_;
  std::string loaders_folder_;
  std::string real_path_;
  std::string fake_path_;
  TRef<TLoaderLibraries> libraries_;
  TRef<TLoaderClasses> registry_;
};

// The names of the factory's classes that lie in a loaded file.
Texts FactoryClassesIn(const void* library) {
  Texts names;
  Factory().ForEach([&](TAdvHashable* item) {
    TAdvClass klass = static_cast<TAdvClassHashable*>(item)->ClassReference();
    // The name is copied into a string, so the list stays usable after the library is unloaded and
    // klass->name points nowhere.
    if (platform::LibraryOfAddress(klass) == library) names.emplace_back(klass->name);
  });
  return names;
}

bool StillLoaded(const std::string& path) {
  // RTLD_NOLOAD loads nothing and gives a handle only if the library is already in the process.
  // Such a handle counts as one more reference, so it is closed at once; otherwise the question
  // itself would keep the library loaded.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) ::dlclose(handle);
  return handle != nullptr;
}

// The custom loader's settings in the stored text form: date, time, user and
// bytes out in columns 0 to 3, day first.
std::string CustomSettings(const std::string& timezone) {
  // Eight hex digits for each of 22 attributes, 176 in all. Attributes 0, 1, 2 and 11 get the four
  // columns, and the others share one filler.
  std::string indices;
  for (int attribute = 0; attribute < 22; ++attribute) {
    const char* index = attribute == 0    ? "00000000"
                        : attribute == 1  ? "01000000"
                        : attribute == 2  ? "02000000"
                        : attribute == 11 ? "03000000"
                                          : "FFFFFFFF";
    indices += index;
  }
  // Only the time zone is left to the caller. The separator is a single blank, which is how the
  // lines of custom.log are divided, and their dates, such as 14/01/2008, make sense only with the
  // day first.
  return "<object name=\"CustomLoader\" classname=\"TCustomLoader\">\n"
         "  <string name=\"Timezone\"><![CDATA[" +
         timezone +
         "]]></string>\n"
         "  <object name=\"Hash\" classname=\"TFormatHash\">\n"
         "    <real name=\"Balance\">0.85</real>\n"
         "  </object>\n"
         "  <string name=\"Default\"><![CDATA[]]></string>\n"
         "  <object name=\"DateFormat\" classname=\"TDateParser\">\n"
         "    <string name=\"Indices\"><![CDATA[D/M/Y]]></string>\n"
         "  </object>\n"
         "  <binary name=\"Indices\">" +
         indices +
         "</binary>\n"
         "  <string name=\"Separator\"><![CDATA[ ]]></string>\n"
         "</object>\n";
}

// The loader's settings as its own writer puts them, so two loaders can be compared as text.
std::string SettingsOf(TLoader& loader) {
  auto memory = MakeRef<TAdvStretchMemory>();
  loader.SaveToStreamWith(memory.get(), &TAdvXMLWriter::ClassInfo());
  std::string text(static_cast<std::size_t>(memory->GetSize()), '\0');
  // Writing leaves the position at the end, so without going back the read would find nothing.
  memory->SetPosition(0);
  if (!text.empty()) memory->Read(text.data(), static_cast<int32_t>(text.size()));
  return text;
}

// Takes the same XML form that SettingsOf gives.
void LoadSettings(TLoader& loader, const std::string& text) {
  loader.LoadFromStreamWith(input_testing::MemoryOf(text).get(), &TAdvXMLReader::ClassInfo());
}

TEST_F(LibraryImport, BindsBothLibrariesNewestFirstWithTheirClasses) {
  // Asked by path and before Bind, so the category can be read without the library being bound.
  EXPECT_EQ(FileVersionValue(fake_path_, "Category"), "Vorlex Loader 4.3");
  Bind();
  ASSERT_EQ(libraries_->Count(), 2);
  // The real library comes first because 2 beats 0 in the third place. The other tests rely on
  // this when they take index 0 for the real library and 1 for the fake one.
  EXPECT_EQ(VersionToString(libraries_->GetLibrary(0)->Version()), "4.3.2.1");
  EXPECT_EQ(VersionToString(libraries_->GetLibrary(1)->Version()), "4.3.0.7");
  const void* real = platform::LibraryIdentity(libraries_->GetLibrary(0)->Handle());
  const void* fake = platform::LibraryIdentity(libraries_->GetLibrary(1)->Handle());

  TAdvClass custom = registry_->GetByName("Custom");
  // Written in small letters on purpose of the check: the registered name is "Fake", and the
  // lookup has to find it regardless of case.
  TAdvClass fake_loader = registry_->GetByName("fake");
  EXPECT_EQ(platform::LibraryOfAddress(custom), real);
  EXPECT_EQ(platform::LibraryOfAddress(fake_loader), fake);
  EXPECT_EQ(Factory().GetClass("TCustomLoader"), custom);
  EXPECT_EQ(Factory().GetClass("TFakeLoader"), fake_loader);
  EXPECT_EQ(registry_->FormClassForClass(custom), "TfrmCustom");
  EXPECT_EQ(registry_->FormClassForClass(fake_loader), "TfrmLoader");
}

TEST_F(LibraryImport, ImportsThroughTheBoundLoadersAndLeavesNothingBehind) {
  Bind();
  ASSERT_EQ(libraries_->Count(), 2);
  const void* real = platform::LibraryIdentity(libraries_->GetLibrary(0)->Handle());
  const void* fake = platform::LibraryIdentity(libraries_->GetLibrary(1)->Handle());
  {
    // The block ends the inputs, the loaders and the formats they made before Unbind takes away
    // the code they run on.
    TRef<TGenericFolder> logs = LogFolder({
        // Blank lines before the head are passed over by recognition.
        {"hits.log", "\r\n  \n#fake hits\nalice 10\nbob 20\n"},
        {"raising.log", "#fake raising\nalice 1\nbad one\nbob 2\nbad two\ncarol 3\n"},
        {"shut.log", "#fake shut\nalice 1\n"},
        {"other.log", "nothing any format knows\n"},
        {"custom.log", "14/01/2008 12:30:05 fred 512\n15/01/2008 07:00:00 wilma 64\n"},
    });
    ASSERT_EQ(logs->GetInputCount(), 5);
    TRef<TLoader> fake_loader = MakeLoader("Fake");
    TRef<TLoader> custom_loader = MakeLoader("Custom");
    LoadSettings(*custom_loader, CustomSettings("+00:00"));

    struct Case {
      const char* file;
      TLoader* loader;
      const char* format_class;  // null: not recognised
      Texts hits;
      Texts issues;  // each a part of an issue's message
    } cases[] = {
        {"hits.log", fake_loader.get(), "TFakeHitFormat", {"alice 10", "bob 20"}, {}},
        {"raising.log",
         fake_loader.get(),
         "TFakeRaisingFormat",
         {"alice 1", "bob 2", "carol 3"},
         {"Fake refuses 'bad one'", "Fake refuses 'bad two'"}},
        {"shut.log", fake_loader.get(), "TFakeShutFormat", {}, {"Fake format will not open"}},
        {"other.log", fake_loader.get(), nullptr, {}, {"No hits were found in other.log"}},
        {"custom.log", custom_loader.get(), "TCustomFormat", {"fred 512", "wilma 64"}, {}},
    };
    // In raising.log the two bad lines each leave an issue and reading goes on, so all three hits
    // arrive. shut.log is recognised although its format fails to open, which gives an issue and
    // no hits. Only other.log finds no format.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file);
      TInput* input = InputNamed(*logs, c.file);
      ASSERT_NE(input, nullptr);
      // Made anew for each case, so no hit of one log can show up in the next.
      TCollectingSink sink;
      THit hit;
      const TImportOutcome outcome = ImportInput(*c.loader, *input, hit, sink, {});
      EXPECT_EQ(outcome.recognised, c.format_class != nullptr);
      EXPECT_EQ(sink.hits, c.hits);
      EXPECT_EQ(input->GetHits(), c.hits.size());
      const Texts issues = IssuesOf(*input);
      // Has to stop the test on a difference, as the loop below uses one index for both lists.
      ASSERT_EQ(issues.size(), c.issues.size()) << ::testing::PrintToString(issues);
      for (std::size_t i = 0; i < issues.size(); ++i)
        EXPECT_NE(issues[i].find(c.issues[i]), std::string::npos) << issues[i];
      if (c.format_class) {
        TFormat* format = c.loader->FormatFor(*input);  // kept for the input's name
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format->ClassName(), c.format_class);
      }
    }
  }
  // Made by the loaders: the format classes are in the factory too.
  const Texts fake_classes = FactoryClassesIn(fake);
  const Texts real_classes = FactoryClassesIn(real);
  for (const char* name :
       {"TFakeLoader", "TFakeHitFormat", "TFakeRaisingFormat", "TFakeShutFormat"})
    EXPECT_NE(std::find(fake_classes.begin(), fake_classes.end(), name), fake_classes.end())
        << name;
  EXPECT_NE(std::find(real_classes.begin(), real_classes.end(), "TCustomLoader"),
            real_classes.end());

  Unbind();
  for (const Texts* names : {&fake_classes, &real_classes}) {
    for (const std::string& name : *names) EXPECT_EQ(Factory().GetClass(name), nullptr) << name;
  }
  // Belongs to the program and not to a library, so closing the libraries must leave it in place.
  EXPECT_NE(Factory().GetClass("TLoader"), nullptr);
  EXPECT_FALSE(StillLoaded(real_path_));
  EXPECT_FALSE(StillLoaded(fake_path_));
}

TEST_F(LibraryImport, AStoredLoaderIsMadeAgainOnlyWhileItsLibraryIsBound) {
  const std::string path = temp_.File("Custom.Storage");
  // A new object on the same path each time, so whatever a loaded storage holds can only have come
  // from the file.
  auto new_storage = [&] {
    auto storage = MakeRef<TStorage>();
    storage->SetPath(path);
    // release gives up the pointer here, and the storage takes the volume over.
    storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
    return storage;
  };
  // Already closed when returned, so the callers look at what Load brought into memory.
  auto loaded_storage = [&] {
    TRef<TStorage> storage = new_storage();
    storage->Open();
    storage->Load();
    storage->Close();
    return storage;
  };

  Bind();
  std::string settings;
  {
    TRef<TStorage> storage = new_storage();
    storage->CreateNew();
    TRef<TLoader> loader = MakeLoader("Custom");
    LoadSettings(*loader, CustomSettings("+01:00"));
    // Taken from the loader and not from CustomSettings, as the writer may lay the text out
    // differently. It must come before release, after which `loader` holds nothing.
    settings = SettingsOf(*loader);
    storage->SetLoader(loader.release());
    storage->Inputs()->AddInput("/logs/one.log", TGenericFile::ClassInfo());
    storage->Save();
    storage->Close();
  }
  {
    TRef<TStorage> storage = loaded_storage();
    EXPECT_STREQ(storage->Loader()->ClassName(), "TCustomLoader");
    // The class name alone could belong to any class of that name; the address shows that the
    // loader comes from the library now open.
    EXPECT_EQ(platform::LibraryOfAddress(&storage->Loader()->ClassType()),
              platform::LibraryIdentity(libraries_->GetLibrary(0)->Handle()));
    EXPECT_EQ(SettingsOf(*storage->Loader()), settings);
    EXPECT_EQ(storage->Loader()->Timezone(), "+01:00");
    EXPECT_EQ(storage->Inputs()->Count(), 1);
  }

  // Without the library the header's class is unknown: the plain loader
  // stays, and the rest of the storage loads.
  Unbind();
  // The same file as before, which shows that a storage can be read without the library that made
  // its loader.
  TRef<TStorage> storage = loaded_storage();
  EXPECT_STREQ(storage->Loader()->ClassName(), "TLoader");
  EXPECT_EQ(storage->Inputs()->Count(), 1);
}

// A library's exports run inside the program: whatever they raise is caught
// in the core, and the library is unloaded with nothing of it left behind.
TEST_F(LibraryImport, WhatALibrarysOpenRaisesSkipsOnlyThatLibrary) {
  // The first library's own message has to reach the reason. The second raises something that
  // carries no message to show, so a general text stands in.
  const struct {
    const char* library;
    const char* reason;
  } cases[] = {
      {TEST_LOADER_RAISING_OPEN, "Open refused by the raising library"},
      {TEST_LOADER_RAISING_OPEN_OTHER, "raised an unknown exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    const std::string path = Place(c.library, "raising.so");
    libraries_ = MakeRef<TLoaderLibraries>();
    TSkippedLibraries skipped;
    libraries_->LoadFolder(loaders_folder_, skipped);
    ASSERT_EQ(libraries_->Count(), 2);  // the real and the fake library
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].file_name, path);
    EXPECT_NE(skipped[0].reason.find(c.reason), std::string::npos) << skipped[0].reason;
    EXPECT_EQ(Factory().GetClass("TRaisingLoader"), nullptr);
    EXPECT_FALSE(StillLoaded(path));
    // Both steps are needed before the next round, which uses the same path: Place refuses a name
    // that is taken, and a library still loaded under that path could be handed back in place of
    // the new one.
    Unbind();
    fs::remove(path);
  }
}

TEST_F(LibraryImport, ALibraryWhoseRegistryRaisesIsNotBound) {
  const std::string path = Place(TEST_LOADER_RAISING_LOADERS, "raising.so");
  libraries_ = MakeRef<TLoaderLibraries>();
  TSkippedLibraries skipped;
  libraries_->LoadFolder(loaders_folder_, skipped);
  // All three load, as this library raises only when its loaders are asked for during binding.
  ASSERT_EQ(libraries_->Count(), 3);
  registry_ = MakeRef<TLoaderClasses>();
  // Called directly and not through Bind, which would turn the expected skipped entry into a test
  // failure.
  libraries_->BindInto(*registry_, Factory(), skipped);
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_EQ(skipped[0].file_name, path);
  EXPECT_NE(skipped[0].reason.find("Export Loaders failed: Loaders refused by the raising library"),
            std::string::npos)
      << skipped[0].reason;
  // -1 means not found. The other two libraries must still be bound, so one failing export does
  // not end the binding.
  EXPECT_EQ(registry_->IndexOfName("Raising"), -1);
  EXPECT_NE(registry_->IndexOfName("Custom"), -1);
  EXPECT_NE(registry_->IndexOfName("Fake"), -1);
}

TEST_F(LibraryImport, WhatALibrarysCloseRaisesDoesNotKeepItLoaded) {
  const std::string path = Place(TEST_LOADER_RAISING_CLOSE, "raising.so");
  // Passes without a skipped entry, since this library raises only when it is closed.
  Bind();
  ASSERT_EQ(libraries_->Count(), 3);
  EXPECT_NE(registry_->IndexOfName("Raising"), -1);
  // An exception that got out of here would fail the test, so the closing has to catch it and
  // still unload the library.
  Unbind();
  EXPECT_EQ(Factory().GetClass("TRaisingLoader"), nullptr);
  EXPECT_FALSE(StillLoaded(path));
}

}  // namespace
