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

#include <fstream>
#include <iterator>
#include <string>

// The bytes of a golden file below the tests folder ("" when it is missing).
// With TALLADOR_UPDATE_GOLDEN set, `bytes` are written there first.
inline std::string GoldenBytes(const std::filesystem::path& relative, const std::string& bytes) {
  const std::filesystem::path path = TestDataFolder() / relative;
  if (std::getenv("TALLADOR_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << bytes;
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}
