#pragma once

// Owning lists of stream objects: files and buffers.

#include <cstdint>

#include "foundation/collections/AdvLists.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/AdvMemories.h"

// A list of files (TAdvFile or descendants).
class TAdvFiles : public TAdvList {
  ADV_CLASS(TAdvFiles, TAdvList)

  // Borrowed.
  TAdvFile* GetFile(int32_t index) const { return static_cast<TAdvFile*>(GetObject(index)); }
  // Stores a file, taking over the caller's reference; the file it replaces
  // is not released (see SetObject).
  void SetFile(int32_t index, TAdvFile* file) { SetObject(index, file); }

  const TAdvClassInfo& ItemClass() const override { return TAdvFile::ClassInfo(); }
};

// A list of buffers (TAdvBuffer or descendants).
class TAdvBuffers : public TAdvList {
  ADV_CLASS(TAdvBuffers, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TAdvBuffer::ClassInfo(); }
};
