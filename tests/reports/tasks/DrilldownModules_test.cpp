/*
 * Checks the catalogue of drilldowns and the styles that a drilldown module holds after Reset. The
 * fixture registers the classes and resets a module for each test. One test writes the whole
 * catalogue as text, one line for each drilldown, and compares it with the expected text before
 * trying the lookups by name and by collection. The other sends the styles through XML and back,
 * then follows how Finish and OfferStyle change the module's own styles.
 */
#include "reports/tasks/DrilldownModules.h"

#include <string>

#include <gtest/gtest.h>

#include "reports/templates/Styles.h"
#include "tests/reports/ReportTesting.h"

namespace {

// Joins the class names with commas in the order the list holds them, so the expected texts fix
// that order as well. An empty list gives an empty text.
std::string Names(const TSummariesClasses& classes) {
  std::string text;
  for (int32_t i = 0; i < classes.Count(); ++i) {
    text += std::string(i ? "," : "") + classes.GetSummariesClass(i)->info.name;
  }
  return text;
}

class DrilldownModule : public ::testing::Test {
 protected:
  // module_ is already made when this body runs, since member initialisers come first; the classes
  // are registered before Reset is called.
  DrilldownModule() {
    RegisterAllClasses();
    module_->Reset();
  }
  TRef<TDrilldownModule> module_ = MakeRef<TDrilldownModule>();
};

}  // namespace

// Order, class, view, kind, then what entering it offers (+) and withdraws
// (-), by Order.
TEST_F(DrilldownModule, RegistersTheCatalogueWithItsRules) {
  // Everything goes into one text, so a drilldown that is missing, added or moved shows in a
  // single comparison.
  std::string text;
  const TDrilldowns& drilldowns = module_->Drilldowns();
  for (int32_t i = 0; i < drilldowns.Count(); ++i) {
    const TDrilldown& d = *drilldowns.GetDrilldown(i);
    text += std::to_string(d.Order()) + " " + d.SummaryClass()->info.name + " " +
            d.ViewClass()->name + " " + std::to_string(d.ImageIndex());
    // An empty list leaves no mark: TDestinationAddresses has neither + nor - in its line.
    if (d.Includes().Count()) text += " +" + Names(d.Includes());
    if (d.Excludes().Count()) text += " -" + Names(d.Excludes());
    text += "\n";
  }
  // The tail shared by the web dimensions that withdraw just the mail ones. TUsers and TResources
  // withdraw one class more, which sorts in between, so their lines are spelled out.
  const std::string web_mail = " -TEmails,TRecipientDomains,TRecipients,TSenderDomains,TSenders,TSubjects";
  // The reverse for the mail dimensions. TSenders and TRecipients withdraw TEmails too, and are
  // spelled out for the same reason.
  const std::string mail_web =
      " -TBrowsers,TDepartments,TExtensions,TKeywords,TQueries,TReferers,TResources,TSessions,"
      "TSites,TSuffixes,TURLs,TUsers,TWebsiteDomains";
  // The first number is the Order: 1 is not used, and 65535 puts TInternetUsers last. The number
  // after the view is the image index, which is not unique: 17 stands for four of the domain and
  // suffix dimensions.
  EXPECT_EQ(text,
            "0 TDepartments TDepartmentView 0" + web_mail + "\n"
            "2 TUsers TUserView 1 +TSessions -TDepartments,TEmails,TRecipientDomains,TRecipients,"
            "TSenderDomains,TSenders,TSubjects\n"
            "3 TSourceAddresses TSourceAddressView 2 +TSessions\n"
            "4 TSites TSiteView 3" + web_mail + "\n"
            "5 TDestinationAddresses TDestinationAddressView 4\n"
            "6 TEmails TEmailView 5" + mail_web + "\n"
            "7 TSenders TSenderView 6 -TBrowsers,TDepartments,TEmails,TExtensions,TKeywords,"
            "TQueries,TReferers,TResources,TSessions,TSites,TSuffixes,TURLs,TUsers,"
            "TWebsiteDomains\n"
            "8 TRecipients TRecipientView 7 -TBrowsers,TDepartments,TEmails,TExtensions,"
            "TKeywords,TQueries,TReferers,TResources,TSessions,TSites,TSuffixes,TURLs,TUsers,"
            "TWebsiteDomains\n"
            "9 TSubjects TSubjectView 10" + mail_web + "\n"
            "10 TSessions TSessionView 22 -TDates,TDays,TEmails,TMonths,TRecipientDomains,"
            "TRecipients,TSenderDomains,TSenders,TSourceAddresses,TSubjects,TUsers,TWeeks,TYears\n"
            "11 TCategories TCategoryView 8\n"
            "12 TResources TResourceView 9 -TEmails,TExtensions,TRecipientDomains,TRecipients,"
            "TSenderDomains,TSenders,TSubjects\n"
            "13 TURLs TURLView 11" + web_mail + "\n"
            "14 TExtensions TExtensionView 12" + web_mail + "\n"
            "15 TSucceededs TSucceededView 21\n"
            "16 TBlockeds TBlockedView 35\n"
            "17 TCacheds TCachedView 34\n"
            "18 TSenderDomains TSenderDomainView 17" + mail_web + "\n"
            "19 TWebsiteDomains TWebsiteDomainView 17" + web_mail + "\n"
            "20 TSuffixes TSuffixView 17" + web_mail + "\n"
            "21 TRecipientDomains TRecipientDomainView 17" + mail_web + "\n"
            "22 TReferers TRefererView 16" + web_mail + "\n"
            "23 TProtocols TProtocolView 18\n"
            "24 TSourcePorts TSourcePortView 19\n"
            "25 TDestinationPorts TDestinationPortView 20\n"
            "26 TQueries TQueryView 13" + web_mail + "\n"
            "27 TKeywords TKeywordView 14" + web_mail + "\n"
            "28 TBrowsers TBrowserView 15" + web_mail + "\n"
            "29 THttpMethods THttpMethodView 32\n"
            "30 TStatusCodes TStatusCodeView 33\n"
            "31 TYears TYearView 23\n"
            "32 TMonths TMonthView 24\n"
            "33 TWeeks TWeekView 25\n"
            "34 TDays TDayView 26\n"
            "35 TDates TDateView 27 -TDays,TMonths,TWeeks,TYears\n"
            "36 THours THourView 28\n"
            "65535 TInternetUsers TInternetUserView 29\n");
  // The kind is the image index and not the Order: TSites has kind 3 but Order 4. No collection
  // gives -1.
  EXPECT_EQ(module_->GetKind(module_->Drilldowns().CreateByName("Sites").get()), 3);
  EXPECT_EQ(module_->GetKind(nullptr), -1);
  EXPECT_EQ(module_->FindDrilldown("Senders")->Order(), 7);
}

// The three styles whose names differ only by trailing blanks stay three
// through the stored form; Finish gives "Full Analysis" every dimension.
TEST_F(DrilldownModule, StylesKeepTheirTrailingBlanksThroughTheStoredForm) {
  TStyles& styles = module_->Styles();
  ASSERT_EQ(styles.Count(), 9);
  // Read into a new object, so that every name checked below comes from the XML.
  TRef<TStyles> read = MakeRef<TStyles>();
  ReadXml(XmlOf(styles), *read);
  ASSERT_EQ(read->Count(), 9);
  // The first three names end in one, no and two blanks. Their different counts show which style
  // was found, so names trimmed on the way would be noticed.
  struct {
    const char* name;
    int32_t summaries;
  } const kCases[] = {{"Ambertin Analysis ", 17},
                      {"Ambertin Analysis", 21},
                      {"Ambertin Analysis  ", 20},
                      {"Web Browsing Analysis", 26},
                      {"Email Analysis", 13},
                      {"Custom Analysis", 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("\"") + c.name + "\"");
    const int32_t index = read->IndexOfName(c.name);
    ASSERT_GE(index, 0);
    EXPECT_EQ(read->GetStyle(index)->Name(), c.name);
    EXPECT_EQ(read->GetStyle(index)->Count(), c.summaries);
  }
  // The description lists the dimensions by name; 40 characters end just after "Department".
  EXPECT_EQ(read->GetStyle(read->IndexOfName("Ambertin Analysis"))->Description().substr(0, 40),
            "Blocked, Cached, Dates, Days, Department");

  EXPECT_EQ(styles.GetStyle(styles.IndexOfName("Full Analysis"))->Count(), 2);
  module_->Finish();
  // One for each line of the catalogue above: Orders 0, 2 to 36 and 65535 make 37.
  EXPECT_EQ(styles.GetStyle(styles.IndexOfName("Full Analysis"))->Count(), 37);

  EXPECT_EQ(module_->OfferedStyles().Count(), 0);
  // This style exists already and is only offered, while the next one is made as well: two
  // offered, but 9 + 1 styles.
  module_->OfferStyle("Email Analysis");
  module_->OfferStyle("New Style");
  EXPECT_EQ(module_->OfferedStyles().Count(), 2);
  EXPECT_EQ(styles.Count(), 10) << "an offered style missing is made";
}
