#include "app/OfficeProbes.h"

#include <string>

#include <gtest/gtest.h>

#include "reports/documents/AdvWords.h"
#include "tests/TestData.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

// The flag follows the converter of the styles folder it is given: a
// folder without one never offers Word reports, the shipped one does
// exactly when the converter can run here.
TEST(OfficeProbes, WordIsAvailableExactlyWhenTheStylesFoldersConverterRuns) {
  support_testing::TTempFolder empty;
  EXPECT_FALSE(OfficeAvailable(empty.Path() + "/"));
  const std::string styles = (TestDataFolder().parent_path() / "data/Styles/").string();
  std::string reason;
  EXPECT_EQ(OfficeAvailable(styles),
            TAdvWord::ConverterAvailable(styles + TAdvWord::kConverterName, reason))
      << reason;
  support_testing::TEnvironmentScope no_path{{"PATH", std::string()}};
  EXPECT_FALSE(OfficeAvailable(styles));
}

}  // namespace
