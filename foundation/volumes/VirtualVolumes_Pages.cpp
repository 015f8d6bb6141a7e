// TVirtualVolume: page addresses, links, and the free-page stack.

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "foundation/volumes/LittleEndian.h"
#include "foundation/volumes/VirtualVolumes.h"

// Addresses.

int64_t TVirtualVolume::PageOffset(int32_t page) const {
  return GetBaseOffset() + HeaderSize() + int64_t{page} * (int64_t{allocation_} + 8);
}

int64_t TVirtualVolume::FileOffset(int32_t page, int32_t offset) const {
  if (offset > allocation_) Error("FileOffset", "Requested offset exceeds page size.");
  return PageOffset(page) + 8 + offset;
}

void TVirtualVolume::CheckPage(const char* method, int64_t page) const {
  if (page < 0 || page >= PageCount()) {
    Error(method, "Page " + std::to_string(page) + " lies outside the container.");
  }
}

void TVirtualVolume::BrokenChain(const char* method, int32_t page) const {
  throw EAfs(this, method, "The page chain is broken at page " + std::to_string(page) + ".");
}

void TVirtualVolume::CheckStep(const char* method, int32_t from, int32_t to, int64_t index) const {
  CheckPage(method, to);
  // Pages 0 and 1 never follow another page, and no chain holds more pages
  // than the container: a longer walk is going round a cycle.
  if (to < 2 || index >= PageCount()) BrokenChain(method, from);
}

TVirtualLinks TVirtualVolume::FollowLink(const char* method, int32_t from, int32_t to,
                                         int64_t index, bool forward) {
  CheckStep(method, from, to, index);
  const TVirtualLinks links = ReadLinks(to);
  if ((forward ? links.previous : links.next) != from) BrokenChain(method, from);
  return links;
}

// Links.

TVirtualLinks TVirtualVolume::ReadLinks(int32_t page) {
  CheckPage("ReadLinks", page);
  char bytes[8];
  {
    TAdvCriticalScope shared(file_->Critical());
    file_->ReadAt(PageOffset(page), bytes, 8);
  }
  TVirtualLinks links;
  links.next = static_cast<int32_t>(LoadLittle32(bytes));
  links.previous = static_cast<int32_t>(LoadLittle32(bytes + 4));
  return links;
}

void TVirtualVolume::WriteLinks(int32_t page, TVirtualLinks links) {
  CheckPage("WriteLinks", page);
  char bytes[8];
  StoreLittle32(bytes, static_cast<uint32_t>(links.next));
  StoreLittle32(bytes + 4, static_cast<uint32_t>(links.previous));
  TAdvCriticalScope shared(file_->Critical());
  file_->WriteAt(PageOffset(page), bytes, 8);
}

void TVirtualVolume::ReadData(const TVirtualFile& file, void* buffer, int32_t count) {
  file_->ReadAt(FileOffset(file.page, file.offset), buffer, count);
}

void TVirtualVolume::WriteData(const TVirtualFile& file, const void* buffer, int32_t count) {
  file_->WriteAt(FileOffset(file.page, file.offset), buffer, count);
}

// The free stack.

int32_t TVirtualVolume::ClaimPages(int32_t count) {
  const int32_t first = PageCount();
  if (int64_t{first} + count > std::numeric_limits<int32_t>::max()) {
    Error("Expand", "The container is full.");
  }
  const int32_t needed = first + count;
  if (needed > grown_pages_) {
    // A part page left at the end is cleared first, so the new pages hold
    // no bytes of what was cut.
    if (ragged_end_) {
      file_->Resize(PageOffset(first));
      ragged_end_ = false;
    }
    // Without write-through (a container written once, its directory stored
    // at Close) one size change serves many pages: the file grows by as much
    // again as the container holds, up to kGrowthBytes at a time. The pages
    // beyond those claimed are holes that belong to nothing; Close cuts them
    // off, and a crash leaves them unused. With write-through every stored
    // state accounts for each page, so the file grows by what is claimed.
    const int64_t extent =
        write_through_ ? 1 : std::clamp<int64_t>(first, 1, std::max(1, kGrowthBytes / allocation_));
    const auto grown = static_cast<int32_t>(std::min<int64_t>(
        std::numeric_limits<int32_t>::max(), std::max<int64_t>(needed, first + extent)));
    file_->Resize(PageOffset(grown));
    grown_pages_ = grown;
  }
  page_count_ = needed;
  return first;
}

int32_t TVirtualVolume::NewPage() {
  const int32_t page = ClaimPages(1);
  ++allocations_;
  SetDirty();
  return page;
}

void TVirtualVolume::SettleStackBottom() {
  // Page 1 is the top with nothing above it: its next link must say so (a
  // crash or a dropped stack can leave it naming a page handed out since).
  if (bottom_settled_) return;
  TVirtualLinks bottom = ReadLinks(1);
  if (bottom.next != -1) {
    bottom.next = -1;
    WriteLinks(1, bottom);
  }
  bottom_settled_ = true;
}

void TVirtualVolume::TrimUnclaimedPages() {
  if (grown_pages_ <= PageCount() || !file_->IsOpen()) return;
  file_->Resize(PageOffset(PageCount()));
  grown_pages_ = PageCount();
}

void TVirtualVolume::Expand() {
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
  if (!free) Error("Expand", "Free descriptors not found");
  const int32_t n = ClaimPages(1);
  WriteLinks(n, TVirtualLinks{-1, free->Tail()});
  if (free->Tail() == 1) bottom_settled_ = false;
  free->SetTail(n);
  SetDirty();
}

int32_t TVirtualVolume::Allocate() {
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
  if (!free) Error("Allocate", "Free descriptors not found.");
  if (free->Tail() != 1 && free->Tail() == floor_) {
    // The top is a page the stored stack names: while the directory is being
    // stored the container grows instead, otherwise pages are reserved.
    if (storing_) return NewPage();
    ReservePages();
  }
  // An empty stack: a page added to the container, taken at once (it is in
  // no stack, stored or not, so nothing else can hand it out).
  if (free->Tail() == 1) {
    SettleStackBottom();
    return NewPage();
  }
  const int32_t page = free->Tail();
  const int32_t below = page >= 2 && page < PageCount() ? ReadLinks(page).previous : -1;
  if (below < 1 || below >= PageCount() || below == page) {
    // The stack was checked when the container was opened, so only a change
    // made behind the volume's back gets here: drop the stack, use a new page.
    free->SetTail(1);
    floor_ = 1;
    bottom_settled_ = false;
    SettleStackBottom();
    return NewPage();
  }
  free->SetTail(below);
  TVirtualLinks top = ReadLinks(below);
  if (top.next != -1) {
    top.next = -1;
    WriteLinks(below, top);
  }
  if (below == 1) bottom_settled_ = true;
  ++allocations_;
  SetDirty();
  return page;
}

void TVirtualVolume::ReservePages() {
  TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
  int32_t floor = free->Tail();
  if (write_through_) {
    for (int32_t taken = 0; taken < reserve_extent_ && floor != 1; ++taken) {
      const int32_t below = ReadLinks(floor).previous;
      if (below < 1 || below >= PageCount() || below == floor) break;  // Allocate drops it
      floor = below;
    }
  } else {
    floor = 1;  // nothing is stored before the last Close
  }
  floor_ = floor;
  // Each reservation costs one writing of the directory; larger steps keep
  // that rare while a crash loses at most the pages of one step.
  reserve_extent_ = std::min(reserve_extent_ * 2, std::max(16, (64 << 20) / allocation_));
  SetDirty();
  if (write_through_) WriteDirectory();
}

void TVirtualVolume::Deallocate(int32_t /*page*/) { Error("Deallocate", "Unimplemented"); }

void TVirtualVolume::ZeroPage(int32_t page, int32_t from) {
  // A hole where the file system makes one: freed pages take no disk.
  file_->Clear(FileOffset(page, 0) + from, allocation_ - from);
}

std::vector<int32_t> TVirtualVolume::PushChain(const char* method, int32_t first, int32_t last,
                                               bool record) {
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
  if (!free) Error(method, "Free descriptors not found.");
  const int32_t count = PageCount();
  const int32_t top = free->Tail();
  std::vector<int32_t> pages;
  if (first < 2 || first >= count || first == top) return pages;  // nothing sound to free

  // Walk first..last while the links agree both ways; a damaged rest stays
  // unused rather than joining the stack.
  int32_t page = first;
  TVirtualLinks links = ReadLinks(first);
  pages.push_back(first);
  for (int64_t steps = 1; page != last; ++steps) {
    const int32_t next = links.next;
    if (next < 2 || next >= count || next == top || steps >= count) break;
    const TVirtualLinks following = ReadLinks(next);
    if (following.previous != page) break;
    pages.push_back(next);
    page = next;
    links = following;
  }
  if (links.next != -1) {
    links.next = -1;
    WriteLinks(page, links);
  }

  TVirtualLinks top_links = ReadLinks(top);
  top_links.next = first;
  WriteLinks(top, top_links);
  if (top == 1) bottom_settled_ = false;
  TVirtualLinks first_links = page == first ? links : ReadLinks(first);
  first_links.previous = top;
  WriteLinks(first, first_links);
  free->SetTail(page);
  // Every page of the stack is free now: the next stored directory may name
  // them all.
  if (record) floor_ = page;
  SetDirty();
  return pages;
}

void TVirtualVolume::ZeroPages(const std::vector<int32_t>& pages) {
  for (const int32_t page : pages) ZeroPage(page);
}
