// Every row of the library's registry: the loader made, stored and read back
// the same, each of its format classes made by name, and each format's
// display name, saved as the default format, choosing that format.

#include <string>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "loader/FormatClasses.h"
#include "loader/LoaderRegistry.h"
#include "loader/StreamLoaders.h"
#include "model/ModelClasses.h"
#include "tests/loader/FrameTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

// Gives an object's stored form as a string, so two objects can be compared byte for byte, zero
// bytes included. The position goes back to 0 first because the read starts wherever the stream
// stands.
std::string StoredBytesOf(TAdvPersistent& object) {
  TRef<TAdvMemory> memory = input_testing::Saved(object);
  std::string bytes(static_cast<std::size_t>(memory->GetSize()), '\0');
  memory->SetPosition(0);
  memory->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

class LoaderRows : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    const std::vector<TLoaderRow> rows = LoaderRows_();
    RegisterLibraryClasses(Factory(), rows);
  }
  // Inside the fixture and its tests the plain name LoaderRows means the class, so the registry's
  // function is reached through "::" here.
  static std::vector<TLoaderRow> LoaderRows_() { return ::LoaderRows(); }
};

TEST_F(LoaderRows, EveryLoaderIsStoredAndReadBackTheSame) {
  const std::vector<TLoaderRow> rows = LoaderRows_();
  // Pins the size of the registry: adding or removing a row must change this number too.
  EXPECT_EQ(rows.size(), 118u);
  for (const TLoaderRow& row : rows) {
    SCOPED_TRACE(row.loader_class().name);
    TRef<TAdvObject> made = Factory().Make(row.loader_class().name);
    auto* loader = dynamic_cast<TLoader*>(made.get());
    ASSERT_NE(loader, nullptr);
    const std::string bytes = StoredBytesOf(*loader);
    TRef<TLoader> back = input_testing::RoundTrip(*loader);
    EXPECT_EQ(StoredBytesOf(*back), bytes);
    // The copy is assigned from the loader read back, not from the first one, so its bytes match
    // only if storing, loading and assigning each keep what is stored.
    TRef<TLoader> assigned(static_cast<TLoader*>(row.loader_class().CreateInstance()));
    assigned->Assign(back.get());
    EXPECT_EQ(StoredBytesOf(*assigned), bytes);
  }
}

TEST_F(LoaderRows, EachFormatIsMadeByNameAndChosenByItsDisplayName) {
  int32_t formats = 0;
  for (const TLoaderRow& row : LoaderRows_()) {
    TRef<TAdvObject> made = Factory().Make(row.loader_class().name);
    auto* loader = dynamic_cast<TStreamLoader*>(made.get());
    if (!loader) continue;  // the table loaders choose by the table
    SCOPED_TRACE(row.loader_class().name);
    const TStreamFormatClasses& classes = loader->FormatClasses();
    // The index restarts for each loader while the count of formats runs on over all of them, for
    // the check at the end.
    for (int32_t i = 0; i < classes.Count(); ++i, ++formats) {
      const TAdvClass format_class = classes.GetClass(i);
      TRef<TAdvObject> format = Factory().Make(format_class->name);
      ASSERT_NE(format, nullptr) << format_class->name;
      EXPECT_STREQ(format->ClassName(), format_class->name);

      // Saved as the default, the name is taken untested, whatever the head.
      const std::string display = classes.NameOf(format_class);
      // The default is set on a copy, so the loader whose format classes are being walked stays as
      // made for the next format.
      TRef<TLoader> chooser = input_testing::RoundTrip(*loader);
      static_cast<TStreamLoader&>(*chooser).SetDefaultFormat(display);
      // A second round trip makes the name pass through the stored form before it chooses.
      TRef<TLoader> saved = input_testing::RoundTrip(*chooser);
      auto input = frame_testing::InputOf("nothing any format knows\r\n");
      TFormat* chosen = saved->FormatFor(*input);
      ASSERT_NE(chosen, nullptr) << display;
      EXPECT_EQ(chosen->Name(), display);
    }
  }
  // Without this the test would pass even if no row gave a stream loader and the inner loop never
  // ran.
  EXPECT_GT(formats, 200);
}

}  // namespace
