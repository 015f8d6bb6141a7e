/*
 * Checks the values behind the options pages without any dialog: settings are loaded into plain
 * texts and flags, edited as a user might, validated, and saved back. Saving puts a fallback in
 * place of text it cannot read, while validation is what turns some of those texts down and names
 * the page and control at fault. Both read numbers and times by the current locale, so the fixture
 * sets one whose separators would show a mix-up.
 */
#include "views/options/OptionsValues.h"

#include <functional>

#include <gtest/gtest.h>

#include "app/Settings.h"
#include "foundation/support/Locales.h"
#include "model/selection/Metrics.h"
#include "reports/charts/ChartSettings.h"
#include "reports/tasks/EmailSettings.h"
#include "tests/app/SettingsFixture.h"

namespace {

// Thousands grouped by ".", decimals after ",", so that a mix-up of the
// two shows.
TLocale GroupedLocale() {
  TLocale locale;
  // With these, "1.500" is fifteen hundred and "2,5" is two and a half.
  locale.thousand_separator = '.';
  locale.decimal_separator = ',';
  locale.time_separator = ':';
  locale.long_time_format = "hh:nn:ss";
  return locale;
}

// The locale scope comes first among the members, so it is in force when the settings get their
// defaults and lasts until they are gone. The environment is declared before the settings that
// point to it, and so outlives them.
class OptionsValuesTest : public ::testing::Test {
 protected:
  OptionsValuesTest() : scope_(GroupedLocale()) {
    settings_->SetEnvironment(&environment_);
    settings_->SetDefaults();
  }
  TLocaleScope scope_;
  TTestSettingsEnvironment environment_;
  TRef<TSettings> settings_ = MakeRef<TSettings>();
};

TEST_F(OptionsValuesTest, ListsThePagesAndDropDownsInTheirOrder) {
  std::string pages;
  // Each page adds its caption and help number to one text, so a single comparison covers the
  // order, the captions and the numbers. The help numbers do not rise with the page order, so
  // neither can be worked out from the other.
  for (int32_t i = 0; i < kOptionsPageCount; ++i) {
    const auto page = static_cast<TOptionsPage>(i);
    pages += OptionsPageCaption(page) + ":" + std::to_string(OptionsPageHelpContext(page)) + " ";
  }
  EXPECT_EQ(pages,
            "General:110 Inputs:111 Summaries:115 Sorting:117 Charts:108 Publish:113 Email:109 "
            "Locations:112 Appearance:107 Reports:120 ");
  using List = std::vector<std::string>;
  EXPECT_EQ(OptionsSizeUnits(), (List{"Bytes", "Kilobytes", "Megabytes", "Gigabytes"}));
  EXPECT_EQ(OptionsTimeUnits(),
            (List{"Milliseconds", "Seconds", "Minutes", "Hours", "h:m:s", "h:m:s.ms"}));
  EXPECT_EQ(OptionsCostSizeUnits(), (List{"Byte", "Kilobyte", "Megabyte", "Gigabyte"}));
  EXPECT_EQ(OptionsCostTimeUnits(), (List{"Millisecond", "Second", "Minute", "Hour", "h:m:s"}));
  EXPECT_EQ(OptionsMeasures(), (List{"Incoming", "Outgoing", "Total"}));
  EXPECT_EQ(OptionsChartKeeps(),
            (List{"Show 200", "Show 50", "Show 25", "Show 10", "Show 5", "Show None"}));
  const List sessions = OptionsSessionThresholds();
  ASSERT_EQ(sessions.size(), 10u);
  EXPECT_EQ(sessions.front(), "00:01:00");
  EXPECT_EQ(sessions.back(), "00:10:00");
}

// Each row: what the user leaves in the controls, and what the settings
// then hold (read back through a fresh load where the text changes).
TEST_F(OptionsValuesTest, SavesTypedTextsWithTheirFallbacks) {
  // An edit works on values just loaded from defaults, and the check looks at the settings after
  // the save. Fallbacks differ by field: 5 for the limit, 25 for the port, 10 for the page
  // threshold, 300000 ms for sessions, 200 for chart items, and 0 for the mail size and the time
  // cost.
  struct Case {
    const char* name;
    std::function<void(TOptionsValues&)> edit;
    std::function<void(const TSettings&)> check;
  } cases[] = {
      {"limit unticked saves 0", [](TOptionsValues& v) { v.limited = false; },
       [](const TSettings& s) { EXPECT_EQ(s.Limit, 0); }},
      {"limit with grouped digits", [](TOptionsValues& v) { v.limit = "1.500"; },
       [](const TSettings& s) { EXPECT_EQ(s.Limit, 1500); }},
      {"limit not a number gives 5", [](TOptionsValues& v) { v.limit = "many"; },
       [](const TSettings& s) { EXPECT_EQ(s.Limit, 5); }},
      {"port not a number gives 25", [](TOptionsValues& v) { v.email.port = "smtp"; },
       [](const TSettings& s) { EXPECT_EQ(s.Emails().Port, 25); }},
      {"port", [](TOptionsValues& v) { v.email.port = "2525"; },
       [](const TSettings& s) { EXPECT_EQ(s.Emails().Port, 2525); }},
      {"page threshold not a number gives 10", [](TOptionsValues& v) { v.page_threshold = "x"; },
       [](const TSettings& s) { EXPECT_EQ(s.PageThreshold, 10); }},
      {"five minutes", [](TOptionsValues& v) { v.sessions = "00:05:00"; },
       [](const TSettings& s) { EXPECT_EQ(s.Sessions, 300000); }},
      {"ninety seconds", [](TOptionsValues& v) { v.sessions = "00:01:30"; },
       [](const TSettings& s) { EXPECT_EQ(s.Sessions, 90000); }},
      {"sessions not a time gives 300000", [](TOptionsValues& v) { v.sessions = "soon"; },
       [](const TSettings& s) { EXPECT_EQ(s.Sessions, 300000); }},
      {"Show 30 saves 30", [](TOptionsValues& v) { v.chart_keep = "Show 30"; },
       [](const TSettings& s) { EXPECT_EQ(s.Charts().Keep, 30); }},
      {"Show None saves 0", [](TOptionsValues& v) { v.chart_keep = "Show None"; },
       [](const TSettings& s) { EXPECT_EQ(s.Charts().Keep, 0); }},
      {"chart items not a number give 200", [](TOptionsValues& v) { v.chart_keep = "Show all"; },
       [](const TSettings& s) { EXPECT_EQ(s.Charts().Keep, 200); }},
      {"kilobytes times 1024", [](TOptionsValues& v) { v.max_email_size = "2048"; },
       [](const TSettings& s) { EXPECT_EQ(s.MaxEmailAttachmentSize, 2048 * 1024); }},
      {"kilobytes not a number give 0", [](TOptionsValues& v) { v.max_email_size = "big"; },
       [](const TSettings& s) { EXPECT_EQ(s.MaxEmailAttachmentSize, 0); }},
      {"multiplier with the decimal comma",
       [](TOptionsValues& v) { v.cost_size_multiplier = "2,5"; },
       [](const TSettings& s) { EXPECT_DOUBLE_EQ(s.Metrics().CostSize().Multiplier, 2.5); }},
      {"multiplier not a number gives 0",
       [](TOptionsValues& v) { v.cost_time_multiplier = "cheap"; },
       [](const TSettings& s) { EXPECT_DOUBLE_EQ(s.Metrics().CostTime().Multiplier, 0); }},
      {"the transport and the password",
       [](TOptionsValues& v) {
         // SMTP is saved as transport 0, so the flag and the number run opposite ways.
         v.email.smtp = true;
         v.email.password = "s3cret";
       },
       [](const TSettings& s) {
         EXPECT_EQ(s.Emails().Transport, 0);
         EXPECT_EQ(s.Emails().Password, "s3cret");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_->SetDefaults();
    settings_->AnalysisOnOpen = false;
    TOptionsValues values = LoadOptionsValues(*settings_);
    c.edit(values);
    SaveOptionsValues(values, *settings_);
    c.check(*settings_);
    EXPECT_FALSE(settings_->AnalysisOnOpen);  // not on any page: left as it is
  }
}

TEST_F(OptionsValuesTest, ShowsTheSettingsAsTheControlsHoldThem) {
  // 0 means no limit: the box loads unticked and the text falls back to 5, ready for when it is
  // ticked again.
  settings_->Limit = 0;
  settings_->Sessions = 300000;
  settings_->Charts().Keep = 30;
  // 3 MB in bytes; the page shows kilobytes, 3145728 / 1024 = 3072.
  settings_->MaxEmailAttachmentSize = 3 * 1024 * 1024;
  settings_->Metrics().CostSize().Multiplier = 1234.5;
  settings_->Metrics().CostTime().Multiplier = 0.25;
  settings_->Metrics().CostTime().Metric = 2;
  TOptionsValues v = LoadOptionsValues(*settings_);
  EXPECT_FALSE(v.limited);
  EXPECT_EQ(v.limit, "5");  // shown greyed
  EXPECT_EQ(v.sessions, "00:05:00");
  EXPECT_EQ(v.chart_keep, "30");  // a number not in the list shows as the number
  EXPECT_EQ(v.max_email_size, "3072");
  // Four decimals with a comma and no grouping dot, so 1234.5 is not shown as "1.234,5000".
  EXPECT_EQ(v.cost_size_multiplier, "1234,5000");
  EXPECT_EQ(v.cost_time_multiplier, "0,2500");
  EXPECT_EQ(v.cost_time_metric, 2);
  settings_->Limit = 12;
  // 50 is an entry of the drop-down, so it loads as "Show 50" where 30 loaded as "30".
  settings_->Charts().Keep = 50;
  v = LoadOptionsValues(*settings_);
  EXPECT_TRUE(v.limited);
  EXPECT_EQ(v.limit, "12");
  EXPECT_EQ(v.chart_keep, "Show 50");
  // The shown texts save back to the same values.
  const int64_t sessions = settings_->Sessions;
  const double multiplier = settings_->Metrics().CostSize().Multiplier;
  // Four decimals are enough for 1234.5, so nothing is lost on the way through text. Sessions go
  // from 300000 to "00:05:00" and back.
  SaveOptionsValues(v, *settings_);
  EXPECT_EQ(settings_->Sessions, sessions);
  EXPECT_DOUBLE_EQ(settings_->Metrics().CostSize().Multiplier, multiplier);
  EXPECT_EQ(settings_->Limit, 12);
  EXPECT_EQ(settings_->Charts().Keep, 50);
}

// Only the first failing check is reported, in the order OK makes them.
TEST_F(OptionsValuesTest, ValidatesInOrderWithPageAndControl) {
  // The message, page and control describe the problem expected; for a passing row the page and
  // control are fillers that are not compared.
  struct Case {
    const char* name;
    std::function<void(TOptionsValues&)> edit;
    const char* message;  // empty: passes
    TOptionsPage page;
    const char* control;
  } cases[] = {
      {"defaults pass", [](TOptionsValues&) {}, "", TOptionsPage::General, ""},
      {"limit 0", [](TOptionsValues& v) { v.limit = "0"; },
       "The number of import issues entered is invalid.", TOptionsPage::Inputs, "edtLimit"},
      {"limit 0 unticked passes",
       [](TOptionsValues& v) {
         v.limited = false;
         v.limit = "0";
       },
       "", TOptionsPage::General, ""},
      {"negative limit before a bad cost",
       [](TOptionsValues& v) {
         // Both texts are wrong, but the limit is checked before the costs, so it alone is
         // reported.
         v.limit = "-3";
         v.cost_size = true;
         v.cost_size_multiplier = "0";
       },
       "The number of import issues entered is invalid.", TOptionsPage::Inputs, "edtLimit"},
      {"size cost 0",
       [](TOptionsValues& v) {
         // The defaults leave the cost boxes unticked, so a case has to tick one for its
         // multiplier to be looked at. "0,0000" is a proper number, yet a cost of zero is refused.
         v.cost_size = true;
         v.cost_size_multiplier = "0,0000";
       },
       "The cost by size entered is invalid.", TOptionsPage::Summaries, "edtCostSize"},
      {"size cost unticked passes", [](TOptionsValues& v) { v.cost_size_multiplier = "free"; }, "",
       TOptionsPage::General, ""},
      {"time cost not a number before a bad session",
       [](TOptionsValues& v) {
         // The cost comes before the session threshold, so the order is limit, costs, sessions.
         // The session text has no tick box and is checked even with the defaults.
         v.cost_time = true;
         v.cost_time_multiplier = "n/a";
         v.sessions = "later";
       },
       "The cost by browsing time entered is invalid.", TOptionsPage::Summaries, "edtCostTime"},
      {"session not a time", [](TOptionsValues& v) { v.sessions = "later"; },
       "The session threshold entered is invalid.", TOptionsPage::Summaries, "cboSessions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is saved in this loop, so the settings stay at their defaults and each case loads
    // the same values.
    TOptionsValues values = LoadOptionsValues(*settings_);
    c.edit(values);
    const std::optional<TOptionsProblem> problem = ValidateOptionsValues(values);
    if (std::string(c.message).empty()) {
      EXPECT_FALSE(problem.has_value());
      continue;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->message, c.message);
    EXPECT_EQ(problem->page, c.page);
    EXPECT_EQ(problem->control, c.control);
  }
}

TEST(EmailValues, EnablesTheControlsOfTheChosenTransport) {
  // The four rows are all the pairs of transport and active session. SMTP opens the server boxes
  // and ignores the session flag; otherwise the session box is enabled, and user name and password
  // only when no active session is used.
  struct Case {
    bool smtp, active;
    bool server, active_box, profile;
  } cases[] = {
      {true, true, true, false, false},
      {true, false, true, false, false},
      {false, true, false, true, false},
      {false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.smtp) + std::to_string(c.active));
    TEmailValues values;
    values.smtp = c.smtp;
    values.active = c.active;
    const TEmailEnabling enabling = EmailEnabling(values);
    EXPECT_EQ(enabling.server_port_sender, c.server);
    EXPECT_EQ(enabling.active, c.active_box);
    EXPECT_EQ(enabling.username_password, c.profile);
  }
}

}  // namespace
