// The storage file as a whole: its header and parts written and read back,
// the parts that are missing or damaged, the lock, the day-store walks and
// the volume kinds.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "foundation/FoundationClasses.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/hits/Hits.h"
#include "model/inputs/Containers.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Issues.h"
#include "model/inputs/Periods.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/Storages.h"
#include "platform/Files.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

// A loader class as a loader library registers one.
class TTestLoader : public TLoader {
  // Adds no settings of its own, so a test tells this loader from a plain one by its class alone.
  ADV_CLASS(TTestLoader, TLoader)
};

// A loader class of a loader library that may be missing, with settings of
// its own.
class TLibraryLoader : public TLoader {
  ADV_CLASS(TLibraryLoader, TLoader)
 public:
  // A setting the base class does not have, so getting it back shows that the stored part was read
  // by this class.
  std::string mode;
  // One description serves both directions: Save takes "strict" out of `mode` through it and Load
  // puts it back. The inherited fields come first, the time zone among them.
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Mode").DefineString(mode);
  }
};

// Plays a loader library being present or missing. The class itself is always linked in; only its
// factory entry, by which a load finds classes by name, comes and goes.
void RegisterLibraryLoader(bool registered) {
  if (registered) {
    Factory().Register(&TLibraryLoader::ClassInfo());
    return;
  }
  // The entry is only noted during the walk and removed after it, so the factory's collection does
  // not change while ForEach is going through it. It stays null when the class is not registered,
  // and then nothing is removed.
  TAdvHashable* entry = nullptr;
  Factory().ForEach([&](TAdvHashable* item) {
    if (static_cast<TAdvClassHashable*>(item)->ClassReference() == &TLibraryLoader::ClassInfo())
      entry = item;
  });
  if (entry) Factory().Remove(entry);
}

// A storage whose parts named in `failing` cannot be written.
class TFailingStorage : public TStorage {
  ADV_CLASS(TFailingStorage, TStorage)
 public:
  std::vector<std::string> failing;
  // A part listed in `failing` raises before the base class is reached, so nothing of it gets to
  // the volume. The other parts are written as usual.
  void SavePart(const std::string& name, TAdvPersistent& object, bool compressed) override {
    for (const std::string& part : failing) {
      if (part == name) Error("SavePart", "disk full");
    }
    TStorage::SavePart(name, object, compressed);
  }
};

// A container on a medium that cannot be written.
class TReadOnlyMedium : public TVFSVolume {
  ADV_CLASS(TReadOnlyMedium, TVFSVolume)
 public:
  // Only a first open for writing fails. An open in read mode passes, and so does a further open
  // of a volume already open, which leaves the storage the way of falling back to reading.
  void Open() override {
    if (Mode() != kAfsModeRead && OpenCount() == 0) Error("Open", "Read-only file system");
    TVFSVolume::Open();
  }
};

// Keeps each reported problem in order instead of showing it, so that a test can count the
// warnings as well as read them.
class RecordingContext : public TModelContext {
 public:
  void ReportProblem(const std::string& text) override { problems.push_back(text); }
  std::vector<std::string> problems;
};

class StorageFiles : public ::testing::Test {
 protected:
  // Runs before each test, as gtest builds a new fixture for every one. The header stores the
  // loader by class name, so TTestLoader has to be in the factory before a load can create it.
  StorageFiles() {
    RegisterModelClasses();
    Factory().Register(&TTestLoader::ClassInfo());
  }

  std::string Path() const { return folder_ / "Test.Storage"; }

  // A new storage object of the test's path with a container volume.
  template <class T = TStorage>
  TRef<T> NewStorage() {
    auto storage = MakeRef<T>();
    // The path is set first, and the same path then chooses the volume. The file is not touched
    // until CreateNew or Open.
    storage->SetPath(Path());
    storage->SetVolume(TStorage::NewVolumeFor(Path(), nullptr).release());
    return storage;
  }

  // Created, filled with a little of everything, saved and closed.
  TRef<TStorage> WrittenStorage() {
    // The returned object is closed but still holds its contents in memory. Tests of the file
    // therefore drop it and read through a new object; the Assign and ClearData tests use it as it
    // is.
    TRef<TStorage> storage = NewStorage();
    storage->CreateNew();
    storage->SetProduct("Tallador Ambertin 4.3");
    storage->SetLoader(new TTestLoader());
    // Has to follow SetLoader: set earlier, the time zone would go to the loader being replaced.
    storage->Loader()->SetTimezone("+01:00");
    // The hit count is set by hand and no log is read, so the 12 that GetHits gives after a load
    // can come only from the stored input.
    storage->Inputs()->AddInput("/logs/one.log", TGenericFile::ClassInfo())->SetHits(12);
    // Deliberately not the size of the day store written below, which is 4 bytes. A load that
    // gives 100 has read the stored periods; one that gives 4 has rebuilt them from the files.
    storage->Periods()->AddSize(45000, 100);
    storage->Filters()->Times().SetEnabled(true);
    // Values are interned between BeginUpdate and EndUpdate. Each dictionary here gets a single
    // value, which the tests then look up at index 0.
    storage->BeginUpdate();
    storage->Sources()->Intern("alice");
    storage->Agents()->Intern("Agent/1");
    storage->Resources()->Intern("/index.html");
    storage->SourceIP()->InternAddress(0x0A000001);
    storage->EndUpdate();
    // A hit store is a file named by its day number. These four bytes are no real hits, as the
    // tests here look only at its name and size.
    WriteFile(*storage, "45000", "hits");
    storage->Save();
    storage->Close();
    return storage;
  }

  // Reopened and loaded from the file.
  TRef<TStorage> LoadedStorage() {
    // Closing after the load keeps what was read into memory, such as the sources. Texts kept in
    // windows, such as the resources, need the storage opened again.
    TRef<TStorage> storage = NewStorage();
    storage->Open();
    storage->Load();
    storage->Close();
    return storage;
  }
  // The same, the problems it tells kept in `context`.
  TRef<TStorage> LoadedStorage(RecordingContext& context) {
    // The context is global to the model, so the previous one is put back before the caller's
    // `context` can go out of scope.
    TModelContext* previous = SetModelContext(&context);
    TRef<TStorage> storage = LoadedStorage();
    SetModelContext(previous);
    return storage;
  }
  // The one warning of a load that left out `count` empty items.
  void ExpectDroppedWarning(const RecordingContext& context, int count) const {
    // An ASSERT leaves only this helper, not the calling test. It keeps the index below from being
    // used on an empty list.
    ASSERT_EQ(context.problems.size(), 1u);
    EXPECT_EQ(context.problems[0], "The storage " + Path() + " holds " + std::to_string(count) +
                                       " empty items (stored without its object): left out.");
  }

  // Writes raw bytes under a name, past the storage's own saving of parts. The volume must be
  // open; an empty name means the header, and empty `bytes` still create the file.
  static void WriteFile(TStorage& storage, const std::string& name, const std::string& bytes) {
    TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(storage.Volume(), name);
    file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
    if (!bytes.empty()) file->Stream()->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->Close();
  }
  // Gives the bytes as they are stored, without decoding them. As in WriteFile, the volume must be
  // open and the empty name is the header.
  static std::string ReadFile(TStorage& storage, const std::string& name) {
    TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(storage.Volume(), name);
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    std::string bytes(static_cast<std::size_t>(file->Stream()->GetSize()), '\0');
    if (!bytes.empty()) file->Stream()->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    file->Close();
    return bytes;
  }
  // Runs `change` on the written storage's open volume.
  template <class Change>
  void Edit(Change&& change) {
    // Opens without loading and closes without saving, so `change` works on the files as they lie.
    // A change to the parts' objects has to call Load and Save itself.
    TRef<TStorage> storage = NewStorage();
    storage->Open();
    change(*storage);
    storage->Close();
  }
  // Keeps the order in which the periods are held, so comparing with a list checks their order as
  // well.
  static std::vector<int32_t> Days(const TPeriods& periods) {
    std::vector<int32_t> days;
    for (int32_t i = 0; i < periods.Count(); ++i) days.push_back(periods.GetPeriod(i)->Date());
    return days;
  }

  // Made anew with each fixture, so no test finds the storage file of another.
  volumes_testing::TTempFolder folder_;
};

// Returns what GetText puts into its out parameter, for use inside an expectation. For the
// windowed dictionaries the storage must be open, as a window may have to be read first.
std::string Text(TMultiReference& reference, int32_t index) {
  std::string text;
  reference.GetText(index, text);
  return text;
}

}  // namespace

TEST_F(StorageFiles, RoundTripKeepsEveryPart) {
  WrittenStorage();
  TRef<TStorage> storage = LoadedStorage();
  EXPECT_EQ(storage->Product(), "Tallador Ambertin 4.3");
  ASSERT_TRUE(IsA<TTestLoader>(storage->Loader()));
  EXPECT_EQ(storage->Loader()->Timezone(), "+01:00");
  ASSERT_EQ(storage->Inputs()->Count(), 1);
  EXPECT_EQ(storage->Inputs()->GetInput(0)->Name(), "/logs/one.log");
  EXPECT_EQ(storage->GetHits(), 12u);
  EXPECT_EQ(Days(*storage->Periods()), std::vector<int32_t>{45000});
  // The recorded size. Periods rebuilt from the day store would give 4.
  EXPECT_EQ(storage->GetSize(), 100);
  EXPECT_TRUE(storage->Filters()->Times().Enabled());
  EXPECT_EQ(storage->Sources()->Text(0), "alice");
  EXPECT_EQ(storage->Agents()->Text(0), "Agent/1");
  EXPECT_EQ(storage->SourceIP()->GetAddress(0), 0x0A000001u);
  EXPECT_FALSE(storage->ReadOnly());
  EXPECT_FALSE(storage->Locked());
  EXPECT_EQ(storage->FormatName(), "Vorlex VFS Storage");

  storage->Open();  // the windows come back on demand
  EXPECT_EQ(Text(*storage->Resources(), 0), "/index.html");
  // The header is readable markup, which lets the tests below edit it by plain text replacement.
  const std::string header = ReadFile(*storage, "");
  storage->Close();
  // Closing drops the window that the look-up above brought in.
  EXPECT_FALSE(storage->Resources()->Loaded());
  EXPECT_NE(header.find("<object"), std::string::npos) << header;
  // The header's version number; the version test changes this same text to get its error.
  EXPECT_NE(header.find(">16<"), std::string::npos) << header;
  EXPECT_NE(header.find("TTestLoader"), std::string::npos) << header;
}

TEST_F(StorageFiles, StorageFileIsPrivateToItsOwner) {
  WrittenStorage();
  uint32_t mode = 0;
  ASSERT_TRUE(platform::FileModeOf(Path(), &mode));
  // The mask leaves the permission bits only. 0600 is read and write for the owner and nothing for
  // group and others.
  EXPECT_EQ(mode & 0777, 0600u);
}

TEST_F(StorageFiles, MissingPeriodsAreRebuiltFromTheDayStores) {
  WrittenStorage();
  Edit([](TStorage& storage) {
    // The recorded size of 100 goes with this part, so the sizes expected below can come only from
    // the lengths of the files.
    storage.Volume()->Delete("_Periods");
    WriteFile(storage, "+45000", "content");
    WriteFile(storage, "45002", "more hits");
  });
  TRef<TStorage> storage = LoadedStorage();
  EXPECT_EQ(Days(*storage->Periods()), (std::vector<int32_t>{45000, 45002}));
  EXPECT_EQ(storage->Periods()->GetPeriod(0)->Size(), 4 + 7);  // hit and content store
  EXPECT_EQ(storage->Periods()->GetPeriod(1)->Size(), 9);
}

TEST_F(StorageFiles, HeaderLoaderClassIsTakenOnlyWhenItIsARegisteredLoader) {
  const struct {
    const char* stored;
    bool test_loader;
  } cases[] = {
      {"TNoSuchLoader", false},  // unknown: the current loader stays
      {"TPeriods", false},       // registered, but not a loader
      {"TTestLoader", true},
      {"ttestloader", true},
  };
  WrittenStorage();
  // Taken once from the file as first written. Every case edits this copy, so no case builds on
  // the replacement made by the one before.
  std::string header;
  Edit([&](TStorage& storage) { header = ReadFile(storage, ""); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string edited = header;
    // 11 is the length of "TTestLoader". The names put in its place may be shorter or longer,
    // since the whole header is written again.
    edited.replace(edited.find("TTestLoader"), 11, c.stored);
    Edit([&](TStorage& storage) { WriteFile(storage, "", edited); });
    TRef<TStorage> storage = LoadedStorage();
    // The last case differs from the class name only in its capitals, so the look-up must ignore
    // case.
    EXPECT_EQ(IsA<TTestLoader>(storage->Loader()), c.test_loader);
    EXPECT_EQ(storage->Sources()->Text(0), "alice");  // the rest still loads
  }
}

TEST_F(StorageFiles, LoaderOfAMissingLibraryIsKeptByteForByteUntilReplaced) {
  RegisterLibraryLoader(true);
  {
    TRef<TStorage> storage = NewStorage();
    storage->CreateNew();
    auto* loader = new TLibraryLoader();
    loader->mode = "strict";
    loader->SetTimezone("+02:00");
    storage->SetLoader(loader);
    storage->Save();
    storage->Close();
  }
  std::string golden;
  Edit([&](TStorage& storage) { golden = ReadFile(storage, "_Loader"); });
  // Without this, a part lost at both ends would compare as equal, empty to empty.
  ASSERT_FALSE(golden.empty());

  // Opened where the library is missing: a plain loader, saved over.
  RegisterLibraryLoader(false);
  {
    TRef<TStorage> storage = LoadedStorage();
    EXPECT_FALSE(IsA<TLibraryLoader>(storage->Loader()));
    EXPECT_EQ(storage->KeptLoaderClass(), "TLibraryLoader");
    // LoadedStorage hands the storage back closed, and Save needs its volume open.
    storage->Open();
    storage->Periods()->AddSize(45000, 10);
    storage->Save();
    storage->Close();
  }
  Edit([&](TStorage& storage) {
    // Both halves must survive the save: the part holds the settings, and the header names the
    // class that can read them. With either one lost, the library's return would not bring the
    // loader back.
    EXPECT_EQ(ReadFile(storage, "_Loader"), golden);
    EXPECT_NE(ReadFile(storage, "").find("TLibraryLoader"), std::string::npos);
  });

  // The library back: the loader and its settings as they were.
  RegisterLibraryLoader(true);
  {
    TRef<TStorage> storage = LoadedStorage();
    auto* loader = AdvCast<TLibraryLoader>(storage->Loader());
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->mode, "strict");
    EXPECT_EQ(loader->Timezone(), "+02:00");
    EXPECT_TRUE(storage->KeptLoaderClass().empty());
  }

  // A loader the user chooses replaces the kept one.
  RegisterLibraryLoader(false);
  {
    TRef<TStorage> storage = LoadedStorage();
    storage->SetLoader(new TTestLoader());
    // The kept class is forgotten as soon as SetLoader is called, before anything is saved.
    EXPECT_TRUE(storage->KeptLoaderClass().empty());
    storage->Open();
    storage->Save();
    storage->Close();
  }
  // With the library's class available again, a kept loader would come back as TLibraryLoader.
  // Getting TTestLoader shows that the replacement reached the file.
  RegisterLibraryLoader(true);
  EXPECT_TRUE(IsA<TTestLoader>(LoadedStorage()->Loader()));
}

TEST_F(StorageFiles, OtherHeaderVersionIsAVersionError) {
  WrittenStorage();
  Edit([](TStorage& storage) {
    std::string header = ReadFile(storage, "");
    // Both texts are four characters long, so nothing but the version changes.
    header.replace(header.find(">16<"), 4, ">13<");
    WriteFile(storage, "", header);
  });
  TRef<TStorage> storage = NewStorage();
  // Opening does not look at the version; Load raises the error. LoadedStorage is not used here
  // because the exception would skip its Close.
  storage->Open();
  try {
    storage->Load();
    FAIL() << "loaded";
  } catch (const EStorageVersion& e) {
    EXPECT_EQ(e.Version(), 13);
    EXPECT_NE(std::string(e.what()).find("not supported"), std::string::npos);
  }
  storage->Close();
}

TEST_F(StorageFiles, MissingFileDoesNotOpen) {
  TRef<TStorage> storage = NewStorage();
  // NewStorage only sets up objects. Open must fail on a missing file rather than create one,
  // which is left to CreateNew.
  EXPECT_FALSE(storage->Exists());
  try {
    storage->Open();
    FAIL() << "opened";
  } catch (const EStorage& e) {
    EXPECT_NE(std::string(e.what()).find("The storage does not exist."), std::string::npos);
  }
}

TEST_F(StorageFiles, DamagedPartsAreClearedAndALostDictionaryMakesItReadOnly) {
  WrittenStorage();
  Edit([](TStorage& storage) {
    // Two kinds of loss: the inputs stand on their own, while the agents are a dictionary whose
    // values are referred to by index.
    WriteFile(storage, "_Inputs", "not a part");
    WriteFile(storage, "_Agents", std::string(40, '\x7F'));
  });
  RecordingContext context;
  TRef<TStorage> storage = LoadedStorage(context);

  EXPECT_EQ(storage->Inputs()->Count(), 0);  // cleared, nothing more
  EXPECT_EQ(storage->Agents()->Count(), 0);
  EXPECT_EQ(storage->Sources()->Text(0), "alice");
  // A dictionary that starts again from nothing would give new values the indexes of the lost
  // ones, and hits already stored would then show wrong texts. Updating is refused for that
  // reason.
  EXPECT_TRUE(storage->ReadOnly());
  EXPECT_NE(storage->ReadOnlyReason().find("_Agents"), std::string::npos);
  // Two parts were damaged but only one problem is told, the dictionary's. The inputs are cleared
  // silently.
  ASSERT_EQ(context.problems.size(), 1u);
  EXPECT_NE(context.problems[0].find("_Agents"), std::string::npos);

  storage->Open();
  EXPECT_THROW(storage->BeginUpdate(), EStorage);
  EXPECT_THROW(storage->Save(), EStorage);
  storage->ClearData();  // no data left to misname
  EXPECT_FALSE(storage->ReadOnly());
  storage->Close();
}

// Inputs and days stored as nil are left out with one warning naming the
// storage; the rest of each part loads.
TEST_F(StorageFiles, InputsAndDaysStoredAsNilAreLeftOutWithOneWarning) {
  WrittenStorage();
  Edit([](TStorage& storage) {
    // Edit only opens the storage, so the parts must be loaded before they are changed; otherwise
    // Save would write them without their stored contents.
    storage.Load();
    // Puts a nil before and another after the real input, giving nil, input, nil. With the nil day
    // after 45000 that makes the three items of the warning.
    storage.Inputs()->Insert(0, nullptr);
    storage.Inputs()->Insert(2, nullptr);
    storage.Periods()->Insert(1, nullptr);
    storage.Save();
  });
  RecordingContext context;
  TRef<TStorage> storage = LoadedStorage(context);

  ASSERT_EQ(storage->Inputs()->Count(), 1);
  EXPECT_EQ(storage->Inputs()->GetInput(0)->Name(), "/logs/one.log");
  EXPECT_EQ(storage->GetHits(), 12u);
  EXPECT_EQ(Days(*storage->Periods()), std::vector<int32_t>{45000});
  EXPECT_FALSE(storage->ReadOnly());
  ExpectDroppedWarning(context, 3);
}

// The lists inside the parts too: an input's issues, a folder's inputs and
// the filters' members stored as nil are left out, counted in the one
// warning; the import's use of them (an issue added after the last, every
// hit through the filters) then runs.
TEST_F(StorageFiles, InnerItemsStoredAsNilAreLeftOutWithTheOneWarning) {
  RegisterFoundationClasses();  // a folder input keeps its volume
  WrittenStorage();
  Edit([](TStorage& storage) {
    storage.Load();
    // One nil goes into each of three inner lists: the issues of an input, the inputs of a folder
    // and the members of the criteria. The single warning has to add them up to 3.
    TInputIssues& issues = *storage.Inputs()->GetInput(0)->Issues();
    issues.Add("Bad line", TInputIssueStyle::Format, 10, 20);
    issues.Insert(1, nullptr);
    auto* folder = AdvCast<TContainer>(
        storage.Inputs()->AddInput("/logs/more/", TGenericFolder::ClassInfo()));
    folder->ForceInput("/logs/more/a.log", TGenericFile::ClassInfo());
    folder->Inputs()->Insert(0, nullptr);
    TCriteria& criteria = storage.Filters()->Criteria();
    criteria.SetEnabled(true);
    criteria.Add(static_cast<TFilter*>(nullptr));
    storage.Save();
  });
  RecordingContext context;
  TRef<TStorage> storage = LoadedStorage(context);

  ASSERT_EQ(storage->Inputs()->Count(), 2);
  // Found by name, so the check does not depend on where the second input was placed.
  TInputIssues& issues = *storage->Inputs()->FindByName("/logs/one.log")->Issues();
  ASSERT_EQ(issues.Count(), 2);  // the one its check left, and "Bad line"
  EXPECT_EQ(issues.GetInputIssue(1)->Message(), "Bad line");
  // Adding goes on from the existing list, so it would meet a nil left there.
  issues.AddFileFailure(EAdvanced("Open", "Cannot open the log"));
  EXPECT_EQ(issues.Count(), 3);
  const auto* folder = AdvCast<TContainer>(storage->Inputs()->FindByName("/logs/more/"));
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(folder->GetInputCount(), 1);
  EXPECT_EQ(folder->GetInput(0)->Name(), "/logs/more/a.log");
  EXPECT_EQ(storage->Filters()->Criteria().GetCount(), 0);
  auto filters = MakeRef<TFilters>();
  storage->Filters()->BuildFilters(*filters);
  // The filters are used as in an import: built from the stored settings, prepared, asked about a
  // hit and unprepared.
  filters->Prepare();
  auto hit = MakeRef<THit>();
  hit->Clear();
  // The criteria have no member left to refuse the blank hit, and the Times filter that
  // WrittenStorage enabled lets it pass too.
  EXPECT_TRUE(filters->Accepts(*hit));
  filters->Unprepare();
  ExpectDroppedWarning(context, 3);
}

TEST_F(StorageFiles, SaveWritesEveryPartItCanThenNamesTheOthers) {
  TRef<TFailingStorage> storage = NewStorage<TFailingStorage>();
  storage->CreateNew();
  // Two failures, so the test sees that Save goes on after the first and gathers the names instead
  // of stopping there.
  storage->failing = {"_Agents", "_Queries"};
  try {
    storage->Save();
    FAIL() << "saved";
  } catch (const EStorage& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("_Agents, _Queries"), std::string::npos) << message;
    EXPECT_NE(message.find("disk full"), std::string::npos) << message;
  }
  // The empty name is the header. The list has parts from before and after the failing ones, so a
  // Save that stopped early would leave some of them out.
  for (const char* part : {"", "_Periods", "_Sources", "_Resources", "_Profiles", "_Filters"}) {
    EXPECT_TRUE(storage->Volume()->Exists(part)) << part;
  }
  EXPECT_FALSE(storage->Volume()->Exists("_Agents"));
  EXPECT_FALSE(storage->Volume()->Exists("_Queries"));
  storage->Close();
}

TEST_F(StorageFiles, LockIsOneFileAndSurvivesReopening) {
  WrittenStorage();
  TRef<TStorage> storage = NewStorage();
  storage->Open();
  storage->SetLocked(true);
  // Locking twice must neither fail nor add a second file, which the count below checks.
  storage->SetLocked(true);
  EXPECT_TRUE(storage->Locked());
  int lockfiles = 0;
  // The iterator belongs to the volume and is given back through CloseIterator, not deleted.
  TAfsIterator* walk = storage->Volume()->OpenIterator();
  for (walk->First(); walk->More(); walk->Next()) lockfiles += walk->Current()->Name() == "_Lockfile";
  storage->Volume()->CloseIterator(walk);
  EXPECT_EQ(lockfiles, 1);
  storage->Close();

  // A new object knows nothing of the SetLocked calls above, so its answer comes from the lock
  // file. Closing the first storage did not remove that file.
  TRef<TStorage> reopened = NewStorage();
  reopened->Open();
  EXPECT_TRUE(reopened->Locked());
  reopened->SetLocked(false);
  // The file is already gone at this second call, which must pass without an error.
  reopened->SetLocked(false);
  EXPECT_FALSE(reopened->Locked());
  EXPECT_FALSE(reopened->Volume()->Exists("_Lockfile"));
  reopened->Close();
}

TEST_F(StorageFiles, RemoveDaysDeletesTheirStoresAndPeriods) {
  WrittenStorage();
  TRef<TStorage> storage = LoadedStorage();
  storage->Open();
  // Covers days with both stores, one with only a hit store (45002) and one with only a content
  // store (45003).
  for (const char* name : {"45000", "+45000", "45001", "+45001", "45002", "+45003"}) {
    WriteFile(*storage, name, "bytes");
  }
  TRef<TAdvSet> days = MakeRef<TAdvSet>();
  days->Add(45000);
  days->Add(45001);
  storage->RemoveDays(*days);
  for (const char* name : {"45000", "+45000", "45001", "+45001"}) {
    EXPECT_FALSE(storage->Volume()->Exists(name)) << name;
  }
  EXPECT_TRUE(storage->Volume()->Exists("45002"));
  EXPECT_TRUE(storage->Volume()->Exists("_Sources"));
  // The loaded periods knew day 45000 only. That 45002 and 45003 appear shows the list is built
  // again from the stores left on the volume, a content store alone being enough for a day.
  EXPECT_EQ(Days(*storage->Periods()), (std::vector<int32_t>{45002, 45003}));
  storage->Close();
}

TEST_F(StorageFiles, NamedStreamsVolumeKeepsTheHeaderInItsHostFile) {
  TRef<TStorage> storage = NewStorage();
  storage->SetVolume(MakeRef<TNTFSVolume>().release());
  storage->CreateNew();
  storage->SetProduct("streams");
  storage->BeginUpdate();
  storage->Sources()->Intern("bob");
  storage->EndUpdate();
  storage->Save();
  storage->Save();  // the header again, in place
  storage->Close();
  EXPECT_EQ(storage->FormatName(), "Vorlex NTFS Storage");

  // Set up by hand, because NewStorage would choose a container volume for this path.
  TRef<TStorage> loaded = MakeRef<TStorage>();
  loaded->SetPath(Path());
  loaded->SetVolume(MakeRef<TNTFSVolume>().release());
  loaded->Open();
  loaded->Load();
  loaded->Close();
  EXPECT_EQ(loaded->Product(), "streams");
  EXPECT_EQ(loaded->Sources()->Text(0), "bob");

  // Read by the other kind, the file is no container: the switch goes back.
  EXPECT_TRUE(loaded->SwitchVolumeKind());
  EXPECT_TRUE(IsA<TVFSVolume>(loaded->Volume()));
  EXPECT_FALSE(loaded->SwitchVolumeKind());  // not an NTFS mount
}

TEST_F(StorageFiles, AssignCopiesAllButVolumeAndDictionaries) {
  TRef<TStorage> source = WrittenStorage();
  TRef<TStorage> copy = MakeRef<TStorage>();
  copy->Assign(source.get());
  EXPECT_EQ(copy->Path(), Path());
  EXPECT_EQ(copy->Product(), source->Product());
  EXPECT_TRUE(IsA<TTestLoader>(copy->Loader()));
  // The copy gets a loader of the same class but of its own, so changing one leaves the other
  // alone.
  EXPECT_NE(copy->Loader(), source->Loader());
  EXPECT_EQ(copy->Inputs()->Count(), 1);
  EXPECT_EQ(copy->Periods()->Count(), 1);
  // Without a volume the copy has no file behind it, hence the format name "Unassigned" below.
  EXPECT_EQ(copy->Volume(), nullptr);
  EXPECT_EQ(copy->Sources()->Count(), 0);
  EXPECT_EQ(copy->FormatName(), "Unassigned");
}

TEST_F(StorageFiles, ClearDataKeepsInputsOnly) {
  TRef<TStorage> storage = WrittenStorage();
  // No Load is needed, as the object from WrittenStorage still holds its contents.
  storage->Open();
  storage->ClearData();
  EXPECT_FALSE(storage->Volume()->Exists("45000"));
  EXPECT_EQ(storage->Periods()->Count(), 0);
  EXPECT_EQ(storage->Sources()->Count(), 0);
  ASSERT_EQ(storage->Inputs()->Count(), 1);
  // The input itself stays, but its count goes from 12 back to 0, since the hits it stood for are
  // gone.
  EXPECT_EQ(storage->GetHits(), 0u);
  // One input is enough for a storage not to count as empty, even with no hits.
  EXPECT_FALSE(storage->IsEmpty());
  storage->Close();
  storage->Delete();
  EXPECT_FALSE(storage->Exists());
  EXPECT_TRUE(storage->IsEmpty());
}

TEST_F(StorageFiles, SecondUserWaitsUntilTheFirstIsDone) {
  TRef<TStorage> storage = WrittenStorage();
  // Set by the second thread and read by this one, so it has to be atomic.
  std::atomic<bool> second_in{false};
  std::thread second;
  {
    // Held until the end of this block. The second thread starts while it is held and has to wait
    // inside its own Use.
    auto first = storage->Use();
    second = std::thread([&] {
      auto use = storage->Use();
      second_in = true;
    });
    // Gives the second thread time to get in if nothing held it back. A slow machine cannot make
    // the check fail, as the flag is set only after Use returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(second_in);
  }
  // Must stay outside the block: joining while `first` is held would wait for a thread that is
  // itself waiting for this one.
  second.join();
  EXPECT_TRUE(second_in);
}

TEST_F(StorageFiles, UnwritableFileOpensReadOnlyAndSaveSaysSo) {
  WrittenStorage();
  TRef<TStorage> storage = NewStorage();
  // Replaces the container volume that NewStorage set, before anything is opened.
  storage->SetVolume(MakeRef<TReadOnlyMedium>().release());
  // The medium refuses to open for writing, so the storage ends up open in read mode instead of
  // raising.
  storage->Open();
  EXPECT_TRUE(storage->ReadOnly());
  EXPECT_NE(storage->ReadOnlyReason().find("reading"), std::string::npos);
  storage->Load();
  EXPECT_EQ(storage->Sources()->Text(0), "alice");
  try {
    storage->Save();
    FAIL() << "saved";
  } catch (const EStorage& e) {
    // Here the header fails as well. Its name is empty, so the message spells it out, and it comes
    // first in the list.
    EXPECT_NE(std::string(e.what()).find("the header, _Periods"), std::string::npos) << e.what();
  }
  storage->Close();
}
