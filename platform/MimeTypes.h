#pragma once

// Content types of file extensions from the desktop's shared MIME database:
// the "globs2" files of $XDG_DATA_HOME/mime (default ~/.local/share/mime),
// then of each folder of $XDG_DATA_DIRS (default /usr/local/share:/usr/share)
// with "/mime" added. Lines are "weight:type:glob[:flags]"; only globs of the
// form "*.<suffix>" without wildcards in the suffix are used here. Globs
// whose suffix is written exactly as the extension's are tried first; then
// those without the flag "cs" ignoring ASCII case. Of the globs that match in
// a round, the highest weight wins; between equal weights the earlier folder,
// then the earlier line.
//
// The files are read once per list of folders and kept; a file changed later
// is not read again. Safe from any thread.

#include <string>
#include <vector>

namespace platform {

// The globs2 files in the order above (whether or not they exist).
std::vector<std::string> MimeGlobsFiles();

// The type registered for the extension, given with its dot (".gif"); empty
// when the database has none (or there is no database).
std::string MimeTypeOfExtension(const std::string& extension);

// The same, from the globs2 files given, in order of precedence.
std::string MimeTypeOfExtensionIn(const std::string& extension,
                                  const std::vector<std::string>& globs_files);

// The type of the few extensions every web page uses (".htm", ".html",
// ".css", ".js", ".gif", ".jpg", ".jpeg", ".png", ".svg", ".xml", ".txt"),
// known without a database; empty for any other.
std::string WellKnownMimeType(const std::string& extension);

}  // namespace platform
