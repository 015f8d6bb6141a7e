// TVirtualVolume: reading the directory from its chain, and storing it into
// fresh pages committed through page 0 (see "Storing the directory" in the
// header).

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/volumes/LittleEndian.h"
#include "foundation/volumes/VirtualVolumes.h"

namespace {

// Collects what a writing filer sends, so that the directory reaches the
// container in page-sized pieces instead of one byte at a time.
class TStringSink : public TAdvStream {
  ADV_CLASS(TStringSink, TAdvStream)

  void SetTarget(std::string* target) { target_ = target; }
  void Write(const void* buffer, int32_t count) override {
    if (count > 0)
      target_->append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
  }

 private:
  std::string* target_ = nullptr;
};

}  // namespace

// Reads the directory chain from page 0 a page at a time for the reading
// filer, checking every link it follows. Bytes are served until the chain
// ends: the stored directory ends with its own End value.
class TVirtualChainReader : public TAdvStream {
  ADV_CLASS(TVirtualChainReader, TAdvStream)

  void SetVolume(TVirtualVolume* volume) {
    volume_ = volume;
    data_.assign(static_cast<std::size_t>(volume->GetAllocation()), '\0');
    used_ = data_.size();  // nothing read yet
  }

  void Read(void* buffer, int32_t count) override {
    auto* out = static_cast<char*>(buffer);
    while (count > 0) {
      if (used_ == data_.size()) NextPage();
      const auto step =
          std::min<std::size_t>(data_.size() - used_, static_cast<std::size_t>(count));
      std::memcpy(out, data_.data() + used_, step);
      used_ += step;
      out += step;
      count -= static_cast<int32_t>(step);
    }
  }

 private:
  void NextPage() {
    if (page_ < 0) {
      page_ = 0;
      links_ = volume_->ReadLinks(0);
    } else {
      const int32_t next = links_.next;
      if (next == -1) volume_->Error("Read", "Attempt to read past end of file.");
      links_ = volume_->FollowLink("Read", page_, next, index_ + 1, true);
      page_ = next;
      ++index_;
    }
    volume_->File()->ReadAt(volume_->FileOffset(page_, 0), data_.data(),
                            static_cast<int32_t>(data_.size()));
    used_ = 0;
  }

  TVirtualVolume* volume_ = nullptr;
  std::string data_;
  std::size_t used_ = 0;
  int32_t page_ = -1;
  int64_t index_ = 0;
  TVirtualLinks links_;
};

// Reading.

void TVirtualVolume::ReadDirectory() {
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  auto chain = MakeRef<TVirtualChainReader>();
  chain->SetVolume(this);
  auto reader = TAdvFiler::CreateOn<TAdvReader>(chain.get());
  // A stored nil would make the reader release the directory itself.
  const TAdvFilerType type = reader->Peek();
  if (type != TAdvFilerType::Object) {
    Error("ReadDirectory",
          "Expected object TVirtualDescriptors but found '" + FilerTypeName(type) + "'");
  }
  TAdvObject* held = descriptors_.get();
  reader->DefineObject(held, TVirtualDescriptors::ClassInfo());
  const TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
  floor_ = free ? free->Tail() : 1;
  directory_length_ = -1;  // what follows End is not known
  dirty_ = false;
}

// Storing.

namespace {

// Pages a directory of `length` bytes needs after page 0.
std::size_t PagesAfterFirst(std::size_t length, int32_t page_size) {
  const auto size = static_cast<std::size_t>(page_size);
  return length <= size ? 0 : (length - 1) / size;
}

}  // namespace

void TVirtualVolume::StoreDirectory(TDirectoryStore how) {
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  auto sink = MakeRef<TStringSink>();
  auto writer = TAdvFiler::CreateOn<TAdvWriter>(sink.get());
  TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
  // The stored "$FREE" names the floor, not the top: the pages above it may
  // be taken without storing the directory again.
  const auto serialise = [&](std::string& bytes) {
    bytes.clear();
    sink->SetTarget(&bytes);
    const int32_t top = free ? free->Tail() : 1;
    if (free) free->SetTail(floor_);
    TAdvObject* object = descriptors_.get();
    try {
      writer->DefineObject(object);
    } catch (...) {
      if (free) free->SetTail(top);
      throw;
    }
    if (free) free->SetTail(top);
  };

  // The stored chain after page 0: the pages that hold the stored
  // directory's bytes, and the spare ones after them (zeroed; all of them
  // hold bytes as far as is known after an open).
  const std::vector<int32_t> chain = DirectoryContinuation();
  const std::size_t holding =
      directory_length_ < 0
          ? chain.size()
          : std::min(chain.size(),
                     PagesAfterFirst(static_cast<std::size_t>(directory_length_), allocation_));
  const std::vector<int32_t> held(chain.begin(), chain.begin() + static_cast<std::ptrdiff_t>(holding));
  const std::vector<int32_t> spare(chain.begin() + static_cast<std::ptrdiff_t>(holding), chain.end());

  // The new pages: spare ones first, then pages taken from above the floor
  // or added to the container. `zeroed` marks those known to hold zeros.
  std::vector<int32_t> fresh;
  std::vector<uint8_t> zeroed;
  std::size_t used = 0;
  storing_ = true;
  try {
    serialise(directory_bytes_);
    for (int pass = 1;; ++pass) {
      const uint64_t taken = allocations_;
      const int32_t floor = floor_;
      while (fresh.size() < PagesAfterFirst(directory_bytes_.size(), allocation_)) {
        if (fresh.size() < spare.size()) {
          fresh.push_back(spare[fresh.size()]);
          zeroed.push_back(1);
          continue;
        }
        const int32_t present = PageCount();
        fresh.push_back(Allocate());
        zeroed.push_back(fresh.back() >= present);
      }
      // Recorded only now, so that the pages just taken are not in it.
      if (how == TDirectoryStore::kRecordStack && free) floor_ = free->Tail();
      if (allocations_ == taken && floor_ == floor) break;
      // Taking pages can change what the directory holds (a stack dropped as
      // damaged; a volume whose allocation changes entries).
      serialise(directory_bytes_);
      if (PagesAfterFirst(directory_bytes_.size(), allocation_) <= fresh.size()) break;
      if (pass == 3) Error("WriteDirectory", "The directory kept changing while it was stored.");
    }
    used = PagesAfterFirst(directory_bytes_.size(), allocation_);
  } catch (...) {
    storing_ = false;
    try {
      if (fresh.size() > spare.size()) {
        ReleasePages(std::vector<int32_t>(fresh.begin() + static_cast<std::ptrdiff_t>(spare.size()),
                                          fresh.end()));
      }
    } catch (...) {
      // The pages stay unused; the storing's own error is the one to report.
    }
    throw;
  }
  storing_ = false;

  // The new chain: page 0, the new pages, then the old ones kept after End.
  const std::size_t spare_used = std::min(used, std::min(fresh.size(), spare.size()));
  std::vector<int32_t> after = held;
  after.insert(after.end(), spare.begin() + static_cast<std::ptrdiff_t>(spare_used), spare.end());
  if (spare_used > 0 && !held.empty()) {
    // The spare pages about to be written leave the stored chain first (the
    // stored directory ends before them).
    TVirtualLinks links = ReadLinks(held.back());
    links.next = -1;
    WriteLinks(held.back(), links);
  }
  const auto length = static_cast<int64_t>(directory_bytes_.size());
  const char* bytes = directory_bytes_.data();
  for (std::size_t i = 0; i < used; ++i) {
    const int32_t next = i + 1 < used ? fresh[i + 1] : after.empty() ? -1 : after.front();
    const int32_t previous = i == 0 ? 0 : fresh[i - 1];
    const int64_t from = static_cast<int64_t>(i + 1) * allocation_;
    const auto count = static_cast<int32_t>(std::min<int64_t>(allocation_, length - from));
    // A page from the stack was zeroed when freed, but one kept from an older
    // container may not have been.
    if (!zeroed[i] && count < allocation_) ZeroPage(fresh[i], count);
    WritePageRecord(fresh[i], TVirtualLinks{next, previous}, bytes + from, count);
  }
  // The commit: page 0 in one write, leading to the new pages.
  const auto first = static_cast<int32_t>(std::min<int64_t>(allocation_, length));
  const int32_t first_next = used > 0 ? fresh[0] : after.empty() ? -1 : after.front();
  WritePageRecord(0, TVirtualLinks{first_next, -1}, bytes, first);
  // Then the old directory's bytes after the new End in page 0.
  const int32_t stale = directory_length_ < 0
                            ? allocation_
                            : static_cast<int32_t>(std::min<int64_t>(allocation_, directory_length_));
  if (stale > first) ZeroPage(0, first);
  directory_length_ = length;

  // The old pages follow the new ones, zeroed (they may hold names of
  // deleted files); the next storing writes into them.
  for (std::size_t i = 0; i < after.size(); ++i) {
    const int32_t previous = i > 0 ? after[i - 1] : used > 0 ? fresh[used - 1] : 0;
    const int32_t next = i + 1 < after.size() ? after[i + 1] : -1;
    const TVirtualLinks links = ReadLinks(after[i]);
    if (links.next != next || links.previous != previous) {
      WriteLinks(after[i], TVirtualLinks{next, previous});
    }
  }
  ZeroPages(held);
  if (fresh.size() > std::max(used, spare.size())) {
    const auto unused = static_cast<std::ptrdiff_t>(std::max(used, spare.size()));
    ReleasePages(std::vector<int32_t>(fresh.begin() + unused, fresh.end()));
  }
  dirty_ = false;
}

std::vector<int32_t> TVirtualVolume::DirectoryContinuation() {
  std::vector<int32_t> pages;
  const int32_t count = PageCount();
  int32_t page = 0;
  TVirtualLinks links = ReadLinks(0);
  // A damaged rest of the chain is left alone (it belongs to nothing).
  for (int64_t index = 1; links.next != -1; ++index) {
    const int32_t next = links.next;
    if (next < 2 || next >= count || index >= count) break;
    const TVirtualLinks following = ReadLinks(next);
    if (following.previous != page) break;
    pages.push_back(next);
    page = next;
    links = following;
  }
  return pages;
}

void TVirtualVolume::WritePageRecord(int32_t page, TVirtualLinks links, const char* data,
                                     int32_t count) {
  CheckPage("WritePageRecord", page);
  page_record_.resize(8 + static_cast<std::size_t>(count));
  StoreLittle32(page_record_.data(), static_cast<uint32_t>(links.next));
  StoreLittle32(page_record_.data() + 4, static_cast<uint32_t>(links.previous));
  if (count > 0) std::memcpy(page_record_.data() + 8, data, static_cast<std::size_t>(count));
  file_->WriteAt(PageOffset(page), page_record_.data(), static_cast<int32_t>(page_record_.size()));
}

void TVirtualVolume::ReleasePages(const std::vector<int32_t>& pages) {
  if (pages.empty()) return;
  // Chained first, so that they join the stack as one freed chain.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    WriteLinks(pages[i], TVirtualLinks{i + 1 < pages.size() ? pages[i + 1] : -1,
                                       i == 0 ? -1 : pages[i - 1]});
  }
  PushChain("WriteDirectory", pages.front(), pages.back(), /*record=*/false);
}
