/*
 * Walks folders for files that match a mask, and lists the named streams of one file. Execute
 * starts SearchFolder, which hands entries to FoundEntry; that offers files to Found and calls
 * SearchFolder again for sub-folders. The detail search overrides the same virtual calls, so it
 * sees entries at any depth. The stream search stands apart: its Open prepares a listing that Next
 * steps through.
 */
#include "foundation/volumes/AdvFileSearches.h"

#include "foundation/streams/AdvFiles.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/NamedStreams.h"
#include "platform/FileStatus.h"
#include "platform/FolderListing.h"

namespace {

// Ends a folder's search however the walk over it ends.
class TFindGuard {
 public:
  explicit TFindGuard(TSearchRec& entry) : entry_(entry) {}
  ~TFindGuard() { FileFindClose(entry_); }
  TFindGuard(const TFindGuard&) = delete;
  TFindGuard& operator=(const TFindGuard&) = delete;

 private:
  TSearchRec& entry_;
};

}  // namespace

// Folder search.

void TAdvFileSearch::SetFolder(const std::string& folder) {
  folder_ = PathIncludeTrailingDelimiter(folder);
}

// Leaves Results alone: what an earlier run found stays until Close clears it.
void TAdvFileSearch::Open() { active_ = true; }

void TAdvFileSearch::Execute() {
  try {
    SearchFolder(folder_);
  } catch (...) {
    active_ = false;
    throw;
  }
  active_ = false;
}

void TAdvFileSearch::Close() { inherited::Close(); }

void TAdvFileSearch::FoundEntry(const std::string& folder, const TSearchRec& entry) {
  if (IsDotOrDotDot(entry.name)) return;
  if ((entry.attributes & kFileAttributeDirectory) == 0) {
    if (MaskMatches(entry.name)) Found(folder + entry.name);
  } else if (recursive_ && (entry.attributes & kFileAttributeReparsePoint) == 0) {
    // With folder "/data/" and entry "a" this searches "/data/a/", where a file "x.txt" is offered
    // to Found as "/data/a/x.txt".
    SearchFolder(folder + entry.name + kPathDelimiter);
  }
}

void TAdvFileSearch::SearchFolder(const std::string& folder) {
  TSearchRec entry;
  TFindGuard guard(entry);
  // Asks for "*" and not the mask, which would hide sub-folders with other names; FoundEntry
  // applies the mask.
  for (int found = FileFindFirst(folder + "*", attributes_, entry); found == 0;
       found = FileFindNext(entry)) {
    FoundEntry(folder, entry);
  }
}

// Detail search.

TAdvFileDetailSearch::TAdvFileDetailSearch() : details_(MakeRef<TAdvFileDetails>()) {}

bool TAdvFileDetailSearch::Found(const std::string& /*item*/) { return true; }

void TAdvFileDetailSearch::FoundEntry(const std::string& folder, const TSearchRec& entry) {
  if (!IsDotOrDotDot(entry.name) && MaskMatches(entry.name)) {
    auto detail = MakeRef<TAdvFileDetail>();
    detail->FillFromSearch(entry);
    // Set after the fill, so that the full path is the name that stays.
    detail->SetName(folder + entry.name);
    details_->Add(detail.release());
  }
  inherited::FoundEntry(folder, entry);
}

void TAdvFileDetailSearch::Open() {
  inherited::Open();
  details_->Clear();
}

void TAdvFileDetailSearch::Close() {
  inherited::Close();
  details_->Clear();
}

// Stream search.

TAdvFileStreamSearch::TAdvFileStreamSearch() = default;

// Defined here, where FolderReader is a complete type, as the unique_ptr needs to delete it.
TAdvFileStreamSearch::~TAdvFileStreamSearch() { Close(); }

void TAdvFileStreamSearch::Open() {
  Close();
  file_ = platform::OpenFile(file_name_, platform::FileAccess::Read,
                             platform::FileCreation::OpenExisting);
  if (file_ == platform::kInvalidFile) {
    Error("Open", "Unable to search file: '" + file_name_ + "' [" + SystemLastErrorText() + "]");
  }
  // A file without streams has no folder of them: the listing is then empty.
  listing_ = std::make_unique<platform::FolderReader>();
  if (!listing_->Open(NamedStreamFolder(file_name_))) listing_.reset();
  stream_name_.clear();
  more_ = true;
}

bool TAdvFileStreamSearch::Next() {
  std::string name;
  platform::FileStatus status;
  if (!more_ || !listing_ || !listing_->Next(name, status)) {
    more_ = false;
    return false;
  }
  // False here only skips an entry, and StreamName keeps its old value; callers loop on More, not
  // on this answer.
  if (status.kind != platform::FileKind::kRegular || !NamedStreamNameValid(name)) return false;
  stream_name_ = std::move(name);
  return true;
}

void TAdvFileStreamSearch::Close() {
  more_ = false;
  listing_.reset();
  if (file_ != platform::kInvalidFile) platform::CloseFile(file_);
  file_ = platform::kInvalidFile;
}
