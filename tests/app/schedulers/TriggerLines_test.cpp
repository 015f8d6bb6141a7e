/*
 * Checks how a trigger record turns into cron times, a full cron line, an autostart entry, a due
 * date, a next run and a readable text. Cron cannot express each rule, so CronTimes may name too
 * many days and TriggerIsDueOn decides on the day itself; NextTriggerRun has to agree with both.
 * The helper functions build records that share one begin date and time and differ in the words of
 * the union.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/schedulers/CronTriggerLines.h"
#include "app/schedulers/TaskTriggerRecords.h"
#include "app/schedulers/TriggerSchedules.h"

namespace {

// A trigger beginning on Tuesday 2026-12-01 at 09:30.
TTaskTriggerRecord TriggerOfKind(TTriggerKind kind) {
  TTaskTriggerRecord record;
  record.begin_year = 2026;
  record.begin_month = 12;
  record.begin_day = 1;
  record.start_hour = 9;
  record.start_minute = 30;
  record.kind = static_cast<uint32_t>(kind);
  return record;
}

// The first argument of SetUnionWord moves in steps of two, one 16-bit word at a time. Bit 0 of
// the days is Sunday, so 2 | 8 means Monday and Wednesday, which cron writes as 1,3.
TTaskTriggerRecord WeeklyTrigger(uint16_t weeks, uint16_t days) {
  TTaskTriggerRecord record = TriggerOfKind(TTriggerKind::Weekly);
  record.SetUnionWord(0, weeks);
  record.SetUnionWord(2, days);
  return record;
}

TTaskTriggerRecord MonthlyByWeekTrigger(uint16_t which, uint16_t days, uint16_t months) {
  TTaskTriggerRecord record = TriggerOfKind(TTriggerKind::MonthlyByDayOfWeek);
  record.SetUnionWord(0, which);
  record.SetUnionWord(2, days);
  record.SetUnionWord(4, months);
  return record;
}

// The 32-bit day mask is split over two words, low half first. Day 31 is bit 30 and so lands in
// the second word as 0x4000.
TTaskTriggerRecord MonthlyByDateTrigger(uint32_t days, uint16_t months) {
  TTaskTriggerRecord record = TriggerOfKind(TTriggerKind::MonthlyByDate);
  record.SetUnionWord(0, static_cast<uint16_t>(days));
  record.SetUnionWord(2, static_cast<uint16_t>(days >> 16));
  record.SetUnionWord(4, months);
  return record;
}

TTaskTriggerRecord DailyTrigger(uint16_t days) {
  TTaskTriggerRecord record = TriggerOfKind(TTriggerKind::Daily);
  record.SetUnionWord(0, days);
  return record;
}

TCronCommand ExampleCommand() {
  return {"/opt/it's 100%/TalladorAmbertin43", "00A1B2C3D4E5F607",
          {{"LANG", "de_DE.UTF-8"}, {"TZ", "Europe/Berlin"}, {"XDG_CONFIG_HOME", "/home/u/.config/"}}};
}

TEST(TriggerLines, EachKindBecomesItsCronTimesOrNoLine) {
  TTaskTriggerRecord disabled = DailyTrigger(1);
  disabled.flags = kTriggerDisabled;
  TTaskTriggerRecord bad_time = DailyTrigger(1);
  bad_time.start_hour = 24;
  // Cron has no field for intervals counted from a begin date, so every third day becomes every
  // day and every second week every week. Empty times mean that no cron line is made. The disabled
  // flag does not change the times; it matters when the line is built.
  struct Case {
    const char* name;
    TTaskTriggerRecord record;
    std::string times;
  } cases[] = {
      {"once", TriggerOfKind(TTriggerKind::Once), "30 9 1 12 *"},
      {"daily", DailyTrigger(1), "30 9 * * *"},
      {"every third day: superset", DailyTrigger(3), "30 9 * * *"},
      {"weekly Mon, Wed every 2 weeks", WeeklyTrigger(2, 2 | 8), "30 9 * * 1,3"},
      {"weekly without days", WeeklyTrigger(1, 0), ""},
      {"monthly on 1st and 31st of Jan, Dec", MonthlyByDateTrigger(1u | (1u << 30), 1 | 2048),
       "30 9 1,31 1,12 *"},
      {"last Friday of every month", MonthlyByWeekTrigger(5, 32, 0xFFF),
       "30 9 * 1,2,3,4,5,6,7,8,9,10,11,12 5"},
      {"monthly by week without a week", MonthlyByWeekTrigger(0, 32, 0xFFF), ""},
      {"idle", TriggerOfKind(TTriggerKind::Idle), ""},
      {"system start", TriggerOfKind(TTriggerKind::SystemStart), "@reboot"},
      {"logon", TriggerOfKind(TTriggerKind::Logon), ""},
      {"unknown kind", TriggerOfKind(static_cast<TTriggerKind>(9)), ""},
      {"hour 24", bad_time, ""},
      {"disabled keeps its times", disabled, "30 9 * * *"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CronTimes(c.record), c.times);
  }
}

TEST(TriggerLines, ALineQuotesEverythingAndSetsItsEnvironment) {
  // A single quote inside a quoted text closes the quotes, adds \' and opens them again. The
  // percent sign gets a backslash even within quotes, because cron looks for it before the shell
  // sees the line.
  EXPECT_EQ(CronTriggerLine(WeeklyTrigger(1, 2), 3, ExampleCommand()),
            "30 9 * * 1 LANG='de_DE.UTF-8' TZ='Europe/Berlin' XDG_CONFIG_HOME='/home/u/.config/' "
            "'/opt/it'\\''s 100\\%/TalladorAmbertin43' -Task '00A1B2C3D4E5F607' --trigger 3 "
            ">/dev/null");
  TTaskTriggerRecord disabled = TriggerOfKind(TTriggerKind::SystemStart);
  disabled.flags = kTriggerDisabled;
  const std::string line = CronTriggerLine(disabled, 0, ExampleCommand());
  EXPECT_EQ(line.rfind("#@reboot LANG=", 0), 0u) << line;

  // The unique ends up in a command line, so a value that is too short, has a non-hex digit or
  // carries other characters yields no text at all.
  for (const char* unique : {"", "00A1B2C3D4E5F6", "00D3X0K4Y1Y5A08E", "../../etc/passwd0",
                             "00A1B2C3D4E5F607; rm -rf ~"}) {
    SCOPED_TRACE(unique);
    TCronCommand command = ExampleCommand();
    command.unique = unique;
    EXPECT_EQ(CronTriggerLine(DailyTrigger(1), 0, command), "");
    EXPECT_EQ(AutostartEntryText(0, command), "");
  }
}

TEST(TriggerLines, LogonBecomesAnAutostartEntry) {
  const std::string text = AutostartEntryText(2, ExampleCommand());
  // An Exec line has rules of its own: the path stands in double quotes, where the apostrophe
  // needs no escape, and a percent sign is doubled.
  EXPECT_NE(text.find("\nExec=\"/opt/it's 100%%/TalladorAmbertin43\" -Task 00A1B2C3D4E5F607 "
                      "--trigger 2\n"),
            std::string::npos)
      << text;
  EXPECT_NE(AutostartEntryName("00A1B2C3D4E5F607").find("/autostart/"), std::string::npos);
}

TEST(TriggerLines, DueChecksNarrowTheSuperset) {
  TTaskTriggerRecord ended = DailyTrigger(1);
  ended.flags = kTriggerHasEndDate;
  ended.end_year = 2026, ended.end_month = 12, ended.end_day = 10;
  TTaskTriggerRecord disabled = DailyTrigger(1);
  disabled.flags = kTriggerDisabled;
  // Intervals count from the begin date, Tuesday 1 December: every third day gives the 1st and the
  // 4th. Weeks count from the week holding that date, so Monday the 7th is in week 1 and is
  // skipped, while the 14th is in week 2 and is due. The end date itself still counts.
  struct Case {
    const char* name;
    TTaskTriggerRecord record;
    int year, month, day;
    bool due;
  } cases[] = {
      {"before the begin date", DailyTrigger(1), 2026, 11, 30, false},
      {"on the begin date", DailyTrigger(1), 2026, 12, 1, true},
      {"every third day, day 3", DailyTrigger(3), 2026, 12, 4, true},
      {"every third day, day 2", DailyTrigger(3), 2026, 12, 3, false},
      {"end date passed", ended, 2026, 12, 11, false},
      {"on the end date", ended, 2026, 12, 10, true},
      {"disabled", disabled, 2026, 12, 1, false},
      {"once, next year's same day", TriggerOfKind(TTriggerKind::Once), 2027, 12, 1, false},
      {"every 2 weeks on Monday, before the begin date", WeeklyTrigger(2, 2), 2026, 11, 30, false},
      {"every 2 weeks on Monday, week 1", WeeklyTrigger(2, 2), 2026, 12, 7, false},
      {"every 2 weeks on Monday, week 2", WeeklyTrigger(2, 2), 2026, 12, 14, true},
      {"last Friday: 25 Dec 2026", MonthlyByWeekTrigger(5, 32, 0xFFF), 2026, 12, 25, true},
      {"last Friday: 18 Dec 2026", MonthlyByWeekTrigger(5, 32, 0xFFF), 2026, 12, 18, false},
      {"second Tuesday: 8 Dec 2026", MonthlyByWeekTrigger(2, 4, 0xFFF), 2026, 12, 8, true},
      {"second Tuesday: 15 Dec 2026", MonthlyByWeekTrigger(2, 4, 0xFFF), 2026, 12, 15, false},
      {"system start", TriggerOfKind(TTriggerKind::SystemStart), 2027, 3, 3, true},
      {"idle never", TriggerOfKind(TTriggerKind::Idle), 2027, 3, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TriggerIsDueOn(c.record, DateEncode(c.year, c.month, c.day) + 0.4), c.due);
  }
}

TEST(TriggerLines, NextRunFollowsTheSameRules) {
  const TDateTime now = DateEncode(2026, 12, 15) + 10.0 / 24;  // Tuesday 10:00
  const TDateTime at_930 = 9.5 / 24;
  // At 10:00 on the 15th the 09:30 run is over, so every 7 days, through 1, 8 and 15, gives the
  // 22nd. Bit 28 with month mask 2 is 29 February, which makes the search go on into 2028, the
  // next leap year.
  struct Case {
    const char* name;
    TTaskTriggerRecord record;
    TDateTime next;  // 0: none
  } cases[] = {
      {"daily: tomorrow", DailyTrigger(1), DateEncode(2026, 12, 16) + at_930},
      {"every 7 days from Dec 1: Dec 22", DailyTrigger(7), DateEncode(2026, 12, 22) + at_930},
      {"once, passed", TriggerOfKind(TTriggerKind::Once), 0},
      {"last Friday", MonthlyByWeekTrigger(5, 32, 0xFFF), DateEncode(2026, 12, 25) + at_930},
      {"29 Feb only", MonthlyByDateTrigger(1u << 28, 2), DateEncode(2028, 2, 29) + at_930},
      {"system start", TriggerOfKind(TTriggerKind::SystemStart), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto next = NextTriggerRun(c.record, now);
    if (c.next == 0) {
      EXPECT_FALSE(next.has_value());
    } else {
      ASSERT_TRUE(next.has_value());
      // 9.5 / 24 has no exact binary value, so the times are compared within a millionth of a day,
      // about 0.09 seconds.
      EXPECT_NEAR(*next, c.next, 1e-6);
    }
  }
}

TEST(TriggerLines, TextsForStartAndLogonAreExact) {
  EXPECT_EQ(TriggerText(TriggerOfKind(TTriggerKind::SystemStart)), "Run at system startup");
  EXPECT_EQ(TriggerText(TriggerOfKind(TTriggerKind::Logon)), "Run at user logon");
  EXPECT_EQ(TriggerText(MonthlyByWeekTrigger(5, 32, 0xFFF)).rfind("At 09:30 on the Last Fri of every month", 0),
            0u);
}

TEST(TriggerLines, RecordsRoundTripThroughHexAndRejectBadText) {
  TTaskTriggerRecord record = MonthlyByWeekTrigger(5, 32 | 64, 0x0F0);
  record.flags = kTriggerDisabled | kTriggerHasEndDate;
  record.random_minutes = 0xBEEF;
  const std::string hex = TriggerRecordToHex(record);
  // 96 digits are 48 bytes, the size stored at the front as 0x30. The last word, 0xBEEF, is
  // written low byte first and so reads EFBE.
  ASSERT_EQ(hex.size(), 96u);
  EXPECT_EQ(hex.substr(0, 8), "30000000");  // size 48, little-endian
  EXPECT_EQ(hex.substr(92), "EFBE");
  const auto back = TriggerRecordFromHex(hex);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, record);
  // These are 95 digits, 97 digits, and the right length with a last character that is not hex.
  for (const std::string& bad : {hex.substr(1), hex + "0", hex.substr(0, 95) + "G"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(TriggerRecordFromHex(bad).has_value());
  }
}

}  // namespace
