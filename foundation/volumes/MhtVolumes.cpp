// TMhtVolume: opening, formatting and closing the document, and its files.

#include "foundation/volumes/MhtVolumes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/DateTimeFormats.h"
#include "platform/MimeTypes.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Ends the current line and adds an empty one, so text before it needs no kLineEnd of its own.
constexpr std::string_view kBlankLine = "\r\n\r\n";

// A value for a header line: without CR and LF.
std::string HeaderValue(std::string_view text) {
  return StringReplace(StringReplace(text, "\r", "", true), "\n", "", true);
}

void WriteText(TAdvFile& file, std::string_view text) {
  file.Write(text.data(), static_cast<int32_t>(text.size()));
}

}  // namespace

TMhtVolume::TMhtVolume()
    : files_(MakeRef<TMhtFileTable>()),
      boundary_("--=part" + FormatDateTime("hhnnsszzzyyyymmdd", DateNow())),
      file_(MakeRef<TAdvFile>()) {}

TRef<TMhtVolume> TMhtVolume::CreateNamed(const std::string& path) {
  auto volume = MakeRef<TMhtVolume>();
  volume->SetName(path);
  return volume;
}

TMhtVolume::~TMhtVolume() {
  try {
    if (open_count_ > 0) {
      // Nested opens collapse to one, so this single Close reaches zero and writes the document
      // out even when the count stood at 3.
      open_count_ = 1;
      Close();
    }
  } catch (...) {
    // A destructor cannot report; the document keeps what was written.
  }
}

void TMhtVolume::SetSubject(std::string_view subject) {
  if (open_count_ > 0) Error("SetSubject", "Cannot change Subject parameter while volume is open");
  subject_.assign(subject);
}

void TMhtVolume::SetNoMultipart(std::string_view text) {
  if (open_count_ > 0) {
    Error("SetNoMultipart", "Cannot change NoMultipart parameter while volume is open");
  }
  no_multipart_.assign(text);
}

std::string TMhtVolume::ContentTypeOf(const std::string& name) {
  const std::string extension = PathExtension(name);
  std::string type = platform::MimeTypeOfExtension(extension);
  if (type.empty()) type = platform::WellKnownMimeType(extension);
  return type.empty() ? "text/plain" : type;
}

// --- Opening and closing the document ---------------------------------------------------

void TMhtVolume::Open() {
  if (open_count_ > 0) {
    ++open_count_;
    return;
  }
  try {
    OpenDocument();
  } catch (...) {
    // The count is still 0 here, so after a failure the volume counts as closed and the next Open
    // starts afresh.
    file_->Close();
    first_part_ = 0;
    end_ = 0;
    throw;
  }
  open_count_ = 1;
}

void TMhtVolume::OpenDocument() {
  file_->SetName(Name());
  files_->Clear();
  // Handles are the addresses of table entries, so emptying the table must also empty the set that
  // vouches for them.
  open_entries_.clear();
  const bool missing = !FileExists(Name());
  // FileSize is asked only when the file exists, because the test for a missing file comes first.
  // A mode 1 document that already has bytes is kept.
  if (Mode() == kAfsModeCreate ||
      (Mode() == kAfsModeReadWrite && (missing || FileSize(Name()) == 0))) {
    file_->Open(TAdvFile::kModeReadWrite, TAdvFile::kShareReadWrite);
    Format();
    file_->Close();
  }
  file_->Open(Mode() == kAfsModeRead ? TAdvFile::kModeRead : TAdvFile::kModeReadWrite,
              TAdvFile::kShareReadWrite);
  // A document formatted just above takes the same path as an old one: its header and parts are
  // read back from the file.
  ReadHeader();
  ReadParts();
}

void TMhtVolume::Format() {
  try {
    // Cutting the file to nothing first keeps the tail of a longer old document from surviving
    // behind the new header.
    file_->SetSize(0);
    file_->SetPosition(0);
    // The global Format is meant; without the "::" the name would find this member function. The
    // NoMultipart text goes in unfiltered because it stands in the body, after the empty line that
    // ends the header.
    const std::string header = ::Format(
        "Subject: %s\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related; "
        "boundary=\"%s\"; type=\"text/html\"\r\nX-AFS-PagePath: %s\r\n\r\n%s\r\n\r\n",
        {HeaderValue(subject_), HeaderValue(boundary_), HeaderValue(page_path_), no_multipart_});
    WriteText(*file_, header);
    WriteText(*file_, Delimiter() + "--");
  } catch (const std::exception& e) {
    Error("Format", "Unable to format the volume: " + ExceptionText(e));
  }
}

void TMhtVolume::Close() {
  if (open_count_ <= 0) return;
  // The count drops before anything is written, so the volume counts as closed even when the
  // writing below raises.
  if (--open_count_ > 0) return;
  try {
    // CloseFile takes entries out of open_entries_ but leaves the table alone, so the index stays
    // valid. Going by the table also writes files still open in the order they were created.
    for (int32_t i = 0; i < files_->Count(); ++i) {
      TMhtFileEntry* entry = files_->GetEntry(i);
      if (entry && entry->Opened()) CloseFile(reinterpret_cast<TAfsHandle>(entry));
    }
    // Also in mode 1: a part added there has taken the closing delimiter's
    // place, and a document must end with one.
    if (Mode() != kAfsModeRead) {
      // A positive end_ means that no part has been added since the document was read, so the
      // delimiter is written over itself. After an added part end_ is 0 and the delimiter goes
      // behind the last part.
      if (end_ > 0) {
        file_->SetPosition(end_);
      } else {
        file_->SeekEnd();
      }
      WriteText(*file_, Delimiter() + "--");
    }
  } catch (...) {
    open_entries_.clear();
    file_->Close();
    first_part_ = 0;
    throw;
  }
  open_entries_.clear();
  file_->Close();
  first_part_ = 0;
}

void TMhtVolume::DeleteVolume() {
  file_->Close();
  FileDelete(Name());
}

bool TMhtVolume::VolumeExists() { return FileExists(Name()); }

// --- Files --------------------------------------------------------------------------------

TMhtFileEntry& TMhtVolume::OpenEntry(TAfsHandle handle, const char* method) const {
  const auto* entry = reinterpret_cast<const TMhtFileEntry*>(handle);
  // The handle is looked up as a bare address before it is used as a pointer, so a closed or
  // foreign handle raises instead of being followed.
  if (!open_entries_.contains(entry)) Error(method, "File is not open.");
  return *const_cast<TMhtFileEntry*>(entry);
}

TAfsHandle TMhtVolume::OpenFile(const std::string& name, uint8_t mode, uint8_t /*share*/) {
  TMhtFileEntry* entry = nullptr;
  if (mode == kAfsModeCreate) {
    // Names are not checked for duplicates: creating "a.htm" twice gives two parts, and FindEntry
    // then returns the later one.
    entry = files_->NewEntry();
    entry->SetPath(page_path_);
    entry->SetName(name);
    entry->SetEncoding("base64");
    entry->SetContentType(ContentTypeOf(name));
    // A read-only document takes no part; any other writes the new one.
    entry->SetMode(Mode() == kAfsModeRead ? kAfsModeRead : kAfsModeCreate);
  } else {
    entry = files_->FindEntry(name);
    if (!entry) Error("Open", "The requested file does not exist (" + name + ")");
    // Refused before anything changes: the handle already open keeps its
    // position and mode.
    if (entry->Opened()) Error("Open", "This stream is locked and cannot be opened (" + name + ")");
    entry->SetPosition(0);
    entry->SetMode(Mode() == kAfsModeRead ? kAfsModeRead : mode);
  }
  entry->Content().clear();
  entry->SetChanged(false);
  if (mode == kAfsModeCreate) {
    entry->SetSize(0);
    entry->SetPosition(0);
    entry->SetDataStart(0);
  } else {
    // Loading comes before the entry is marked open, so when reading or decoding raises, the part
    // stays closed and can be opened again.
    LoadContent(*entry);
  }
  entry->SetOpened(true);
  open_entries_.insert(entry);
  return reinterpret_cast<TAfsHandle>(entry);
}

void TMhtVolume::LoadContent(TMhtFileEntry& entry) {
  const int64_t stored = std::max<int64_t>(entry.Size(), 0);
  std::string bytes = ReadRange(entry.DataStart(), entry.DataStart() + stored);
  // Write may raise Size while the part is open, so the encoded length is kept apart for the
  // comparison in WriteContent.
  entry.SetStoredSize(stored);
  if (entry.Encoding() == "base64") {
    // Base64Decode expects text without line breaks and checks that its length is a multiple of 4,
    // so the breaks go first.
    std::erase_if(bytes, [](char c) { return c == '\r' || c == '\n'; });
    entry.Content() = Base64Decode(bytes);
  } else {
    entry.Content() = std::move(bytes);
  }
}

void TMhtVolume::Read(TAfsHandle handle, void* buffer, int32_t count) {
  TMhtFileEntry& entry = OpenEntry(handle, "Read");
  const std::string& content = entry.Content();
  // A read is all or nothing: with 10 bytes of content and the position at 8, a count of 3 raises
  // and moves nothing.
  if (count < 0 || entry.Position() + count > static_cast<int64_t>(content.size())) {
    Error("Read", "Attempted to read past end of file (" + entry.Name() + ")");
  }
  if (count > 0) {
    std::memcpy(buffer, content.data() + entry.Position(), static_cast<std::size_t>(count));
  }
  entry.SetPosition(entry.Position() + count);
}

void TMhtVolume::Write(TAfsHandle handle, const void* buffer, int32_t count) {
  TMhtFileEntry& entry = OpenEntry(handle, "Write");
  if (count <= 0) return;
  // The content is one block of memory, as large as a 32-bit stream's.
  if (entry.Position() + count > INT32_MAX) {
    Error("Write", "The file would grow beyond 2 GB (" + entry.Name() + ")");
  }
  std::string& content = entry.Content();
  const auto end = static_cast<std::size_t>(entry.Position() + count);
  // Writing past the end fills the gap with zero bytes: with 4 bytes of content, 2 bytes written
  // at position 10 give 12, of which bytes 4 to 9 are zero.
  if (end > content.size()) content.resize(end);
  std::memcpy(content.data() + entry.Position(), buffer, static_cast<std::size_t>(count));
  entry.SetPosition(entry.Position() + count);
  entry.SetSize(std::max(entry.Size(), entry.Position()));
  entry.SetChanged(true);
}

int64_t TMhtVolume::GetFileSize(TAfsHandle handle) {
  // This is the decoded length, whereas Size() of a part read from the document is the length of
  // its encoded text.
  return static_cast<int64_t>(OpenEntry(handle, "GetFileSize").Content().size());
}

int64_t TMhtVolume::GetFilePosition(TAfsHandle handle) {
  return OpenEntry(handle, "GetFilePosition").Position();
}

void TMhtVolume::SetPosition(TAfsHandle handle, int64_t position) {
  TMhtFileEntry& entry = OpenEntry(handle, "SetPosition");
  if (position < 0) Error("SetPosition", "Invalid position (" + entry.Name() + ")");
  // A position beyond the content is accepted. A later Write fills the gap, while a Read there
  // raises, even for zero bytes.
  entry.SetPosition(position);
}

bool TMhtVolume::Exists(const std::string& name) { return files_->FindEntry(name) != nullptr; }

void TMhtVolume::Rename(const std::string& /*old_name*/, const std::string& /*new_name*/) {
  Error("Rename", "Not implemented");
}

void TMhtVolume::Delete(const std::string& /*name*/) { Error("Delete", "Not implemented"); }

// The reference is released to the caller, who hands the iterator back through CloseIterator.
TAfsIterator* TMhtVolume::OpenIterator() { return TMhtIterator::CreateOn(this).release(); }

void TMhtVolume::CloseIterator(TAfsIterator* iterator) { AdvFree(iterator); }

// --- Writing parts ----------------------------------------------------------------------

void TMhtVolume::CloseFile(TAfsHandle handle) {
  const auto* key = reinterpret_cast<const TMhtFileEntry*>(handle);
  if (!open_entries_.contains(key)) return;
  TMhtFileEntry& entry = *const_cast<TMhtFileEntry*>(key);
  // The entry is closed whatever the writing does.
  const auto finish = [&] {
    entry.Content().clear();
    entry.SetOpened(false);
    entry.SetPosition(0);
    open_entries_.erase(key);
  };
  try {
    // A new part gets its header first, because that sets the DataStart at which WriteContent puts
    // the text. A part opened in mode 1 keeps its header and is written only after a change.
    if (entry.Mode() == kAfsModeCreate) WritePartHeader(entry);
    if (entry.Mode() == kAfsModeCreate || (entry.Mode() == kAfsModeReadWrite && entry.Changed())) {
      WriteContent(entry);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TMhtVolume::WritePartHeader(TMhtFileEntry& entry) {
  // The first new part overwrites the closing delimiter. Its opening line starts with the same
  // bytes and the header is longer, so nothing of the old delimiter remains.
  if (end_ > 0) {
    file_->SetPosition(end_);
  } else {
    file_->SeekEnd();
  }
  // From here on the closing delimiter is gone, so later parts and the final delimiter go to the
  // end of the file.
  end_ = 0;
  std::string header = Delimiter() + std::string(kLineEnd);
  header += "Content-Type: " + HeaderValue(entry.ContentType()) + std::string(kLineEnd);
  if (!entry.Encoding().empty()) {
    header += "Content-Transfer-Encoding: " + HeaderValue(entry.Encoding()) + std::string(kLineEnd);
  }
  header += "Content-Location: " + HeaderValue(entry.Location()) + std::string(kBlankLine);
  WriteText(*file_, header);
  entry.SetDataStart(file_->GetPosition());
  entry.SetPosition(0);
}

void TMhtVolume::WriteContent(TMhtFileEntry& entry) {
  const std::string& content = entry.Content();
  const std::string text =
      entry.Encoding() == "base64" ? Base64BreakLines(Base64Encode(content)) : content;
  // In place the text must fill exactly the old space, line breaks included, or it would run into
  // the next part or leave old bytes behind. Base64 turns 4, 5 or 6 bytes into 8 characters, so
  // content growing from 4 to 6 bytes can fit, while 7 bytes need 12 characters and raise. The
  // check stands before the first write, so a refusal leaves the document unchanged.
  if (entry.Mode() == kAfsModeReadWrite &&
      static_cast<int64_t>(text.size()) != entry.StoredSize()) {
    Error("Close", "Unable to rewrite a part of another length in place (" + entry.Name() + ")");
  }
  file_->SetPosition(entry.DataStart());
  WriteText(*file_, text);
  WriteText(*file_, kBlankLine);
}
