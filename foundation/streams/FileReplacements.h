#pragma once

// Files saved whole. The bytes go to a new file beside the target, which is
// flushed to the disk and renamed over the target, and then the folder is
// flushed too: a failed save leaves the previous file whole, and a finished
// one survives a crash.

#include <cstdint>
#include <functional>
#include <string>

class TAdvFile;

// Permission bits of saved files: a document like any other file, and one
// that holds passwords (scrambled or not), readable by its owner only, as the
// settings file is.
inline constexpr uint32_t kDocumentMode = 0666;
inline constexpr uint32_t kSecretDocumentMode = 0600;

// Saves `file_name` through `write`, which fills the new file from its start.
// A new target gets `mode` less the umask; an existing one keeps its
// permission bits less the read and write bits that `mode` withholds. The
// mode is set before any byte is written. The new file's descriptor is not
// inherited by started programs.
//
// Failures raise EAdvFile: the new file cannot be made "Unable to open file
// [...]"; its mode cannot be set "Unable to set the file mode [...]"; a
// failed rename "Unable to replace the file [...]"; a failed flush of the
// folder (the target is replaced by then) "Unable to flush the folder
// [...]"; those of `write` as it raised them. Each but the last removes the
// new file and leaves the target as it was. The mode, rename and folder
// errors name the target and are raised from `method`.
void SaveFileReplacing(const std::string& file_name, uint32_t mode,
                       const std::function<void(TAdvFile& file)>& write,
                       const char* method = "SaveToFile");
