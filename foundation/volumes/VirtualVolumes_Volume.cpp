// TVirtualVolume: making, opening, laying out and closing the container, and
// its header. The directory's reading and storing are in
// VirtualVolumes_Directory.cpp.

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "foundation/objects/AsciiCase.h"
#include "foundation/volumes/LittleEndian.h"
#include "foundation/volumes/VirtualVolumes.h"

// Making and destroying.

TVirtualVolume::TVirtualVolume()
    : files_(MakeRef<TVirtualFiles>()),
      file_(MakeRef<TSafeFile>()),
      descriptors_(MakeRef<TVirtualDescriptors>()) {}

TRef<TVirtualVolume> TVirtualVolume::CreateNamed(const std::string& path) {
  auto volume = MakeRef<TVirtualVolume>();
  volume->SetName(path);
  return volume;
}

TVirtualVolume::~TVirtualVolume() {
  try {
    // Opens left unbalanced must not cost the directory's last changes.
    if (open_count_ > 1) open_count_ = 1;
    Close();
  } catch (...) {
    // A destructor cannot report; the container keeps its last directory.
  }
}

int64_t TVirtualVolume::HeaderSize() const {
  return 1 + static_cast<int64_t>(GetSignature().size()) + 8;
}

int32_t TVirtualVolume::FileAccess() const {
  return Mode() == kAfsModeRead ? TAdvFile::kModeRead : TAdvFile::kModeReadWrite;
}

void TVirtualVolume::SetAllocation(int32_t size) {
  if (size < 1) Error("SetAllocation", "Page size must be above 0.");
  if (size > kMaxAllocation) {
    Error("SetAllocation", "Page size must not exceed " + std::to_string(kMaxAllocation) + ".");
  }
  const auto established = [this] {
    Error("SetAllocation", "Cannot set page size on established volume.");
  };
  if (!file_->Name().empty()) {
    if (file_->IsOpen()) {
      if (file_->GetSize() > 0) established();
    } else if (FileExists(file_->Name())) {
      auto probe = MakeRef<TVirtualStream>();
      probe->OpenNamed(file_->Name(), TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
      if (probe->GetSize() > 0) established();
    }
  } else if (!Name().empty() && FileExists(Name())) {
    auto probe = MakeRef<TVirtualStream>();
    probe->OpenNamed(Name(), TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
    const int64_t size = probe->GetSize();
    probe->Close();
    if (size > 0) established();
  }
  allocation_ = size;
}

// Opening and closing.

void TVirtualVolume::Open() {
  if (open_count_ > 0) {
    ++open_count_;
    return;
  }
  try {
    OpenContainer();
  } catch (...) {
    // A volume that failed to open is closed, not half open.
    descriptors_->Clear();
    file_->Close();
    page_count_ = 0;
    grown_pages_ = 0;
    throw;
  }
  open_count_ = 1;
}

void TVirtualVolume::OpenContainer() {
  dirty_ = false;
  bottom_settled_ = false;
  file_->SetName(Name());
  if (Mode() == kAfsModeCreate) {
    // Laid out once; the file stays open for what follows.
    try {
      file_->Open(TAdvFile::kModeReadWrite, TAdvFile::kShareReadWrite);
      Format();
    } catch (const std::exception&) {
      file_->Close();
      Error("Open", "Unable to create the volume.");
    }
  } else if (file_->Exists()) {
    file_->Open(FileAccess(), TAdvFile::kShareReadWrite);
    ReadVolumeHeader();
    ComputePageCount();
    ReadDirectory();
    if (Mode() != kAfsModeRead) RepairChains();
  } else {
    TAdvCriticalScope directory(descriptors_->Critical());
    file_->Open(FileAccess(), TAdvFile::kShareReadWrite);
    WriteVolumeHeader();
    WriteDirectory();
  }
}

void TVirtualVolume::Format() {
  TAdvCriticalScope directory(descriptors_->Critical());
  SetDirty();
  try {
    // Only a file with bytes is emptied: on ext4 a file truncated to nothing
    // is written back as it closes (its guard for files replaced by
    // truncation), which costs a new container's close most of its time.
    if (file_->GetSize() != 0) file_->Resize(0);
  } catch (const std::exception&) {
    Error("Open", "Unable to format the volume.");
  }
  page_count_ = 0;
  grown_pages_ = 0;
  descriptors_->Clear();
  WriteVolumeHeader();
  WriteDirectory();
}

namespace {

// The directory's entries of files, leaving out the volume's own.
std::vector<TVirtualDescriptor*> FileEntries(TVirtualDescriptors& descriptors) {
  std::vector<TVirtualDescriptor*> entries;
  descriptors.ForEach([&entries](TAdvHashable* item) {
    auto* entry = static_cast<TVirtualDescriptor*>(item);
    if (!AsciiEqualsIgnoreCase(entry->Name(), "$ROOT") &&
        !AsciiEqualsIgnoreCase(entry->Name(), "$FREE")) {
      entries.push_back(entry);
    }
  });
  return entries;
}

}  // namespace

void TVirtualVolume::RepairChains() {
  TAdvCriticalScope directory(descriptors_->Critical());
  TAdvCriticalScope shared(file_->Critical());
  const int32_t count = PageCount();
  std::vector<uint8_t> used(static_cast<std::size_t>(count), 0);
  const auto claim = [&](int32_t page) {
    if (used[page]) Error("Open", "Page " + std::to_string(page) + " belongs to two files.");
    used[page] = 1;
  };
  // Walks a chain from `first` while its links agree, claiming its pages;
  // true when it ends with a next link of -1.
  std::vector<int32_t> chain;
  TVirtualLinks head;
  const auto walk = [&](int32_t first) {
    chain.clear();
    claim(first);
    chain.push_back(first);
    head = ReadLinks(first);
    TVirtualLinks links = head;
    while (links.next != -1) {
      const int32_t next = links.next;
      // Links that agree both ways can only close a cycle at the first page.
      if (next < 2 || next >= count || next == first) break;
      const TVirtualLinks following = ReadLinks(next);
      if (following.previous != chain.back()) break;
      claim(next);
      chain.push_back(next);
      links = following;
    }
    return links.next == -1;  // whole
  };
  walk(0);

  // Every chain is walked before anything is mended, so that an open that
  // fails changes nothing.
  struct Mend {
    TVirtualDescriptor* entry;
    bool head;                      // the first page's previous link is not -1
    int32_t end;                    // the page that holds the byte at Size
    bool cut;                       // its next link must become -1
    int32_t cut_first, cut_last;    // the sound pages after it, or -1
  };
  std::vector<Mend> mends;
  std::vector<TVirtualDescriptor*> broken;
  for (TVirtualDescriptor* entry : FileEntries(*descriptors_)) {
    const int32_t first = entry->Page();
    if (first < 2 || first >= count || entry->Size() < 0) continue;  // refused when opened
    const bool whole = walk(first);
    const int64_t needed = entry->Size() / allocation_ + 1;
    // Broken before the page of byte Size: the file cannot be mended (its
    // reads stop at the break, and so must its writes).
    if (static_cast<int64_t>(chain.size()) < needed) {
      broken.push_back(entry);
      continue;
    }
    // Whole or broken after it, the chain ends there: what follows holds
    // nothing the directory knows, and an append must go where the chain
    // leads.
    Mend mend{entry, head.previous != -1, chain[static_cast<std::size_t>(needed - 1)],
              !whole || static_cast<int64_t>(chain.size()) > needed, -1, -1};
    if (static_cast<int64_t>(chain.size()) > needed) {
      mend.cut_first = chain[static_cast<std::size_t>(needed)];
      mend.cut_last = chain.back();
    }
    if (mend.head || mend.cut || entry->Tail() != mend.end) mends.push_back(mend);
  }

  for (TVirtualDescriptor* entry : broken) entry->SetChainBroken(true);
  std::vector<std::pair<int32_t, int32_t>> cuts;
  bool changed = false;
  for (const Mend& mend : mends) {
    if (mend.head) {
      // A delete that stopped before its directory was stored leaves the
      // first page linked to the free stack.
      TVirtualLinks links = ReadLinks(mend.entry->Page());
      links.previous = -1;
      WriteLinks(mend.entry->Page(), links);
    }
    if (mend.cut) {
      // Pages taken after the stored size, or kept by an emptying that
      // stopped: beyond the size they hold nothing the directory knows. The
      // sound ones are freed; those past a broken link stay unused.
      TVirtualLinks links = ReadLinks(mend.end);
      links.next = -1;
      WriteLinks(mend.end, links);
      if (mend.cut_first != -1) cuts.emplace_back(mend.cut_first, mend.cut_last);
    }
    if (mend.entry->Tail() != mend.end) {
      mend.entry->SetTail(mend.end);
      changed = true;
    }
  }

  ValidateFreeStack(used);
  for (const auto& [first, last] : cuts) ZeroPages(PushChain("Open", first, last, true));
  TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
  if (free) {
    floor_ = free->Tail();
    // The top's next link is -1 (an interrupted delete may have set it).
    TVirtualLinks top = ReadLinks(free->Tail());
    if (top.next != -1) {
      top.next = -1;
      WriteLinks(free->Tail(), top);
    }
  }
  if (changed || !cuts.empty()) SetDirty();
  if (Dirty() && write_through_) WriteDirectory();
}

void TVirtualVolume::Close() {
  if (open_count_ <= 0) return;
  if (--open_count_ > 0) return;
  TAdvCriticalScope directory(descriptors_->Critical());
  const auto forget = [this] {
    descriptors_->Clear();
    file_->Close();
    page_count_ = 0;
    grown_pages_ = 0;
    floor_ = 1;
  };
  try {
    // The directory names their pages.
    if (file_->IsOpen()) WriteHeldFiles(nullptr);
    // Reserved pages and those freed since the last storing are not lost.
    const TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
    const bool unrecorded = free && free->Tail() != floor_;
    if ((Dirty() || unrecorded) && file_->IsOpen()) StoreDirectory(TDirectoryStore::kRecordStack);
    // After the directory is stored: a cut before it leaves unused pages.
    TrimUnclaimedPages();
  } catch (...) {
    forget();
    throw;
  }
  forget();
}

void TVirtualVolume::DeleteVolume() {
  file_->SetName(Name());
  file_->Delete();
}

bool TVirtualVolume::VolumeExists() { return FileExists(Name()); }

// Header.

void TVirtualVolume::WriteVolumeHeader() {
  TAdvCriticalScope shared(file_->Critical());
  const std::string signature = GetSignature();
  std::string header(static_cast<std::size_t>(HeaderSize()), '\0');
  header[0] = static_cast<char>(signature.size());
  signature.copy(header.data() + 1, signature.size());
  StoreLittle32(header.data() + 1 + signature.size(), static_cast<uint32_t>(GetVersion()));
  StoreLittle32(header.data() + 5 + signature.size(), static_cast<uint32_t>(allocation_));
  file_->WriteAt(GetBaseOffset(), header.data(), static_cast<int32_t>(header.size()));

  file_->Resize(PageOffset(2));
  page_count_ = 2;
  grown_pages_ = 2;
  ragged_end_ = false;
  bottom_settled_ = true;
  directory_length_ = 0;  // page 0 holds nothing yet
  WriteLinks(0, TVirtualLinks{});
  WriteLinks(1, TVirtualLinks{});

  TVirtualDescriptor* root = descriptors_->ForceByName("$ROOT");
  root->SetPage(0);
  root->SetTail(0);
  root->SetSize(0);
  TVirtualDescriptor* free = descriptors_->ForceByName("$FREE");
  free->SetPage(1);
  free->SetTail(1);
  free->SetSize(0);
  floor_ = 1;
}

void TVirtualVolume::ReadVolumeHeader() {
  TAdvCriticalScope shared(file_->Critical());
  try {
    const std::string signature = GetSignature();
    std::string header(static_cast<std::size_t>(HeaderSize()), '\0');
    file_->ReadAt(GetBaseOffset(), header.data(), static_cast<int32_t>(header.size()));
    const auto length = static_cast<uint8_t>(header[0]);
    if (length != signature.size() || header.compare(1, length, signature) != 0) {
      Error("ReadVolumeHeader", "Signature mismatch.");
    }
    if (static_cast<int32_t>(LoadLittle32(header.data() + 1 + length)) != GetVersion()) {
      Error("ReadVolumeHeader", "Version mismatch.");
    }
    const auto page_size = static_cast<int32_t>(LoadLittle32(header.data() + 5 + length));
    if (page_size < 1 || page_size > kMaxAllocation) Error("ReadVolumeHeader", "Invalid page size.");
    // Pages 0 and 1 are laid out with the header: a shorter file is no
    // container (and its page size no measure of anything).
    const int64_t first_pages = GetBaseOffset() + HeaderSize() + 2 * (int64_t{page_size} + 8);
    if (file_->GetSize() < first_pages) {
      Error("ReadVolumeHeader", "The container is too short to hold its first pages.");
    }
    allocation_ = page_size;
  } catch (const EAfs&) {
    throw;
  } catch (const std::exception& e) {
    Error("ReadVolumeHeader", ExceptionText(e));
  }
}

void TVirtualVolume::ComputePageCount() {
  const int64_t data = file_->GetSize() - GetBaseOffset() - HeaderSize();
  const int64_t pages = data > 0 ? data / (int64_t{allocation_} + 8) : 0;
  page_count_ = static_cast<int32_t>(std::min<int64_t>(pages, std::numeric_limits<int32_t>::max()));
  grown_pages_ = page_count_;
  ragged_end_ = data > pages * (int64_t{allocation_} + 8);
}

void TVirtualVolume::ValidateFreeStack(const std::vector<uint8_t>& used) {
  TAdvCriticalScope directory(descriptors_->Critical());
  TVirtualDescriptor* free = descriptors_->FindByName("$FREE");
  if (!free) return;
  const int32_t count = PageCount();
  int32_t page = free->Tail();
  int64_t steps = 0;
  while (page != 1) {
    if (page < 2 || page >= count || ++steps > count || used[page]) {
      // Damaged, cyclic, or stored before a writer that stopped took one of
      // its pages: handing out its pages could give one page to two files.
      // They stay unused instead.
      free->SetTail(1);
      SetDirty();
      return;
    }
    page = ReadLinks(page).previous;
  }
}
