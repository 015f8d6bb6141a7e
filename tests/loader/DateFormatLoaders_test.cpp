/*
 * Checks that a loader and the text formats it hands out read dates through one and the same
 * parser, and that the parser's order is stored and copied with the loader. A loader's parser
 * starts from the locale, the vendor's constructor may then change the order, and a format that
 * detects another order while reading changes it for the loader and its other formats too.
 */
#include "loader/DateFormatLoaders.h"

#include <gtest/gtest.h>

#include "loader/TextFormats.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/model/loaders/DatesTesting.h"

namespace {

using namespace frame_testing;

// A text format for every head.
class TDatedFormat : public TTextFormat {
  ADV_CLASS(TDatedFormat, TTextFormat)
  static bool Recognise(std::string_view /*head*/) { return true; }
};

// A vendor loader whose product writes year-first dates.
class TYearFirstLoader : public TDateFormatLoader {
  ADV_CLASS(TYearFirstLoader, TDateFormatLoader)
  TYearFirstLoader() {
    DateParser().SetIndices("Y-M-D");
    RegisterFormat<TDatedFormat>();
  }
};

class DateFormatLoaders : public dates_testing::TPinnedDates {
 protected:
  static void SetUpTestSuite() { RegisterClasses(); }
};

TEST_F(DateFormatLoaders, ParserTakesTheLocaleOrderThenTheVendors) {
  TLocale german;
  german.short_date_format = "dd.MM.yyyy";
  german.date_separator = '.';
  // Has to be in force before the loaders are made, because their parser takes its first order and
  // its separator from the locale.
  TLocaleScope scope(german);
  EXPECT_EQ(MakeRef<TDateFormatLoader>()->DateParser().GetIndices(), "D.M.Y");
  // The vendor sets "Y-M-D", but only the order is taken from it: the separator stays the locale's
  // ".".
  EXPECT_EQ(MakeRef<TYearFirstLoader>()->DateParser().GetIndices(), "Y.M.D");
}

TEST_F(DateFormatLoaders, TextFormatsShareTheLoadersParser) {
  auto loader = MakeRef<TYearFirstLoader>();
  loader->SetTimezone("-02:00");
  auto* first = AdvCast<TTextFormat>(loader->FormatFor(*InputOf("x", "a.log")));
  auto* second = AdvCast<TTextFormat>(loader->FormatFor(*InputOf("x", "b.log")));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Addresses are compared, not orders: two parsers with equal orders would not pass.
  EXPECT_EQ(&first->DateParser(), &loader->DateParser());
  EXPECT_EQ(&second->DateParser(), &loader->DateParser());
  EXPECT_DOUBLE_EQ(first->TimeOffset(), -2.0 / 24);
  // An order found while reading one input is the loader's.
  ASSERT_TRUE(first->DateParser().Detect("13/01/2008"));
  // 13 cannot be a month, so detection turns Y/M/D into D/M/Y, and the second format then reads
  // 14/01/2008 with it as well.
  EXPECT_EQ(loader->DateParser().GetIndices(), "D/M/Y");
  EXPECT_EQ(dates_testing::Stamp(second->DateParser().Convert("14/01/2008")),
            "2008-01-14 00:00:00.000");
}

TEST_F(DateFormatLoaders, StoresDateFormatAfterTheStreamKeys) {
  auto loader = MakeRef<TYearFirstLoader>();
  loader->SetTimezone("+01:00");
  loader->FormatFor(*InputOf("x", "a.log"));
  // Differs from both the locale's order and the constructor's, so a load or copy that lost it
  // would show.
  loader->DateParser().SetIndices("D/Y/M");

  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // The stream loader's keys, then "DateFormat": object TDateParser holding
  // the string "D/Y/M".
  EXPECT_EQ(bytes, GoldenBytes("loader/data/DateFormatLoader.tagged", bytes));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_EQ(back->Timezone(), "+01:00");
  EXPECT_EQ(back->DateParser().GetIndices(), "D/Y/M");

  auto copy = MakeRef<TYearFirstLoader>();
  copy->Assign(loader.get());
  EXPECT_EQ(copy->DateParser().GetIndices(), "D/Y/M");
  // The copy has a parser of its own, so an order detected later in one loader does not reach the
  // other.
  EXPECT_NE(&copy->DateParser(), &loader->DateParser());
}

}  // namespace
