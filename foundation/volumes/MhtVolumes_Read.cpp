// TMhtVolume: reading an existing document's header and its parts' headers.

#include <algorithm>
#include <cstdint>

#include "foundation/objects/AsciiCase.h"
#include "foundation/volumes/MhtVolumes.h"

namespace {

constexpr std::string_view kReadLineEnd = "\r\n";
constexpr std::string_view kReadBlankLine = "\r\n\r\n";
// Read caches of the searches: the header is near the start, parts are long.
constexpr int32_t kHeaderCache = 256;
constexpr int32_t kPartsCache = 65536;

// The "boundary" item of a Content-Type value ("multipart/related;
// boundary=..."): the text after its '=', trimmed; empty without one.
std::string BoundaryOf(std::string_view content_type) {
  // A later boundary item replaces an earlier one. For multipart/related; boundary="abc" GetHeader
  // has already trimmed the closing quote from the end of the value, and TrimValue here takes the
  // opening one, leaving abc.
  std::string boundary;
  while (!content_type.empty()) {
    const std::size_t semicolon = content_type.find(';');
    std::string_view item = content_type.substr(0, semicolon);
    while (!item.empty() && static_cast<unsigned char>(item.front()) <= ' ') item.remove_prefix(1);
    if (item.size() >= 8 && AsciiEqualsIgnoreCase(item.substr(0, 8), "boundary")) {
      const std::size_t equals = item.find('=');
      boundary = equals == std::string_view::npos
                     ? std::string()
                     : TMimeHeaders::TrimValue(item.substr(equals + 1));
    }
    if (semicolon == std::string_view::npos) break;
    content_type.remove_prefix(semicolon + 1);
  }
  return boundary;
}

// Splits a part's location into its path and its name.
void SetLocation(TMhtFileEntry& entry, std::string_view location, std::string_view page_path) {
  // With the page path "C:/Doc/", the location "c:/doc/img/a.png" splits into "c:/doc/" and
  // "img/a.png"; without a page path it splits after the last slash, into "c:/doc/img/" and
  // "a.png". Path and name joined always give the location back.
  std::size_t cut = 0;
  if (!page_path.empty() && location.size() >= page_path.size() &&
      AsciiEqualsIgnoreCase(location.substr(0, page_path.size()), page_path)) {
    cut = page_path.size();
  } else {
    const std::size_t slash = location.rfind('/');
    cut = slash == std::string_view::npos ? 0 : slash + 1;
  }
  entry.SetPath(location.substr(0, cut));
  entry.SetName(location.substr(cut));
}

}  // namespace

// The byte at `to` is not included, and a range past the end of the file is shortened or comes
// back empty. The call moves the file's position, so a search that follows must set its own start.
std::string TMhtVolume::ReadRange(int64_t from, int64_t to) {
  to = std::min(to, file_->GetSize());
  if (to <= from) return {};
  // Read takes a 32-bit count, so a longer range would not survive the cast below.
  if (to - from > INT32_MAX)
    Error("Read", "Unable to read more than 2 GB at once (" + Name() + ")");
  std::string bytes(static_cast<std::size_t>(to - from), '\0');
  file_->SetPosition(from);
  file_->Read(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// The old values are cleared before anything can fail, so an unreadable document does not keep
// those of an earlier one.
void TMhtVolume::ReadHeader() {
  subject_.clear();
  boundary_.clear();
  page_path_.clear();
  no_multipart_.clear();
  auto searcher = TStreamSearcher::CreateOn(file_.get(), kHeaderCache);
  file_->SetPosition(0);
  const int64_t header_end = searcher->Find(kReadBlankLine);
  if (header_end < 0) Error("Open", "Unable to read the document header (" + Name() + ")");
  auto headers = MakeRef<TMimeHeaders>();
  headers->SetHeaderText(ReadRange(0, header_end));
  subject_ = headers->GetHeader("Subject");
  page_path_ = headers->GetHeader("X-AFS-PagePath");
  boundary_ = BoundaryOf(headers->GetHeader("Content-Type"));
  const int64_t text_start = header_end + static_cast<int64_t>(kReadBlankLine.size());
  // ReadRange left the file at the end of the header, before the blank line, which the next search
  // would find again.
  file_->SetPosition(text_start);
  const int64_t text_end = searcher->Find(kReadBlankLine);
  const int64_t stop = text_end < 0 ? file_->GetSize() : text_end;
  no_multipart_ = ReadRange(text_start, stop);
  // With a header ending at 100 and the next blank line at 150, the text is bytes 104 to 149 and
  // the parts are searched from 154. Without a second blank line the text takes the rest of the
  // file.
  first_part_ = text_end < 0 ? stop : text_end + static_cast<int64_t>(kReadBlankLine.size());
}

// Needs boundary_ and first_part_ from ReadHeader. Entries are added to files_ without clearing
// it. end_ becomes the offset of the closing delimiter and stays 0 when none is reached.
void TMhtVolume::ReadParts() {
  end_ = 0;
  // Without a boundary there is nothing to find the parts by.
  if (boundary_.empty()) return;
  const std::string delimiter = Delimiter();
  const auto width = static_cast<int64_t>(delimiter.size());
  const auto blank = static_cast<int64_t>(kReadBlankLine.size());
  auto searcher = TStreamSearcher::CreateOn(file_.get(), kPartsCache);
  file_->SetPosition(first_part_);
  int64_t at = searcher->Find(delimiter);
  while (at >= 0) {
    // Two hyphens right after the delimiter mark the closing one; at the end of the file the range
    // is shorter and cannot match.
    if (ReadRange(at + width, at + width + 2) == "--") {
      end_ = at;
      return;
    }
    file_->SetPosition(at + width);
    const int64_t header_end = searcher->Find(kReadBlankLine);
    if (header_end < 0) return;
    // The header lines start on the line after the delimiter.
    std::string header = ReadRange(at + width, header_end);
    const std::size_t first_line = header.find(kReadLineEnd);
    // Drops the rest of the delimiter's own line. When no line break is left, there are no header
    // lines, and the entry gets empty fields.
    header.erase(0, first_line == std::string::npos ? header.size() : first_line + 2);
    auto headers = MakeRef<TMimeHeaders>();
    headers->SetHeaderText(header);

    TMhtFileEntry* entry = files_->NewEntry();
    SetLocation(*entry, headers->GetHeader("Content-Location"), page_path_);
    entry->SetContentType(headers->GetHeader("Content-Type"));
    entry->SetEncoding(headers->GetHeader("Content-Transfer-Encoding"));
    entry->SetDataStart(header_end + blank);
    file_->SetPosition(entry->DataStart());
    const int64_t next = searcher->Find(delimiter);
    // The four bytes before the next delimiter count as a blank line, not as data: data from 204
    // with the next delimiter at 1000 ends at 996 and is 792 bytes long. The last part without a
    // delimiter after it runs to the end of the file.
    const int64_t data_end = next < 0 ? file_->GetSize() : next - blank;
    entry->SetSize(std::max<int64_t>(data_end - entry->DataStart(), 0));
    at = next;
  }
}
