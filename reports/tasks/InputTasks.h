#pragma once

// The task classes of the import road, filled and run by the application:
// an input task, a check task, and their list. They add nothing to the
// filtered task but their stored class names.

#include "reports/tasks/Tasks.h"

class TInputTask : public TFilteredTask {
  ADV_CLASS(TInputTask, TFilteredTask)
};

class TCheckTask : public TInputTask {
  ADV_CLASS(TCheckTask, TInputTask)
};

class TInputTasks : public TTasks {
  ADV_CLASS(TInputTasks, TTasks)
};
