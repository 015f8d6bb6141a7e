/*
 * Checks that the built loader library file carries its category text and its four-part version.
 */
#include <gtest/gtest.h>

#include "foundation/support/AdvVersions.h"

namespace {

TEST(LoaderLibrary, CarriesItsCategoryAndVersion) {
  EXPECT_EQ(FileVersionValue(TALLADOR_LOADER_LIBRARY, "Category"), "Vorlex Loader 4.3");
  EXPECT_EQ(VersionToString(FileVersion(TALLADOR_LOADER_LIBRARY)), "4.3.2.1");
}

}  // namespace
