// The loaders of the smaller mail products as made: the texts they are
// stored and shown by, their formats in detection order, their zone and date
// order, and that they offer mail alone. What their formats read is tested
// from the golden folders (data/postoffice, data/mailmarshal).

#include <gtest/gtest.h>

#include "loader/formats/MailMarshalLoaders.h"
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
