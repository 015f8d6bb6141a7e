#include "app/modules/BrowseModules.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/net/AdvMAPIs.h"
#include "tests/foundation/support/ShellTesting.h"

namespace {

using support_testing::TEnvironmentScope;
using support_testing::TOpenerRuns;
using support_testing::TRecordingOpener;

// The recording opener, which also stands in for the mail program, so that
// pages and mails are recorded in one log and nothing is launched.
class BrowseModulesTest : public ::testing::Test {
 protected:
  BrowseModulesTest() {
    std::filesystem::create_symlink(opener_.BinFolder() + "/xdg-open",
                                    opener_.BinFolder() + "/xdg-email");
  }

  TRecordingOpener opener_;
  TRef<TBrowseModule> module_ = MakeRef<TBrowseModule>();
};

TEST_F(BrowseModulesTest, AddressesWithoutHttpGetItAndThenGoThroughTheShell) {
  struct Case {
    const char* address;
    const char* opened;  // none: refused by the shell
  };
  const Case cases[] = {
      {"www.vorlex.example/news", "http://www.vorlex.example/news"},
      {"http://a.example/x?y=1", "http://a.example/x?y=1"},
      {"HTTPS://a.example/", "HTTPS://a.example/"},
      {"httpd.example/", nullptr},  // begins with "http": as it is, which is no link
      {"a.example/\nb", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const std::size_t before = opener_.Runs().size();
    EXPECT_EQ(module_->OpenUrl(c.address), c.opened != nullptr);
    if (!c.opened) continue;
    const TOpenerRuns runs = opener_.WaitForRuns(before + 1);
    ASSERT_EQ(runs.size(), before + 1);
    EXPECT_EQ(runs.back(), std::vector<std::string>{c.opened});
  }
  // The opener is not waited for: one page at a time keeps the order.
  EXPECT_TRUE(module_->OpenHomePage());
  EXPECT_EQ(opener_.WaitForRuns(4).back(), std::vector<std::string>{kHomePageAddress});
  EXPECT_TRUE(module_->OpenLinksPage());
  EXPECT_EQ(opener_.WaitForRuns(5).back(), std::vector<std::string>{kLinksPageAddress});
}

TEST_F(BrowseModulesTest, SupportMailCarriesTheSupportInformation) {
  module_->SetOnSupportInfo([this](TAdvObject* sender, std::string& prefix, std::string& body) {
    EXPECT_EQ(sender, module_.get());
    prefix = "[Tallador 4.3] ";
    body = "Your settings:\r\nVersion 4.3\r\n\r\n";
  });
  EXPECT_TRUE(module_->MailSupport("", "Crash", "It stopped."));
  EXPECT_TRUE(module_->MailSupport("sales@vorlex.example", "Offer", ""));
  module_->SetOnSupportInfo(nullptr);
  EXPECT_TRUE(module_->SendMail("-x@example.org", "Hi", "Line 1\r\nLine 2"));
  const TOpenerRuns expected = {
      {"--utf8", "--subject", "[Tallador 4.3] Crash", "--body",
       "Your settings:\nVersion 4.3\n\nIt stopped.", "--to", kSupportAddress},
      {"--utf8", "--subject", "[Tallador 4.3] Offer", "--body", "Your settings:\nVersion 4.3\n\n",
       "--to", "sales@vorlex.example"},
      {"--utf8", "--subject", "Hi", "--body", "Line 1\nLine 2", "--to", "-x@example.org"},
  };
  EXPECT_EQ(opener_.Runs(), expected);

  // Cancelled or no mail client: false; a failure of the mail layer raises.
  TEnvironmentScope cancelled{{"OPENER_EXIT", "3"}};
  EXPECT_FALSE(module_->SendMail("a@example.org", "s", "b"));
  TEnvironmentScope failing{{"OPENER_EXIT", "4"}};
  EXPECT_THROW(module_->MailSupport("a@example.org", "s", "b"), EAdvMAPI);
}

}  // namespace
