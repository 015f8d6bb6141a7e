/*
 * Exercises the time zone conversions and the basic behaviour of formats, loaders and the sorted
 * list of loaders. A zone text set on a loader becomes an offset in days on the format it
 * prepares, and the format adds that offset to the times it adjusts.
 */
#include "model/loaders/Loaders.h"

#include <gtest/gtest.h>

#include "foundation/support/Locales.h"
#include "model/loaders/DateTimeSupport.h"
#include "model/loaders/Formats.h"

namespace {

class TCommonLogFormat : public TFormat {
  ADV_CLASS(TCommonLogFormat, TFormat)
};
class TPlain : public TFormat {
  ADV_CLASS(TPlain, TFormat)
};

// The format name is set per object, so one class can play several formats in a list.
class TNamedLoader : public TLoader {
  ADV_CLASS(TNamedLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = name_; }
  std::string name_;
};

TEST(TimeZones, TextOfBias) {
  TLocale locale;
  // The dot turns up in the expected texts, which shows that the separator comes from the current
  // locale.
  locale.time_separator = '.';
  TLocaleScope scope(locale);
  struct Case {
    // Minutes to add to local time to reach UTC, so the sign flips in the text: 330 is 5 * 60 + 30
    // and reads "-05.30". Hours are not wrapped at a day: -1500 gives "+25.00".
    int32_t bias;
    const char* text;
  } cases[] = {{0, "GMT"}, {-60, "+01.00"}, {330, "-05.30"}, {-765, "+12.45"}, {-1500, "+25.00"}};
  for (const Case& c : cases) {
    TTimeZoneInformation information;
    information.bias = c.bias;
    std::string text;
    TimeZoneText(information, text);
    EXPECT_EQ(text, c.text) << c.bias;
  }
}

TEST(TimeZones, OffsetOfText) {
  struct Case {
    const char* text;
    // The function answers a fraction of a day, hence the division by 24 below. Text without an
    // offset gives 0, and of two offsets the last one counts: "+01:00-03:00" is -3 hours.
    double hours;
  } cases[] = {{"+01:00", 1}, {"-05:30", -5.5}, {"GMT", 0}, {"", 0}, {"GMT+02:00", 2},
               {"+01:00-03:00", -3}};
  for (const Case& c : cases)
    EXPECT_NEAR(StrToTimeZoneOffset(c.text), c.hours / 24, 1e-9) << c.text;
}

TEST(Formats, BaseBehaviour) {
  TRef<TCommonLogFormat> format(new TCommonLogFormat);
  // The name is derived from the class name by dropping the leading "T" and a trailing "Format";
  // TPlain has no such ending and loses just the "T".
  EXPECT_EQ(format->Name(), "CommonLog");
  EXPECT_EQ(TFormat::NameOfClass(TPlain::ClassInfo()), "Plain");
  // Nothing is left of the base class's own name once both parts are gone.
  EXPECT_EQ(TFormat::NameOfClass(TFormat::ClassInfo()), "");
  std::string text;
  format->GetUnspecified(text);
  EXPECT_EQ(text, "<Unspecified>");
  EXPECT_FALSE(format->More());
  EXPECT_THROW(format->Fail("bad line"), EFormat);
  format->SetTimeOffset(0.25);
  // A quarter of a day is six hours, so noon becomes 18:00.
  EXPECT_DOUBLE_EQ(format->AdjustDateTime(45000.5), 45000.75);
}

TEST(Loaders, PrepareFormatReadsTimezone) {
  TRef<TLoader> loader(new TLoader);
  TRef<TPlain> format(new TPlain);
  loader->SetTimezone("-02:00");
  loader->PrepareFormat(*format);
  EXPECT_NEAR(format->TimeOffset(), -2.0 / 24, 1e-9);
  EXPECT_EQ(loader->FormatName(), "Unknown");
  EXPECT_EQ(loader->GetFieldMask(), 2047u);
  EXPECT_FALSE(loader->Accepts(TAdvObject::ClassInfo()));
  EXPECT_THROW(loader->Error("Get", "x"), ELoader);
}

TEST(Loaders, SortedByNameIgnoringCase) {
  TRef<TLoaders> loaders(new TLoaders);
  for (const char* name : {"squid", "Apache", "IIS"}) {
    auto* loader = new TNamedLoader;
    // The name is set before Add, since a list that sorts on insertion would otherwise compare an
    // empty name.
    loader->name_ = name;
    loaders->Add(loader);
  }
  EXPECT_EQ(loaders->GetLoader(0)->FormatName(), "Apache");
  EXPECT_EQ(loaders->IndexOfName("SQUID"), 2);
  EXPECT_EQ(loaders->IndexOfName("Netscape"), -1);
  EXPECT_TRUE(loaders->ExistsName("iis"));
}

}  // namespace
