#include "platform/Locale.h"

#include <gtest/gtest.h>

namespace {

// The tests run with LC_ALL=C.UTF-8 (see the test registration).
TEST(PlatformLocale, ReadsTheCLocaleFromTheEnvironment) {
  platform::LocaleInfo info = platform::UserLocale();
  EXPECT_EQ(info.decimal_point, ".");
  EXPECT_EQ(info.thousands_sep, "");
  EXPECT_EQ(info.frac_digits, -1);  // unspecified in C
  EXPECT_EQ(info.p_cs_precedes, -1);
  EXPECT_EQ(info.long_months[0], "January");
  EXPECT_EQ(info.short_months[11], "Dec");
  EXPECT_EQ(info.long_days[0], "Sunday");
  EXPECT_EQ(info.short_days[6], "Sat");
  EXPECT_EQ(info.am, "AM");
  EXPECT_FALSE(info.date_format.empty());
  EXPECT_FALSE(info.time_format.empty());
}

}  // namespace
