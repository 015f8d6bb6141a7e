#pragma once

// TStorageInputs: the top level of a storage's input tree, with the
// operations that add log locations to it. Folder inputs are named by their
// path with a trailing "/"; FTP folders by their URL with a trailing "/".
//
// A relative path given to AddLocation, AddFile or AddFolder names a place
// under the process's working folder and is stored as that absolute path:
// the storage is read later from anywhere, and an import must find the same
// file.
//
// Stored form: that of TInputs (the storage's "_Inputs" part).

#include <string>
#include <string_view>

#include "model/inputs/Inputs.h"

class TGenericFolder;

class TStorageInputs : public TInputs {
  ADV_CLASS(TStorageInputs, TInputs)

  // Each input of `other`, in order: one of the same name here takes its
  // state and `other`'s entry becomes a clone of the merged input; otherwise
  // a clone of it is added here.
  void Merge(const TInputs& other) override;
  // Moves every input whose name lies inside the folder of another input of
  // this list into that folder input (the nearest enclosing folder found);
  // one enclosed by an input that is not a folder is dropped.
  void Nest();
  // An "ftp://" text goes to AddFTP, an existing folder to AddFolder, anything
  // else to AddFile. Borrowed.
  TInput* AddLocation(std::string_view text);
  // The file's folder input (found, or added with a local volume and
  // "Recurse" off), then, inside it, the input of the path of the class its
  // extension selects; verified. Borrowed.
  TInput* AddFile(std::string_view path);
  // A folder input of the path, with a local volume, verified, searching.
  TGenericFolder* AddFolder(std::string_view path);
  // An input of the class, found or added, verified.
  TInput* AddInput(std::string_view name, const TAdvClassInfo& input_class);
  // AddInput with the SQL table input class.
  TInput* AddTable(std::string_view name);
  // A folder input of the FTP URL with an FTP volume, verified, searching. A
  // URL without a user gets the anonymous one ("ftp://anonymous:@host/");
  // a URL that names its user keeps it.
  TGenericFolder* AddFTP(std::string_view url);
  // A path beginning with "/" as given; a relative one joined to the working
  // folder and normalised ("./" and ".." segments gone). Raises EInput when
  // the working folder cannot be told.
  std::string ResolvedPath(std::string_view path) const;
  // The URL with the anonymous user put in when it names none.
  static std::string WithFtpUser(std::string_view url);
};
