#pragma once

#include <cstdlib>
#include <filesystem>

// The tests folder of the source tree: from TALLADOR_TEST_DATA when CTest
// names it, else the folder the build was configured with (compiled in, since
// a cached compile may see source paths relative to the cache's base).
inline std::filesystem::path TestDataFolder() {
  const char* tests = std::getenv("TALLADOR_TEST_DATA");
  return tests ? std::filesystem::path(tests) : std::filesystem::path(TALLADOR_TESTS_FOLDER);
}
