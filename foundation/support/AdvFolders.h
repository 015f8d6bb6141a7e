#pragma once

// Folders by name: creating a folder with its parents, listing, deleting and
// copying folders, and copying a file without losing the one already there.
//
// None of these ever enters a symbolic link found inside a folder: a link is
// listed, copied (what it leads to) or removed (the link alone) like a file,
// so a link that points back up the tree cannot make a walk loop. A copy never
// descends into a folder it made itself, so copying a folder into itself ends.
// Lists of paths are one text with CR LF after each path.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/support/AdvFileSupport.h"

// Creates a folder and every missing parent, from the top down; true when it
// exists afterwards. '' and paths that are only a drive ('C:') or the root
// answer without creating anything (false for ''); a one-part relative name
// is made in the working folder.
bool FolderForce(const std::string& path);

// The entries matching the mask that a search for folders returns (folders
// and plain files; hidden and system entries left out), except "." and "..",
// as full paths.
std::string FolderSubfolders(const std::string& folder, const std::string& mask);

// Every file (of any attribute) in the folder and, recursively, its
// sub-folders, as full paths.
std::string FolderFiles(const std::string& folder);

// Deletes every entry of the folder, depth first, then the folder itself;
// failures on entries are passed over. True when the folder was removed;
// false for an empty name.
bool FolderDelete(const std::string& folder);
// FolderDelete, ignoring the result.
void FolderDeleteAll(const std::string& folder);

// Copies the entries of `source` that match the mask and the attribute mask
// into `destination` (made with FolderForce when missing): a file over any of
// the same name there, through a temporary file beside it that is renamed
// over it once whole (a failed copy leaves the file that was there); a
// folder, when recursive, the same way with the mask "*" and all attributes.
// True when the source is a folder and the destination is (or could be made)
// one, whatever became of the single copies; each file or sub-folder that
// was not copied is added to `not_copied` (its source path) when given.
bool FolderCopy(const std::string& source, const std::string& destination, const std::string& mask,
                bool recursive, uint32_t attributes,
                std::vector<std::string>* not_copied = nullptr);

// As FolderCopy, except: source and destination are joined to names as they
// are (pass them with a trailing '/'); files named in `excluded` (ignoring
// case) are left alone; files are moved instead when `move` is set (a file of
// the same name in the destination stays, and so does the source file, which
// counts as not moved); no creation time is set; sub-folders take the same
// exclusions.
bool FolderCopyFiles(const std::string& source, const std::string& destination,
                     const std::string& mask, bool move, bool recursive, uint32_t attributes,
                     const std::vector<std::string>& excluded,
                     std::vector<std::string>* not_copied = nullptr);

// Copies `file_name` from the source folder into the target folder without
// losing a file already there (folders are joined to names as they are). The
// numbered name for a depth has the depth inserted before the name's first
// '.' (nothing for depth 0; the number in front when there is no '.'):
// - no file of the numbered name: the source is copied there (never over a
//   file) and the answer is whether that worked;
// - the same last write time: false (the file is there already);
// - the source older: false unless its creation time is newer; then the next
//   depth is tried when its name exists, else the copy goes there;
// - the source newer: in mode 0 the copy goes to the next depth's name (never
//   over a file); in mode 1 as for an older source created later; other
//   modes answer false.
bool FileCopyNumbered(const std::string& file_name, const std::string& source_folder,
                      const std::string& target_folder, int mode, int depth);

// True when the text equals none of the texts, ignoring ASCII case.
bool StringNotInArray(std::string_view text, const std::vector<std::string>& texts);
