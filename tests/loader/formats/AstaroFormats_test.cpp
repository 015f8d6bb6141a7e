// The Astaro loader as made, and the bounds of what its SMTP engine format
// keeps between lines: processes whose message never arrives, and a
// process verifying more recipients than it can keep. What the formats make
// of whole logs is tested from the golden folders (data/astaro).

#include "loader/formats/AstaroFormats.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "loader/formats/AstaroLoaders.h"
#include "model/hits/Hits.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/formats/GoldenCases.h"

namespace {

TEST(AstaroLoaders, MadeWithItsTextsFormatsZoneAndSeparator) {
  golden::PinEnvironment();
  auto loader = MakeRef<TAstaroLoader>();
  golden::ExpectLoaderTexts(*loader, {"Astaro", "Astaro",
                                      "Astaro Security Gateway v7, Astaro with syslog prefix, "
                                      "Astaro SMTP Engine, Astaro",
                                      "+01:00", "M/D/Y"});
  EXPECT_EQ(loader->Separator(), " ");
}

// Builds the log line in which one exim process checks one recipient. Such a line gives no hit;
// its recipient waits under the process number until a message arrives for that process.
std::string AstaroVerification(int process, int recipient) {
  return "May  6 10:11:10 asg exim[" + std::to_string(process) +
         "]: 2008-05-06 10:11:10 Verifying recipient address R=<r" + std::to_string(recipient) +
         "@y.example>\n";
}

struct TAstaroRead {
  int64_t hits = 0;
  int64_t issues = 0;
  std::string last_destination;
};

TAstaroRead AstaroReadSMTP(TAstaroSMTPFormat& format, const std::string& log) {
  golden::PinEnvironment();
  auto loader = MakeRef<TAstaroLoader>();
  // Matches the date exim writes itself, as in 2008-05-06. It is set before PrepareFormat, which
  // carries the loader's settings to the format.
  loader->DateParser().SetIndices("Y-M-D");
  auto input = frame_testing::InputOf(log);
  input->Open();
  format.SetInput(input.get());
  loader->PrepareFormat(format);
  format.Open();
  auto hit = MakeRef<THit>();
  TAstaroRead read;
  while (format.More()) {
    int64_t bytes = 0;
    // False means the line was read without giving a hit. The hit object is reused, so its
    // destination is copied out each time.
    if (format.ReadHitCounted(*hit, bytes)) {
      ++read.hits;
      read.last_destination = hit->Destination();
    }
  }
  format.Close();
  read.issues = input->GetIssueCount();
  return read;
}

TEST(AstaroFormats, ProcessesWithoutAnArrivalStayAtTheCap) {
  auto format = MakeRef<TAstaroSMTPFormat>();
  format->SetCapacity(50);
  std::string log;
  for (int process = 0; process < 200; ++process) log += AstaroVerification(process, process);
  const TAstaroRead read = AstaroReadSMTP(*format, log);
  EXPECT_EQ(read.hits, 0);
  EXPECT_EQ(format->Table().Count(), 50);
  // 200 processes against a cap of 50 leave 150 dropped, with one issue for each.
  EXPECT_EQ(read.issues, 150);
  // The newest processes are the ones kept.
  EXPECT_NE(format->Table().Find("199"), nullptr);
  // Processes 150 to 199 remain, which makes 149 the last one dropped.
  EXPECT_EQ(format->Table().Find("149"), nullptr);
}

TEST(AstaroFormats, AProcessKeepsAtMostItsCapOfRecipients) {
  auto format = MakeRef<TAstaroSMTPFormat>();
  const int extra = 5;
  const int verified = static_cast<int>(TAstaroSMTPFormat::kMaxRecipients) + extra;
  std::string log;
  for (int recipient = 0; recipient < verified; ++recipient) {
    log += AstaroVerification(7, recipient);
  }
  log +=
      "May  6 10:11:11 asg exim[7]: 2008-05-06 10:11:11 1AbCdE-000001-Xy <= a@x.example "
      "H=mail.x.example [10.0.0.5]:1025 P=esmtp S=1\n";
  const TAstaroRead read = AstaroReadSMTP(*format, log);
  // The single arrival line gives one hit for each recipient kept, so one line can supply many
  // reads.
  EXPECT_EQ(read.hits, static_cast<int64_t>(TAstaroSMTPFormat::kMaxRecipients));
  EXPECT_EQ(read.issues, extra);
  // Recipients are numbered from 0, so r999 is the last of 1000 kept and the five after it are
  // refused. Here the earliest stay, unlike the process cap, which keeps the newest. The text must
  // follow any change to kMaxRecipients.
  EXPECT_EQ(read.last_destination, "r999@y.example");
  // The arrival also removes the process's entry from the table.
  EXPECT_EQ(format->Table().Count(), 0);
}

}  // namespace
