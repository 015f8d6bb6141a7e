// The viewer library (libVxReportBho.so): what the report containers of the
// foundation call to show a report (foundation/volumes/ReportViewers.h).

#include "foundation/volumes/ReportViewers.h"

extern "C" __attribute__((visibility("default"))) void Launch(const char* path) {
  ReportViewerLaunch(path != nullptr ? path : "");
}
