// The file search of AdvFileSupport.h.

#include <cerrno>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/internal/FileSupportInternals.h"
#include "platform/FileStatus.h"
#include "platform/FolderListing.h"
#include "platform/SystemErrors.h"

// A search under way: the folder being read and what is asked of its entries,
// or the one entry a pattern without wildcards names.
class TFileSearchState {
 public:
  std::string mask;
  bool single = false;  // the mask names one entry, already reported
  // Reached through the shared handle, so copies of a TSearchRec advance one common reading
  // position. It stays unopened for a single entry.
  platform::FolderReader reader;
};

namespace {

constexpr uint32_t kSpecialAttributes =
    kFileAttributeHidden | kFileAttributeSystem | kFileAttributeVolumeId | kFileAttributeDirectory;

bool HasWildcards(std::string_view mask) {
  return mask.find_first_of("*?") != std::string_view::npos;
}

// '*' matches any run, '?' one character; ASCII case ignored. Iterative, with
// one point to return to for the last '*', so it never backtracks further.
bool WildcardMatch(std::string_view name, std::string_view mask) {
  size_t n = 0, m = 0;
  size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || AsciiLower(mask[m]) == AsciiLower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // The last '*' takes one more character and the mask resumes behind it. "aab" against "*ab"
      // fails at the second 'a', returns to n = 1 and then matches to the end.
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Mask left over here wants more characters than the name has, as "a?" does for "a".
  return m == mask.size();
}

// Fills the entry; false when the search's attribute mask leaves it out.
bool TakeEntry(const std::string& name, const platform::FileStatus& status, TSearchRec& search) {
  const uint32_t attributes = file_support_internal::AttributesOf(status, name);
  // Tested before anything is stored, so a rejected entry leaves the record's fields as they were.
  // exclude_attributes must be set by then.
  if ((attributes & search.exclude_attributes) != 0) return false;
  search.name = name;
  search.size = static_cast<int64_t>(status.size);
  search.attributes = attributes;
  search.creation_time = status.creation_time;
  search.last_access_time = status.last_access_time;
  search.last_write_time = status.last_write_time;
  int32_t packed = 0;
  search.time =
      file_support_internal::PackLocalFileTime(status.last_write_time, packed) ? packed : 0;
  return true;
}

int OpenFailure() {
  const int code = platform::TakeLastError();
  // A code of 0 would tell the caller that an entry was found.
  return code ? code : ENOENT;
}

// Hands the opened folder to the search and finds its first entry.
int StartReading(std::shared_ptr<TFileSearchState> state, TSearchRec& search) {
  // FileFindNext takes the state from the handle, so it must be in place before the call.
  search.handle = std::move(state);
  const int result = FileFindNext(search);
  if (result != 0) FileFindClose(search);
  return result;
}

}  // namespace

bool FileMaskMatches(std::string_view name, std::string_view mask) {
  if (mask == "*" || mask == "*.*") return true;
  if (WildcardMatch(name, mask)) return true;
  // "report" fails "rep*.*" for want of a dot, then matches "rep*".
  return mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
         WildcardMatch(name, mask.substr(0, mask.size() - 2));
}

int FileFindFirst(const std::string& pattern, uint32_t attributes, TSearchRec& search) {
  // A record may be used again; its earlier search ends first, even when this one fails.
  FileFindClose(search);
  if (pattern.empty()) return ENOENT;
  const size_t slash = pattern.rfind('/');
  // The slash stays with the folder, so that "/x*" searches "/" and not an empty name.
  const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
  auto state = std::make_shared<TFileSearchState>();
  state->mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  // A mask of 0 shuts out hidden, system, volume and folder entries; kFileAttributesAny shuts out
  // none. Read-only and link bits are not among the special ones and never exclude an entry.
  search.exclude_attributes = ~attributes & kSpecialAttributes;
  if (!HasWildcards(state->mask)) {
    platform::FileStatus status;
    // A pattern ending in '/' has an empty last part and names no entry.
    if (state->mask.empty() || !platform::QueryFile(pattern, status)) return ENOENT;
    if (!TakeEntry(state->mask, status, search)) return ENOENT;
    // Makes FileFindNext answer ENOENT instead of reading from the unopened reader.
    state->single = true;
    search.handle = std::move(state);
    return 0;
  }
  if (!state->reader.Open(folder)) return OpenFailure();
  return StartReading(std::move(state), search);
}

int FileFindFirstBelow(const std::string& folder, const std::string& relative,
                       const std::string& mask, uint32_t attributes, TSearchRec& search) {
  FileFindClose(search);
  auto state = std::make_shared<TFileSearchState>();
  state->mask = mask;
  search.exclude_attributes = ~attributes & kSpecialAttributes;
  if (!state->reader.OpenBelow(folder, relative)) return OpenFailure();
  return StartReading(std::move(state), search);
}

int FileFindNext(TSearchRec& search) {
  TFileSearchState* state = search.handle.get();
  // The handle is null before a search, after FileFindClose and after a failed start.
  if (!state || state->single) return ENOENT;
  std::string name;
  platform::FileStatus status;
  while (state->reader.Next(name, status)) {
    if (FileMaskMatches(name, state->mask) && TakeEntry(name, status, search)) return 0;
  }
  // The handle is kept at the end, so the caller still has to call FileFindClose to let the folder
  // go early.
  return ENOENT;
}

// Only the handle is dropped; the last entry's fields stay readable, and closing twice does no
// harm.
void FileFindClose(TSearchRec& search) { search.handle.reset(); }
