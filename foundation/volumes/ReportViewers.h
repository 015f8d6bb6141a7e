#pragma once

// Where the report viewer is installed, and how a report container reaches
// it.
//
// The viewer's registration leaves two default values in the settings of
// HKEY_CLASSES_ROOT (foundation/documents/AdvRegistries.h: the file
// "File Types and Classes.ini" of the settings folder):
//
//   [VxReportBho.VorlexReportProtocol\CLSID]   =sz:<class identifier C>
//   [CLSID\<C>\InProcServer32]                 =sz:<the viewer library's path>
//
// The viewer library is a shared library exporting
//   extern "C" void Launch(const char* path);
// which shows the report container at `path` and reports a failure by
// throwing. The stub program of self-viewing reports, "VxReportStub", lies in
// the library's folder. Nothing else is searched: without the two values the
// viewer counts as not installed.
//
// The library's Launch opens the address ReportViewerAddress gives through
// the desktop's opener (xdg-open, started with an argument vector); the
// desktop hands "vorlex:" addresses (x-scheme-handler/vorlex) and ".vxr"
// files to the viewer program.

#include <string>

inline constexpr char kReportViewerProgId[] = "VxReportBho.VorlexReportProtocol";
inline constexpr char kReportStubName[] = "VxReportStub";
inline constexpr char kReportViewerScheme[] = "vorlex:";

// The viewer library's path from the two values; false when either is
// missing or empty (or the settings cannot be read).
bool FindReportViewerLibrary(std::string& path);

// The stub program's path beside the library.
std::string ReportStubPath(const std::string& library_path);

// The viewer's address of a container: "vorlex:" followed by the path with
// '%' written as "%25" and '#' as "%23". Paths here tell case apart, so the
// address keeps the path's case.
std::string ReportViewerAddress(const std::string& container_path);

// The body of the viewer library's Launch: opens the container's address
// (ReportViewerAddress) with the desktop's opener, not waiting for it; when
// the opener ends with a failure, the sink of unwatched openers (AdvShells.h)
// is told the container's path. A failure to start the opener raises
// EAdvanced "Launch" with the system's error text.
void ReportViewerLaunch(const std::string& container_path);
