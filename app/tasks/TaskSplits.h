#pragma once

// A batch task's split of a storage: the storage opened through the storages
// module, the split run by TSplitEngine with no window (a stop request of the
// task module stops it), and what it came to written to the item's line.

class TCatalogue;
class TDrilldowns;
class TProfilerSource;
class TStoragesModule;
class TSynopsis;
class TTaskModule;
class TTaskSplitStorage;

// True when the split ran to its end. The registry makes the summary (the
// model's own when none); the profiler source lends the profiler of a split
// by "Profiles" (none: the profiles stored in the hits only).
bool RunTaskSplit(TTaskModule& tasks, TStoragesModule& storages, TCatalogue& catalogue,
                  const TDrilldowns* registry, TProfilerSource* profilers,
                  TTaskSplitStorage& item, TSynopsis& line);
