#pragma once

// Persistent classes and helpers shared by the persistence tests.

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/streams/AdvMemories.h"
#include "tests/foundation/streams/StreamsTesting.h"

// A named link of a chain: one string and one nested object.
class TTestPair : public TAdvPersistent {
  ADV_CLASS(TTestPair, TAdvPersistent)
  static inline int made = 0;
  static inline int destroyed = 0;

  TTestPair() { ++made; }
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Name").DefineString(name);
    filer.Field("Next").DefineObject(next);
  }
  std::string name;
  TRef<TTestPair> next;

 protected:
  ~TTestPair() override { ++destroyed; }
};

// Another class, to be found where a TTestPair is expected.
class TTestOther : public TAdvPersistent {
  ADV_CLASS(TTestOther, TAdvPersistent)
  static inline int made = 0;
  TTestOther() { ++made; }
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Value").DefineInteger(value);
  }
  int32_t value = 0;
};

// A registered class that is not persistent.
class TTestPlain : public TAdvObject {
  ADV_CLASS(TTestPlain, TAdvObject)
};

inline void RegisterTestClasses() {
  Factory().RegisterArray(
      {&TTestPair::ClassInfo(), &TTestOther::ClassInfo(), &TTestPlain::ClassInfo()});
}

inline TRef<TTestPair> PairOf(const std::string& name, TRef<TTestPair> next = nullptr) {
  auto pair = MakeRef<TTestPair>();
  pair->name = name;
  pair->next = std::move(next);
  return pair;
}

// The bytes of a memory stream.
inline std::string BytesOf(const TAdvMemory& memory) {
  return std::string(reinterpret_cast<const char*>(memory.GetData()),
                     static_cast<std::size_t>(memory.GetSize()));
}

// A memory stream holding `bytes`, positioned at the start.
inline TRef<TAdvMemory> MemoryOf(const std::string& bytes) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  memory->Reset();
  return TRef<TAdvMemory>(memory.release());
}

// Writes with a filer of class W through `define` and answers the bytes.
template <class W, class F>
std::string Written(F&& define) {
  auto memory = MakeRef<TAdvStretchMemory>();
  auto writer = TAdvFiler::CreateOn<W>(memory.get());
  define(static_cast<TAdvFiler&>(*writer));
  return BytesOf(*memory);
}

// Bytes from a list of byte values and texts.
inline std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes += static_cast<char>(value);
  return bytes;
}
