/*
 * Packs a document and its companion files into one archive with libzip. ZipReport first gathers
 * the names relative to the document's folder, then opens that folder as a read-only volume and
 * hands libzip each file as a block of memory. The archive is built in a temporary file, and a
 * rename as the last step puts it in place. Once the archive has been opened, the failure paths
 * delete the temporary file before the exception leaves.
 */
#include "reports/tasks/ReportZips.h"

#include <zip.h>

#include <cstdlib>
#include <algorithm>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "platform/Files.h"

namespace {

[[noreturn]] void ZipFailed(const std::string& message) {
  throw EAdvanced("ZipReport", message);
}

// The names of the regular files below `relative` of `base` (each as
// `relative` + its path), entering no link.
void CollectReportFiles(const std::string& base, const std::string& relative,
                        std::vector<std::string>& names) {
  TSearchRec search;
  int found = FileFindFirstBelow(base, relative, "*", kFileAttributesAny, search);
  for (; found == 0; found = FileFindNext(search)) {
    if (search.name == "." || search.name == "..") continue;
    // Tested before the directory bit, because a link to a folder can carry both attributes and
    // would otherwise be entered, perhaps in a circle.
    if ((search.attributes & kFileAttributeReparsePoint) != 0) continue;
    if ((search.attributes & kFileAttributeDirectory) != 0) {
      CollectReportFiles(base, relative + search.name + "/", names);
    } else {
      names.push_back(relative + search.name);
    }
  }
  FileFindClose(search);
}

// Reads a file of the volume whole, into a block libzip frees.
void* ReadReportFile(TWindowsVolume& volume, const std::string& name, int64_t& size) {
  const TAfsHandle handle = volume.OpenFile(name, kAfsModeRead, 0);
  void* block = nullptr;
  try {
    size = volume.GetFileSize(handle);
    // An empty file still gets one byte, since malloc(0) may return null and would then pass for
    // lack of memory.
    block = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
    if (!block) ZipFailed("Out of memory reading " + name);
    int64_t done = 0;
    while (done < size) {
      // Parts of at most 1 MiB keep the count within int32_t: 2500000 bytes are read as 1048576,
      // 1048576 and 402848.
      const int32_t part = static_cast<int32_t>(std::min<int64_t>(size - done, 1 << 20));
      volume.Read(handle, static_cast<char*>(block) + done, part);
      done += part;
    }
  } catch (...) {
    std::free(block);
    volume.CloseFile(handle);
    throw;
  }
  volume.CloseFile(handle);
  return block;
}

void AddReportEntry(zip_t* archive, TWindowsVolume& volume, const std::string& name) {
  int64_t size = 0;
  void* block = ReadReportFile(volume, name, size);
  // The final 1 lets libzip release the block with free, which is why it comes from malloc. The
  // contents stay in memory until zip_close reads them.
  zip_source_t* source = zip_source_buffer(archive, block, static_cast<zip_uint64_t>(size), 1);
  if (!source) {
    std::free(block);
    ZipFailed(zip_strerror(archive));
  }
  // On success the archive owns the source. On failure it is still ours, and freeing it frees the
  // block too, so a separate free would be a second one.
  if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    ZipFailed(zip_strerror(archive));
  }
}

}  // namespace

std::string ReportFilesFolder(const std::string& document) {
  return PathExcludeExtension(document) + "_files/";
}

void ZipReport(const std::string& document, const std::string& zip_path) {
  const std::string base = PathFolder(document);
  std::vector<std::string> names = {PathFilename(document)};
  // The trailing delimiter goes first so that the last path part is the folder's name:
  // "out/Sales.html" gives "Sales_files".
  const std::string files = PathFilename(PathExcludeTrailingDelimiter(ReportFilesFolder(document)));
  if (FolderExists(base + files)) CollectReportFiles(base, files + "/", names);

  auto volume = TWindowsVolume::CreateNamed(base);
  volume->SetMode(kAfsModeRead);
  volume->Open();

  const std::string temporary = FileTemporaryNameBeside(zip_path);
  int error = 0;
  zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (!archive) {
    zip_error_t details;
    zip_error_init_with_code(&details, error);
    std::string message = zip_error_strerror(&details);
    zip_error_fini(&details);
    ZipFailed("Unable to create the zip file: " + message);
  }
  try {
    for (const std::string& name : names) AddReportEntry(archive, *volume, name);
  } catch (...) {
    zip_discard(archive);
    FileDelete(temporary);
    throw;
  }
  // A failed zip_close leaves the archive allocated, so it must be discarded. The message is
  // copied before that, as its text belongs to the archive.
  if (zip_close(archive) != 0) {
    std::string message = zip_strerror(archive);
    zip_discard(archive);
    FileDelete(temporary);
    ZipFailed("Unable to write the zip file: " + message);
  }
  if (!platform::RenameFile(temporary, zip_path)) {
    FileDelete(temporary);
    ZipFailed("Unable to replace " + zip_path + ": " + SystemLastErrorText());
  }
}
