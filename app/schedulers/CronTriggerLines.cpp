/*
 * Turns a trigger record into the text that starts its job, either a crontab line or an autostart
 * entry. CronTriggerLine puts the time fields from CronTimes before the quoted assignments and the
 * program call, and ends with the trigger's index. A record that cannot be expressed yields an
 * empty string, which passes from CronNumberList through CronTimes to CronTriggerLine, so callers
 * must test for it. CronLineEnvironment gathers the variables a caller can put into the command.
 */
#include "app/schedulers/CronTriggerLines.h"

#include <cstdlib>

#include "foundation/support/DesktopEntries.h"
#include "platform/Folders.h"

namespace {

// Lists the set bits among the lowest `count`, each shifted by `first_value`: mask 10 with first
// value 0 gives "1,3". Higher bits are ignored.
std::string CronNumberList(uint32_t mask, int count, int first_value) {
  std::string text;
  for (int i = 0; i < count; ++i)
    if ((mask >> i) & 1) text += (text.empty() ? "" : ",") + std::to_string(i + first_value);
  return text;
}

}  // namespace

std::string CronShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // A single quote cannot be escaped inside single quotes, so the text is closed, an escaped
    // quote added and the text reopened: it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else if (c == '%') quoted += "\\%";
    else quoted += c;
  }
  return quoted + "'";
}

std::string CronTimes(const TTaskTriggerRecord& record) {
  // Tested before the time of day, because "@reboot" uses no hour or minute and they may hold
  // anything.
  if (record.kind == static_cast<uint32_t>(TTriggerKind::SystemStart)) return "@reboot";
  if (record.start_hour >= 24 || record.start_minute >= 60) return "";
  const std::string at =
      std::to_string(record.start_minute) + " " + std::to_string(record.start_hour) + " ";
  switch (static_cast<TTriggerKind>(record.kind)) {
    case TTriggerKind::Once:
      if (record.begin_month < 1 || record.begin_month > 12 || record.begin_day < 1 ||
          record.begin_day > 31)
        return "";
      // cron has no year field, so "30 9 5 3 *" matches every 5 March; the year is left to the
      // program's own check.
      return at + std::to_string(record.begin_day) + " " + std::to_string(record.begin_month) +
             " *";
    case TTriggerKind::Daily:
      return at + "* * *";
    case TTriggerKind::Weekly: {
      const std::string days = CronNumberList(record.WeeklyDays(), 7, 0);
      return days.empty() ? "" : at + "* * " + days;
    }
    case TTriggerKind::MonthlyByDate: {
      const std::string days = CronNumberList(record.MonthDays(), 31, 1);
      const std::string months = CronNumberList(record.MonthlyDateMonths(), 12, 1);
      return days.empty() || months.empty() ? "" : at + days + " " + months + " *";
    }
    case TTriggerKind::MonthlyByDayOfWeek: {
      const std::string days = CronNumberList(record.MonthlyDays(), 7, 0);
      const std::string months = CronNumberList(record.MonthlyWeekMonths(), 12, 1);
      const bool week_known = record.WhichWeek() >= 1 && record.WhichWeek() <= 5;
      // The week is checked but not written. When both the month day and the weekday are
      // restricted, cron starts if either matches, so a range of days would add starts instead of
      // narrowing them.
      return days.empty() || months.empty() || !week_known ? "" : at + "* " + months + " " + days;
    }
    default:
      return "";
  }
}

std::string CronTriggerLine(const TTaskTriggerRecord& record, int index,
                            const TCronCommand& command) {
  const std::string times = CronTimes(record);
  if (times.empty() || !IsTaskUniqueText(command.unique)) return "";
  std::string line = (record.flags & kTriggerDisabled) != 0 ? "#" : "";
  line += times;
  // Assignments before the command word hold for that one command in the shell. Only values are
  // quoted, so names must be plain identifiers.
  for (const auto& [name, value] : command.environment) line += " " + name + "=" + CronShellQuote(value);
  line += " " + CronShellQuote(command.program) + " -Task " + CronShellQuote(command.unique) +
          " --trigger " + std::to_string(index) + " >/dev/null";
  // cron has no way to carry a line break (or a NUL) inside a line.
  if (line.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) return "";
  return line;
}

std::vector<std::pair<std::string, std::string>> CronLineEnvironment() {
  std::vector<std::pair<std::string, std::string>> environment;
  auto add = [&environment](const char* name, const std::string& value) {
    if (!value.empty()) environment.emplace_back(name, value);
  };
  for (const char* name : {"LANG", "LC_ALL", "TZ"}) {
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, which a std::string must not be built from.
    add(name, value ? value : "");
  }
  add("XDG_CONFIG_HOME", platform::ConfigHomeFolder());
  add("XDG_DATA_HOME", platform::DataHomeFolder());
  return environment;
}

std::string AutostartEntryName(const std::string& unique) {
  return platform::ConfigHomeFolder() + "autostart/tallador-task-" + unique + ".desktop";
}

std::string AutostartEntryText(int index, const TCronCommand& command) {
  if (!IsTaskUniqueText(command.unique)) return "";
  return "[Desktop Entry]\nType=Application\nName=Tallador Ambertin task " + command.unique +
         "\nExec=" + DesktopExecArgument(command.program) + " -Task " +
         DesktopExecArgument(command.unique) + " --trigger " + std::to_string(index) +
         "\nNoDisplay=true\nX-GNOME-Autostart-enabled=true\n";
}
