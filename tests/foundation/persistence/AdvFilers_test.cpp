// The tagged and the plain binary form, byte for byte, and round trips of
// every value kind through both.

#include "foundation/persistence/AdvFilers.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

// One byte wide, so an enumerated value is stored as a single byte, as the Enumerated case below
// shows.
enum class TColour : uint8_t { Red, Green, Blue };

// One field of every kind that both forms carry.
class TEveryValue : public TAdvPersistent {
  ADV_CLASS(TEveryValue, TAdvPersistent)

  bool boolean = false;
  int32_t integer = 0;
  int64_t integer64 = 0;
  uint32_t cardinal = 0;
  int16_t integer16 = 0;
  uint8_t integer8 = 0;
  double real = 0;
  char character = 0;
  std::string short_string;
  std::string string;
  uint8_t binary[6] = {};
  TColour colour = TColour::Red;
  uint8_t set[5] = {};

  // Used for both saving and loading: the filer decides whether each variable is written or
  // overwritten. Keys are not stored, so the order and kinds of these calls are the format itself,
  // and swapping two lines would change the bytes.
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Boolean").DefineBoolean(boolean);
    filer.Field("Integer").DefineInteger(integer);
    filer.Field("Integer64").DefineInteger64(integer64);
    filer.Field("Cardinal").DefineCardinal(cardinal);
    filer.Field("Integer16").DefineInteger16(integer16);
    filer.Field("Integer8").DefineInteger8(integer8);
    filer.Field("Real").DefineReal(real);
    filer.Field("Character").DefineCharacter(character);
    filer.Field("ShortString").DefineShortString(short_string);
    filer.Field("String").DefineString(string);
    filer.Field("Binary").DefineBinary(binary, sizeof binary);
    filer.Field("Colour").DefineEnumerated(colour);
    filer.Field("Set").DefineSet(set);
  }

  // The real is compared by its bytes, because == would call -0.0 equal to 0.0 and a NaN unequal
  // to itself. The padding between fields is left out by comparing field by field.
  bool SameAs(const TEveryValue& o) const {
    return boolean == o.boolean && integer == o.integer && integer64 == o.integer64 &&
           cardinal == o.cardinal && integer16 == o.integer16 && integer8 == o.integer8 &&
           std::memcmp(&real, &o.real, sizeof real) == 0 && character == o.character &&
           short_string == o.short_string && string == o.string &&
           std::memcmp(binary, o.binary, sizeof binary) == 0 && colour == o.colour &&
           std::memcmp(set, o.set, sizeof set) == 0;
  }
};

// Builds three sets of values: variant 0 has the minimum integers, -0.0 and a NUL inside the
// string, variant 1 a denormal real, and variant 2 a NaN. Variants 1 and 2 share most other
// fields.
TRef<TEveryValue> Extremes(int variant) {
  auto v = MakeRef<TEveryValue>();
  v->boolean = variant % 2 == 0;
  v->integer = variant == 0 ? std::numeric_limits<int32_t>::min() : 123456789;
  // 2^40 + 7 does not fit in 32 bits, so a filer that cut the value short would return 7.
  v->integer64 = variant == 0 ? std::numeric_limits<int64_t>::min() : (int64_t{1} << 40) + 7;
  // 2147483648 is one above the largest int32_t, so it shows whether the unsigned value survives
  // being stored like an Integer.
  v->cardinal = variant == 0 ? 0xFFFFFFFFu : 2147483648u;
  v->integer16 = variant == 0 ? -1 : -32768;
  v->integer8 = variant == 0 ? 255 : 1;
  v->real = variant == 0 ? -0.0 : (variant == 1 ? 1e-310 : std::nan(""));
  v->character = variant == 0 ? '\0' : '\xE9';
  // 255 is the most that the one-byte length of a short string can express.
  v->short_string = std::string(255, variant == 0 ? 's' : '\xFF');
  // The explicit length of 10 keeps the text after the NUL, which a C string constructor would
  // drop. 70000 exceeds 65535 and so needs more than two bytes of length.
  v->string = variant == 0 ? std::string("nul\0inside", 10) : std::string(70000, 'x');
  for (int i = 0; i < 6; ++i) v->binary[i] = static_cast<uint8_t>(0xF0 + i * variant);
  v->colour = variant == 0 ? TColour::Blue : TColour::Green;
  // The shift is at most 4 + 2 = 6, so the bit stays within the byte.
  for (int i = 0; i < 5; ++i) v->set[i] = static_cast<uint8_t>(1 << (i + variant));
  return v;
}

// Each value kind written alone: its tagged bytes. The plain form is the same
// without the type byte, and nothing for Begin, End and Nil.
struct Golden {
  const char* kind;
  // Takes the base filer, so one function drives both the tagged and the plain writer.
  std::function<void(TAdvFiler&)> define;
  std::string tagged;
};

// In the tagged form the type number comes first, then the payload with its low byte first.
// Strings and binaries have a four-byte length, short strings and class names a one-byte length,
// and sets none. Each function uses a local variable because the Define calls take references, as
// they must to be able to load.
std::vector<Golden> GoldenCases() {
  return {
      {"Boolean",
       [](TAdvFiler& f) {
         bool v = true;
         f.DefineBoolean(v);
       },
       Bytes({1, 1})},
      {"Integer",
       [](TAdvFiler& f) {
         int32_t v = -2;
         f.DefineInteger(v);
       },
       Bytes({2, 0xFE, 0xFF, 0xFF, 0xFF})},
      {"Cardinal",
       [](TAdvFiler& f) {
         // Cardinal shares type 2 with Integer: 0xFFFFFFFE gives the same bytes as the -2 above,
         // so the stored data alone cannot tell which was meant.
         uint32_t v = 0xFFFFFFFE;
         f.DefineCardinal(v);
       },
       Bytes({2, 0xFE, 0xFF, 0xFF, 0xFF})},
      {"String",
       [](TAdvFiler& f) {
         std::string v = "ab";
         f.DefineString(v);
       },
       Bytes({3, 2, 0, 0, 0, 'a', 'b'})},
      {"Real",
       [](TAdvFiler& f) {
         // 1.5 is 0x3FF8000000000000 as an IEEE double; with the low byte first, its two nonzero
         // bytes come last.
         double v = 1.5;
         f.DefineReal(v);
       },
       Bytes({4, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F})},
      {"Binary",
       [](TAdvFiler& f) {
         uint8_t v[3] = {1, 2, 3};
         f.DefineBinary(v, 3);
       },
       Bytes({5, 3, 0, 0, 0, 1, 2, 3})},
      {"Enumerated",
       [](TAdvFiler& f) {
         TColour v = TColour::Blue;
         f.DefineEnumerated(v);
       },
       Bytes({6, 2})},
      {"Class",
       [](TAdvFiler& f) {
         std::string v = "TAdvStrings";
         f.DefineClass(v);
       },
       Bytes({7, 11}) + "TAdvStrings"},
      {"Begin", [](TAdvFiler& f) { f.DefineBegin(); }, Bytes({8})},
      {"End", [](TAdvFiler& f) { f.DefineEnd(); }, Bytes({9})},
      {"Nil",
       [](TAdvFiler& f) {
         TAdvObject* v = nullptr;
         f.DefineObject(v);
       },
       Bytes({10})},
      {"Integer64",
       [](TAdvFiler& f) {
         int64_t v = -3;
         f.DefineInteger64(v);
       },
       Bytes({11, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"Integer16",
       [](TAdvFiler& f) {
         int16_t v = -1;
         f.DefineInteger16(v);
       },
       Bytes({12, 0xFF, 0xFF})},
      {"Integer8",
       [](TAdvFiler& f) {
         uint8_t v = 200;
         f.DefineInteger8(v);
       },
       Bytes({13, 200})},
      {"ShortString",
       [](TAdvFiler& f) {
         std::string v = "xyz";
         f.DefineShortString(v);
       },
       Bytes({14, 3, 'x', 'y', 'z'})},
      {"Set",
       [](TAdvFiler& f) {
         // Unlike the Binary case, no length is stored, so the reading side must ask for the same
         // number of bytes.
         uint8_t v[3] = {0x81, 0, 0x10};
         f.DefineSet(v, 3);
       },
       Bytes({15, 0x81, 0, 0x10})},
      {"Character",
       [](TAdvFiler& f) {
         char v = 'Q';
         f.DefineCharacter(v);
       },
       Bytes({16, 'Q'})},
  };
}

TEST(AdvFilers, EachKindHasItsBytes) {
  for (const Golden& c : GoldenCases()) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(Written<TAdvWriter>(c.define), c.tagged);
    // A single byte is a type with nothing after it, as for Begin, End and Nil, and the plain
    // writer must then produce nothing at all.
    const bool payload_free = c.tagged.size() == 1;
    EXPECT_EQ(Written<TAdvBinaryWriter>(c.define), payload_free ? "" : c.tagged.substr(1));
  }
}

TEST(AdvFilers, ObjectIsClassNameThenGroup) {
  RegisterTestClasses();
  auto chain = PairOf("a", PairOf("b"));
  auto memory = MakeRef<TAdvStretchMemory>();
  chain->SaveToStream(memory.get());
  // Read from the left: class name (7) of 9 letters, Begin (8), string (3) of length 1, Nil (10)
  // for the absent partner, End (9). The number 9 thus occurs both as a length and as the End
  // type.
  const std::string group_b = Bytes({7, 9}) + "TTestPair" + Bytes({8, 3, 1, 0, 0, 0, 'b', 10, 9});
  EXPECT_EQ(BytesOf(*memory),
            Bytes({7, 9}) + "TTestPair" + Bytes({8, 3, 1, 0, 0, 0, 'a'}) + group_b + Bytes({9}));
  // The plain form keeps the class names and drops every type byte.
  EXPECT_EQ(Written<TAdvBinaryWriter>([&](TAdvFiler& f) {
              // DefineObject takes the pointer by reference, so it needs a variable of its own;
              // chain still owns the object.
              TAdvObject* root = chain.get();
              f.DefineObject(root);
            }),
            Bytes({9}) + "TTestPair" + Bytes({1, 0, 0, 0, 'a', 9}) + "TTestPair" +
                Bytes({1, 0, 0, 0, 'b'}));
}

// The count is 13 bytes for the class name with its type and length, two Begins, 7 bytes for the
// string and two Ends: 13 + 2 + 7 + 2 = 24. The outer pair is the object's group and the inner one
// encloses the string.
TEST(AdvFilers, StringListHoldingAbIs24Bytes) {
  auto strings = MakeRef<TAdvStrings>();
  strings->Add("ab");
  auto memory = MakeRef<TAdvStretchMemory>();
  strings->SaveToStream(memory.get());
  EXPECT_EQ(BytesOf(*memory),
            Bytes({7, 11}) + "TAdvStrings" + Bytes({8, 8, 3, 2, 0, 0, 0, 'a', 'b', 9, 9}));
}

TEST(AdvFilers, EveryKindRoundTripsInBothForms) {
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    auto original = Extremes(variant);
    {
      SCOPED_TRACE("tagged");
      auto memory = MakeRef<TAdvStretchMemory>();
      original->SaveToStream(memory.get());
      // Goes back to the start of what was just written; without it the load would begin at the
      // end of the data.
      memory->Reset();
      auto back = MakeRef<TEveryValue>();
      back->LoadFromStream(memory.get());
      EXPECT_TRUE(back->SameAs(*original));
      // Nothing left over shows that reading used exactly as many bytes as writing produced, which
      // equal values alone would not prove.
      EXPECT_EQ(memory->Readable(), 0);
    }
    {
      SCOPED_TRACE("plain");
      auto memory = MakeRef<TAdvStretchMemory>();
      auto writer = TAdvFiler::CreateOn<TAdvBinaryWriter>(memory.get());
      original->Save(*writer);
      memory->Reset();
      auto reader = TAdvFiler::CreateOn<TAdvBinaryReader>(memory.get());
      auto back = MakeRef<TEveryValue>();
      back->Load(*reader);
      EXPECT_TRUE(back->SameAs(*original));
      EXPECT_EQ(memory->Readable(), 0);
    }
  }
}

TEST(AdvFilers, ShortStringIsCutAtACharacterBoundary) {
  // 254 ASCII bytes, then a two-byte character that would straddle byte 255.
  std::string text = std::string(254, 'a') + "\xC3\xA9" + "tail";
  const std::string bytes = Written<TAdvWriter>([&](TAdvFiler& f) { f.DefineShortString(text); });
  // Taking 255 bytes would keep 0xC3 without its second byte, so the cut falls back to 254 and the
  // stored length says so.
  EXPECT_EQ(bytes, Bytes({14, 254}) + std::string(254, 'a'));
  EXPECT_EQ(text.size(), 260u);  // the variable is left as it was
}

TEST(AdvFilers, KeysAreNotStored) {
  const std::string keyed = Written<TAdvWriter>([](TAdvFiler& f) {
    int32_t v = 7;
    f.Field("Some key").DefineInteger(v);
  });
  EXPECT_EQ(keyed, Bytes({2, 7, 0, 0, 0}));
  auto filer = MakeRef<TAdvFiler>();
  // Field merely holds the key until it is used: PendingName looks at it, and TakeField returns it
  // and clears it, so it cannot carry over to the next value.
  filer->Field("Key");
  EXPECT_EQ(filer->PendingName(), "Key");
  EXPECT_EQ(filer->TakeField(), "Key");
  EXPECT_EQ(filer->PendingName(), "");
}

TEST(AdvFilers, FilerClassIsChecked) {
  auto memory = MakeRef<TAdvMemory>();
  // The class is passed as a run-time value, so the compiler cannot reject a memory class here and
  // CreateOn has to. The message names no class, as there is no sending object.
  EXPECT_EQ(TextOf<EAdvFiler>([&] { TAdvFiler::CreateOn(&TAdvMemory::ClassInfo(), memory.get()); }),
            "(CreateOn): Not a filer class: TAdvMemory");
  EXPECT_EQ(TextOf<EAdvFiler>([&] { MakeRef<TAdvWriter>()->Peek(); }),
            "(TAdvWriter.Peek): No look ahead allowed on this filer.");
}

}  // namespace

namespace {

// A reader that releases the held object and then fails, as a damaged file
// can make a reader do half-way through an object field.
class TReleasingThenFailing : public TAdvFiler {
  ADV_CLASS(TReleasingThenFailing, TAdvFiler)
  ADV_FILER_OVERLOADS;
  // Sets the caller's variable to null before raising, since the object it pointed to has been
  // released by then.
  void DefineObject(TAdvObject*& object, const TAdvClassInfo& /*expected*/) override {
    AdvFree(object);
    object = nullptr;
    Error("DefineObject", "Damaged");
  }
};

// The typed overloads must hand the null back to the caller even though the exception cuts the
// call short. If the handle or raw pointer kept the old address, it would refer to a released
// object, and the handle would release it again.
TEST(AdvFilers, TypedObjectFieldsNeverKeepWhatAFailingReaderReleased) {
  auto filer = MakeRef<TReleasingThenFailing>();
  // The counter is shared with other tests, so the check below compares against its value here
  // instead of resetting it.
  const int destroyed = TTestPair::destroyed;
  TRef<TTestPair> held = PairOf("a");
  EXPECT_EQ(TextOf<EAdvFiler>([&] { filer->DefineObject(held); }),
            "(TReleasingThenFailing.DefineObject): Damaged");
  EXPECT_EQ(held.get(), nullptr);
  // release() leaves this pointer as the sole owner, so the failing reader's AdvFree is what
  // destroys the object.
  TTestPair* raw = PairOf("b").release();
  EXPECT_EQ(TextOf<EAdvFiler>([&] { filer->DefineObject(raw); }),
            "(TReleasingThenFailing.DefineObject): Damaged");
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(TTestPair::destroyed, destroyed + 2);
}

}  // namespace
