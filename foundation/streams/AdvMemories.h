#pragma once

// Memory as a stream: TAdvBuffer (an owned block of bytes), TAdvMemory (an
// access stream over a buffer of fixed capacity) and TAdvStretchMemory (one
// that grows as it is written).

#include <cstdint>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvStreams.h"

// An owned block of bytes. Stored as Field("Size") DefineInteger of the
// capacity, then Field("Data") DefineBinary of the bytes, inside its own
// Begin/End group.
class TAdvBuffer : public TAdvPersistent {
  ADV_CLASS(TAdvBuffer, TAdvPersistent)

  TAdvBuffer() = default;
  // With `capacity` bytes (their values undefined).
  static TRef<TAdvBuffer> CreateCapacity(int32_t capacity);

  uint8_t* Data() const { return data_; }
  int32_t Capacity() const { return capacity_; }
  // Reallocates to exactly `capacity` bytes when different: bytes up to the
  // smaller size are kept, new bytes are undefined.
  void SetCapacity(int32_t capacity);

  // The source's capacity and bytes.
  void Assign(const TAdvObject* source) override;
  void Load(TAdvFiler& filer) override;
  void Save(TAdvFiler& filer) override;

 protected:
  ~TAdvBuffer() override;

 private:
  uint8_t* data_ = nullptr;
  int32_t capacity_ = 0;
};

// An access stream over a buffer. Size is the number of valid bytes; reads
// stay within Size and writes within the capacity (EAdvMemory otherwise).
class TAdvMemory : public TAdvAccessStream {
  ADV_CLASS(TAdvMemory, TAdvAccessStream)
  ADV_RAISES(EAdvMemory)

  TAdvMemory();
  static TRef<TAdvMemory> CreateCapacity(int32_t capacity);

  int32_t GetCapacity() const { return buffer_->Capacity(); }
  // Reallocates the buffer; Size is cut to the new capacity.
  void SetCapacity(int32_t capacity);
  // Address of the first byte; valid until the capacity changes.
  uint8_t* GetData() const { return buffer_->Data(); }
  TAdvBuffer* Buffer() const { return buffer_.get(); }

  // Copies `count` bytes at Position; raises when fewer than `count` bytes of
  // data are left.
  void Read(void* buffer, int32_t count) override;
  // Copies `count` bytes to Position and sets Size to the new Position (a
  // write in the middle of the data cuts Size back to its end); raises when
  // the capacity has no room for them.
  void Write(const void* buffer, int32_t count) override;
  // Size - Position.
  int64_t Readable() const override { return size_ - position_; }
  int64_t BytesLeft() const override { return Readable(); }
  // The bytes from Position to Size.
  std::span<const uint8_t> Buffered() const override {
    if (!current_ || position_ >= size_) return {};
    return {current_, static_cast<std::size_t>(size_ - position_)};
  }
  void Skip(int32_t count) override;
  // Capacity - Position.
  int64_t Writeable() const override { return GetCapacity() - position_; }
  int64_t GetPosition() const override { return position_; }
  // Refuses a negative position.
  void SetPosition(int64_t position) override;
  int64_t GetSize() const override { return size_; }
  // Grows the capacity to `size` when it is smaller; Position is not moved.
  void SetSize(int64_t size) override;

  // Position 0.
  virtual void Reset();
  // Recomputes the address of the byte at Position.
  virtual void RefreshCurrent();

 protected:
  // The byte at Position; none when Position lies beyond the capacity.
  uint8_t* Current() const { return current_; }
  // Moves Position and Current by `count` bytes within the buffer.
  void Advance(int32_t count) {
    position_ += count;
    current_ += count;
  }
  void SetSizeField(int64_t size) { size_ = size; }

 private:
  TRef<TAdvBuffer> buffer_;
  int64_t size_ = 0;
  uint8_t* current_ = nullptr;
  int64_t position_ = 0;
};

// A memory stream whose capacity grows when a write needs more room: to the
// largest of capacity + count, twice the capacity and Position + count, so
// that appending costs linear time overall.
class TAdvStretchMemory : public TAdvMemory {
  ADV_CLASS(TAdvStretchMemory, TAdvMemory)

  void Write(const void* buffer, int32_t count) override;
};
