/*
 * Checks how a custom loader turns the user's column table, separator and date order into the
 * format that reads a log. The Read helper makes an input from the log text, asks the loader for a
 * format for it and imports through that format, so a loader has to be set up before the call. The
 * input stays in the fixture afterwards, where a test can look up its issues or ask the loader for
 * the format again. The later tests cover the stored bytes, copying with Assign, the defaults and
 * the registry row.
 */
#include "loader/CustomLoaders.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/CustomFormats.h"
#include "loader/LoaderRegistry.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

// A product's custom format with a column map of its own: date, time, site,
// user.
class TVendorFormat : public TCustomFormat {
  ADV_CLASS(TVendorFormat, TCustomFormat)
  TVendorFormat() {
    // Columns count from 0, and User sits in column 3 here, so that a loader that moves it to 4
    // shows a difference.
    SetIndex(TIndexAttribute::Date, 0);
    SetIndex(TIndexAttribute::Time, 1);
    SetIndex(TIndexAttribute::Site, 2);
    SetIndex(TIndexAttribute::User, 3);
  }
};

// Registers the format above, so that FormatFor hands out a TVendorFormat; the cast to that class
// further down relies on it.
class TVendorLoader : public TCustomBaseLoader {
  ADV_CLASS(TVendorLoader, TCustomBaseLoader)
  TVendorLoader() { RegisterFormat<TVendorFormat>(); }
};

class CustomLoaders : public dates_testing::TPinnedDates {
 protected:
  static void SetUpTestSuite() { frame_testing::RegisterClasses(); }

  // The hits of `log` read by the format the loader hands out.
  Texts Read(TLoader& loader, const std::string& log) {
    // Kept in the fixture rather than in a local, because the tests read its issues and pass it to
    // FormatFor again after the import.
    input_ = frame_testing::InputOf(log);
    auto* format = AdvCast<TTextFormat>(loader.FormatFor(*input_));
    // With no text format to use, the result is a text that matches no expected hit, so the
    // comparison fails with a readable message instead of a null pointer being used.
    if (!format) return {"(no format)"};
    return index_testing::Import(*format, *input_);
  }

  TRef<input_testing::TTestStreamInput> input_;
};

TEST_F(CustomLoaders, ReadTheUsersColumnsInTheLoadersDateOrder) {
  auto loader = MakeRef<TCustomLoader>();
  loader->DateParser().SetIndices("D/M/Y");
  loader->SetIndex(TIndexAttribute::Date, 0);
  loader->SetIndex(TIndexAttribute::Time, 1);
  loader->SetIndex(TIndexAttribute::User, 2);
  loader->SetIndex(TIndexAttribute::Site, 3);
  // The dates fit D/M/Y alone of the two usual orders, as neither 14 nor 15 can be a month. The
  // user "AnonYmous" comes out as <Unspecified>, in spite of its mixed case.
  EXPECT_EQ(Read(*loader,
                 "14/01/2008 12:30:05 fred www.example.com\n"
                 "15/01/2008 07:00:00 AnonYmous ftp.example.com\n"),
            (Texts{"2008-01-14 12:30:05.000 fred www.example.com ~ ~ <Unspecified> 0 0 0 10",
                   "2008-01-15 07:00:00.000 <Unspecified> ftp.example.com ~ ~ <Unspecified> 0 0 "
                   "0 10"}));
  EXPECT_EQ(index_testing::IssuesOf(*input_), Texts{});
}

TEST_F(CustomLoaders, WithNothingMappedEveryLineIsAnIssue) {
  auto loader = MakeRef<TCustomLoader>();
  EXPECT_EQ(Read(*loader, "a b\nc d\n"), Texts{});
  // One issue for each of the two lines, and no hit from either.
  EXPECT_EQ(input_->Issues()->Count(), 2);
}

TEST_F(CustomLoaders, UnmappedIndicesKeepTheVendorsMapAndTheSeparatorAlwaysApplies) {
  auto loader = MakeRef<TVendorLoader>();
  loader->SetSeparator(",");
  // The loader maps User alone, to 4, which overrides the format's 3. Date, Time and Site stay
  // unmapped in the loader, so the format's 0, 1 and 2 hold: in the line below, field 3 is
  // "ignored" and field 4 is "bob".
  loader->SetIndex(TIndexAttribute::User, 4);
  EXPECT_EQ(Read(*loader, "1/14/2008,10:00:00,x.com,ignored,bob\n"),
            Texts{"2008-01-14 10:00:00.000 bob x.com ~ ~ <Unspecified> 0 0 0 10"});
  auto* format = AdvCast<TVendorFormat>(loader->FormatFor(*input_));
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->Separator(), ",");
  EXPECT_EQ(format->GetIndex(TIndexAttribute::Site), 2);
  EXPECT_EQ(format->GetIndex(TIndexAttribute::User), 4);
}

TEST_F(CustomLoaders, StoreTheIndicesAsEightyEightLittleEndianBytes) {
  auto loader = MakeRef<TCustomLoader>();
  loader->SetTimezone("+01:00");
  loader->SetIndex(TIndexAttribute::Date, 0);
  loader->SetIndex(TIndexAttribute::Time, 1);
  loader->SetIndex(TIndexAttribute::User, 2);
  // Four different bytes, so that the byte order shows in the stored form: the lowest, 4, comes
  // first.
  loader->SetIndex(TIndexAttribute::HTTPMethod, 0x01020304);
  loader->SetSeparator("\t");

  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<size_t>(saved->GetSize()));
  std::string block;
  // Built from a list of characters, since a string made from a literal would end at the first
  // zero byte. The block is 3 mapped indices, 18 unmapped ones of -1 (four FF bytes each) and the
  // last one: 22 times 4 bytes is 88.
  for (int i = 0; i < 3; ++i) block += std::string{static_cast<char>(i), 0, 0, 0};
  for (int i = 3; i < 21; ++i) block += std::string(4, '\xFF');
  block += std::string{4, 3, 2, 1};
  ASSERT_EQ(block.size(), 88u);
  EXPECT_NE(bytes.find(block), std::string::npos);
  EXPECT_EQ(index_testing::KeysOf(*loader),
            (Texts{"Timezone", "Hash", "Default", "DateFormat", "Indices", "Separator"}));
  EXPECT_EQ(bytes, GoldenBytes("loader/data/CustomLoader.tagged", bytes));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_EQ(back->Indices(), loader->Indices());
  EXPECT_EQ(back->Separator(), "\t");
  EXPECT_EQ(back->Timezone(), "+01:00");
  auto copy = MakeRef<TCustomLoader>();
  copy->Assign(loader.get());
  EXPECT_EQ(copy->Indices(), loader->Indices());
  EXPECT_EQ(copy->Separator(), "\t");
}

TEST_F(CustomLoaders, AreNamedAndRegisteredWithTheirForm) {
  EXPECT_EQ(MakeRef<TCustomBaseLoader>()->FormatName(), "Custom Base");
  auto loader = MakeRef<TCustomLoader>();
  EXPECT_EQ(loader->FormatName(), "Custom");
  std::string description;
  loader->GetDescription(description);
  EXPECT_EQ(description,
            "Use the Format Properties button on the toolbar to specify your format properties "
            "before proceeding.");
  EXPECT_EQ(loader->Separator(), " ");
  // A new loader has nothing mapped, which is the state that leaves a vendor format's own map in
  // force.
  EXPECT_EQ(loader->Indices(), UnmappedIndices());
  std::string name;
  MakeRef<TCustomFormat>()->GetName(name);
  EXPECT_EQ(name, "Custom Format");
  EXPECT_EQ(MakeRef<TCustomFormat>()->Separator(), " ");

  const std::vector<TLoaderRow> rows = LoaderRows();
  // Rows are matched by the address of their class information, not by a name, so the search does
  // not depend on the order of the registry.
  const auto row = std::find_if(rows.begin(), rows.end(), [](const TLoaderRow& r) {
    return &r.loader_class() == &TCustomLoader::ClassInfo();
  });
  ASSERT_NE(row, rows.end());
  EXPECT_STREQ(row->form_class, "TfrmCustom");
}

}  // namespace
