// The directory, the container's file classes, the handle list and the
// iterator. The volume itself is in VirtualVolumes_Volume.cpp (lifecycle,
// header, directory), VirtualVolumes_Pages.cpp (links and the free stack) and
// VirtualVolumes_Files.cpp (open files).

#include "foundation/volumes/VirtualVolumes.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/streams/AdvFiles.h"
#include "platform/Files.h"
#include "platform/PositionedFiles.h"

// Directory entries.

void TVirtualDescriptor::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = AdvCast<const TVirtualDescriptor>(source);
  if (!other) throw EAdvAssign(this, source);
  // ChainBroken is left out of the copy: it is a finding of one opening and no part of the stored
  // entry.
  SetPage(other->Page());
  SetSize(other->Size());
  SetTail(other->Tail());
}

void TVirtualDescriptor::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // A handle's owner grows its entry while another thread stores the
  // directory: a writing filer leaves the values as they were, so only a
  // value the filer changed (one read) is stored back, never a stale copy.
  const int32_t page_before = Page();
  const int64_t size_before = Size();
  const int32_t tail_before = Tail();
  // The filer works on these copies, never on the atomics. Say a writing filer is handed Size 512
  // and the owner grows the file to 1024 meanwhile: `size` still equals `size_before`, so nothing
  // is stored back and 1024 stands.
  int32_t page = page_before;
  int64_t size = size_before;
  int32_t tail = tail_before;
  filer.Field("Page").DefineInteger(page);
  filer.Field("Size").DefineInteger64(size);
  filer.Field("Tail").DefineInteger(tail);
  if (page != page_before) SetPage(page);
  if (size != size_before) SetSize(size);
  if (tail != tail_before) SetTail(tail);
}

TVirtualDescriptors::TVirtualDescriptors() : critical_(MakeRef<TAdvCritical>()) {
  SetSearchKey(new TVirtualDescriptor);
  SetCapacity(1);
}

TVirtualDescriptor* TVirtualDescriptors::ForceByName(std::string_view name) {
  // The one search key is renamed for each call and no lock is taken here, so the caller must hold
  // the directory's lock; two calls at once could look up each other's names.
  SearchKey()->SetName(name);
  return static_cast<TVirtualDescriptor*>(Force(SearchKey()));
}

void TVirtualDescriptors::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  int32_t count = Count();
  filer.Field("Count").DefineInteger(count);
  // Entries have no Begin or End of their own. Load can tell them apart only because Define
  // handles the same values in the same order both ways, so a field added there changes the
  // container format.
  ForEach([&filer](TAdvHashable* item) { static_cast<TVirtualDescriptor*>(item)->Define(filer); });
  filer.DefineEnd();
}

void TVirtualDescriptors::Load(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  int32_t count = 0;
  filer.Field("Count").DefineInteger(count);
  while (filer.Peek() != TAdvFilerType::End) {
    auto entry = MakeRef<TVirtualDescriptor>();
    entry->Define(filer);
    // Define has just read the name, and the hash code follows from it; Get and Insert below need
    // the code of the new name to find the right place.
    entry->CalculateHashCode();
    // Two entries of one name would share no page safely: the first wins.
    if (!Get(entry.get())) Insert(std::move(entry));
  }
  filer.DefineEnd();
}

// Files.

void TVirtualStream::Error(const std::string& method, const std::string& message) const {
  throw EAfs(this, method, "[" + Name() + "] " + message);
}

void TVirtualStream::ReadAt(int64_t offset, void* buffer, int32_t count) const {
  // This must come before the cast below, which would turn a count of -1 into an enormous unsigned
  // length.
  if (count <= 0) return;
  const int64_t got =
      platform::ReadFileAt(Handle(), buffer, static_cast<std::size_t>(count), offset);
  if (got < 0) {
    Error("Read", "Unable to read the requested number of bytes [" + SystemLastErrorText() + "]");
  }
  // A short read is not a system failure, so no system error text is added. Asking for 512 bytes
  // when 100 are left gives 100 and raises here.
  if (got < count) Error("Read", "Attempted to read past end of file");
}

void TVirtualStream::WriteAt(int64_t offset, const void* buffer, int32_t count) const {
  if (count <= 0) return;
  if (!platform::WriteFileAt(Handle(), buffer, static_cast<std::size_t>(count), offset)) {
    Error("Write", "Unable to write the requested number of bytes [" + SystemLastErrorText() + "]");
  }
}

void TVirtualStream::Resize(int64_t size) const {
  if (!platform::TruncateFile(Handle(), size)) {
    Error("SetSize", "Unable to set the size of the file [" + SystemLastErrorText() + "]");
  }
}

void TVirtualStream::Clear(int64_t offset, int64_t count) const {
  if (!platform::ZeroFileRange(Handle(), offset, count)) {
    Error("Write", "Unable to clear the requested bytes [" + SystemLastErrorText() + "]");
  }
}

// Lock, Unlock and Critical dereference the critical section unchecked, so it has to exist from
// construction on.
TSafeFile::TSafeFile() : critical_(MakeRef<TAdvCritical>()) {}

// Handle list.

TVirtualFiles::TVirtualFiles() : critical_(MakeRef<TAdvCritical>()) {}

int32_t TVirtualFiles::Add(TAdvObject* object) {
  TAdvCriticalScope lock(*critical_);
  return inherited::Add(object);
}

void TVirtualFiles::Remove(const TAdvObject* object) {
  TAdvCriticalScope lock(*critical_);
  inherited::Remove(object);
}

// Entries are compared by identity, not by name. The directory stream's handle has no entry, so a
// null `entry` would match it.
bool TVirtualFiles::HoldsEntry(const TVirtualDescriptor* entry) const {
  TAdvCriticalScope lock(*critical_);
  for (int32_t i = 0; i < Count(); ++i) {
    if (static_cast<const TVirtualFile*>(GetObject(i))->entry.get() == entry) return true;
  }
  return false;
}

// The answer is a snapshot of borrowed pointers. The lock ends with the return, so the caller must
// make sure that none of these handles is closed while it uses them.
std::vector<TVirtualFile*> TVirtualFiles::Held(const TVirtualDescriptor* entry) const {
  TAdvCriticalScope lock(*critical_);
  std::vector<TVirtualFile*> held;
  for (int32_t i = 0; i < Count(); ++i) {
    auto* file = static_cast<TVirtualFile*>(GetObject(i));
    if (file->held && (!entry || file->entry.get() == entry)) held.push_back(file);
  }
  return held;
}

// Iterator.

TVirtualIterator::TVirtualIterator()
    : iterator_(MakeRef<TAdvHashIterator>()),
      file_(MakeRef<TAfsFile>()),
      folder_(MakeRef<TAfsFolder>()) {}

// The iterator walks the volume's live directory, not a copy. First must be called before the
// walk, as it is what steps over '$' entries at the start.
TRef<TVirtualIterator> TVirtualIterator::CreateOn(TVirtualVolume* volume) {
  auto iterator = MakeRef<TVirtualIterator>();
  iterator->SetVolume(volume);
  iterator->iterator_->SetHash(volume->Descriptors());
  iterator->file_->SetVolume(volume);
  iterator->folder_->SetVolume(volume);
  return iterator;
}

TVirtualDescriptor* TVirtualIterator::Entry() const {
  return static_cast<TVirtualDescriptor*>(iterator_->Current());
}

// Hash order can put several '$' entries in a row, hence a loop. More is tested first because
// Entry needs a current item; when only '$' entries remain, the walk simply ends.
void TVirtualIterator::SkipOwnEntries() {
  while (iterator_->More() && Entry()->Name().starts_with('$')) iterator_->Next();
}

void TVirtualIterator::First() {
  iterator_->First();
  SkipOwnEntries();
}

void TVirtualIterator::Next() {
  iterator_->Next();
  SkipOwnEntries();
}

// No skipping is needed here: First and Next already leave the walk on an ordinary entry or at its
// end.
bool TVirtualIterator::More() const { return iterator_->More(); }

TAfsEntity* TVirtualIterator::Current() {
  if (!More()) Error("Current", "No current entry.");
  // The same file object is renamed and returned on each call, so an entity kept from an earlier
  // step changes its name with the next one.
  file_->SetName(Entry()->Name());
  return file_.get();
}

TAfsDescriptor* TVirtualIterator::Details() {
  if (!More()) Error("Details", "No current entry.");
  TAfsDescriptor* details = inherited::Details();
  details->SetName(Entry()->Name());
  details->SetSize(Entry()->Size());
  return details;
}
