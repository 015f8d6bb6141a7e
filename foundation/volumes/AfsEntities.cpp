/*
 * Supplies the shared behaviour of the abstract file system, with the real file work left to
 * descendants of the volume. An entity's Open asks its volume for a handle and binds the stream to
 * both; from then on reads, writes, sizes and times go through the stream's volume with that
 * handle. Close undoes the binding and gives the handle back. A container adds a walk over the
 * volume's iterator to Open and keeps clones of what it yields.
 */
#include "foundation/volumes/AfsEntities.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"

// Volume.

void TAfsVolume::Abstract(const char* method) const {
  // Throws EAdvanced itself instead of calling Error, so a handler for EAfs does not catch it.
  // Being noreturn, it lets the methods below that have a result end without a return statement.
  throw EAdvanced(this, method, "Abstract Error");
}

void TAfsVolume::SetAllocation(int32_t /*size*/) {
  Error("SetAllocation", "Cannot set allocation unit size.");
}

bool TAfsVolume::VolumeExists() { Abstract("VolumeExists"); }

TAfsHandle TAfsVolume::OpenFile(const std::string& /*name*/, uint8_t /*mode*/, uint8_t /*share*/) {
  Abstract("OpenFile");
}

void TAfsVolume::Read(TAfsHandle /*handle*/, void* /*buffer*/, int32_t /*count*/) {
  Abstract("Read");
}

void TAfsVolume::Write(TAfsHandle /*handle*/, const void* /*buffer*/, int32_t /*count*/) {
  Abstract("Write");
}

void TAfsVolume::CloseFile(TAfsHandle /*handle*/) { Abstract("CloseFile"); }

double TAfsVolume::GetFileModified(TAfsHandle /*handle*/) { Abstract("GetFileModified"); }

void TAfsVolume::SetFileModified(TAfsHandle /*handle*/, double /*modified*/) {
  Abstract("SetFileModified");
}

int64_t TAfsVolume::GetFileSize(TAfsHandle /*handle*/) { Abstract("GetFileSize"); }

int64_t TAfsVolume::GetFilePosition(TAfsHandle /*handle*/) { Abstract("GetFilePosition"); }

void TAfsVolume::SetPosition(TAfsHandle /*handle*/, int64_t /*position*/) {
  Abstract("SetPosition");
}

bool TAfsVolume::Exists(const std::string& /*name*/) { Abstract("Exists"); }

void TAfsVolume::Rename(const std::string& /*old_name*/, const std::string& /*new_name*/) {
  Abstract("Rename");
}

void TAfsVolume::Delete(const std::string& /*name*/) { Abstract("Delete"); }

TAfsIterator* TAfsVolume::OpenIterator() { Abstract("OpenIterator"); }

void TAfsVolume::CloseIterator(TAfsIterator* /*iterator*/) { Abstract("CloseIterator"); }

// Descriptor.

void TAfsDescriptor::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = AdvCast<const TAfsDescriptor>(source);
  // The inherited part is already copied when a source of the wrong class is refused here.
  if (!other) throw EAdvAssign(this, source);
  size_ = other->size_;
  modified_ = other->modified_;
}

void TAfsDescriptor::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Size").DefineInteger64(size_);
  filer.Field("Modified").DefineReal(modified_);
}

// Stream.

TAfsVolume& TAfsStream::Bound(const char* method) const {
  // Takes the caller's method name so that the error tells which operation was tried. Error has to
  // raise, because the next line dereferences the volume.
  if (!volume_) Error(method, "File is not open.");
  return *volume_;
}

void TAfsStream::Read(void* buffer, int32_t count) { Bound("Read").Read(handle_, buffer, count); }

void TAfsStream::Write(const void* buffer, int32_t count) {
  Bound("Write").Write(handle_, buffer, count);
}

// Size 100 at position 30 gives 70. Both values are asked of the volume on each call, and an
// unbound stream reports GetSize or GetPosition as the failing method, not Readable.
int64_t TAfsStream::Readable() const { return GetSize() - GetPosition(); }

int64_t TAfsStream::GetPosition() const { return Bound("GetPosition").GetFilePosition(handle_); }

void TAfsStream::SetPosition(int64_t position) {
  Bound("SetPosition").SetPosition(handle_, position);
}

int64_t TAfsStream::GetSize() const { return Bound("GetSize").GetFileSize(handle_); }

void TAfsStream::SetSize(int64_t /*size*/) { Error("SetSize", "Not implemented"); }

// Entity.

TAfsEntity::TAfsEntity() : stream_(MakeRef<TAfsStream>()) {}

TAfsEntity::~TAfsEntity() {
  try {
    // Named with its class because a descendant's part is already gone here. The volume is still
    // held: members are released only after this body.
    TAfsEntity::Close();
  } catch (...) {
    // A destructor cannot report; the handle is taken back all the same.
  }
}

double TAfsEntity::GetModified() {
  if (!stream_->IsBound()) Error("GetModified", "File is not open.");
  return stream_->Volume()->GetFileModified(stream_->Handle());
}

void TAfsEntity::SetModified(double modified) {
  if (!stream_->IsBound()) Error("SetModified", "File is not open.");
  stream_->Volume()->SetFileModified(stream_->Handle(), modified);
}

// The volume is tested before anything is closed. Close is virtual, so reopening a container also
// empties its list. When OpenFile raises, Bind is not reached and the stream stays unbound.
void TAfsEntity::Open() {
  if (!volume_) Error("Open", "AFS volume not assigned.");
  // Opened again: the handle held so far goes back first, not lost.
  Close();
  const TAfsHandle handle = volume_->OpenFile(Name(), mode_, share_);
  stream_->Bind(volume_.get(), handle);
}

void TAfsEntity::Close() {
  if (!stream_->IsBound()) return;
  // Volume and handle are copied first, since Bind clears both and CloseFile still needs them.
  TAfsVolume* volume = stream_->Volume();
  const TAfsHandle handle = stream_->Handle();
  // Unbound first: a failing CloseFile has still taken the handle back.
  stream_->Bind(nullptr, 0);
  volume->CloseFile(handle);
}

// The mode and share are stored, so a later plain Open uses them again.
void TAfsEntity::OpenWithMode(uint8_t mode, uint8_t share) {
  mode_ = mode;
  share_ = share;
  Open();
}

void TAfsEntity::OpenFile(std::string_view name, uint8_t mode, uint8_t share) {
  SetName(name);
  OpenWithMode(mode, share);
}

// The stream and its handle are not copied: an open source keeps its handle to itself, and this
// entity needs its own Open to get one.
void TAfsEntity::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = AdvCast<const TAfsEntity>(source);
  if (!other) throw EAdvAssign(this, source);
  SetVolume(other->volume_.get());
  mode_ = other->mode_;
  share_ = other->share_;
}

// Entities and containers.

TAfsEntities::TAfsEntities() { SetSearchKey(new TAfsObject); }

TAfsContainer::TAfsContainer() : entities_(MakeRef<TAfsEntities>()) { entities_->SetCapacity(37); }

// The inherited Open comes first: it checks that a volume is set, which the walk relies on, and
// its call to Close empties Entities, so a second Open does not add to the old list. When the walk
// fails, the entity stays open with the entries inserted so far, until Close.
void TAfsContainer::Open() {
  inherited::Open();
  TAfsVolume* volume = Volume();
  TAfsIterator* iterator = volume->OpenIterator();
  try {
    iterator->First();
    while (iterator->More()) {
      // Current belongs to the iterator and changes with Next, so the list gets a clone.
      entities_->Insert(AdvClone(iterator->Current()));
      iterator->Next();
    }
  } catch (...) {
    volume->CloseIterator(iterator);
    throw;
  }
  // Stands outside the try block, so that an error raised by this call does not lead to a second
  // CloseIterator.
  volume->CloseIterator(iterator);
}

void TAfsContainer::Close() {
  entities_->Clear();
  inherited::Close();
}

// Lists.

namespace {

// A place may hold no object: it sorts as an empty name.
std::string_view NameOf(const TAdvObject* item) {
  return item ? std::string_view(static_cast<const TAfsObject*>(item)->Name()) : std::string_view();
}

}  // namespace

int32_t TAfsList::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  const int c = StringCompareInsensitive(NameOf(a), NameOf(b));
  // Reduces the result to its sign: -32 gives 0 - 1 = -1, 5 gives 1 - 0 = 1, and equal names give
  // 0.
  return (c > 0) - (c < 0);
}

TAfsEntity* TAfsList::GetEntity(int32_t index) const {
  return AdvCast<TAfsEntity>(GetObject(index));
}

// Iterator.

TAfsIterator::TAfsIterator() : details_(MakeRef<TAfsDescriptor>()) {}

TAfsEntity* TAfsIterator::Current() { throw EAdvanced(this, "Current", "Abstract Error"); }

// Hands out the same object on each call, reset so that no size or time of the entry before shows
// through. The name is not reset, so a descendant sets it as well.
TAfsDescriptor* TAfsIterator::Details() {
  details_->SetSize(0);
  details_->SetModified(-1);
  return details_.get();
}
