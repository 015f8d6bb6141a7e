/*
 * Checks the parser and writer of the marked block inside a crontab table. ParseCrontab splits the
 * text into the bytes before the block, the jobs in it and the bytes after it; RenderCrontab joins
 * them again. Foreign bytes have to come back unchanged, and a block that does not parse is
 * refused with a reason instead of being repaired.
 */
#include "app/schedulers/CrontabBlocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The CR before the last newline and the two-byte UTF-8 letter would show up any clean-up of line
// ends or encoding.
const std::string kForeignHead =
    "MAILTO=me@example.org\n15 3 * * * /usr/bin/backup 50\\% off\n# a note \xC3\xA9\r\n";
const std::string kForeignTail = "# after\n0 0 1 1 * true";  // no NL at the end

std::string BlockBegin() { return std::string(kCrontabBegin) + "\n"; }
std::string BlockEnd() { return std::string(kCrontabEnd) + "\n"; }

std::string RecordHex(uint32_t kind) {
  TTaskTriggerRecord record;
  record.begin_year = 2026, record.begin_month = 12, record.begin_day = 1;
  record.kind = kind;
  return TriggerRecordToHex(record);
}

// A percent sign is written in two ways: %25 in marker lines, which have their own escapes, and \%
// in the cron line, where cron would turn a bare % into a newline. Trigger 1 is a logon trigger
// and has a record but no cron line.
std::string ExampleBlock() {
  return BlockBegin() + "# tallador-job 00000004 Tallador Ambertin 4.3 [00A1B2C3D4E5F607]\n" +
         "# tallador-program /opt/Tallador%25/bin\n" +
         "# tallador-parameters -Task \"00A1B2C3D4E5F607\"\n" +
         "# tallador-trigger 0 " + RecordHex(1) + "\n" +
         "0 9 * * * '/opt/Tallador\\%/bin' -Task '00A1B2C3D4E5F607' --trigger 0 >/dev/null\n" +
         "# tallador-trigger 1 " + RecordHex(7) + "\n" + BlockEnd();
}

TEST(CrontabBlocks, ReadsTheBlockAndWritesEveryOtherByteBack) {
  const std::string text = kForeignHead + ExampleBlock() + kForeignTail;
  TCrontabTable table;
  std::string error;
  ASSERT_TRUE(ParseCrontab(text, table, error)) << error;
  EXPECT_EQ(table.before, kForeignHead);
  EXPECT_EQ(table.after, kForeignTail);
  ASSERT_EQ(table.jobs.size(), 1u);
  const TCrontabJob& job = table.jobs[0];
  EXPECT_EQ(job.name, "Tallador Ambertin 4.3 [00A1B2C3D4E5F607]");
  EXPECT_EQ(job.flags, 4u);
  EXPECT_EQ(job.program, "/opt/Tallador%/bin");
  ASSERT_EQ(job.triggers.size(), 2u);
  EXPECT_EQ(job.triggers[0].record.kind, 1u);
  EXPECT_NE(job.triggers[0].line.find("--trigger 0"), std::string::npos);
  EXPECT_EQ(job.triggers[1].line, "");
  EXPECT_EQ(RenderCrontab(table), text);

  // Without jobs the block goes; the foreign bytes stay as they were.
  table.jobs.clear();
  EXPECT_EQ(RenderCrontab(table), kForeignHead + kForeignTail);
}

TEST(CrontabBlocks, AddsTheBlockToATableWithoutOne) {
  TCrontabTable table;
  std::string error;
  ASSERT_TRUE(ParseCrontab("* * * * * true", table, error));  // no NL at the end
  TCrontabJob job;
  job.name = "A\nB";  // a name cannot break the table's lines
  table.jobs.push_back(job);
  const std::string text = RenderCrontab(table);
  // The writer supplies the newline the foreign last line lacks, since the begin marker would
  // otherwise be glued to that command. The newline in the name becomes %0A.
  EXPECT_EQ(text.rfind("* * * * * true\n" + BlockBegin() + "# tallador-job 00000000 A%0AB\n", 0), 0u)
      << text;
  TCrontabTable again;
  ASSERT_TRUE(ParseCrontab(text, again, error)) << error;
  EXPECT_EQ(again.jobs, table.jobs);
}

TEST(CrontabBlocks, ADamagedBlockIsRefused) {
  const std::string job = "# tallador-job 00000000 Name\n";
  const std::string trigger = "# tallador-trigger 0 " + RecordHex(1) + "\n";
  // An end marker counts only with its newline, because a text that stops earlier may have been
  // cut. A trigger takes at most one cron line: after "a" is taken, "b" belongs to no trigger. An
  // empty line is not accepted as a cron line either.
  struct Case {
    const char* name;
    std::string block;
    const char* reason;
  } cases[] = {
      {"no end", BlockBegin() + job, "no end"},
      {"cut inside the end marker", BlockBegin() + job + std::string(kCrontabEnd).substr(0, 10),
       "no end"},
      {"end marker without its NL", BlockBegin() + job + std::string(kCrontabEnd), "no end"},
      {"two blocks", BlockBegin() + job + BlockEnd() + BlockBegin() + job + BlockEnd(), "two blocks"},
      {"a line before the first job", BlockBegin() + "0 9 * * * x\n" + BlockEnd(), "before the first"},
      {"flags not hex", BlockBegin() + "# tallador-job 0000000G Name\n" + BlockEnd(), "flags"},
      {"no name", BlockBegin() + "# tallador-job 00000000 \n" + BlockEnd(), "name"},
      {"bad escape", BlockBegin() + "# tallador-job 00000000 50%\n" + BlockEnd(), "name"},
      {"short record", BlockBegin() + job + "# tallador-trigger 0 3000\n" + BlockEnd(), "record"},
      {"negative index", BlockBegin() + job + "# tallador-trigger -1 " + RecordHex(1) + "\n" + BlockEnd(),
       "index"},
      {"two lines for one trigger", BlockBegin() + job + trigger + "a\nb\n" + BlockEnd(), "no trigger"},
      {"unknown marker", BlockBegin() + job + "# tallador-owner x\n" + BlockEnd(), "unknown marker"},
      {"empty line", BlockBegin() + job + trigger + "\n" + BlockEnd(), "no trigger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCrontabTable table;
    std::string error;
    EXPECT_FALSE(ParseCrontab(kForeignHead + c.block, table, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(CrontabBlocks, TextsEscapeOnlyWhatBreaksALine) {
  // The length of 11 must follow any change to the literal: five characters up to c, four control
  // bytes and the two bytes of the UTF-8 letter, which is left unescaped.
  const std::string raw = std::string("a b%c\n\r\x7F\t\xC3\xA9", 11);
  const std::string escaped = EscapeCrontabText(raw);
  EXPECT_EQ(escaped, "a b%25c%0A%0D%7F%09\xC3\xA9");
  std::string back;
  ASSERT_TRUE(UnescapeCrontabText(escaped, back));
  EXPECT_EQ(back, raw);
  for (const char* bad : {"%", "%4", "%G0", "a\tb"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(UnescapeCrontabText(bad, back));
  }
}

}  // namespace
