// The MDaemon loader as made and stored: "IsSubject" and the four entry
// kinds after the date-format loader's keys, settings stored before the
// entry kinds existed (which end after "IsSubject" and read as all kinds
// on), what a copy and the preparation of its formats carry. What the
// formats read is tested from the golden folders (data/mdaemon).

#include "loader/formats/MDaemonLoaders.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/streams/AdvMemories.h"
#include "loader/formats/MDaemonFormats.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

class MDaemonLoaders : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    frame_testing::RegisterClasses();
    Factory().Register(&TMDaemonLoader::ClassInfo());
  }

  // A loader of the zone "+01:00" whose flags alternate, starting off.
  static TRef<TMDaemonLoader> Alternating() {
    auto loader = MakeRef<TMDaemonLoader>();
    loader->SetTimezone("+01:00");
    loader->IsSubject = false;
    loader->EntryTypeSMTP = true;
    loader->EntryTypeAntiVirus = false;
    loader->EntryTypeCompact = true;
    loader->EntryTypeRAW = false;
    return loader;
  }
};

TEST_F(MDaemonLoaders, MadeWithItsTextsFormatsAndEveryKindOn) {
  golden::PinEnvironment();
  auto loader = MakeRef<TMDaemonLoader>();
  golden::ExpectLoaderTexts(*loader, {"MDaemon", "MDaemon v3, 4, 5, 6, 7",
                                      "MDaemon Statistics log, MDaemon 7 & 8, MDaemon", "",
                                      "Y/M/D"});
  EXPECT_EQ(loader->GetFieldMask(), 2u);
  EXPECT_TRUE(loader->IsSubject && loader->EntryTypeSMTP && loader->EntryTypeAntiVirus &&
              loader->EntryTypeCompact && loader->EntryTypeRAW);
}

TEST_F(MDaemonLoaders, StoresIsSubjectThenTheFourEntryKinds) {
  auto loader = Alternating();
  EXPECT_EQ(index_testing::KeysOf(*loader),
            (Texts{"Timezone", "Hash", "Default", "DateFormat", "IsSubject", "EntryTypeSMTP",
                   "EntryTypeAntiVirus", "EntryTypeCompact", "EntryTypeRAW"}));
  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // The date-format loader's stored form under this class's name, then
  // five booleans (type byte 1, then the value).
  EXPECT_EQ(bytes, GoldenBytes("loader/data/MDaemonLoader.tagged", bytes));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_FALSE(back->IsSubject);
  EXPECT_TRUE(back->EntryTypeSMTP);
  EXPECT_FALSE(back->EntryTypeAntiVirus);
  EXPECT_TRUE(back->EntryTypeCompact);
  EXPECT_FALSE(back->EntryTypeRAW);
}

// Settings stored before the entry kinds existed end after "IsSubject":
// they load with every kind on, and the look-ahead that finds them missing
// takes nothing of what follows in the stream (the next loader of the
// defaults file loads whole).
TEST_F(MDaemonLoaders, SettingsStoredBeforeTheEntryKindsLoadWithEveryKindOn) {
  const std::string old_blob =
      GoldenBytes("loader/data/MDaemonLoaderBeforeEntryTypes.tagged", std::string());
  const std::string new_blob = GoldenBytes("loader/data/MDaemonLoader.tagged", std::string());
  ASSERT_FALSE(old_blob.empty());
  ASSERT_FALSE(new_blob.empty());
  auto stream = input_testing::MemoryOf(old_blob + new_blob);

  auto old_loader = MakeRef<TMDaemonLoader>();
  old_loader->EntryTypeSMTP = old_loader->EntryTypeRAW = false;
  old_loader->LoadFromStream(stream.get());
  EXPECT_EQ(stream->GetPosition(), static_cast<int64_t>(old_blob.size()));
  EXPECT_EQ(old_loader->Timezone(), "+01:00");
  EXPECT_FALSE(old_loader->IsSubject);
  EXPECT_TRUE(old_loader->EntryTypeSMTP && old_loader->EntryTypeAntiVirus &&
              old_loader->EntryTypeCompact && old_loader->EntryTypeRAW);

  auto next = MakeRef<TMDaemonLoader>();
  next->LoadFromStream(stream.get());
  EXPECT_EQ(stream->GetPosition(), static_cast<int64_t>(old_blob.size() + new_blob.size()));
  EXPECT_FALSE(next->IsSubject);
  EXPECT_TRUE(next->EntryTypeSMTP);
  EXPECT_FALSE(next->EntryTypeAntiVirus);
  EXPECT_TRUE(next->EntryTypeCompact);
  EXPECT_FALSE(next->EntryTypeRAW);
}

TEST_F(MDaemonLoaders, ACopyAndThePreparedFormatsTakeTheFlags) {
  auto loader = Alternating();
  auto copy = MakeRef<TMDaemonLoader>();
  copy->Assign(loader.get());
  EXPECT_FALSE(copy->IsSubject);
  EXPECT_TRUE(copy->EntryTypeSMTP);
  EXPECT_FALSE(copy->EntryTypeAntiVirus);
  EXPECT_TRUE(copy->EntryTypeCompact);
  EXPECT_FALSE(copy->EntryTypeRAW);

  auto older = MakeRef<TMDaemonFormat>();
  copy->PrepareFormat(*older);
  EXPECT_FALSE(older->IsSubject());
  auto sessions = MakeRef<TMDaemon7Format>();
  copy->PrepareFormat(*sessions);
  EXPECT_FALSE(sessions->IsSubject());
  EXPECT_TRUE(sessions->EntryTypeSMTP);
  EXPECT_FALSE(sessions->EntryTypeAntiVirus);
  EXPECT_TRUE(sessions->EntryTypeCompact);
  EXPECT_FALSE(sessions->EntryTypeRAW);
}

}  // namespace
