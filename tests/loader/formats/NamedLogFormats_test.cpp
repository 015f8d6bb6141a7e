// The formats that take the log's day (and the CProxy one its user) from
// the log's name: a name they refuse ends the open before the line reader
// is made, so the refused input is left with nothing holding its stream.
// What they read is tested from the golden folders (data/mailgate,
// data/cproxy, data/raptor).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/objects/AdvExceptions.h"
#include "loader/formats/CProxyFormats.h"
#include "loader/formats/CProxyLoaders.h"
#include "loader/formats/MailgateFormats.h"
#include "loader/formats/MailgateLoaders.h"
#include "loader/formats/RaptorFormats.h"
#include "loader/formats/RaptorLoaders.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

// The format with its line reader in sight.
template <class Format>
class TNamedLogReaderProbe : public Format {
 public:
  bool HoldsReader() const { return this->Reader() != nullptr; }
};

// Opens the format on an input of each name, as an import does: the good
// name opens with a reader, the refused one fails with `refusal` and leaves
// none.
template <class Format, class Loader>
void ExpectRefusedNameOpensNoReader(std::string_view good, std::string_view refused,
                                    std::string_view refusal) {
  for (const std::string_view name : {good, refused}) {
    SCOPED_TRACE(std::string(name));
    auto loader = MakeRef<Loader>();
    auto format = MakeRef<TNamedLogReaderProbe<Format>>();
    auto input = frame_testing::InputOf("10:00:00 line\n", name);
    format->SetInput(input.get());
    loader->PrepareFormat(*format);
    input->Open();
    if (name == good) {
      format->Open();
      EXPECT_TRUE(format->HoldsReader());
      format->Close();
    } else {
      try {
        format->Open();
        ADD_FAILURE() << "the name was taken";
      } catch (const EAdvanced& e) {
        EXPECT_NE(std::string(e.what()).find(refusal), std::string::npos) << e.what();
      }
      EXPECT_FALSE(format->HoldsReader());
    }
    input->Close();
  }
}

TEST(NamedLogFormats, ARefusedNameLeavesNoReaderOpen) {
  golden::PinEnvironment();
  ExpectRefusedNameOpensNoReader<TMailgateRQFormat, TMailgateLoader>(
      "logs/RQ040312.log", "logs/access.log", "RQYYMMDD");
  ExpectRefusedNameOpensNoReader<TCProxyFormat, TCProxyLoader>(
      "logs/ann/ac0120260615.log", "logs/ann/access.log", "<Username>");
  ExpectRefusedNameOpensNoReader<TRaptorFormat, TRaptorLoader>(
      "logs/raptor/stats.20260615", "logs/raptor/stats.log", "YYYYMMDD");
}

}  // namespace
