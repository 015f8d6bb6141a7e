#pragma once

// The storage files of a folder, and the working files beside them.
//
// The storage splitter writes each output storage under a hidden working
// name in the output folder, ".~split-<pid>-<n>.storage" (<pid> the writing
// process, <n> counting that process's working files), and renames it to
// its storage name once it is finished. A working file is no storage: lists
// of storages leave it out. A process killed mid-split leaves its working
// files behind; a start of the program removes those whose process is gone.
//
// Safe from any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A working name in `folder` (which ends with "/") that no other working
// file of this process has had.
std::string StorageWorkFileName(std::string_view folder);

// True when the file name (without folder) is a working name; `pid` then
// holds the process that wrote it.
bool IsStorageWorkFile(std::string_view name, int64_t& pid);
bool IsStorageWorkFile(std::string_view name);

// The storage files directly in the folder: regular files (or links to
// them) whose extension is ".Storage" in any case, working files left out;
// full paths, in the order the file system lists them. None when the folder
// cannot be read.
std::vector<std::string> StorageFilesOfFolder(const std::string& folder);

// Removes the folder's working files whose process is gone or runs another
// program (its id was given again). Those of a live process of this
// program, this process included, stay, and so do those whose process
// cannot be told (another user's). Answers the number removed.
int32_t RemoveStaleStorageWorkFiles(const std::string& folder);
