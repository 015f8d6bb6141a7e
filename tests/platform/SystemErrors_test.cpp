/*
 * Checks that taking the last error also resets errno, and that different errors have different,
 * non-empty texts.
 */
#include "platform/SystemErrors.h"

#include <cerrno>

#include <gtest/gtest.h>

TEST(SystemErrors, TakesTheLastErrorAndNamesIt) {
  errno = ENOENT;
  EXPECT_EQ(platform::TakeLastError(), ENOENT);
  EXPECT_EQ(errno, 0);  // reset by taking it
  EXPECT_NE(platform::ErrorText(ENOENT), platform::ErrorText(EACCES));
  EXPECT_FALSE(platform::ErrorText(EACCES).empty());
}
