// The update client's parameter file and its start, with stand-in clients
// (shell scripts) that copy the file they are given and exit as told.

#include "app/UpdaterParameters.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string UpdaterFileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class UpdaterClient : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tallador-updater-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The parameter files land below TMPDIR: keep them in the test's folder.
    saved_tmpdir_ = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_tmpdir_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    }
    fs::remove_all(folder_);
  }

  // A client that writes its arguments and a copy of the file to `seen`,
  // then runs `ending` (an exit, or a signal to itself).
  std::string Client(const std::string& ending) {
    const fs::path path = folder_ / "pendrel";
    std::ofstream(path) << "#!/bin/sh\n"
                        << "printf '%s|' \"$@\" > '" << (folder_ / "args").string() << "'\n"
                        << "cp \"$2\" '" << (folder_ / "seen").string() << "'\n"
                        << ending << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  TUpdaterParameters Parameters(const std::string& client) {
    TUpdaterParameters parameters(client);
    parameters.product_folder_name = "Tallador Ambertin";
    parameters.program_file_name = "TalladorAmbertin43";
    parameters.program_folder = "/opt/tallador/bin/";
    parameters.shared_program_files = {"/opt/tallador/bin/libtallador_core.so"};
    return parameters;
  }

  fs::path folder_;
  std::string saved_tmpdir_;
};

TEST(UpdaterParameters, WritesTheFlagLettersAndLinesInTheirOrder) {
  struct Row {
    uint8_t flags;
    std::string first_line;
  };
  for (const Row& row : {Row{0, "frn=P\r\n"}, Row{25 | 16, "/qnt\r\n"}, Row{11 | 16, "/qcnt\r\n"},
                         Row{4 | 16, "/et\r\n"}, Row{31, "/qcent\r\n"}}) {
    TUpdaterParameters parameters("/nowhere/pendrel");
    parameters.flags = row.flags;
    parameters.product_folder_name = "P";
    const std::string text = parameters.ParameterText();
    EXPECT_EQ(text.substr(0, row.first_line.size()), row.first_line) << int(row.flags);
  }

  TUpdaterParameters parameters("/nowhere/pendrel");
  parameters.product_folder_name = "P";
  parameters.program_file_name = "prog";
  parameters.program_folder = "/opt/p/";
  parameters.window_handle = 4000000000u;
  parameters.exclusions = {"a", "b"};
  parameters.file_masks = {"*.dll"};
  parameters.shared_program_files = {"/opt/p/lib.so", "/opt/p/stub"};
  EXPECT_EQ(parameters.ParameterText(),
            "frn=P\r\nape=prog\r\napf=/opt/p/\r\nhwnd=4000000000\r\nexf=a\r\nexf=b\r\n"
            "fmsk=*.dll\r\nspf=/opt/p/lib.so\r\nspf=/opt/p/stub\r\n");

  // Reset keeps the shared program files only.
  parameters.flags = 3;
  parameters.Reset();
  EXPECT_EQ(parameters.ParameterText(),
            "frn=\r\nape=\r\napf=\r\nhwnd=0\r\nspf=/opt/p/lib.so\r\n"
            "spf=/opt/p/stub\r\n");
}

TEST_F(UpdaterClient, RunAndWaitAnswersTheLowByteOfTheExitCode) {
  struct Row {
    std::string ending;
    int32_t answer;
  };
  for (const Row& row : {Row{"exit 0", 0}, Row{"exit 1", 1}, Row{"exit 255", 255}, Row{"exit 3", 3},
                         Row{"kill -9 $$", TUpdaterParameters::kNotRun}}) {
    SCOPED_TRACE(row.ending);
    TUpdaterParameters parameters = Parameters(Client(row.ending));
    parameters.flags = 11;
    EXPECT_EQ(parameters.RunAndWait(), row.answer);
    EXPECT_EQ(UpdaterFileText(folder_ / "seen"),
              "/qcnt\r\nfrn=Tallador Ambertin\r\nape=TalladorAmbertin43\r\n"
              "apf=/opt/tallador/bin/\r\nhwnd=0\r\nspf=/opt/tallador/bin/libtallador_core.so\r\n");
    const std::string args = UpdaterFileText(folder_ / "args");
    ASSERT_EQ(args.rfind("/file|", 0), 0u) << args;
    // The file stays for the client, private, in a private folder of its own
    // below the temporary folder.
    const fs::path file = args.substr(6, args.size() - 7);
    EXPECT_EQ(file.parent_path().parent_path(), folder_);
    EXPECT_EQ(file.filename().string().rfind("ucp", 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  }
}

TEST_F(UpdaterClient, AMissingClientAnswersNoUpdatesAndOneThatCannotRun255) {
  TUpdaterParameters missing = Parameters((folder_ / "absent").string());
  EXPECT_EQ(missing.RunAndWait(), 0);
  EXPECT_FALSE(fs::exists(folder_ / "seen"));

  const fs::path not_executable = folder_ / "plain";
  std::ofstream(not_executable) << "not a program\n";
  TUpdaterParameters cannot_run = Parameters(not_executable.string());
  EXPECT_EQ(cannot_run.RunAndWait(), TUpdaterParameters::kNotRun);
  // Launch does not report it either.
  cannot_run.Launch();
}

TEST_F(UpdaterClient, LaunchStartsTheClientWithoutWaiting) {
  TUpdaterParameters parameters = Parameters(Client("exit 0"));
  parameters.flags = 4;
  parameters.window_handle = 77;
  parameters.Launch();
  // The client runs on its own: wait for the copy it makes.
  for (int i = 0; i < 500 && !fs::exists(folder_ / "seen"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string seen;
  for (int i = 0; i < 100 && seen.find("spf=") == std::string::npos; ++i) {
    seen = UpdaterFileText(folder_ / "seen");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(seen.substr(0, 6), "/et\r\nf");
  EXPECT_NE(seen.find("hwnd=77\r\n"), std::string::npos);
}

}  // namespace
