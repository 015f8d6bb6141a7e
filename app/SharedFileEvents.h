#pragma once

// What the application does for its shared files (SharedFiles.h):
//
// - saving the aliases writes, for "Users", "Sites", "Files" and
//   "Departments", the workspace group "Usernames", "Sitenames", "Files" and
//   "Departments" as a version-3 alias list; a group the workspace lacks
//   gives an empty list, so every edit rewrites all four files;
// - saving the profiles writes the workspace profiles as a version-3
//   profile list;
// - reading the aliases back, only while the aliases module has no unsaved
//   changes, loads each of the four files that exists through the module
//   (which replaces the matching group), then refreshes the active dock;
// - reading the profiles back, only while the profiles module has no
//   unsaved changes, loads the profile file when it exists through the
//   module, gives the profiles the module's own file name back, then
//   refreshes the active dock;
// - a broadcast that did not reach an instance is logged.
//
// Without the module concerned nothing is written or read. Each file is
// written whole to a new file that then replaces the old one, so no reader
// sees half a file.
//
// Main thread only.

class TSharedFiles;
class TTallador;

void BindSharedFileEvents(TSharedFiles& files, TTallador& app);
