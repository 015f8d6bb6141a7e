#pragma once

// The viewer's registration for the user who runs it, never system-wide.
//
// Settings of HKEY_CLASSES_ROOT (foundation/documents/AdvRegistries.h), in
// this order; FOLDER is the library's folder with its trailing '/':
//
//   VxReportBho.VorlexReportProtocol\CLSID       = the protocol's class id
//   CLSID\<that id>\InProcServer32               = the library's path
//   .vxr                                         = Vorlex.Tuvo.1
//   Vorlex.Tuvo.1                                = Vorlex Report
//   Vorlex.Tuvo.1\DefaultIcon                    = FOLDER VxReportStub,0
//   Vorlex.Tuvo.1\shell\open\command             = "FOLDER VxReportStub" "%1"
//   Vorlex.Tuvo.1\shellex\ContextMenuHandlers\Vorlex Report = the menu's class id
//   CLSID\<menu's class id>\shellex\MayChangeDefaultMenu    (a key, no value)
//
// and for the desktop, below the user's data folder DATA: the MIME package
// DATA/mime/packages/tallador-vorlex-report.xml (application/x-vorlex-report
// for "*.vxr") and the desktop entry
// DATA/applications/tallador-vorlex-report.desktop (the stub with %u, for
// the type and x-scheme-handler/vorlex, with the actions Extract and Create
// .exe), after which the desktop's databases are brought up to date and the
// entry made the default for both types (update-mime-database,
// update-desktop-database, xdg-mime, each when installed, started with an
// argument vector). The entry names the stub bare when its path needs no
// quoting; else through the link DATA/tallador-vorlex-report/VxReportStub to
// it, when that path needs none (xdg-open with no desktop running runs no
// quoted program), and quoted when it needs quoting too. Registering again
// writes the same bytes; unregistering removes only what registering writes.

#include <string>

inline constexpr char kReportProtocolClassId[] = "{C0078ED4-6BE4-48AD-9A68-2800FE09391E}";
inline constexpr char kReportMenuClassId[] = "{2D386CA8-A4C1-4801-B451-57A63557FA3D}";
inline constexpr char kReportMimeType[] = "application/x-vorlex-report";
inline constexpr char kReportViewerLibraryName[] = "libVxReportBho.so";
inline constexpr char kReportDesktopEntryName[] = "tallador-vorlex-report.desktop";

// The desktop entry and MIME package texts for the stub at `stub_path`.
std::string ReportViewerDesktopEntry(const std::string& stub_path);
std::string ReportViewerMimePackage();

// Writes the registration for the library at `library_path` (the stub lies
// beside it); `data_home` is the user's data folder (platform::DataHomeFolder). Raises EAdvanced with the failure's text.
void RegisterReportViewer(const std::string& library_path,
                          const std::string& data_home);
// The program's first use: registers the viewer installed in `folder` (the
// library with the stub beside it); false, and nothing written, when it is
// not installed there. Raises as RegisterReportViewer.
bool RegisterReportViewerInstalledIn(const std::string& folder, const std::string& data_home);
// Removes it; missing parts are passed over.
void UnregisterReportViewer(const std::string& data_home);
