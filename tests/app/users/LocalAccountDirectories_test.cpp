// This computer's accounts as a directory source, read through the name
// service wrapper's password and group files (see NssWrapping.h); skipped,
// and saying so, where the wrapper is not installed.

#include "app/users/LocalAccountDirectories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/users/DirectoryEntries.h"
#include "app/users/DirectoryReaders.h"
#include "platform/AccountDatabases.h"
#include "tests/app/modules/NssWrapping.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

constexpr char kPasswdVariable[] = "NSS_WRAPPER_PASSWD";
constexpr char kLoginDefsVariable[] = "TALLADOR_TEST_LOGIN_DEFS";

// The ids carry the cases: ann, pc1$ and svc have staff (2000) as their primary group and bob has
// devs (2001). Ann's comment field goes on after a comma and bob's is empty, which gives both ways
// of arriving at a display name.
constexpr char kWrappedPasswd[] =
    "root:x:0:0:root:/root:/bin/sh\n"
    "ann:x:1001:2000:Ann Smith,Room 1,,:/home/ann:/bin/sh\n"
    "bob:x:1002:2001::/home/bob:/bin/sh\n"
    "pc1$:x:1003:2000:Machine:/:/bin/false\n"
    "svc:x:999:2000:Service:/:/bin/false\n";

// Deliberately out of alphabetical order, so that the sorted result expected below cannot come
// from the file's own order.
constexpr char kWrappedGroup[] =
    "staff:x:2000:bob,pc1$\n"
    "devs:x:2001:ghost\n"
    "empty:x:2002:\n";

std::string LocalGroupLines(const TLdapGroups& groups) {
  std::string lines;
  for (int32_t i = 0; i < groups.Count(); ++i) {
    const TAdvStrings& members = groups.GetGroup(i)->Members();
    lines += groups.GetGroup(i)->Name() + ":";
    for (int32_t m = 0; m < members.Count(); ++m) lines += (m ? ", " : " ") + members.GetString(m);
    lines += "\n";
  }
  return lines;
}

// In the wrapped process.
void ReadTheWrappedAccounts() {
  platform::TAccountEntry first;
  ASSERT_TRUE(platform::FindAccount("ann", first));
  // The path comes through the environment, so the limit of 1000 is the test's own and not the
  // machine's.
  TLocalAccountSource source(std::getenv(kLoginDefsVariable));
  source.Bind();
  auto users = MakeRef<TLdapUsers>();
  ReadDirectoryUsers(source, *users, {});
  // svc is below UID_MIN (1000 here), pc1$ a machine account.
  ASSERT_EQ(users->Count(), 2);
  EXPECT_EQ(users->GetUser(0)->Name(), "Ann Smith");
  EXPECT_EQ(users->GetUser(0)->Account, "ann");
  EXPECT_EQ(users->GetUser(0)->DistinguishedName, "ann");
  EXPECT_EQ(users->GetUser(1)->Name(), "bob");
  EXPECT_EQ(users->GetUser(1)->Mails().Count(), 0);

  auto groups = MakeRef<TLdapGroups>();
  ReadDirectoryGroups(source, *groups, {});
  // Listed members come first, then those by primary group: staff gets bob from its list, ann and
  // svc through id 2000. pc1$ drops out although both routes name it; svc stays, as UID_MIN limits
  // the users but not the members.
  EXPECT_EQ(LocalGroupLines(*groups),
            "devs: ghost, bob\n"
            "empty:\n"
            "staff: bob, ann, svc\n");

  TMemberIterator members("EXAMPLE");
  members.Groups().Add("devs");
  members.Groups().Add("missing");
  members.Groups().Add("staff");
  std::string walked;
  // bob comes twice, through devs and through staff, since names are not merged across groups; the
  // unknown group "missing" adds nothing.
  for (members.First(); members.More(); members.Next()) walked += members.Current() + " ";
  // ghost has no account: its bare name.
  EXPECT_EQ(walked, "ghost EXAMPLE\\bob EXAMPLE\\bob EXAMPLE\\ann EXAMPLE\\svc ");
  members.Close();
  EXPECT_EQ(members.Groups().Count(), 0);
  // Close has emptied the group list, so a new walk ends at once.
  members.First();
  EXPECT_FALSE(members.More());
}

TEST(LocalAccountDirectories, ReadsTheNameServicesAccountsAndGroups) {
  // The test runs twice: the outer run lacks this variable, writes the files and starts the
  // program again with it set; the inner run then does the reading.
  if (std::getenv(kPasswdVariable) != nullptr) {
    ReadTheWrappedAccounts();
    return;
  }
  const std::string wrapper = nss_wrapping::WrapperLibrary();
  if (wrapper.empty()) {
    GTEST_SKIP() << "libnss_wrapper.so is not installed (Debian package libnss-wrapper; "
                    "scripts/setup.sh installs it): no name service was read";
  }
  support_testing::TTempFolder folder;
  const std::string passwd = folder.Write("passwd", kWrappedPasswd);
  const std::string group = folder.Write("group", kWrappedGroup);
  const std::string login_defs = folder.Write("login.defs", "# ordinary accounts\nUID_MIN  1000\n");
  const std::string output = nss_wrapping::RunWrapped(nss_wrapping::WrappedSelf(
      wrapper,
      std::string(kPasswdVariable) + "='" + passwd + "' NSS_WRAPPER_GROUP='" + group + "' " +
          kLoginDefsVariable + "='" + login_defs + "'",
      "LocalAccountDirectories.ReadsTheNameServicesAccountsAndGroups"));
  // A filter that matches no test can also exit with 0, so the count of passed tests is checked
  // too.
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
  EXPECT_NE(output.find("exit status 0"), std::string::npos) << output;
}

}  // namespace
