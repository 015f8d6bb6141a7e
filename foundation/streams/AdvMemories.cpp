/*
 * Keeps bytes in one heap block and offers them as a stream. TAdvBuffer owns the block and can
 * save and load it through a filer. TAdvMemory adds a size, a position and current_, a pointer
 * into the block that goes stale whenever the block moves or the position is set, which is why
 * those paths end in RefreshCurrent. TAdvStretchMemory enlarges the block before it lets the
 * inherited Write copy.
 */
#include "foundation/streams/AdvMemories.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/persistence/AdvFilers.h"

// Buffer.

TRef<TAdvBuffer> TAdvBuffer::CreateCapacity(int32_t capacity) {
  auto buffer = MakeRef<TAdvBuffer>();
  buffer->SetCapacity(capacity);
  return buffer;
}

TAdvBuffer::~TAdvBuffer() { std::free(data_); }

void TAdvBuffer::SetCapacity(int32_t capacity) {
  if (capacity == capacity_) return;
  if (capacity < 0) Error("SetCapacity", "Invalid capacity " + std::to_string(capacity));
  // Handled apart because realloc with a size of 0 has no dependable result across C libraries.
  if (capacity == 0) {
    std::free(data_);
    data_ = nullptr;
  } else {
    // Held in a local first: when realloc fails, the old block is still valid and data_ must go on
    // owning it. Bytes gained by growing are not initialized.
    void* data = std::realloc(data_, static_cast<std::size_t>(capacity));
    if (!data) Error("SetCapacity", "Unable to allocate " + std::to_string(capacity) + " bytes");
    data_ = static_cast<uint8_t*>(data);
  }
  capacity_ = capacity;
}

void TAdvBuffer::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  CheckAssignable(source);
  auto* other = static_cast<const TAdvBuffer*>(source);
  SetCapacity(other->capacity_);
  // With a capacity of 0 there is no block, and memcpy must not be given null pointers.
  if (capacity_ > 0) std::memcpy(data_, other->data_, static_cast<std::size_t>(capacity_));
}

// Size and Data must be written in the order in which Load reads them. Data carries a length of
// its own, so Load sees two lengths and has to reconcile them.
void TAdvBuffer::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  int32_t size = capacity_;
  filer.Field("Size").DefineInteger(size);
  filer.Field("Data").DefineBinary(data_, capacity_);
  filer.DefineEnd();
}

void TAdvBuffer::Load(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  int32_t size = 0;
  filer.Field("Size").DefineInteger(size);
  // The size comes from the file: it must fit in what the stream still holds
  // when the stream can tell, and it is allocated only after the bytes
  // arrived, so a large size needs as many bytes behind it.
  const int64_t left = filer.StreamBytesLeft();
  if (size < 0 || (left >= 0 && size > left)) {
    filer.Error("Load", "Invalid stored buffer size " + std::to_string(size));
  }
  std::string bytes;
  filer.Field("Data").DefineBinaryBytes(bytes, size);
  // A large Size must be matched by as many bytes of data, or a few stored bytes could cause a
  // huge allocation. Up to kReadStep, shorter data is accepted.
  if (size > kReadStep && bytes.size() < static_cast<std::size_t>(size)) {
    filer.Error("Load", "Stored buffer size " + std::to_string(size) + " exceeds its " +
                            std::to_string(bytes.size()) + " bytes of data");
  }
  SetCapacity(size);
  // Clears what short data does not cover: a Size of 10 with 4 bytes of data gives those 4 bytes
  // and 6 zeros.
  if (size > 0) std::memset(data_, 0, static_cast<std::size_t>(size));
  std::copy(bytes.begin(), bytes.end(), data_);
  filer.DefineEnd();
}

// Memory stream.

TAdvMemory::TAdvMemory() : buffer_(MakeRef<TAdvBuffer>()) {}

TRef<TAdvMemory> TAdvMemory::CreateCapacity(int32_t capacity) {
  auto memory = MakeRef<TAdvMemory>();
  memory->SetCapacity(capacity);
  return memory;
}

// Shrinking cuts the size to the new capacity but leaves the position, which may then lie beyond
// it. The refresh is needed in any case, since the block may have moved.
void TAdvMemory::SetCapacity(int32_t capacity) {
  buffer_->SetCapacity(capacity);
  size_ = std::min<int64_t>(size_, capacity);
  RefreshCurrent();
}

void TAdvMemory::RefreshCurrent() {
  // A position equal to the capacity is still a valid end pointer; one beyond it has no address,
  // so the pointer is null. Read and Write compare their count with what remains before they use
  // it.
  current_ = position_ <= GetCapacity() ? GetData() + position_ : nullptr;
}

void TAdvMemory::Reset() {
  position_ = 0;
  RefreshCurrent();
}

void TAdvMemory::SetPosition(int64_t position) {
  if (position < 0) Error("SetPosition", "Invalid position " + std::to_string(position));
  position_ = position;
  RefreshCurrent();
}

void TAdvMemory::SetSize(int64_t size) {
  if (size < 0 || size > INT32_MAX) Error("SetSize", "Invalid size " + std::to_string(size));
  // Grows to exactly the size asked for and never shrinks, so SetSize(0) keeps the block for
  // reuse. The position is left alone.
  if (GetCapacity() < size) SetCapacity(static_cast<int32_t>(size));
  size_ = size;
}

void TAdvMemory::Read(void* buffer, int32_t count) {
  if (count <= 0) return;
  // Negative when the position is past the size: Size 10 and Position 12 give -2, so a read of
  // even 1 byte raises, and the message reports 0 left.
  const int64_t left = size_ - position_;
  if (count > left) {
    Error("Read", "Unable to read " + std::to_string(count) +
                      " bytes: " + std::to_string(std::max<int64_t>(left, 0)) + " left");
  }
  std::memcpy(buffer, current_, static_cast<std::size_t>(count));
  Advance(count);
}

void TAdvMemory::Skip(int32_t count) {
  if (count < 0 || count > Readable()) {
    Error("Skip", "Unable to skip " + std::to_string(count) + " bytes: " +
                      std::to_string(std::max<int64_t>(Readable(), 0)) + " left");
  }
  Advance(count);
}

void TAdvMemory::Write(const void* buffer, int32_t count) {
  if (count <= 0) return;
  const int64_t room = GetCapacity() - position_;
  if (count > room) {
    Error("Write", "Unable to write " + std::to_string(count) + " bytes: room for " +
                       std::to_string(std::max<int64_t>(room, 0)));
  }
  std::memcpy(current_, buffer, static_cast<std::size_t>(count));
  Advance(count);
  // A write ends the contents where it stops: with Size 10, writing 3 bytes at position 2 leaves
  // Size 5.
  size_ = position_;
}

// Stretching memory stream.

void TAdvStretchMemory::Write(const void* buffer, int32_t count) {
  if (count > 0 && Writeable() < count) {
    const int64_t capacity = GetCapacity();
    // Doubling keeps many small writes from reallocating each time. With capacity 100 and position
    // 90, 50 bytes give max(150, 200, 140) = 200, and 300 bytes give max(400, 200, 390) = 400. The
    // last term covers a position set far beyond the block.
    const int64_t wanted = std::max({capacity + count, 2 * capacity, GetPosition() + count});
    if (GetPosition() + count > INT32_MAX) {
      Error("Write", "Unable to grow the memory beyond 2 GB");
    }
    // The check above has shown that the end of this write fits in 32 bits, so capping the wanted
    // capacity still leaves enough room.
    SetCapacity(static_cast<int32_t>(std::min<int64_t>(wanted, INT32_MAX)));
  }
  inherited::Write(buffer, count);
}
