// Which columns the NetScreen report's header lines choose for the data
// lines after them. What the layouts read is tested from the golden folders
// (data/netscreen).

#include "loader/formats/NetScreenFormats.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/hits/Hits.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

// Feeds each case's header lines in order to one format, then compares its two layout flags with
// the expected pair. The last layout header wins, while a rule clears the three-address layout but
// leaves the translated-source one.
TEST(NetScreenFormats, HeaderLinesChooseTheLayout) {
  golden::PinEnvironment();
  // The runs of spaces are part of what is matched: the same titles with single spaces choose no
  // layout.
  const std::string three_addresses =
      "Date/Time           Action  Source                Translated            Destination "
      "          Duration";
  const std::string rule = "=========";
  const std::string translated = "Date/Time Action Source Destination Translated Source";
  struct Case {
    const char* what;
    std::vector<std::string> headers;
    // The flags expected after the last header; both false means no layout, and no case expects
    // both true.
    bool layout_a;
    bool layout_b;
  } cases[] = {
      {"none yet", {}, false, false},
      {"a rule names no layout", {rule}, false, false},
      {"translated source", {translated}, true, false},
      {"the three addresses, exactly padded", {three_addresses}, false, true},
      {"other padding is no layout",
       {"Date/Time Action Source Translated Destination Duration"}, false, false},
      {"a rule after the three addresses ends them", {three_addresses, rule}, false, false},
      {"a rule keeps the translated source", {translated, rule}, true, false},
      {"the three addresses after the translated source", {translated, three_addresses}, false,
       true},
      {"and back", {three_addresses, translated}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, because a chosen layout outlives the line that set it and could
    // leak into the next case.
    auto format = MakeRef<TNetScreen3Format>();
    THit hit;
    // A header only changes the format's state, so it must never be reported as a hit.
    for (const std::string& header : c.headers) EXPECT_FALSE(format->ParseLine(header, hit));
    EXPECT_EQ(format->TranslatedSourceLayout(), c.layout_a);
    EXPECT_EQ(format->SourceTranslatedDestinationLayout(), c.layout_b);
  }
}

}  // namespace
