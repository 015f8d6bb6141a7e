/*
 * Turns the text of a log location into an entry of the input tree. AddLocation picks the FTP,
 * folder or file route; each route first brings its text to one full name, then finds or adds the
 * folder input of that name, gives it a volume where needed and verifies it. Merge and Nest
 * rearrange entries that are already there.
 */
#include "model/storage/StorageInputs.h"

#include <filesystem>

#include "foundation/net/FTPVolumes.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLTables.h"
#include "platform/Folders.h"

namespace {

constexpr std::string_view kFtpScheme = "ftp://";

// The input of that name in `inputs`, made of class T and added when
// missing; `made` tells which.
template <class T>
T* ForceOf(TInputs& inputs, std::string_view name, bool& made) {
  // Looked up before Force, which would add the input and hide that it was missing.
  made = inputs.FindOfClass(name, T::ClassInfo()) == nullptr;
  return static_cast<T*>(inputs.Force(name, T::ClassInfo()));
}

}  // namespace

std::string TStorageInputs::ResolvedPath(std::string_view path) const {
  if (path.empty() || path.front() == '/') return std::string(path);
  const std::string working = platform::WorkingFolder();
  if (working.empty()) {
    Error("AddLocation", "The working folder is unknown, so the relative path \"" +
                                    std::string(path) + "\" cannot be resolved.");
  }
  // No separator is put in, so the working folder has to end with "/". The normalising works on
  // the text alone and needs no existing file: "/home/x/" and "../logs/a.log" give
  // "/home/logs/a.log".
  return std::filesystem::path(working + std::string(path)).lexically_normal().string();
}

void TStorageInputs::Merge(const TInputs& other) {
  auto& theirs = const_cast<TInputs&>(other);
  for (int32_t i = 0; i < theirs.Count(); ++i) {
    TInput* input = theirs.GetInput(i);
    if (TInput* ours = FindByName(input->Name())) {
      ours->UpdateFrom(input);
      theirs.SetInput(i, static_cast<TInput*>(ours->Clone()));
    } else {
      Add(input->Clone());
    }
  }
}

void TStorageInputs::Nest() {
  // Backwards, so that a removal at i leaves the indexes still to visit in place.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TInput* input = GetInput(i);
    std::string path = PathExcludeTrailingDelimiter(input->Name());
    // Climbs from the innermost folder outwards. A name under three characters, such as "/", ends
    // the climb, as does a folder equal to its own path, which would otherwise loop forever.
    for (std::string folder = PathFolder(path); folder.size() >= 3 && folder != path;
         folder = PathFolder(path)) {
      TInput* found = FindByName(folder);
      if (found && found != input) {
        // This link keeps the input alive through Remove, until release passes it to the folder.
        auto moved = TRef<TInput>::Linked(input);
        Remove(input);
        if (auto* container = AdvCast<TGenericFolder>(found)) container->AddInput(moved.release());
        break;
      }
      path = PathExcludeTrailingDelimiter(folder);
    }
  }
}

TInput* TStorageInputs::AddLocation(std::string_view text) {
  // Tested before resolving, which would take the URL for a relative path.
  if (text.find(kFtpScheme) != std::string_view::npos) return AddFTP(text);
  const std::string path = ResolvedPath(text);
  if (FolderExists(path)) return AddFolder(path);
  return AddFile(path);
}

TInput* TStorageInputs::AddFile(std::string_view given) {
  const std::string path = ResolvedPath(given);
  const std::string folder_name = PathIncludeTrailingDelimiter(PathFolder(path));
  bool made = false;
  auto* folder = ForceOf<TGenericFolder>(*this, folder_name, made);
  // A folder already there keeps its volume and its "Recurse" setting; AddFolder, by contrast,
  // sets a new volume each time.
  if (made) {
    folder->SetVolume(TWindowsVolume::CreateNamed(folder_name).get());
    folder->SetRecurse(false);
    folder->Verify();
  }
  TInput* input = folder->ForceInput(path, TGenericFolder::InputClassFor(path));
  // A log that cannot be opened yet keeps its failure as an issue but stays
  // enabled: an import tries it and names it while it cannot be read,
  // instead of passing over it as if the user had left it out.
  if (!input->Verify()) input->SetEnabled(true);
  return input;
}

TGenericFolder* TStorageInputs::AddFolder(std::string_view path) {
  const std::string name = PathIncludeTrailingDelimiter(ResolvedPath(path));
  bool made = false;
  auto* folder = ForceOf<TGenericFolder>(*this, name, made);
  folder->SetVolume(TWindowsVolume::CreateNamed(name).get());
  folder->Verify();
  folder->SetSearch(true);
  return folder;
}

TInput* TStorageInputs::AddInput(std::string_view name, const TAdvClassInfo& input_class) {
  TInput* input = Force(name, input_class);
  input->Verify();
  return input;
}

TInput* TStorageInputs::AddTable(std::string_view name) {
  return AddInput(name, TSQLTable::ClassInfo());
}

std::string TStorageInputs::WithFtpUser(std::string_view url) {
  std::string result(url);
  const std::size_t scheme = result.find(kFtpScheme);
  if (scheme == std::string::npos) return result;
  const std::size_t host = scheme + kFtpScheme.size();
  const std::size_t path = result.find('/', host);
  const std::string_view authority =
      std::string_view(result).substr(host, path == std::string::npos ? path : path - host);
  if (authority.find('@') == std::string_view::npos) result.insert(host, "anonymous:@");
  return result;
}

TGenericFolder* TStorageInputs::AddFTP(std::string_view url) {
  const std::string name = StringIncludeTrailingCharacter(WithFtpUser(url), '/');
  bool made = false;
  auto* folder = ForceOf<TGenericFolder>(*this, name, made);
  auto volume = MakeRef<TFTPVolume>();
  volume->SetName(name);
  folder->SetVolume(volume.get());
  folder->SetSearch(true);
  folder->Verify();
  return folder;
}
