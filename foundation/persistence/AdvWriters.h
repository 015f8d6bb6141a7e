#pragma once

// The writing filers: TAdvWriter writes the tagged form, TAdvBinaryWriter the
// plain binary form (the grammar is in AdvFilers.h).

#include "foundation/persistence/AdvFilers.h"

class TAdvWriter : public TAdvFiler {
  ADV_CLASS(TAdvWriter, TAdvFiler)
  ADV_FILER_OVERLOADS;

  // Writes the bytes to the stream.
  void Transfer(void* buffer, int32_t count) override;
  // Writes the one type byte.
  void DefineValue(TAdvFilerType type) override;

  // The 32-bit length, then the bytes.
  void DefineString(std::string& value) override;
  // One length byte, then the bytes; a longer text is cut to at most 255 bytes
  // at a character boundary (the variable is left as it is).
  void DefineShortString(std::string& value) override;
  // `count` as the 32-bit length, then `count` bytes.
  void DefineBinary(void* buffer, int32_t count) override;
  // Type Object, one length byte (the low 8 bits of the name's length), then
  // that many bytes of the name.
  void DefineClass(std::string& name) override;
  // No object: Nil. Otherwise the object's GetClassName with DefineClass, then
  // its Save (DefineBegin, Define, DefineEnd). The object must be a
  // TAdvPersistent, nested no deeper than kMaxObjectDepth.
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& expected) override;
};

class TAdvBinaryWriter : public TAdvWriter {
  ADV_CLASS(TAdvBinaryWriter, TAdvWriter)

  // No type bytes in this form.
  void DefineValue(TAdvFilerType /*type*/) override {}
};
