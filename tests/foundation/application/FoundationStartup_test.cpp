/*
 * Checks that StartFoundation takes the system locale and binds help only if its opener is
 * executable, and that StopFoundation unbinds it.
 */
#include "foundation/application/FoundationStartup.h"

#include <gtest/gtest.h>

#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/support/Locales.h"
#include "platform/Programs.h"

namespace {

TEST(FoundationStartup, TakesTheUserLocaleAndBindsHelpUntilStopped) {
  TLocale pinned;
  // Odd values that show whether the start really replaced the locale.
  pinned.decimal_separator = '#';
  pinned.short_date_format = "pinned";
  TLocaleScope scope(pinned);
  const bool was_bound = HTMLHelpBound();

  StartFoundation();
  const TLocale user = LocaleFromSystem();
  EXPECT_EQ(Locale().decimal_separator, user.decimal_separator);
  EXPECT_EQ(Locale().short_date_format, user.short_date_format);
  EXPECT_EQ(HTMLHelpBound(), platform::IsExecutableFile(HTMLHelpControlPath()));

  StopFoundation();
  EXPECT_FALSE(HTMLHelpBound());
  // Gives later tests the binding they began with.
  if (was_bound) HTMLHelpLoad();
}

}  // namespace
