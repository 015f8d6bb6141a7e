// A stand-in for the report viewer library in the report container tests.
// Its Launch appends the path it is given and a line feed to the file named
// by $REPORT_VIEWER_LOG, and throws when $REPORT_VIEWER_FAIL is set. Built a
// second time without that export (FAKE_VIEWER_WITHOUT_LAUNCH).

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#ifndef FAKE_VIEWER_WITHOUT_LAUNCH
extern "C" __attribute__((visibility("default"))) void Launch(const char* path) {
  if (std::getenv("REPORT_VIEWER_FAIL")) throw std::runtime_error("the viewer failed");
  const char* log = std::getenv("REPORT_VIEWER_LOG");
  if (!log) throw std::runtime_error("no log");
  std::ofstream(log, std::ios::binary | std::ios::app) << path << '\n';
}
#else
extern "C" __attribute__((visibility("default"))) int ReportViewerVersion() { return 1; }
#endif
