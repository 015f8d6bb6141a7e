#include "controls/QelControls.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace {

TEST(QelControls, ErrorNamesTheControlAndMethod) {
  TQelControl control;
  try {
    control.Error("Paint", "no rows");
    FAIL();
  } catch (const EQelControl& error) {
    EXPECT_STREQ(error.what(), "(TQelControl.Paint): no rows");
    EXPECT_EQ(error.Control(), &control);
  }
  EXPECT_STREQ(EQelControl(nullptr, "Paint", "no rows").what(), "(Paint): no rows");
}

TEST(QelControls, EmptyMessageCarriesTheLastSystemError) {
  TQelScrollControl control;
  errno = ENOENT;
  try {
    control.Error("Open", "");
    FAIL();
  } catch (const EQelControl& error) {
    EXPECT_NE(std::string(error.what()).find("TQelScrollControl.Open"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("No such file"), std::string::npos) << error.what();
  }
}

}  // namespace
