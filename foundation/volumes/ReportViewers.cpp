/*
 * Looks up the installed viewer in the registry settings, derives the stub's path from it, and
 * turns a container's path into an address for the desktop opener. The lookup takes two steps, as
 * the class identifier read first names the key that holds the library's path.
 */
#include "foundation/volumes/ReportViewers.h"

#include <exception>

#include "foundation/application/AdvShells.h"
#include "foundation/documents/AdvRegistries.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvPaths.h"

namespace {

constexpr char kOpener[] = "xdg-open";

// The default value of a key of HKEY_CLASSES_ROOT; empty when missing.
std::string ClassesRootDefault(TAdvRegistry& registry, const std::string& key) {
  registry.SetKey(key);
  std::string value;
  registry.Field("").DefineString(value);
  return value;
}

}  // namespace

bool FindReportViewerLibrary(std::string& path) {
  path.clear();
  try {
    auto registry = MakeRef<TAdvRegistry>();
    registry->SetRootKey(kHKeyClassesRoot);
    registry->SetWriting(false);
    const std::string identifier =
        ClassesRootDefault(*registry, std::string(kReportViewerProgId) + "\\CLSID");
    if (identifier.empty()) return false;
    path = ClassesRootDefault(*registry, "CLSID\\" + identifier + "\\InProcServer32");
  } catch (const std::exception&) {
    // A failed read counts as not installed, so callers see one kind of failure.
    path.clear();
  }
  return !path.empty();
}

std::string ReportStubPath(const std::string& library_path) {
  return PathFolder(library_path) + kReportStubName;
}

// "a#1%.vxr" becomes "vorlex:a%231%25.vxr". The percent sign must be written too, or a file name
// that contains "%23" would be read back as "#".
std::string ReportViewerAddress(const std::string& container_path) {
  std::string address = kReportViewerScheme;
  for (const char c : container_path) {
    if (c == '%') {
      address += "%25";
    } else if (c == '#') {
      address += "%23";
    } else {
      address.push_back(c);
    }
  }
  return address;
}

void ReportViewerLaunch(const std::string& container_path) {
  // The user knows the report by its file, not by its address.
  if (!StartShellOpener(kOpener, {ReportViewerAddress(container_path)},
                        ShellOpenFailedToSink(container_path))) {
    throw EAdvanced("Launch", "Unable to start the desktop opener [" + SystemLastErrorText() + "]");
  }
}
