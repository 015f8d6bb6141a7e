#pragma once

// "_Folders" of a first-generation storage: the folders and files that were
// imported into it, in the tagged form. Only the file paths and their hit
// counts are read; the rest is stepped over by its grammar:
//
//   folders := Object(root) { Begin folder* End } End
//   folder  := Object(class) string(location) boolean real skipped skipped
//              files boolean boolean boolean string End
//   files   := Object(class) { Begin file End } End
//   file    := Object(class) string(path) boolean real skipped skipped
//              integer(hits) End
//   skipped := Object(class) value* End          (any values, nested objects
//                                                 whole; TFilerSkipper)
//
// where { x } is x repeated while the next value begins it. Each step reads
// at least one value, so a damaged stream ends in the reader's error.

#include <cstdint>
#include <string>
#include <vector>

class TAdvFiler;

struct TTuvo1FolderFile {
  std::string path;
  int32_t hits = 0;
};

// The files of every folder, in stored order. Raises the filer's error, or
// EFilerSkipper for a skipped value of a type settings never held.
std::vector<TTuvo1FolderFile> ReadTuvo1Folders(TAdvFiler& filer);
