// The loaders of the IPSwitch, McAfee gateway, GFi, Jive and SWYX logs:
// what each says of itself.

#include <gtest/gtest.h>

#include "loader/formats/GFiLoaders.h"
#include "loader/formats/IPSwitchLoaders.h"
#include "loader/formats/JiveLoaders.h"
#include "loader/formats/McAfeeLoaders.h"
#include "loader/formats/SWYXWareLoaders.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(MailGatewayLoaders, MadeWithTheirTextsFormatsZoneAndDateOrder) {
  // Must run before the table below, because the loaders are constructed while `cases` is being
  // initialised.
  golden::PinEnvironment();
  const struct {
    // Held by the base type, so that five different loader classes fit in one array and go through
    // the same check.
    TRef<TDateFormatLoader> loader;
    golden::TLoaderTexts texts;
  } cases[] = {
      {MakeRef<TIPSwitchLoader>(),
       {"IPSwitch", "IPSwitch iMail Server", "IPSwitch iMail Server", "", "M/D/Y"}},
      {MakeRef<TMcAfeeLoader>(),
       {"McAfee", "WebShield SMTP", "WebShield SMTP V4.5 MR1a", "", "M/D/Y"}},
      {MakeRef<TGFiLoader>(), {"GFi", "", "GFi Mailessential", "", "M/D/Y"}},
      {MakeRef<TJiveLoader>(), {"Jive", "Jive WildFire", "Jive WildFire", "", "M/D/Y"}},
      {MakeRef<TSWYXWareLoader>(), {"SWYX Ware", "SWYX Ware", "SWYX Ware", "", "M/D/Y"}},
  };
  for (const auto& c : cases) {
    // A failure inside the shared helper reports the same line for every row; the trace adds the
    // row's name, such as "GFi", to tell them apart.
    SCOPED_TRACE(c.texts.name);
    golden::ExpectLoaderTexts(*c.loader, c.texts);
  }
}

}  // namespace
