// The qmail delivery formats share a message's log bytes among its
// recipients: the info, starting and end lines count, the new and delivery
// lines do not; and a delivery number names the recipient of the latest
// "starting" line that used it.

#include "loader/formats/QmailFormats.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loader/formats/QmailLoaders.h"
#include "tests/loader/FrameTesting.h"

namespace {

struct TQmailRead {
  std::vector<std::string> recipients;
  std::vector<int64_t> bytes;
};

TQmailRead ReadQmail(TTextFormat& format, const std::string& log) {
  auto loader = MakeRef<TQmailLoader>();
  loader->PrepareFormat(format);
  auto input = frame_testing::InputOf(log);
  format.SetInput(input.get());
  input->Open();
  format.Open();
  auto hit = MakeRef<THit>();
  TQmailRead read;
  while (format.More()) {
    int64_t bytes = 0;
    if (!format.ReadHitCounted(*hit, bytes)) continue;
    read.recipients.emplace_back(hit->Destination());
    read.bytes.push_back(bytes);
  }
  format.Close();
  return read;
}

struct TQmailBytesCase {
  const char* name;
  TRef<TTextFormat> (*make)();
  const char* prefix;  // what stands before the time of each line
};

const TQmailBytesCase kQmailBytesCases[] = {
    {"Positional", [] { return TRef<TTextFormat>(MakeRef<TQmailFormat>()); },
     "Jan  5 10:00:01 mx qmail: "},
    {"Flexible", [] { return TRef<TTextFormat>(MakeRef<TQmailFlexibleFormat>()); },
     "host qmail-send: "},
};

class QmailBytes : public testing::TestWithParam<TQmailBytesCase> {};

TEST_P(QmailBytes, RecipientsShareTheInfoStartingAndEndLines) {
  const std::string prefix = GetParam().prefix;
  const std::string info =
      prefix + "1767607201.2 info msg 4711: bytes 2048 from <ann@example.com> qp 9 uid 7";
  const std::string start1 = prefix + "1767607201.3 starting delivery 12: msg 4711 to local b@y";
  const std::string start2 =
      prefix + "1767607201.4 starting delivery 13: msg 4711 to local carol@y";
  const std::string end = prefix + "1767607202.1 end msg 4711";
  const std::string log = prefix + "1767607201.1 new msg 4711\n" + info + "\n" + start1 + "\n" +
                          start2 + "\n" + prefix +
                          "1767607202.0 delivery 12: success: did_0+0+1/\n" + prefix +
                          "1767607202.0 delivery 13: failure: no_such_user/\n" + end + "\n";
  TRef<TTextFormat> format = GetParam().make();
  const TQmailRead read = ReadQmail(*format, log);
  const int64_t share =
      static_cast<int64_t>(info.size() + start1.size() + start2.size() + end.size()) / 2;
  EXPECT_EQ(read.recipients, (std::vector<std::string>{"b@y", "carol@y"}));
  EXPECT_EQ(read.bytes, (std::vector<int64_t>{share, share}));
}

INSTANTIATE_TEST_SUITE_P(Formats, QmailBytes, testing::ValuesIn(kQmailBytesCases),
                         [](const testing::TestParamInfo<TQmailBytesCase>& info) {
                           return std::string(info.param.name);
                         });

// A delivery number used again names the newer recipient; the older one's
// result no longer reaches it, and a number gone with its message names
// nothing.
TEST(QmailDeliveries, TheLatestStartingLineOwnsItsNumber) {
  auto format = MakeRef<TQmailFormat>();
  const std::string prefix = "Jan  5 10:00:01 mx qmail: 1767607201.0 ";
  const std::string log = prefix + "new msg 1\n" + prefix + "new msg 2\n" + prefix +
                          "starting delivery 7: msg 1 to local old@y\n" + prefix +
                          "starting delivery 7: msg 2 to local new@y\n";
  ReadQmail(*format, log);
  TQmailHit* found = format->Deliveries().FindByDelivery("7:");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Recipient(), "new@y");
  EXPECT_EQ(format->Deliveries().FindByDelivery("7"), nullptr);
  format->Messages().Remove("2");
  EXPECT_EQ(format->Deliveries().FindByDelivery("7:"), nullptr);
}

}  // namespace
