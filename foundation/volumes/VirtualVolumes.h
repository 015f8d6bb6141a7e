#pragma once

// TVirtualVolume: any number of named files inside one ordinary file, the
// container. Every storage and every report container is one; the report
// viewer reads the same bytes.
//
// Container layout. All integers little-endian, signed 32-bit unless marked.
// B is the base offset of the container in its file (GetBaseOffset; 0 for a
// plain container), P the page size (data bytes per page).
//
//   container  := header page*                      at B, no gaps
//   header     := u8:4 "QVFS" version:1 P            13 bytes
//   page n     := next previous data[P]              at B + 13 + n * (P + 8)
//                 next, previous: page numbers of the same chain, -1 for none
//
//   Page 0 starts the directory chain; page 1 is the bottom of the free-page
//   stack and is never handed out. A new container is the header and pages 0
//   and 1 with all four links -1. A file is a chain of pages; byte k of a file
//   is in its (k div P)-th page at data offset k mod P. A file of Size bytes
//   always has a page for the byte at Size (an empty file has one page). Free
//   pages form a stack walked from its top ("$FREE".Tail) down through
//   previous links to page 1; the top's next link is -1. Pages are added by
//   extending the file, many at a time: the pages of a growth that no file
//   took are cut off again when the volume closes (a crash leaves them
//   unused, belonging to nothing); otherwise the file never shrinks. Freed
//   pages are cleared as holes: bytes never written read as zeros and take
//   no disk, so the container's disk use follows its data, not its size.
//
//   The directory is the content of the chain from page 0, one tagged object
//   (see AdvFilers.h for the value forms):
//
//   directory  := Object(7) u8:19 "TVirtualDescriptors" Begin(8)
//                 Real(4) balance                 f64, 0.85 unless changed
//                 Integer(2) count                readers ignore it
//                 entry*                          in hash-table order
//                 End(9)
//   entry      := String(3) i32:n name[n]
//                 Integer(2) page                 first page of the chain
//                 Integer64(11) size              i64 bytes
//                 Integer(2) tail                 last page of the chain
//
//   "$ROOT" (page 0, tail 0, size 0) and "$FREE" (page 1, size 0, tail = top
//   of the free stack) are entries like any other. Readers stop at End; the
//   rest of the chain after it is zeros.
//
// Names are normalised with '/' (PathNormalise) and compared ignoring ASCII
// case; names beginning with '$' belong to the volume and are not iterated.
// "$ROOT" and "$FREE" cannot be opened, renamed or deleted.
//
// Threads. A volume is shared by workers and the main thread. Three critical
// sections guard it: the directory's, the shared file's (always taken in that
// order) and the open-handle list's. Every change of the directory or the free
// stack holds the directory lock; links and the header move under the shared
// file's lock. Data bytes move without a volume lock by positioned reads and
// writes on the one container handle, so handles used by different threads do
// not disturb each other. One handle is used by one thread at a time; a file
// is not deleted or truncated while a handle on it is open (that handle would
// go on using pages of the free stack): Delete and OpenFile refuse.
//
// Damaged containers. The page size is at most kMaxAllocation and the file
// must hold pages 0 and 1 before anything is sized by it. Every page number
// read from the file is checked against the pages present, and every walk
// along links is bounded by their number: a bad link or a cycle raises EAfs
// naming the page; a read never grows the file. Freeing a chain frees only the
// part whose links agree, so no page is ever handed out twice.
//
// Storing the directory. The new directory goes into pages that the stored
// one does not use first (the spare pages after its End, then pages free in
// memory only or added to the container); then page 0, its first page, is
// written in one piece with its next link leading to them. That write
// commits it: a cut before it leaves the old directory whole, a cut after it
// the new one. Only then are the old directory's pages zeroed; they stay at
// the end of the chain, after End, as the next storing's spare pages, so the
// directory takes turns between two sets of pages and every page stays
// accounted for.
//
// Crashes. The directory is stored when a file is made, emptied, renamed,
// deleted or closed after growing, not for every page a file takes, so the
// stored directory may lag behind the chains. Three rules keep a container
// cut after any write safe to write on:
// - Pages taken from the stored free stack are reserved first: the directory
//   is stored with the stack's top lowered past them (the floor), so the
//   stored stack never names a page that a file may already use. Pages the
//   container grows by are in no stored stack at all. Reserved pages that a
//   crash leaves unused stay unused; the last Close stores the whole stack.
// - A chain is shortened only after the directory says so, and freed pages
//   join the stored stack only when no stored entry still holds them. The
//   pages of an emptied file join it when a file closes (its writer usually
//   takes them back first).
// - Opening for writing walks every chain from its first page: a chain longer
//   than its stored size, or broken after the page of byte Size, is cut at
//   that page (the rest is freed as far as its links agree), a lagging or
//   stale Tail is set to the chain's end, and a free stack that is damaged,
//   cyclic or names a page in use is abandoned (its pages stay unused). A
//   page reached from two entries makes the open fail. A chain broken before
//   the page of byte Size cannot be mended: its Tail is not used, so an
//   append fails at the break instead of writing where the chain does not
//   lead (into another file, maybe).

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvLists.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/threads/AdvCriticals.h"
#include "foundation/volumes/AfsEntities.h"

class TVirtualVolume;

// One entry of the directory. Page, Size and Tail may be read by any thread
// (a worker's handle grows its file while another thread writes the
// directory); they are changed under the directory lock.
class TVirtualDescriptor : public TAdvStringHashable {
  ADV_CLASS(TVirtualDescriptor, TAdvStringHashable)

  int32_t Page() const { return page_.load(std::memory_order_relaxed); }
  void SetPage(int32_t page) { page_.store(page, std::memory_order_relaxed); }
  int64_t Size() const { return size_.load(std::memory_order_relaxed); }
  void SetSize(int64_t size) { size_.store(size, std::memory_order_relaxed); }
  int32_t Tail() const { return tail_.load(std::memory_order_relaxed); }
  void SetTail(int32_t tail) { tail_.store(tail, std::memory_order_relaxed); }
  // Opening for writing found the chain broken before the page of byte Size
  // (see Crashes below): Tail cannot be trusted, so positioning walks the
  // links and fails at the break. Not stored.
  bool ChainBroken() const { return chain_broken_.load(std::memory_order_relaxed); }
  void SetChainBroken(bool broken) { chain_broken_.store(broken, std::memory_order_relaxed); }

  void Assign(const TAdvObject* source) override;
  // Name, then "Page", "Size", "Tail".
  void Define(TAdvFiler& filer) override;

 private:
  std::atomic<int32_t> page_{0};
  std::atomic<int64_t> size_{0};
  std::atomic<int32_t> tail_{0};
  std::atomic<bool> chain_broken_{false};
};

// The directory: entries by name, ignoring case, with the lock that guards it.
class TVirtualDescriptors : public TAdvStringHash {
  ADV_CLASS(TVirtualDescriptors, TAdvStringHash)

  // Empty, capacity 1.
  TVirtualDescriptors();

  void Lock() { critical_->Enter(); }
  void Unlock() { critical_->Leave(); }
  TAdvCritical& Critical() const { return *critical_; }

  // The entry of that name (borrowed), made empty when missing.
  TVirtualDescriptor* ForceByName(std::string_view name);
  TVirtualDescriptor* FindByName(std::string_view name) {
    return static_cast<TVirtualDescriptor*>(GetByName(name));
  }

  // Begin, Balance, the number of entries, each entry's fields, End (see the
  // header comment).
  void Save(TAdvFiler& filer) override;
  // Reads entries until End. A name stored twice keeps its first entry.
  void Load(TAdvFiler& filer) override;

 private:
  TRef<TAdvCritical> critical_;
};

// A file whose errors name it: EAfs "[<file name>] <message>". Adds reads and
// writes at an offset that leave the file position alone, so that several
// threads can share the handle.
class TVirtualStream : public TAdvFile {
  ADV_CLASS(TVirtualStream, TAdvFile)

  [[noreturn]] void Error(const std::string& method, const std::string& message) const override;

  // Exactly `count` bytes at `offset`; the file ending before them raises
  // "Attempted to read past end of file".
  void ReadAt(int64_t offset, void* buffer, int32_t count) const;
  // The three changes of the file; virtual so that a test can watch every
  // one.
  virtual void WriteAt(int64_t offset, const void* buffer, int32_t count) const;
  // Ends the file at `size`, or extends it: the bytes added are a hole that
  // reads as zeros and takes no disk until written.
  virtual void Resize(int64_t size) const;
  // Makes `count` bytes at `offset` read as zeros, as a hole where the file
  // system allows.
  virtual void Clear(int64_t offset, int64_t count) const;
};

// The volume's own handle on the container, with its lock.
class TSafeFile : public TVirtualStream {
  ADV_CLASS(TSafeFile, TVirtualStream)

  TSafeFile();

  void Lock() { critical_->Enter(); }
  void Unlock() { critical_->Leave(); }
  TAdvCritical& Critical() const { return *critical_; }

 private:
  TRef<TAdvCritical> critical_;
};

// The two links at the start of a page record.
struct TVirtualLinks {
  int32_t next = -1;
  int32_t previous = -1;
};

// One open file: where its handle stands. Used by one thread at a time.
class TVirtualFile : public TAdvObject {
  ADV_CLASS(TVirtualFile, TAdvObject)

  // The entry (linked, so a handle never outlives it), or none for the
  // directory stream.
  TRef<TVirtualDescriptor> entry;
  TVirtualLinks links;   // of the current page
  int32_t page = 0;      // current page
  int32_t offset = 0;    // in the current page's data, 0..P
  int64_t position = 0;  // in the file
  int64_t index = 0;     // ordinal of the current page in the chain
  std::string run;       // pages appended in one piece (AppendRun), or the held page
  // A new file's first page, held: its links and bytes wait in `run` (as the
  // page's record) until the handle leaves the page, reads, or closes, or the
  // volume stores its directory; then they go out in one write. Only without
  // write-through, where the directory is stored at Close.
  bool held = false;
};

// The open handles (owned). Add and Remove run inside the list's own lock.
class TVirtualFiles : public TAdvList {
  ADV_CLASS(TVirtualFiles, TAdvList)

  TVirtualFiles();

  const TAdvClassInfo& ItemClass() const override { return TVirtualFile::ClassInfo(); }
  int32_t Add(TAdvObject* object) override;
  void Remove(const TAdvObject* object) override;
  // True when an open handle is on `entry`.
  bool HoldsEntry(const TVirtualDescriptor* entry) const;
  // The open handles holding their first page (see TVirtualFile::held), on
  // `entry` only unless it is none.
  std::vector<TVirtualFile*> Held(const TVirtualDescriptor* entry) const;

 private:
  TRef<TAdvCritical> critical_;
};

// Walks the directory, skipping the volume's own '$' entries. Current is a
// file entity of the entry's name on the volume; Details has its name and
// size (Modified -1). The directory must not change during the walk.
class TVirtualIterator : public TAfsIterator {
  ADV_CLASS(TVirtualIterator, TAfsIterator)

  TVirtualIterator();
  static TRef<TVirtualIterator> CreateOn(TVirtualVolume* volume);

  void First() override;
  void Next() override;
  bool More() const override;
  TAfsEntity* Current() override;
  TAfsDescriptor* Details() override;

 private:
  void SkipOwnEntries();
  TVirtualDescriptor* Entry() const;

  TRef<TAdvHashIterator> iterator_;
  TRef<TAfsFile> file_;
  TRef<TAfsFolder> folder_;
};

class TVirtualVolume : public TAfsVolume {
  ADV_CLASS(TVirtualVolume, TAfsVolume)

  static constexpr int32_t kDefaultAllocation = 512;
  // The largest page size the program writes (the storage's); a header
  // asking for more is refused before anything is sized by it.
  static constexpr int32_t kMaxAllocation = 65536;

  // Page size 512, WriteThrough on, mode 0, an empty directory.
  TVirtualVolume();
  static TRef<TVirtualVolume> CreateNamed(const std::string& path);

  // P.
  int32_t GetAllocation() override { return allocation_; }
  // Sets P. Refused ("Cannot set page size on established volume.") when the
  // container file exists with data; a size below 1 or above kMaxAllocation
  // is refused too.
  void SetAllocation(int32_t size) override;
  // Counts nested opens; the first reads the container, or lays out a new one
  // (mode 2, or a missing file in mode 1).
  void Open() override;
  // Empties the container file and lays out a new container in it.
  void Format() override;
  // The last of the nested closes writes the directory when it changed,
  // forgets it and closes the container file. Open handles stay open.
  void Close() override;
  // Closes the container file and deletes it.
  void DeleteVolume() override;
  bool VolumeExists() override;

  TAfsHandle OpenFile(const std::string& name, uint8_t mode, uint8_t share) override;
  // Reads exactly `count` bytes. Reading does not stop at the file's Size (ask
  // the stream's Readable): it fails only where the chain ends.
  void Read(TAfsHandle handle, void* buffer, int32_t count) override;
  // Writes `count` bytes, appending pages as the chain runs out.
  void Write(TAfsHandle handle, const void* buffer, int32_t count) override;
  void CloseFile(TAfsHandle handle) override;
  // -1: the container keeps no times.
  double GetFileModified(TAfsHandle /*handle*/) override { return -1; }
  void SetFileModified(TAfsHandle /*handle*/, double /*modified*/) override {}
  int64_t GetFileSize(TAfsHandle handle) override;
  int64_t GetFilePosition(TAfsHandle handle) override;
  void SetPosition(TAfsHandle handle, int64_t position) override;
  bool Exists(const std::string& name) override;
  void Rename(const std::string& old_name, const std::string& new_name) override;
  void Delete(const std::string& name) override;
  TAfsIterator* OpenIterator() override;
  void CloseIterator(TAfsIterator* iterator) override;

  virtual std::string GetSignature() const { return "QVFS"; }
  virtual int32_t GetVersion() const { return 1; }
  virtual int64_t GetBaseOffset() const { return 0; }

  // Appends one page to the container and pushes it on the free stack.
  virtual void Expand();
  // Takes the top of the free stack (expanding first when it is empty) and
  // answers its number; its links are the caller's to write.
  virtual int32_t Allocate();
  // Raises "Unimplemented": single pages are never freed.
  virtual void Deallocate(int32_t page);

  // On (the default), every change of the directory is stored before the
  // operation returns, except a file's growth, which is stored when its
  // handle closes (see Crashes above). Off, the directory is stored by the
  // last Close only (for containers written once, with many small files),
  // the file grows by extents and a new file's first page goes out in one
  // write (see TVirtualFile::held).
  bool WriteThrough() const { return write_through_; }
  void SetWriteThrough(bool write_through) { write_through_ = write_through; }
  bool Dirty() const { return dirty_.load(std::memory_order_relaxed); }
  int32_t OpenCount() const { return open_count_; }
  // Whole pages in the container.
  int32_t PageCount() const { return page_count_.load(std::memory_order_relaxed); }
  TVirtualDescriptors* Descriptors() const { return descriptors_.get(); }
  TVirtualFiles* Files() const { return files_.get(); }
  TSafeFile* File() const { return file_.get(); }

 protected:
  // Closes the volume (however often it was opened), storing the directory
  // when it changed; errors are dropped.
  ~TVirtualVolume() override;

  // Replaces the volume's handle on the container (before Open), so that a
  // test can watch the writes.
  void ReplaceFile(TRef<TSafeFile> file) { file_ = std::move(file); }

  void ReadVolumeHeader();
  // Lays out an empty container: header, pages 0 and 1, "$ROOT" and "$FREE".
  void WriteVolumeHeader();
  void ReadDirectory();
  // Stores the directory (kPlain; see Storing the directory above), with
  // the free stack's floor as the top of "$FREE".
  void WriteDirectory() { StoreDirectory(TDirectoryStore::kPlain); }
  int64_t PageOffset(int32_t page) const;
  int64_t FileOffset(int32_t page, int32_t offset) const;
  TVirtualLinks ReadLinks(int32_t page);
  void WriteLinks(int32_t page, TVirtualLinks links);
  void ReadData(const TVirtualFile& file, void* buffer, int32_t count);
  void WriteData(const TVirtualFile& file, const void* buffer, int32_t count);
  // A handle on the chain starting at `page` (added to Files).
  TVirtualFile* NewHandle(int32_t page, TVirtualDescriptor* entry);
  // The same, for a page whose links are known.
  TVirtualFile* NewHandleAt(int32_t page, TVirtualLinks links, TVirtualDescriptor* entry);

  // Raises "Page %d lies outside the container." unless 0 <= page < PageCount.
  void CheckPage(const char* method, int64_t page) const;
  // Checks a step from page `from` to page `to`, the `index`-th page of the
  // walk: `to` must be a page that can follow another, and no walk is longer
  // than the container.
  void CheckStep(const char* method, int32_t from, int32_t to, int64_t index) const;
  // The links of page `to`, reached from `from` as the `index`-th page of a
  // walk (CheckStep); `to` must link back to `from`: by its previous link on
  // a walk forward, by its next link on a walk backward.
  TVirtualLinks FollowLink(const char* method, int32_t from, int32_t to, int64_t index,
                           bool forward);
  [[noreturn]] void BrokenChain(const char* method, int32_t page) const;

 private:
  friend class TVirtualChainReader;

  int64_t HeaderSize() const;
  // Adds `count` pages at the end of the container and answers the first;
  // they hold zeros and belong to nothing until the caller links them. The
  // file grows by extents (see ClaimPages).
  int32_t ClaimPages(int32_t count);
  // A page added to the container, counted as allocated.
  int32_t NewPage();
  // Makes page 1's next link -1 once after an open or a push onto it.
  void SettleStackBottom();
  // Cuts the file back to the pages claimed (the growth's unused rest).
  void TrimUnclaimedPages();
  int32_t FileAccess() const;
  void ComputePageCount();
  TVirtualFile& HandleOf(TAfsHandle handle, const char* method) const;
  std::string NormalisedName(std::string_view name) const;
  // Raises "\"<name>\" is reserved." for "$ROOT" and "$FREE".
  void CheckNotReserved(const char* method, const std::string& name) const;
  // Raises "\"<name>\" is open." when a handle is on `entry`.
  void CheckNotOpen(const char* method, const TVirtualDescriptor& entry) const;
  void SetDirty() { dirty_.store(true, std::memory_order_relaxed); }

  void OpenContainer();
  // Opening for writing: see Crashes above.
  void RepairChains();
  // Abandons a free stack that is damaged, cyclic or holds a page marked in
  // `used`.
  void ValidateFreeStack(const std::vector<uint8_t>& used);
  enum class TDirectoryStore : uint8_t {
    kPlain,
    // The stored "$FREE" names the whole stack, so that pages free in memory
    // only (reserved, or given back by emptied files) are recorded.
    kRecordStack,
  };
  // Stores the directory into pages apart from the stored one's and commits
  // it through page 0 (see Storing the directory above). The directory is
  // serialised again after pages are taken, and the storing raises after
  // three passes that do not settle.
  void StoreDirectory(TDirectoryStore how);
  // The pages of the stored directory chain after page 0, as far as their
  // links agree (a damaged rest belongs to nothing).
  std::vector<int32_t> DirectoryContinuation();
  // Writes the links and the first `count` data bytes of a page in one piece.
  void WritePageRecord(int32_t page, TVirtualLinks links, const char* data, int32_t count);
  // Gives pages taken by Allocate and never used back to the free stack.
  void ReleasePages(const std::vector<int32_t>& pages);
  // Lowers the floor past the next pages of the stack and stores the
  // directory, so that they can be handed out without storing it again.
  void ReservePages();

  // Writes a held first page out (see TVirtualFile::held).
  void WriteHeld(TVirtualFile& file);
  // WriteHeld for the open handles that hold one, on `entry` only unless it
  // is none. A handle is used by one thread at a time: the caller's thread
  // must be the one using those handles (a volume written once is).
  void WriteHeldFiles(const TVirtualDescriptor* entry);
  void ReadBytes(TVirtualFile& file, void* buffer, int32_t count);
  void WriteBytes(TVirtualFile& file, const void* buffer, int32_t count);
  // Moves `file` to the following page of its chain; at the end of the chain
  // a writer appends a page and a reader fails.
  void StepForward(TVirtualFile& file, bool appending, const char* method);
  void AppendPage(TVirtualFile& file);
  // At the end of the chain with the free stack empty: appends the pages for
  // `count` bytes (and the page for the byte after them) as new pages at the
  // end of the container, written in one piece. Answers the bytes written
  // (at most a run's worth), or -1 when the free stack holds pages.
  int32_t AppendRun(TVirtualFile& file, const char* buffer, int32_t count);
  void MoveTo(TVirtualFile& file, int64_t target);
  void Truncate(TVirtualDescriptor& entry);
  // Pushes the chain first..last on the free stack, raising the floor to it
  // when `record` (else the pages are free in memory only, for the file that
  // is about to take them again); answers the pages pushed (the caller zeroes
  // them once no stored entry holds them: ZeroPages).
  std::vector<int32_t> PushChain(const char* method, int32_t first, int32_t last, bool record);
  void ZeroPages(const std::vector<int32_t>& pages);
  // Zeroes the page's data from byte `from` on.
  void ZeroPage(int32_t page, int32_t from = 0);

  TRef<TVirtualFiles> files_;
  TRef<TSafeFile> file_;
  TRef<TVirtualDescriptors> descriptors_;
  int32_t allocation_ = kDefaultAllocation;
  std::atomic<bool> dirty_{false};
  bool write_through_ = true;
  int32_t open_count_ = 0;
  std::atomic<int32_t> page_count_{0};
  // Whole pages the file's length holds: PageCount and the unclaimed rest of
  // the last growth.
  int32_t grown_pages_ = 0;
  // The most bytes the file grows by at a time.
  static constexpr int32_t kGrowthBytes = 4 << 20;
  // Page 1's next link is known to be -1.
  bool bottom_settled_ = false;
  // The container ends inside a page (it was cut short): that page's old
  // bytes are cleared before Expand makes it whole again.
  bool ragged_end_ = false;
  // Pages taken by Allocate since the volume was made; WriteDirectory
  // compares it before and after writing.
  uint64_t allocations_ = 0;
  // The top of the free stack as the directory stores it: a page of the
  // stack at or below its top. Pages above it are free in memory only.
  int32_t floor_ = 1;
  // Pages the next reservation lowers the floor by; grows with each one.
  int32_t reserve_extent_ = 16;
  // WriteDirectory is running: pages it takes must not come from the stack
  // it is storing.
  bool storing_ = false;
  // The bytes of the directory's last storing and a page record, reused.
  std::string directory_bytes_;
  std::string page_record_;
  // The length of the directory as last stored, which tells its pages from
  // the spare ones after End; -1 until the first storing after an open (the
  // whole chain may hold older bytes).
  int64_t directory_length_ = -1;
};
