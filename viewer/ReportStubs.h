#pragma once

// The viewer program's run: shows one report container in the user's
// browser through a loopback report server (ReportServers.h).
//
//   VxReportStub [REPORT]
//   VxReportStub --extract FILE     every document into FILE less its extension
//   VxReportStub --make-exe FILE    a self-viewing program at FILE with ".exe"
//   VxReportStub --register         registers the viewer library beside the
//                                   program for the user (refused by a
//                                   program that carries a report)
//   VxReportStub --unregister       removes the user's registration
//
// REPORT is a container's path or a "vorlex:" address (container and an
// optional document, VorlexReportProtocols.h); without it the program shows
// the report appended to its own file. The browser is handed a redirect page
// written with mode 0600 into the user's private runtime folder, so that the
// server's token appears on no command line. The program ends when the
// server has been idle for a while. Failures are written to the error stream
// as "VXR Error: <text>" and shown in the browser on a page of that title
// (kept, mode 0600, in the runtime folder: the browser may read it after the
// program has ended). The exit code is always 0.

#include <iosfwd>
#include <string>
#include <vector>

#include "viewer/ReportServers.h"

// What the run hands the browser; the tests replace it.
class TReportStubOpener {
 public:
  virtual ~TReportStubOpener() = default;
  // Opens `page` (a local file) in the user's browser; false when the
  // desktop's opener cannot be started.
  virtual bool Open(const std::string& page);
};

// The container and document a run shows.
struct TReportStubTarget {
  std::string container;
  std::string document;  // empty: the start page
};

// The target of the arguments (without the program's name): none, the
// program's own file; a "vorlex:" address (any case), its parts; else the
// path itself.
TReportStubTarget ReportStubTargetOf(const std::vector<std::string>& arguments,
                                     const std::string& own_path);

// The server address of a document: the start address followed by the
// document's name percent-encoded (letters, digits, "-._~/" kept).
std::string ReportDocumentAddress(const std::string& start_address, const std::string& document);

// Writes the redirect page to `address` as a new file of mode 0600 in
// `folder` and answers its path; raises EAdvanced "WriteReportPage"
// when it cannot be written.
std::string WriteReportRedirectPage(const std::string& folder, const std::string& address);
// Writes `text` as a new page of mode 0600 named `prefix` + a random name in
// `folder`; raises as above.
std::string WriteReportPage(const std::string& folder, const std::string& prefix,
                            const std::string& text);

// The folder "--extract" writes into: the path without its extension; empty
// when it has none.
std::string ReportExtractFolder(const std::string& path);

// The whole run. `runtime_folder` empty: the user's private runtime folder.
int RunReportStub(const std::vector<std::string>& arguments, TReportStubOpener& opener,
                  std::ostream& errors, TReportServerOptions options = {},
                  const std::string& runtime_folder = "");
