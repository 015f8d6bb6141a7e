#pragma once

// A persistent class with one field of each kind that a filer defines (no
// binary), for round trips through the filers that carry Define lists
// elsewhere than in a byte stream.

#include <cstdint>
#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvPersistents.h"

class TTestKinds : public TAdvPersistent {
  ADV_CLASS(TTestKinds, TAdvPersistent)

  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Flag").DefineBoolean(flag);
    filer.Field("Integer").DefineInteger(integer);
    filer.Field("Cardinal").DefineCardinal(cardinal);
    filer.Field("Large").DefineInteger64(large);
    filer.Field("Small").DefineInteger16(small);
    filer.Field("Tiny").DefineInteger8(tiny);
    filer.Field("Real").DefineReal(real);
    filer.Field("Letter").DefineCharacter(letter);
    filer.Field("Text").DefineString(text);
    filer.Field("Short").DefineShortString(short_text);
    filer.Field("Choice").DefineEnumerated(choice);
    filer.Field("Bits").DefineSet(bits);
  }

  // Values that differ from the defaults in every byte that matters.
  void Fill() {
    flag = true;
    integer = -123456;
    cardinal = 4000000000u;
    large = -(int64_t{1} << 40) - 5;
    small = -2;
    tiny = 250;
    real = -1.25e-3;
    letter = 'Q';
    text = "Grüße \"quoted\"\r\nsecond line";
    short_text = std::string(300, 'x');
    choice = 3;
    bits = 0x8421;
  }

  bool flag = false;
  int32_t integer = 0;
  uint32_t cardinal = 0;
  int64_t large = 0;
  int16_t small = 0;
  uint8_t tiny = 0;
  double real = 0;
  char letter = ' ';
  std::string text;
  std::string short_text;
  uint8_t choice = 0;
  uint16_t bits = 0;
};

// Every field of two objects, and the short text cut to 255 bytes on the way.
inline void ExpectSameKinds(const TTestKinds& read, const TTestKinds& written) {
  EXPECT_EQ(read.flag, written.flag);
  EXPECT_EQ(read.integer, written.integer);
  EXPECT_EQ(read.cardinal, written.cardinal);
  EXPECT_EQ(read.large, written.large);
  EXPECT_EQ(read.small, written.small);
  EXPECT_EQ(read.tiny, written.tiny);
  EXPECT_EQ(read.real, written.real);
  EXPECT_EQ(read.letter, written.letter);
  EXPECT_EQ(read.text, written.text);
  EXPECT_EQ(read.short_text, written.short_text.substr(0, 255));
  EXPECT_EQ(read.choice, written.choice);
  EXPECT_EQ(read.bits, written.bits);
}
