/*
 * Checks how an argument is written into the Exec key of a desktop entry, and whether it could
 * stand there unchanged.
 */
#include "foundation/support/DesktopEntries.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntries, QuotesAnExecArgumentOnlyForAReservedCharacter) {
  // Two escapes add up: quoting puts a backslash before a double quote, and the key's own string
  // escaping doubles that backslash. A backslash in the argument thus ends as four. A carriage
  // return is escaped but needs no quotes. In this table `bare` is true exactly where both texts
  // are equal.
  const struct {
    const char* argument;
    const char* written;
    bool bare;
  } cases[] = {
      {"/opt/tallador/bin/VxReportStub", "/opt/tallador/bin/VxReportStub", true},
      {"00A1B2C3D4E5F607", "00A1B2C3D4E5F607", true},
      {"/opt/my reports/VxReportStub", R"("/opt/my reports/VxReportStub")", false},
      {"/opt/it's", R"("/opt/it's")", false},
      {"/home/u/~x", R"("/home/u/~x")", false},
      {"/opt/a\"b", R"("/opt/a\\"b")", false},
      {"/opt/a$b`c", R"("/opt/a\\$b\\`c")", false},
      {"/opt/a\\b", R"("/opt/a\\\\b")", false},
      {"/opt/a\tb", R"("/opt/a\tb")", false},
      {"/opt/a\nb", R"("/opt/a\nb")", false},
      // '%' is no reserved character, but the key doubles it.
      {"/opt/100%", "/opt/100%%", false},
      {"/opt/it's 100%", R"("/opt/it's 100%%")", false},
      {"/opt/a\rb", R"(/opt/a\rb)", false},
      {"/opt/été=1,[x]{y}", "/opt/été=1,[x]{y}", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(DesktopExecArgument(c.argument), c.written);
    EXPECT_EQ(IsBareDesktopExecArgument(c.argument), c.bare);
  }
}

}  // namespace
