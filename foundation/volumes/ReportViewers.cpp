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

// One argument for ShellSplitParameters: quoted, with quotes and the
// backslashes before them escaped.
std::string QuotedParameter(const std::string& text) {
  std::string result = "\"";
  std::size_t backslashes = 0;
  for (const char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    result.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    result.push_back(c);
  }
  result.append(backslashes * 2, '\\');
  result.push_back('"');
  return result;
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
    path.clear();
  }
  return !path.empty();
}

std::string ReportStubPath(const std::string& library_path) {
  return PathFolder(library_path) + kReportStubName;
}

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
  if (!ShellExecuteParams(kOpener, QuotedParameter(ReportViewerAddress(container_path)))) {
    throw EAdvanced("Launch", "Unable to start the desktop opener [" + SystemLastErrorText() + "]");
  }
}
