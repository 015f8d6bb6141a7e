#pragma once

// The reading filers: TAdvReader reads the tagged form, TAdvBinaryReader the
// plain binary form (the grammar is in AdvFilers.h).
//
// Stored files are outside input: a stored length above kReadStep is checked
// against the bytes the stream holds (when it can tell) before anything is
// allocated, longer texts grow only as their bytes arrive, and objects nested
// deeper than kMaxObjectDepth raise "Objects are nested deeper than 256
// levels"; truncated or garbage input raises EAdvFiler or the stream's own
// exception (EAdvStream, EAdvMemory, EAdvFile, a decompressor's).

#include "foundation/persistence/AdvFilers.h"

class TAdvReader : public TAdvFiler {
  ADV_CLASS(TAdvReader, TAdvFiler)
  ADV_FILER_OVERLOADS;

  void SetStream(TAdvStream* stream) override;

  // Reads the bytes from the stream.
  void Transfer(void* buffer, int32_t count) override;

  // The type code of the next value; the byte is read once and kept for the
  // next DefineValue.
  TAdvFilerType Peek() override;
  // Takes the peeked byte, or reads one; another code than `expected` raises
  // "Expected '%s', but found '%s'".
  void DefineValue(TAdvFilerType expected) override;

  void DefineString(std::string& value) override;
  // In this form, the values the stream holds in memory (Buffered) are taken
  // from there, many at once; the forms derived from it read as the base.
  int32_t ReadStrings(const std::function<void(std::string_view)>& add) override;
  void DefineShortString(std::string& value) override;
  // Reads the stored length, at most `count`, into `buffer`; bytes beyond the
  // stored length are left as they were.
  void DefineBinary(void* buffer, int32_t count) override;
  void DefineBinaryBytes(std::string& bytes, int32_t count) override;
  void DefineClass(std::string& name) override;
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) override;

 protected:
  // The byte a Peek read and no DefineValue took yet.
  bool HasLookAhead() const { return look_ahead_ >= 0; }
  void ClearLookAhead() { look_ahead_ = -1; }

 private:
  // Reads the length of a binary value and checks it against `count` and
  // the stream.
  int32_t BinaryLength(int32_t count);
  // Checks a stored length before the bytes are read.
  void CheckLength(const char* method, int64_t length);
  // Reads `length` bytes into `value`, growing it no faster than bytes arrive.
  void ReadText(std::string& value, int32_t length);

  int look_ahead_ = -1;  // 0..255 once peeked; a stored 0 is a value too
};

class TAdvBinaryReader : public TAdvReader {
  ADV_CLASS(TAdvBinaryReader, TAdvReader)

  // No type bytes in this form.
  void DefineValue(TAdvFilerType /*expected*/) override {}
  // Raises "No look ahead allowed on a binary reader." (so objects, lists and
  // tables cannot be read in this form).
  TAdvFilerType Peek() override;
};
