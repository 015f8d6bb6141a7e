// The MHT volume's helpers: Base64 of the parts, MIME header lines, the
// forward search in a file, the part table and the iterator.

#include <algorithm>
#include <vector>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/volumes/MhtVolumes.h"

namespace {

// The first break stands after this many characters, every further one this
// many plus one later.
constexpr std::size_t kFirstLine = 79;
constexpr std::size_t kLine = 80;

constexpr std::string_view kPartLineEnd = "\r\n";

// The cast matters where char is signed: bytes from 0x80 up would otherwise compare as negative
// and be trimmed like blanks.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '"'; }

}  // namespace

// --- Base64 ----------------------------------------------------------------------------

std::string Base64Encode(std::string_view bytes) {
  std::string text(Base64EncodedLength(bytes.size()), '\0');
  Base64EncodeBlock(bytes.data(), text.data(), bytes.size());
  return text;
}

// 80 characters stay on one line, 81 give lines of 79 and 2, and 161 give 79, 80 and 2. The result
// never gains a break at its end, and empty text stays empty.
std::string Base64BreakLines(std::string_view text) {
  std::string result;
  result.reserve(text.size() + (text.size() / kLine + 1) * kPartLineEnd.size());
  std::size_t done = 0;
  std::size_t line = kFirstLine;
  // A break only where at least two characters follow it.
  while (text.size() - done >= line + 2) {
    result.append(text.substr(done, line)).append(kPartLineEnd);
    done += line;
    line = kLine;
  }
  result.append(text.substr(done));
  return result;
}

std::string Base64Decode(std::string_view text) {
  // Only whole groups of four characters are accepted; empty text passes and gives no bytes.
  if (text.size() % 4 != 0) {
    throw EAdvanced("Base64Decode", "Base64: Incorrect string format");
  }
  // Four characters give at most three bytes, so 8 characters need room for 6. The count the
  // decoder returns then cuts off what was not filled.
  std::string bytes(text.size() / 4 * 3, '\0');
  bytes.resize(Base64DecodeBuffer(text.data(), bytes.data(), text.size()));
  return bytes;
}

// --- TMimeHeaders ------------------------------------------------------------------------

std::string TMimeHeaders::TrimValue(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// Earlier lines are dropped first, so one object can take several headers in turn. A final CRLF
// adds no empty line, while a blank line in the middle is kept as an empty entry.
void TMimeHeaders::SetHeaderText(std::string_view text) {
  Clear();
  while (!text.empty()) {
    const std::size_t end = text.find(kPartLineEnd);
    Add(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + kPartLineEnd.size());
  }
}

int32_t TMimeHeaders::FindHeader(std::string_view name) const {
  // Runs from the end, so of repeated headers the last one counts.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const std::string& line = GetString(i);
    if (line.size() >= name.size() &&
        AsciiEqualsIgnoreCase(std::string_view(line).substr(0, name.size()), name)) {
      return i;
    }
  }
  return -1;
}

// A missing header and a line without a colon both give an empty string, just as an empty value
// does. The first colon ends the name: "Subject: a:b" gives "a:b".
std::string TMimeHeaders::GetHeader(std::string_view name) const {
  const int32_t index = FindHeader(name);
  if (index < 0) return {};
  const std::string& line = GetString(index);
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return {};
  return TrimValue(std::string_view(line).substr(colon + 1));
}

// --- TStreamSearcher ---------------------------------------------------------------------

TStreamSearcher::TStreamSearcher()
    : cache_(TAdvCacheAdapter::CreateWithSize(TAdvCacheAdapter::kDefaultCacheSize)) {}

TRef<TStreamSearcher> TStreamSearcher::CreateOn(TAdvFile* file, int32_t cache_size) {
  auto searcher = MakeRef<TStreamSearcher>();
  searcher->SetFile(file);
  searcher->SetCacheSize(cache_size);
  return searcher;
}

void TStreamSearcher::SetCacheSize(int32_t bytes) { cache_->SetCacheSize(bytes); }

// Starts at the file's current position and returns the absolute offset of the match, or -1. The
// file is left just after the match, or where reading ended without one, so repeated calls walk
// from match to match. An empty pattern matches at once and moves nothing.
int64_t TStreamSearcher::Find(std::string_view pattern) {
  if (!file_) Error("Find", "No file to search.");
  const int64_t start = file_->GetPosition();
  if (pattern.empty()) return start;
  // For each prefix of the pattern, the longest proper prefix that is also
  // its suffix: where matching resumes after a mismatch.
  std::vector<std::size_t> fallback(pattern.size(), 0);
  // For CR LF CR LF the table becomes 0, 0, 1, 2: after three matched bytes a mismatch resumes
  // with one byte matched, as the last CR may begin a new match.
  for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = fallback[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    fallback[i] = k;
  }
  cache_->SetStream(file_);
  cache_->Flush();
  int64_t position = start;
  // Kept from block to block, so a match may begin in one block and end in the next.
  std::size_t matched = 0;
  std::string block;
  int64_t found = -1;
  while (found < 0 && cache_->Readable() > 0) {
    const auto count = static_cast<int32_t>(
        std::min<int64_t>(cache_->Readable(), cache_->ReadCache()->GetCapacity()));
    block.resize(static_cast<std::size_t>(count));
    cache_->Read(block.data(), count);
    for (std::size_t i = 0; i < block.size(); ++i) {
      while (matched > 0 && block[i] != pattern[matched]) matched = fallback[matched - 1];
      if (block[i] == pattern[matched]) ++matched;
      if (matched == pattern.size()) {
        // In a block starting at 256, a four-byte pattern that ends at i = 1 began at 256 + 1 + 1
        // - 4 = 254, in the block before.
        found = position + static_cast<int64_t>(i) + 1 - static_cast<int64_t>(pattern.size());
        break;
      }
    }
    position += count;
  }
  cache_->Flush();
  file_->SetPosition(found < 0 ? position : found + static_cast<int64_t>(pattern.size()));
  return found;
}

// --- TMhtFileTable -----------------------------------------------------------------------

TMhtFileEntry* TMhtFileTable::NewEntry() {
  auto* entry = new TMhtFileEntry();
  entry->SetTable(this);
  // The entry is in the table before its fields are set; the caller fills it in place.
  Add(entry);
  return entry;
}

TMhtFileEntry* TMhtFileTable::GetEntry(int32_t index) const {
  // An index out of range gives null, which the iterator's Current turns into its error.
  if (index < 0 || index >= Count()) return nullptr;
  return static_cast<TMhtFileEntry*>(GetObject(index));
}

TMhtFileEntry* TMhtFileTable::FindEntry(std::string_view name) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    TMhtFileEntry* entry = GetEntry(i);
    if (entry && AsciiEqualsIgnoreCase(entry->Name(), name)) return entry;
  }
  return nullptr;
}

// --- TMhtIterator ------------------------------------------------------------------------

TMhtIterator::TMhtIterator() : entity_(MakeRef<TAfsEntity>()) {}

TRef<TMhtIterator> TMhtIterator::CreateOn(TMhtVolume* volume) {
  auto iterator = MakeRef<TMhtIterator>();
  iterator->SetVolume(volume);
  iterator->entity_->SetVolume(volume);
  return iterator;
}

TMhtFileTable* TMhtIterator::Files() const { return static_cast<TMhtVolume*>(Volume())->Files(); }

void TMhtIterator::First() { index_ = 0; }

void TMhtIterator::Next() { ++index_; }

bool TMhtIterator::More() const { return index_ < Files()->Count(); }

TAfsEntity* TMhtIterator::Current() {
  TMhtFileEntry* entry = Files()->GetEntry(index_);
  if (!entry) Error("Current", "No current entry.");
  // One entity serves the whole walk, so its name changes when Current is called for another
  // entry.
  entity_->SetName(entry->Name());
  return entity_.get();
}
