// The loaders of the smaller mail products as made: the texts they are
// stored and shown by, their formats in detection order, their zone and date
// order, and that the mail servers offer mail alone. What their formats
// read is tested from the golden folders (data/postoffice, data/mailmarshal,
// data/mailgate, data/mailtraq).

#include <gtest/gtest.h>

#include "loader/formats/MailMarshalLoaders.h"
#include "loader/formats/MailgateLoaders.h"
#include "loader/formats/MailtraqLoaders.h"
#include "loader/formats/PostOfficeLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(MailProductLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();
  struct Case {
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      {MakeRef<TPostOfficeLoader>(), {"PostOffice", "PostOffice", "PostOffice", "", "Y/M/D"}},
      {MakeRef<TMailMarshalLoader>(),
       {"MailMarshal", "Receiver/Sender logs", "Mail Marshal Receiver/Sender logs", "", "Y/M/D"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
    EXPECT_EQ(c.loader->GetFieldMask(), 2u);
  }
}

}  // namespace

// The proxy and web logs of the mail products: custom loaders whose blank
// separator the user may change.
TEST(MailProductLoaders, CustomLoadersMadeWithTheirTextsAndBlankSeparator) {
  golden::PinEnvironment();
  auto mailgate = MakeRef<TMailgateLoader>();
  golden::ExpectLoaderTexts(*mailgate,
                            {"Mailgate", "Mailgate (RQ)", "Mailgate (RQ)", "", "Y/M/D"});
  EXPECT_EQ(mailgate->Separator(), " ");
  auto mailtraq = MakeRef<TMailtraqLoader>();
  golden::ExpectLoaderTexts(*mailtraq, {"Mailtraq", "Mailtraq", "Mailtraq", "", "D/M/Y"});
  EXPECT_EQ(mailtraq->Separator(), " ");
}
