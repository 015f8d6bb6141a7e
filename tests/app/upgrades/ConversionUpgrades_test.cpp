// The conversions of old storages and data files into new storages, on
// fixtures written from the old layouts: the field table per record kind,
// whole conversions of each road, and what a failure or a stop leaves.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/modules/DataFileUpgrades.h"
#include "app/modules/Storage40Upgrades.h"
#include "app/modules/StorageFileUpgrades.h"
#include "app/modules/StoragesModules.h"
#include "app/modules/UpgradeHitFills.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/Periods.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageParts.h"
#include "model/storage/Storages.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/model/storage/StoredHits.h"
#include "tests/upgrades/StorageWriters.h"
#include "tests/upgrades/UpgradeWriters.h"
#include "upgrades/Tallador3Hits.h"
#include "upgrades/Tallador4Hits.h"
#include "upgrades/Tuvo1Hits.h"
#include "upgrades/UpgradeClasses.h"

namespace {

namespace fs = std::filesystem;
using namespace upgrade_writers;

// Day numbers are the whole part of a date, and the fraction is the time of day: kUpgradeFirstDay
// + 0.25 is six in the morning of day 45000.
constexpr int32_t kUpgradeFirstDay = 45000;
constexpr int32_t kUpgradeSecondDay = 45001;

// --- The field table -----------------------------------------------------------------

TEST(UpgradeHitFills, Version3RecordsClearTheHitFirstAndMapTheirFields) {
  // The hit starts with a query and a content offset that the record does not set. Both must be
  // gone after the fill, since the version 3 fill clears the hit by itself.
  auto hit = MakeRef<THit>();
  hit->SetQuery("left from before");
  hit->SetContentOffset(77);
  Tallador3Upgrades::TProtocol record;
  record.protocol = 3;
  record.user = "ann";
  record.user_address = 0x0A000001;
  record.site = "www.example.com";
  record.initiated = -2.5;  // before day 0
  record.duration = 40;
  record.size = 1234;
  record.resource = "/a.html";
  // The failed flag is what becomes Status 1 below. The single size goes to BytesOut, and BytesIn
  // stays 0.
  record.failed = true;
  record.profile = "Work";
  FillHitFromVersion3(record, *hit);
  EXPECT_EQ(hit->Protocol(), 3);
  EXPECT_EQ(hit->Source(), "ann");
  EXPECT_EQ(hit->SourceAddress(), 0x0A000001u);
  EXPECT_EQ(hit->Destination(), "www.example.com");
  EXPECT_EQ(hit->DestinationAddress(), 0u);
  EXPECT_EQ(hit->DateTime(), 0.0);
  EXPECT_EQ(hit->Duration(), 40u);
  EXPECT_EQ(hit->BytesIn(), 0u);
  EXPECT_EQ(hit->BytesOut(), 1234u);
  EXPECT_EQ(hit->Resource(), "/a.html");
  EXPECT_EQ(hit->Query(), "");
  EXPECT_EQ(hit->Category(), "Work");
  EXPECT_EQ(hit->Status(), 1);
  EXPECT_EQ(hit->ContentOffset(), -1);  // cleared before the record
}

TEST(UpgradeHitFills, Version40RecordsFillEveryFieldOfAHitClearedOnce) {
  auto hit = MakeRef<THit>();
  hit->Clear();
  // Set after Clear, so the status code 0 and the empty method expected below must come from the
  // fill itself.
  hit->SetStatusCode(404);
  hit->SetMethod("GET");
  TTallador4Hit record;
  record.protocol = 2;
  record.date_time = 45000.25;
  record.source = "bob";
  record.source_port = 5000;
  record.destination = "mail.example.com";
  record.destination_address = 0x0A000002;
  record.destination_port = 25;
  record.query = "q=1";
  record.agent = "Agent/1";
  record.referrer = "http://r/";
  record.category = "Mail";
  record.bytes_in = 10;
  record.bytes_out = 20;
  record.status = 4;
  record.content_offset = 96;
  FillHitFromVersion40(record, *hit);
  EXPECT_EQ(hit->Protocol(), 2);
  EXPECT_EQ(hit->DateTime(), 45000.25);
  EXPECT_EQ(hit->Source(), "bob");
  EXPECT_EQ(hit->SourcePort(), 5000);
  EXPECT_EQ(hit->DestinationPort(), 25);
  EXPECT_EQ(hit->Query(), "q=1");
  EXPECT_EQ(hit->Agent(), "Agent/1");
  EXPECT_EQ(hit->Referer(), "http://r/");
  EXPECT_EQ(hit->Category(), "Mail");
  EXPECT_EQ(hit->BytesIn(), 10u);
  EXPECT_EQ(hit->BytesOut(), 20u);
  EXPECT_EQ(hit->Status(), 4);
  EXPECT_EQ(hit->StatusCode(), 0);
  EXPECT_EQ(hit->Method(), "");
  EXPECT_EQ(hit->ContentOffset(), 96);
  // Dates before day 0, and those no calendar holds, become 0.
  for (double date : {-1.0, std::nan(""), 1e300}) {
    // The same record and hit are used again, so the first pass must replace the 45000.25 left
    // from above; a date that was merely skipped would show. A NaN kept in the hit would fail too,
    // as it equals nothing.
    record.date_time = date;
    FillHitFromVersion40(record, *hit);
    EXPECT_EQ(hit->DateTime(), 0.0) << date;
  }
}

TEST(UpgradeHitFills, FirstGenerationRecordsLeaveWhatTheyLackAsCleared) {
  auto hit = MakeRef<THit>();
  // This fill relies on the caller to clear the hit: the source port 0, the offset -1 and the
  // empty referrer checked below are the cleared values.
  hit->Clear();
  TTuvo1Hit record;
  record.protocol = 1;
  record.date_time = 45001.5;
  record.source = "cy";
  record.destination = "www.example.org";
  record.destination_port = 8080;
  // The two counts add up to 0x100000010, which needs 33 bits, so the sum stops at 0xFFFFFFFF
  // instead of wrapping round to 0x10. The second fill, 100 + 23, shows the plain sum.
  record.first_bytes = 0xFFFFFFF0u;
  record.second_bytes = 0x20;
  record.status = 2;
  FillHitFromTuvo1(record, *hit);
  EXPECT_EQ(hit->Source(), "cy");
  EXPECT_EQ(hit->SourcePort(), 0);
  EXPECT_EQ(hit->DestinationPort(), 8080);
  EXPECT_EQ(hit->BytesIn(), 0u);
  EXPECT_EQ(hit->BytesOut(), 0xFFFFFFFFu);  // the sum, held to 32 bits
  EXPECT_EQ(hit->Status(), 2);
  EXPECT_EQ(hit->ContentOffset(), -1);
  EXPECT_EQ(hit->Referer(), "");
  record.first_bytes = 100;
  record.second_bytes = 23;
  FillHitFromTuvo1(record, *hit);
  EXPECT_EQ(hit->BytesOut(), 123u);
}

// --- Whole conversions ---------------------------------------------------------------

struct TConvertedHit {
  // The texts are copies, because HitsOf reads the stored hits through one hit object.
  std::string source;
  std::string resource;
  int32_t day;
  uint32_t bytes_out;
  // The value -1 stands for a hit without captured content.
  int64_t content_offset;
};

// Shared ground for the conversions: writers for old storages of both generations, a driver that
// runs an upgrade to its end, and readers that open the new storage and list its hits. The tests
// write a source, run the upgrade, then compare what Loaded and HitsOf give back.
class ConversionUpgrades : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before a test body runs, since the tests load storages whose parts are made from
    // class names.
    import_testing::RegisterAllClasses();
    RegisterUpgradesClasses();
  }

  std::string Path(const std::string& name) const { return temp_.File(name); }

  // Runs the upgrade as a module would: the engine polled to its end.
  static bool RunToEnd(TUpgradeAction& upgrade) {
    // The order matters: Initialise starts the work, Execute is called as long as the upgrade is
    // active, and Succeeded is asked only after Finalise. A failure shows as false with a text in
    // Message, not as an exception here.
    upgrade.Initialise();
    while (upgrade.Active()) upgrade.Execute();
    upgrade.Finalise();
    return upgrade.Succeeded();
  }

  // Gives back a storage that is still open. The caller closes it, in some tests before the file
  // itself is removed.
  static TRef<TStorage> Loaded(const std::string& path) {
    auto storage = MakeRef<TStorage>();
    storage->SetPath(path);
    // The storage takes over the released volume, and it needs path and volume before Open and
    // Load.
    storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
    storage->Open();
    storage->Load();
    return storage;
  }

  static std::vector<TConvertedHit> HitsOf(TStorage& storage) {
    std::vector<TConvertedHit> hits;
    // A single hit object is passed to the reader, and the callback turns what it holds at that
    // moment into a row of its own.
    auto hit = MakeRef<TTalladorHit>();
    stored_hits::ReadStoredHits(storage, *hit, [&](TTalladorHit& read) {
      hits.push_back({std::string(read.GetSource()), std::string(read.GetResource()),
                      read.GetDayNumber(), read.BytesOut(), read.ContentOffset()});
    });
    // Days in the volume's order; hits in stored order within a day.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const TConvertedHit& a, const TConvertedHit& b) { return a.day < b.day; });
    return hits;
  }

  // A version-4.0 storage: two days, the first with a content store; one
  // file input half read.
  std::string WriteStorage40(const std::string& name, const std::string& second_day_store,
                             const std::string& loader = "TLoader") {
    // Hits a and b fall on the first day and c on the second. A text given as second_day_store
    // replaces the second day's bytes, which lets a test damage that day and leave the first one
    // whole.
    THit40 a;
    a.date_time = kUpgradeFirstDay + 0.25;
    a.source = "ann";
    a.resource = "/one.html";
    a.bytes_out = 11;
    // Only this hit has an offset into the first day's content store; b and c get -1.
    a.content_offset = 4;
    THit40 b = a;
    b.source = "bob";
    b.resource = "/two.html";
    b.content_offset = -1;
    THit40 c = a;
    c.date_time = kUpgradeSecondDay + 0.5;
    c.source = "cy";
    c.resource = "/three.html";
    c.content_offset = -1;
    const std::string path = Path(name);
    // Entries are named by day number, and a plus sign before the number marks the content store
    // of that day. The entry with the empty name is the header, which carries the product and the
    // loader class.
    WriteContainer(path,
                   {{"", StorageHeader(13, "Older Product", loader)},
                    {"_Periods", ZlibBlock(PeriodsBytes({kUpgradeFirstDay, kUpgradeSecondDay}))},
                    {std::to_string(kUpgradeFirstDay), DayStoreBytes(13, Hit40Bytes(a) + Hit40Bytes(b))},
                    {"+" + std::to_string(kUpgradeFirstDay), "\x10\0\0\0captured content"},
                    {std::to_string(kUpgradeSecondDay),
                     second_day_store.empty() ? DayStoreBytes(12, Hit40Bytes(c)) : second_day_store}});
    // The inputs in the model's own form.
    auto volume = TVFSVolume::CreateNamed(path);
    // The finished container is opened again as a volume to add the inputs part, which is written
    // from real model objects instead of bytes made by hand.
    volume->Open();
    auto inputs = MakeRef<TStorageInputs>();
    auto file = MakeRef<TGenericFile>();
    file->SetName("/var/log/old/access.log");
    file->SetHits(3);
    // 500 of 1000 is the half-read state. The conversion must carry over the position, or the new
    // storage would not know where reading had got to.
    file->SetCount(1000);
    file->SetIndex(500);
    inputs->Add(file.release());
    SaveVolumePart(*volume, "_Inputs", *inputs, true);
    // Closed before the path is returned, so that the upgrade opens a file nobody else holds.
    volume->Close();
    return path;
  }

  // A first-generation storage: day 1 in part 0, day 2 only in part 1.
  std::string WriteGeneration1(const std::string& name, const std::string& second_part) {
    THitGen1 a;
    a.date_time = kUpgradeFirstDay + 0.25;
    a.source = "ann";
    a.resource = "/g1.html";
    // This generation has two byte counts where the new hit takes their sum: 5 + 6 gives the 11
    // that the test expects in bytes_out.
    a.first_bytes = 5;
    a.second_bytes = 6;
    THitGen1 b = a;
    b.date_time = kUpgradeSecondDay + 0.25;
    b.source = "bob";
    b.resource = "/g2.html";
    const std::string path = Path(name);
    // The number after the dot is the part. The second day has no part 0, so a reader that tried
    // only the first part would lose it. It holds b twice, which makes three hits in all, and the
    // count of -5 stands for a damaged one.
    WriteContainer(
        path, {{"_Folders", FoldersBytes({{"C:\\logs\\", {{"C:\\logs\\a.log", 2}, {"C:\\logs\\b.log", 1}, {"C:\\logs\\damaged.log", -5}}}})},
               {"_Periods", PeriodsBytes({kUpgradeFirstDay, kUpgradeSecondDay})},
               {std::to_string(kUpgradeFirstDay) + ".0", DayStoreBytes(13, HitGen1Bytes(a))},
               {std::to_string(kUpgradeSecondDay) + ".1",
                second_part.empty() ? DayStoreBytes(13, HitGen1Bytes(b) + HitGen1Bytes(b)) : second_part}});
    return path;
  }

  TTempFolder temp_;
};

TEST_F(ConversionUpgrades, AVersion40StorageBecomesACurrentOneWithItsContentStores) {
  const std::string source = WriteStorage40("old.Storage", "");
  auto upgrade = MakeRef<TStorageFileUpgrade>();
  upgrade->SetPaths(source, Path("new.Storage"));
  upgrade->SetNewStorage("Tallador Ambertin", nullptr);
  ASSERT_TRUE(RunToEnd(*upgrade)) << upgrade->Message();
  // The mode is found from the file itself, as the test names only the paths and the new storage's
  // product.
  EXPECT_EQ(upgrade->Mode(), TStorageFileUpgrade::TMode::Version40);
  EXPECT_EQ(upgrade->Position(), 3);
  EXPECT_EQ(upgrade->Total(), 3);

  TRef<TStorage> storage = Loaded(Path("new.Storage"));
  const std::vector<TConvertedHit> hits = HitsOf(*storage);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].source, "ann");
  EXPECT_EQ(hits[0].day, kUpgradeFirstDay);
  // The offset is carried over unchanged, so it keeps its meaning only because the content store
  // is copied under the same day name, as checked further down.
  EXPECT_EQ(hits[0].content_offset, 4);
  EXPECT_EQ(hits[1].resource, "/two.html");
  EXPECT_EQ(hits[2].source, "cy");
  EXPECT_EQ(hits[2].day, kUpgradeSecondDay);
  EXPECT_EQ(storage->Periods()->Count(), 2);
  EXPECT_TRUE(storage->Volume()->Exists("+" + std::to_string(kUpgradeFirstDay)));
  // The second day had no content store, and the conversion must not make an empty one for it.
  EXPECT_FALSE(storage->Volume()->Exists("+" + std::to_string(kUpgradeSecondDay)));
  ASSERT_EQ(storage->Inputs()->Count(), 1);
  EXPECT_EQ(storage->Inputs()->GetInput(0)->GetPosition(), 500);
  EXPECT_EQ(storage->Inputs()->GetInput(0)->GetHits(), 3u);
  storage->Close();
}

TEST_F(ConversionUpgrades, AFirstGenerationDayReadsTheFirstPartThatExists) {
  const std::string source = WriteGeneration1("gen1.Storage", "");
  auto upgrade = MakeRef<TStorageFileUpgrade>();
  // No product or loader is given here: SetNewStorage is optional.
  upgrade->SetPaths(source, Path("new.Storage"));
  ASSERT_TRUE(RunToEnd(*upgrade)) << upgrade->Message();
  EXPECT_EQ(upgrade->Mode(), TStorageFileUpgrade::TMode::Generation1);
  EXPECT_EQ(upgrade->Total(), 3);
  TRef<TStorage> storage = Loaded(Path("new.Storage"));
  const std::vector<TConvertedHit> hits = HitsOf(*storage);
  ASSERT_EQ(hits.size(), 3u);
  // Day 45000 sorts first, so this is hit a with its two counts added.
  EXPECT_EQ(hits[0].bytes_out, 11u);
  EXPECT_EQ(hits[1].source, "bob");
  EXPECT_EQ(hits[1].day, kUpgradeSecondDay);
  // One folder with three files becomes three inputs in the same order, with the full paths as
  // names.
  ASSERT_EQ(storage->Inputs()->Count(), 3);
  EXPECT_EQ(storage->Inputs()->GetInput(0)->Name(), "C:\\logs\\a.log");
  EXPECT_EQ(storage->Inputs()->GetInput(0)->GetHits(), 2u);
  EXPECT_EQ(storage->Inputs()->GetInput(2)->GetHits(), 0u);  // a damaged count
  storage->Close();
}

TEST_F(ConversionUpgrades, OtherStoragesAreCopiedAndNonStoragesRefused) {
  const std::string current = Path("current.Storage");
  import_testing::WriteEmptyStorage(current);
  const std::string not_storage = Path("plain.Storage");
  // This is a well-formed container without any storage entries, so it is the missing data that
  // gets it refused, not its format.
  WriteContainer(not_storage, {{"readme", "x"}});
  struct {
    const char* name;
    std::string source;
    bool succeeds;
    const char* message;
  } const kCases[] = {
      {"a current storage", current, true, ""},
      {"neither folders nor inputs", not_storage, false,
       "The storage <b>plain</b> could not be upgraded. <i>No valid storage data found</i>."},
      {"no file at all", Path("missing.Storage"), false, "The storage <b>missing</b> could not"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string target = Path("copy.Storage");
    auto upgrade = MakeRef<TStorageFileUpgrade>();
    upgrade->SetPaths(c.source, target);
    EXPECT_EQ(RunToEnd(*upgrade), c.succeeds);
    // The expected text is a prefix. The empty one of the first row matches any message, so a
    // success says nothing here about the message.
    EXPECT_EQ(upgrade->Message().rfind(c.message, 0), 0u) << upgrade->Message();
    EXPECT_EQ(fs::exists(target), c.succeeds);
    if (c.succeeds) {
      // A current storage needs no conversion, and the copy must equal the source byte for byte.
      EXPECT_EQ(TTempFolder::Read(target), TTempFolder::Read(c.source));
      // The cases share one target path, and an upgrade refuses a target that exists, so the copy
      // has to go before the next case.
      fs::remove(target);
    }
  }
}

TEST_F(ConversionUpgrades, NoTargetReplacesAFile) {
  const std::string source = WriteStorage40("old.Storage", "");
  const std::string current = Path("current.Storage");
  import_testing::WriteEmptyStorage(current);
  const std::string target = Path("taken.Storage");
  // One source takes the converting road and the other the plain copy; both must refuse before
  // they touch the target.
  for (const std::string& from : {source, current}) {
    TTempFolder::Write(target, "someone's file");
    auto upgrade = MakeRef<TStorageFileUpgrade>();
    upgrade->SetPaths(from, target);
    EXPECT_FALSE(RunToEnd(*upgrade));
    EXPECT_NE(upgrade->Message().find("could not be upgraded"), std::string::npos);
    EXPECT_EQ(TTempFolder::Read(target), "someone's file");
  }
}

// A step that raises fails the conversion with its reason: a version-4.0
// storage leaves no target, a first-generation one keeps what it converted.
TEST_F(ConversionUpgrades, ADamagedStoreFailsTheConversion) {
  // The length 4 is given because the bytes contain zeros: without it the string would end at the
  // first one and add nothing. The store starts like a valid one, so the failure comes while its
  // blocks are read.
  const std::string damaged = DayStoreBytes(13, "") + std::string("\x00\x00\x02\x00", 4) + "xx";
  struct {
    const char* name;
    std::string source;
    bool keeps_target;
  } const kCases[] = {
      {"version 4.0", WriteStorage40("old.Storage", damaged), false},
      {"first generation", WriteGeneration1("gen1.Storage", damaged), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both cases write to the same path, so the second relies on the first leaving no file and on
    // the removal at the end of the loop.
    const std::string target = Path("new.Storage");
    auto upgrade = MakeRef<TStorageFileUpgrade>();
    upgrade->SetPaths(c.source, target);
    EXPECT_FALSE(RunToEnd(*upgrade));
    EXPECT_NE(upgrade->Message().find("invalid sized block"), std::string::npos)
        << upgrade->Message();
    ASSERT_EQ(fs::exists(target), c.keeps_target);
    if (c.keeps_target) {
      // What is kept must be a usable storage, not just a file: it opens, loads and gives the hit
      // of the day converted before the damaged one.
      TRef<TStorage> storage = Loaded(target);
      EXPECT_EQ(HitsOf(*storage).size(), 1u);  // the first day's hit
      storage->Close();
      fs::remove(target);
    }
  }
}

// Adds nothing to TLoader but a class name of its own, by which the test can tell which class was
// made.
class TUpgradeTestLoader : public TLoader {
  ADV_CLASS(TUpgradeTestLoader, TLoader)
};

// The header's loader class is made only when it names a registered loader
// class; anything else leaves the plain loader.
TEST_F(ConversionUpgrades, TheStoredLoaderClassIsMadeOnlyForARegisteredLoader) {
  // A static local runs its initialiser once per process, so repeating the test does not register
  // the class again.
  static const bool registered = [] {
    Factory().Register(&TUpgradeTestLoader::ClassInfo());
    return true;
  }();
  (void)registered;
  struct {
    const char* stored;
    const char* made;
  } const kCases[] = {
      {"TUpgradeTestLoader", "TUpgradeTestLoader"},
      {"TNoSuchLoader", "TLoader"},
      {"TStorage", "TLoader"},  // registered, but no loader
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.stored);
    // The class name is part of the file names, which gives each case its own source and target
    // and makes removal needless.
    const std::string source = WriteStorage40(std::string(c.stored) + ".Storage", "", c.stored);
    const std::string target = Path(std::string("new-") + c.stored + ".Storage");
    // Uses the version 4.0 conversion directly, without the class that first finds out what kind
    // of storage it has.
    auto upgrade = MakeRef<TTallador40to41Upgrade>();
    upgrade->SetPaths(source, target);
    ASSERT_TRUE(RunToEnd(*upgrade)) << upgrade->Message();
    TRef<TStorage> storage = Loaded(target);
    // Making one side a std::string ensures that the texts are compared and not two pointers.
    EXPECT_EQ(storage->Loader()->ClassName(), std::string(c.made));
    storage->Close();
  }
}

// A stop between steps drops the partial target on every road.
template <class Base>
class TStoppingUpgrade : public Base {
 public:
  // With 1 the stop comes right after the first step. The counter is lowered after each step and
  // acts only on reaching 0, so a value of 0 or less set by a test would not stop the upgrade.
  int steps_before_stop = 1;

 protected:
  void DoStep() override {
    Base::DoStep();
    // The base is a template parameter, so Stop is found only through this.
    if (--steps_before_stop == 0) this->Stop();
  }
};

TEST_F(ConversionUpgrades, AStopBetweenStepsLeavesNoTarget) {
  const std::string current = Path("current.Storage");
  import_testing::WriteEmptyStorage(current);
  // The list covers the three roads: the version 4.0 conversion, the first-generation conversion
  // and the plain copy. They share one target path, which works because none of them may leave a
  // file.
  for (const std::string& source :
       {WriteStorage40("old.Storage", ""), WriteGeneration1("gen1.Storage", ""), current}) {
    SCOPED_TRACE(source);
    const std::string target = Path("new.Storage");
    auto upgrade = MakeRef<TStoppingUpgrade<TStorageFileUpgrade>>();
    upgrade->SetPaths(source, target);
    EXPECT_FALSE(RunToEnd(*upgrade));
    EXPECT_TRUE(upgrade->Stopped());
    EXPECT_NE(upgrade->Message().find("was cancelled"), std::string::npos) << upgrade->Message();
    // This holds for the first generation too, which keeps its partial target after a damaged
    // store but not after a stop.
    EXPECT_FALSE(fs::exists(target));
  }
}

// A source that shrinks while it is copied fails the copy.
class TShrinkingCopy : public TStorageFileUpgrade {
 protected:
  void DoBegin() override {
    // The base must begin first, on the full file. Cut earlier, the source would be a 10-byte file
    // from the start and not one that shrinks during the copy.
    TStorageFileUpgrade::DoBegin();
    fs::resize_file(SourcePath(), 10);
  }
};

TEST_F(ConversionUpgrades, ACopyThatReadsShortFails) {
  const std::string current = Path("current.Storage");
  import_testing::WriteEmptyStorage(current);
  auto upgrade = MakeRef<TShrinkingCopy>();
  upgrade->SetPaths(current, Path("copy.Storage"));
  EXPECT_FALSE(RunToEnd(*upgrade));
  EXPECT_NE(upgrade->Message().find("past end of file"), std::string::npos) << upgrade->Message();
  // The bytes copied before the short read must not stay behind as a storage.
  EXPECT_FALSE(fs::exists(Path("copy.Storage")));
}

TEST_F(ConversionUpgrades, AVersion3DataFileBecomesAStorageWithoutItsFiller) {
  TDataFile file;
  for (int i = 0; i < 3; ++i) {
    THitRecord record;
    record.user = "user" + std::to_string(i);
    record.site = "www.example.com";
    // The dates are 45000.0, 45000.1 and 45000.2, one day for all three, so the stored order
    // decides that user2 comes last.
    record.initiated = kUpgradeFirstDay + 0.1 * i;
    record.size = 100;
    record.resource = "/r" + std::to_string(i);
    file.hits.push_back(record);
  }
  TSourceRecord log;
  log.name = "C:\\logs\\ex.log";
  // The three numbers of a source land in an input as hits (3), size (900) and position (600),
  // which the checks below follow.
  log.extracted = 3;
  log.progress_count = 900;
  log.progress_position = 600;
  file.sources.push_back(log);
  const std::string source = Path("old.data");
  TTempFolder::Write(source, DataFileBytes(file));
  auto upgrade = MakeRef<TT3DataUpgrade>();
  upgrade->SetPaths(source, Path("new.Storage"));
  ASSERT_TRUE(RunToEnd(*upgrade)) << upgrade->Message();
  EXPECT_EQ(upgrade->Position(), 3);
  TRef<TStorage> storage = Loaded(Path("new.Storage"));
  const std::vector<TConvertedHit> hits = HitsOf(*storage);
  ASSERT_EQ(hits.size(), 3u);  // the 189 filler records of the page skipped
  EXPECT_EQ(hits[2].source, "user2");
  ASSERT_EQ(storage->Inputs()->Count(), 1);
  const TInput& input = *storage->Inputs()->GetInput(0);
  EXPECT_EQ(input.Name(), "C:\\logs\\ex.log");
  EXPECT_EQ(input.GetHits(), 3u);
  EXPECT_EQ(input.GetSize(), 900);
  EXPECT_EQ(input.GetPosition(), 600);
  storage->Close();

  // A file that is no data file leaves no storage behind.
  TTempFolder::Write(Path("bad.data"), "not a data file");
  auto bad = MakeRef<TT3DataUpgrade>();
  bad->SetPaths(Path("bad.data"), Path("bad.Storage"));
  EXPECT_FALSE(RunToEnd(*bad));
  // The message names the file without folder and extension; the reason after the opening tag is
  // left open.
  EXPECT_EQ(bad->Message().rfind("The data file <b>bad</b> could not be upgraded. <i>", 0), 0u)
      << bad->Message();
  EXPECT_FALSE(fs::exists(Path("bad.Storage")));
}

// The storages module runs a conversion into a numbered new storage of
// its folder, made like its own, and opens it.
TEST_F(ConversionUpgrades, TheStoragesModuleConvertsIntoANewOpenStorage) {
  const std::string source = WriteStorage40("old.Storage", "");
  // Made by hand because the next line writes into it.
  fs::create_directories(Path("storages"));
  // Occupies the name the module would take first, so the new storage has to move on to the one
  // with (2), and this file must stay as it is.
  TTempFolder::Write(Path("storages/Upgraded old.Storage"), "taken");
  auto module = MakeRef<TStoragesModule>();
  module->Storages().SetFolder(Path("storages"));
  module->Storages().SetProduct("Tallador Ambertin");
  // The module gets the upgrade's class, not an object. The call returns with the conversion done,
  // as the checks that follow read the new storage at once.
  EXPECT_TRUE(module->UpgradeFile(source, &TStorageFileUpgrade::ClassInfo()));
  EXPECT_EQ(import_testing::LinesOf(*module), std::vector<std::string>{});
  ASSERT_EQ(module->Storages().Count(), 1);
  TStorage& made = *module->Storages().GetStorage(0);
  EXPECT_EQ(made.Path(), Path("storages/Upgraded old (2).Storage"));
  // The product comes from the module's own storages; the source's header says Older Product.
  EXPECT_EQ(made.Product(), "Tallador Ambertin");
  EXPECT_EQ(made.GetHits(), 3u);
  EXPECT_EQ(TTempFolder::Read(Path("storages/Upgraded old.Storage")), "taken");
  // The module must let go of the upgrade once it has ended.
  EXPECT_EQ(module->CurrentUpgrade(), nullptr);
}

}  // namespace
