/*
 * Decides whether a start of the program should run its task. A start without a trigger argument
 * counts; one with a trigger number counts only when the scheduler says that trigger is due.
 * CheckTaskStart decides from what it is given, while TaskStartCounts collects the arguments and
 * the time and reports a bad trigger with exit code 1.
 */
#include "app/tasks/TaskStarts.h"

#include <algorithm>
#include <cstdio>

#include "app/Logs.h"
#include "app/Talladors.h"
#include "app/schedulers/AdvSchedulers.h"
#include "foundation/support/AdvParameters.h"

namespace {

constexpr char kTriggerArgument[] = "--trigger";
constexpr int kStartErrorLevel = 3;

// The trigger number of a "--trigger" argument's value; -1 unless it is 1
// to 4 decimal digits.
int TriggerNumberOf(const std::string& text) {
  // Checked before the conversion, so stoi can neither throw nor overflow: "0012" gives 12, while
  // "12a", "-1" and "12345" give -1.
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoi(text);
}

}  // namespace

TTaskStart CheckTaskStart(const std::vector<std::string>& arguments, const TAdvScheduler& scheduler,
                          TDateTime now) {
  if (arguments.size() < 2) return TTaskStart::Counts;
  // The search skips the first two arguments, as the second names the task: "-Task", "Report",
  // "--trigger", "3" asks whether trigger 3 of "Report" is due.
  const auto at = std::find(arguments.begin() + 2, arguments.end(), kTriggerArgument);
  if (at == arguments.end()) return TTaskStart::Counts;
  // A "--trigger" with nothing after it is a bad trigger too.
  const int trigger = at + 1 == arguments.end() ? -1 : TriggerNumberOf(*(at + 1));
  if (trigger < 0) return TTaskStart::BadTrigger;
  return scheduler.TriggerIsDue(arguments[1], trigger, now) ? TTaskStart::Counts
                                                            : TTaskStart::NotDue;
}

bool TaskStartCounts(TTallador& app) {
  const TAdvParameters& parameters = *app.Parameters();
  std::vector<std::string> arguments;
  for (int32_t i = 0; i < parameters.GetCount(); ++i)
    arguments.push_back(parameters.GetParameter(i));
  const TAdvScheduler scheduler;
  switch (CheckTaskStart(arguments, scheduler, DateNow())) {
    case TTaskStart::Counts:
      return true;
    case TTaskStart::NotDue:
      // Not an error: nothing is written and the exit code is left as it was.
      return false;
    case TTaskStart::BadTrigger:
      break;
  }
  const std::string message = "The argument --trigger needs the number of a trigger.";
  std::fprintf(stderr, "%s\n", message.c_str());
  app.Log().Write(message, kStartErrorLevel);
  app.SetExitCode(1);
  return false;
}
