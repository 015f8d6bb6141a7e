/*
 * Places the preview file, decides when it is stale and works out the names a save dialog offers.
 * The path from ContentPreviewFile goes to PrepareContentPreviewFolder, which must succeed before
 * anything is written there. After a write the caller reports Wrote or Forget, and NeedsWrite
 * compares the next request with that record.
 */
#include "views/summaries/ContentPreviews.h"

#include <filesystem>
#include <system_error>

#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "model/hits/Hits.h"

std::string ContentPreviewFile(std::string_view temp_folder, int32_t pid) {
  return PathIncludeTrailingDelimiter(temp_folder) + "Content" + IntegerBytesToHex(pid) + "/Index";
}

bool PrepareContentPreviewFolder(const std::string& preview_file) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(preview_file).parent_path();
  std::error_code error;
  // An existing folder returns false with no error set, so only a real error stops here.
  if (!fs::create_directory(folder, error) && error) return false;
  // symlink_status does not follow links: a link to a folder reports itself as a link and is
  // refused.
  const fs::file_status status = fs::symlink_status(folder, error);
  if (error || !fs::is_directory(status)) return false;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  return !error;
}

bool TContentPreviewState::NeedsWrite(const std::string& file, const std::string& preview_file,
                                      const TContentHitKey& hit, bool decode) const {
  std::error_code error;
  // A failed existence check also counts as a missing file, so the content is written again.
  if (file != preview_file || !std::filesystem::exists(file, error)) return true;
  return !(written_ && hit_ == hit && decode_ == decode);
}

void TContentPreviewState::Wrote(const TContentHitKey& hit, bool decode) {
  written_ = true;
  hit_ = hit;
  decode_ = decode;
}

namespace {

// The resource's path part: the query and fragment cut off.
std::string_view ResourcePathOf(std::string_view resource) {
  // "/a/b.html?x=1#top" becomes "/a/b.html".
  const std::size_t cut = resource.find_first_of("?#");
  return cut == std::string_view::npos ? resource : resource.substr(0, cut);
}

}  // namespace

TContentSaveChoice ContentSaveChoice(uint8_t protocol, std::string_view resource) {
  // A protocol number beyond the tables uses the unknown protocol's row, which keeps both lookups
  // in range.
  const std::size_t index = protocol < kProtocolCount ? protocol : kProtocolUnknown;
  TContentSaveChoice choice;
  choice.extension = std::string(ProtocolExtensions[index]);
  if (protocol == kProtocolHTTP || protocol == kProtocolHTTPS || protocol == kProtocolGopher) {
    // The last segment of the resource, whatever its delimiter, made a
    // plain file name: a log's text never names a folder here.
    const std::string_view path = ResourcePathOf(resource);
    const std::string name = PathFilename(path);
    choice.file_name = PathSafeFilename(PathTitle(name), '_');
    const std::string extension = PathExtension(name);
    // A resource without an extension keeps the protocol's own.
    if (!extension.empty()) choice.extension = PathSafeFilename(extension, '_');
  }
  const std::string caption(ProtocolCaptions[index]);
  choice.filter = caption + " (*" + choice.extension + ")|*" + choice.extension;
  choice.default_extension =
      choice.extension.empty() ? std::string() : choice.extension.substr(1);
  return choice;
}
