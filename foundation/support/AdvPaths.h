#pragma once

// Splitting, joining and normalising path texts. Nothing here touches the
// file system except PathFileSystemName.
//
// Paths of this system use '/'. Names stored by the program may use '\', so
// '\' and '/' both end a folder name wherever a routine takes no delimiter.
// A drive ("C:") is an ASCII letter and ':' at the start of a path; a ':'
// anywhere else is part of a name, as file names here may hold it.

#include <string>
#include <string_view>

inline constexpr char kPathDelimiter = '/';

// The path up to and including its last `delimiter`, or its drive when it has
// no delimiter; empty when it has neither ('/a/b/c.gif' gives '/a/b/',
// 'C:file.txt' gives 'C:', 'file.txt' gives '').
std::string PathFolder(std::string_view path, char delimiter = kPathDelimiter);

// The part after the last '\', '/' or drive.
std::string PathFilename(std::string_view path);

// The extension with its dot ('.gz' of 'a.tar.gz'); empty when the file name
// has no dot.
std::string PathExtension(std::string_view path);
std::string FileExtension(std::string_view path);

// The path without its extension.
std::string PathExcludeExtension(std::string_view path);

// The file name without folder and extension.
std::string PathTitle(std::string_view path);

// The drive ('C:') or the '\\server\share' part; empty otherwise.
std::string PathDrive(std::string_view path);

// When `folder` occurs anywhere in `path` (ignoring ASCII case), the path
// without as many leading characters as the folder has; otherwise the path.
// An empty folder occurs nowhere.
std::string PathExcludeFolder(std::string_view folder, std::string_view path);

// Appends '/' unless the path ends with '/' or '\' (so '' gives '/').
std::string PathIncludeTrailingDelimiter(std::string_view path);

// Removes one trailing '/' or '\'.
std::string PathExcludeTrailingDelimiter(std::string_view path);

// Replaces each of " * / : < > ? \ | with `replacement`.
std::string PathSafeFilename(std::string_view name, char replacement);

// Normalises a path to `delimiter`: the other delimiter becomes it, a
// segment followed by a ".." segment goes with it ('/a/b/../c' gives '/a/c';
// a ".." with nothing before it is dropped, so the result never climbs above
// the path's start), and "." segments go ('/a/./b' gives '/a/b', '/x/./'
// gives '/x/'), up to the first segment that begins with a dot but is not
// "." ('a/.hidden/./b' stays). Empty gives empty.
std::string PathNormalise(std::string_view path, char delimiter = kPathDelimiter);

// The type of the file system that holds the path ("ext4", "tmpfs", "vfat");
// empty when it cannot be told.
std::string PathFileSystemName(const std::string& path);
