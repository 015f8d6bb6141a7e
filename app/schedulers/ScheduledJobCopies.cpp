/*
 * Opens the source job into one task, assigns it to a second and saves that under the new name; an
 * empty target or failed open writes nothing.
 */
#include "app/schedulers/ScheduledJobCopies.h"

#include "app/schedulers/AdvSchedulers.h"

bool CopyScheduledJob(TAdvScheduler& scheduler, const std::string& from, const std::string& to,
                      const std::string& parameters) {
  if (to.empty()) return false;
  TAdvScheduledTask source;
  source.Name = from;
  if (!scheduler.Open(source)) return false;
  TAdvScheduledTask copy;
  copy.Assign(source);  // the binding, the flags, the program and the triggers
  copy.Name = to;
  copy.SetParameters(parameters);
  copy.Save();
  return true;
}
