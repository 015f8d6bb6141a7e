// The LDAP source against a directory server of the tests' own (slapd on
// 127.0.0.1, see SlapdTesting.h). Skipped, and saying so, where slapd is not
// installed. Binding by Kerberos (GSSAPI) needs a realm and a ticket that no
// test here has: only its fall-through to the other binds is exercised.

#include "app/users/LdapDirectories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "app/users/DirectoryEntries.h"
#include "app/users/DirectoryReaders.h"
#include "tests/app/users/SlapdTesting.h"

namespace {

using slapd_testing::TSlapd;

// One pair of servers, one with TLS and one without, is started for the whole suite and shared by
// its tests, so a test must not change the directory's data. If either server is not ready, SetUp
// skips each test before its body runs.
class LdapDirectoriesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tls_server_ = new TSlapd(true);
    plain_server_ = new TSlapd(false);
  }
  static void TearDownTestSuite() {
    delete tls_server_;
    delete plain_server_;
  }
  void SetUp() override {
    if (!tls_server_->Ready() || !plain_server_->Ready()) {
      GTEST_SKIP() << "slapd could not be started (Debian packages slapd and ldap-utils; "
                      "scripts/setup.sh installs them): no LDAP directory was read";
    }
  }

  // A bind file of that mode holding the bind name and `password`.
  std::string BindFile(mode_t mode, const std::string& password = slapd_testing::kBindPassword) {
    // The file has the bind name on its first line and the password on its second. The name is the
    // same for every call within a test, so a source should have done its Bind before the next
    // call.
    const std::string path = folder_.Write("DirectoryBind", std::string(slapd_testing::kBindDn) +
                                                                "\n" + password + "\n");
    ::chmod(path.c_str(), mode);
    return path;
  }
  static std::unique_ptr<TLdapDirectorySource> Source(const TSlapd& server, const std::string& bind_file) {
    // The time limits bound how long a server that does not answer can hold up a test.
    platform::TLdapSessionLimits limits;
    limits.network_timeout = std::chrono::seconds(5);
    limits.operation_timeout = std::chrono::seconds(10);
    // Pages smaller than the server's size limit, so that only paging reads
    // every user.
    limits.page_size = 3;
    return std::make_unique<TLdapDirectorySource>(server.Server(), bind_file, limits);
  }

  static TSlapd* tls_server_;
  static TSlapd* plain_server_;
  // Not static: gtest builds a new fixture object for each test, so each one gets its own folder.
  support_testing::TTempFolder folder_;
};

TSlapd* LdapDirectoriesTest::tls_server_ = nullptr;
TSlapd* LdapDirectoriesTest::plain_server_ = nullptr;

// Writes each user as name=account/number of mails with a space after it, so "Ann Smith=ann/2 "
// stands for two mail addresses. The expected text therefore ends in a space too.
std::string UserNames(const TLdapUsers& users) {
  std::string names;
  for (int32_t i = 0; i < users.Count(); ++i) {
    names += users.GetUser(i)->Name() + "=" + users.GetUser(i)->Account + "/" +
             std::to_string(users.GetUser(i)->Mails().Count()) + " ";
  }
  return names;
}

TEST_F(LdapDirectoriesTest, ReadsEveryUserAndGroupThroughPages) {
  // The path names a file that was never written, and the bind is expected to end up anonymous
  // instead of failing.
  auto source = Source(*plain_server_, folder_.File("no-bind-file"));
  source->Bind();
  EXPECT_EQ(source->BindKind(), "anonymous");
  auto groups = MakeRef<TLdapGroups>();
  ReadDirectoryGroups(*source, *groups, {});
  ASSERT_EQ(groups->Count(), 3);
  // The group is found by "R&D (Labs)" although its distinguished name says cn=RD, so the name has
  // to come from an attribute and not from the distinguished name.
  const TLdapGroup* rd = groups->FindGroup("R&D (Labs)");
  ASSERT_NE(rd, nullptr);
  EXPECT_EQ(rd->DistinguishedName, "cn=RD,dc=example,dc=test");
  EXPECT_EQ(rd->Members().GetAsText(), "cn=Ann Smith,dc=example,dc=test");
  EXPECT_EQ(rd->Mails().GetAsText(), "rd@example.test");
  EXPECT_EQ(groups->FindGroup("Sales")->Members().Count(), 2);

  auto users = MakeRef<TLdapUsers>();
  ReadDirectoryUsers(*source, *users, {});
  // More users than the server's size limit; the machine account is no
  // person.
  EXPECT_GT(users->Count(), slapd_testing::kSizeLimit);
  EXPECT_EQ(UserNames(*users),
            "Ann Smith=ann/2 Bob Jones=bob/0 User 1=user1/0 User 2=user2/0 User 3=user3/0 "
            "User 4=user4/0 User 5=user5/0 User 6=user6/0 User 7=user7/0 User 8=user8/0 "
            "User 9=user9/0 ");
}

// The names are set before the groups are read, as they decide what is asked for. The brackets in
// "R&D (Labs)" must reach the server escaped, or they would break the filter. An unescaped "*"
// would match all three groups, and the count would not be 1.
TEST_F(LdapDirectoriesTest, AsksForNamedGroupsWithEscapedNames) {
  auto source = Source(*plain_server_, "");
  source->SetGroupNames({"R&D (Labs)", "*"});
  source->Bind();
  auto groups = MakeRef<TLdapGroups>();
  ReadDirectoryGroups(*source, *groups, {});
  // "*" is a name like any other, not a wildcard.
  ASSERT_EQ(groups->Count(), 1);
  EXPECT_EQ(groups->GetGroup(0)->Name(), "R&D (Labs)");
}

// A simple bind needs a file that is closed to others and a connection that is encrypted. The
// first part meets both conditions; each row of the table then breaks one thing, the last one
// being the password itself.
TEST_F(LdapDirectoriesTest, BindsWithTheOwnersFileOnlyOverAnEncryptedConnection) {
  auto source = Source(*tls_server_, BindFile(0600));
  source->Bind();
  EXPECT_EQ(source->BindKind(), "simple");
  auto users = MakeRef<TLdapUsers>();
  ReadDirectoryUsers(*source, *users, {});
  EXPECT_EQ(users->Count(), 11);

  const struct {
    const char* what;
    bool tls;
    mode_t mode;
    const char* password;
    const char* reason;
  } refusals[] = {
      {"a file others may read", true, 0644, slapd_testing::kBindPassword, "chmod 600"},
      {"a file the group may change", true, 0620, slapd_testing::kBindPassword, "chmod 600"},
      {"a server that cannot encrypt", false, 0600, slapd_testing::kBindPassword,
       "cannot be encrypted"},
      {"a wrong password", true, 0600, "wrong-Pa55", "Invalid credentials"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.what);
    auto refused = Source(c.tls ? *tls_server_ : *plain_server_, BindFile(c.mode, c.password));
    try {
      refused->Bind();
      ADD_FAILURE() << "bound";
    } catch (const EDirectory& failure) {
      EXPECT_NE(failure.Reason().find(c.reason), std::string::npos) << failure.Reason();
      // The password must not show up in the reason or in the message, since either text may be
      // shown or logged.
      EXPECT_EQ(failure.Reason().find(c.password), std::string::npos) << failure.Reason();
      EXPECT_EQ(failure.Message().find(c.password), std::string::npos);
    }
    // After a refused bind the source must not read on as an anonymous client: the read itself has
    // to raise.
    EXPECT_THROW(refused->ReadUsers([](TDirectoryEntry&) { return true; }), EDirectory);
  }
}

// Nothing is expected to listen on port 1. The source is built outside EXPECT_THROW, so the
// constructor must succeed and the failure must come from Bind. It has to be an exception, as an
// unreachable server would otherwise look like an empty directory.
TEST_F(LdapDirectoriesTest, NoServerAtThePortIsAFailure) {
  auto source = std::make_unique<TLdapDirectorySource>("127.0.0.1:1", "");
  EXPECT_THROW(source->Bind(), EDirectory);
}

}  // namespace
