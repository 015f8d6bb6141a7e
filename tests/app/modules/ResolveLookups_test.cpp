// Real reverse look-ups through the system's resolver, with the hosts file of
// the name service wrapper (nss_wrapper, Debian package libnss-wrapper)
// standing in for the name service. The wrapper must be loaded before the
// program starts, so the test runs itself again in a process of its own with
// the wrapper preloaded, after any sanitizer runtime (which must come first).
// Where the wrapper is not installed the test is skipped and says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/imports/ResolveActions.h"
#include "foundation/support/AdvNetworks.h"
#include "app/modules/ResolveModules.h"
#include "model/selection/StringAliases.h"
#include "model/summaries/SummaryHashes.h"
#include "tests/app/modules/ModuleTesting.h"
#include "tests/model/selection/AliasTesting.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/app/modules/NssWrapping.h"

namespace {

namespace fs = std::filesystem;
using nss_wrapping::RunWrapped;
using nss_wrapping::SanitizerRuntimes;
using nss_wrapping::WrapperLibrary;

constexpr char kHostsVariable[] = "NSS_WRAPPER_HOSTS";

// Each name would be resolved wrongly were it taken for an address it is
// not: every such address has a name here.
constexpr char kWrappedHosts[] =
    "10.20.0.1 alpha.example.test\n"
    "10.20.0.2 beta.example.test\n"
    "10.20.0.4 under_score.example.test\n"
    "10.20.0.5 gamma.example.test\n"
    "0.0.0.0 zero.example.test\n"
    "10.20.0.0 three.example.test\n"
    "10.20.0.25 cut.example.test\n";

// In the wrapped process: the module with the system's look-up.
void ResolveThroughTheWrappedHostsFile() {
  // The wrapper reads its hosts file at the first look-up without a lock:
  // look-ups racing for that first read may find an empty table. One look-up
  // here loads it before the module's threads begin (10.20.0.5 is none of
  // the names below).
  ASSERT_EQ(GetHostNameOf(HostToNetLong(StringToIP("10.20.0.5"))), "gamma.example.test");
  TGuardedContext context;
  auto kind = MakeRef<TStringAliases>();
  kind->SetName("Hosts");
  AppendAlias(*kind, "beta.example.test", {"10.20.0.2"});
  auto names = MakeRef<THashSummaries>();
  for (const char* name : {"10.20.0.1", "10.20.0.2", "10.20.0.3", "10.20.0.4", "alpha.example.test",
                           "0.0.0.0", "10.20.0", "10.20.0.256", "10.20.0.25 "}) {
    names->Force(name);
  }
  auto module = MakeRef<TResolveModule>();
  module->SetSummaries(names.get());
  module->SetAliases(kind.get());
  module->Reset();
  EXPECT_TRUE(module->Run());
  // 10.20.0.3 has no name, 10.20.0.4 one that is no host name, 10.20.0.2
  // is covered already; the other texts are no addresses.
  EXPECT_EQ(AliasLines(*kind), "beta.example.test: 10.20.0.2\nalpha.example.test: 10.20.0.1\n");
  EXPECT_EQ(SynopsisText(*module), "12:<b>1</b> address was resolved into <b>Hosts.</b>\n");
}

TEST(ResolveLookups, RecordsTheNamesTheNameServiceGives) {
  if (std::getenv(kHostsVariable) != nullptr) {
    ResolveThroughTheWrappedHostsFile();
    return;
  }
  const std::string wrapper = WrapperLibrary();
  if (wrapper.empty()) {
    GTEST_SKIP() << "libnss_wrapper.so is not installed (Debian package libnss-wrapper; "
                    "scripts/setup.sh installs it): no real reverse look-up was tested";
  }
  TTempFolder folder;
  const std::string hosts = folder.File("hosts");
  TTempFolder::Write(hosts, kWrappedHosts);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string output = RunWrapped(
      "env LD_PRELOAD='" + SanitizerRuntimes() + wrapper + "' " + kHostsVariable + "='" + hosts +
      "' '" + self + "' --gtest_filter=ResolveLookups.RecordsTheNamesTheNameServiceGives");
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
  EXPECT_NE(output.find("exit status 0"), std::string::npos) << output;
}

}  // namespace
