#pragma once

// What the input tests share: the registered classes, a round trip through
// the tagged form, and a stream input over a stream the test supplies.

#include <string>

#include "foundation/objects/AdvObjects.h"
#include "foundation/FoundationClasses.h"
#include "foundation/streams/AdvMemories.h"
#include "model/ModelClasses.h"
#include "model/inputs/StreamInputs.h"

namespace input_testing {

inline void RegisterClasses() {
  RegisterFoundationClasses();
  RegisterModelClasses();
}

// The object's tagged bytes.
inline TRef<TAdvStretchMemory> Saved(TAdvPersistent& object) {
  auto memory = MakeRef<TAdvStretchMemory>();
  object.SaveToStream(memory.get());
  memory->SetPosition(0);
  return memory;
}

// A fresh object of the class of `original` loaded from its saved bytes.
template <class T>
TRef<T> RoundTrip(T& original) {
  auto memory = Saved(original);
  TRef<T> back(static_cast<T*>(original.ClassType().CreateInstance()));
  back->LoadFromStream(memory.get());
  return back;
}

// A stream input read from a stream the test holds, with the modified time
// the test gives it (0: none, as an input that cannot tell).
class TTestStreamInput : public TStreamInput {
  ADV_CLASS(TTestStreamInput, TStreamInput)

  void SetSource(TAdvAccessStream* stream) { stream_ = TRef<TAdvAccessStream>::Linked(stream); }
  TAdvAccessStream* GetStream() override {
    return stream_ ? stream_.get() : TStreamInput::GetStream();
  }
  void SetModified(double modified) { modified_ = modified; }
  double GetModified() const override { return modified_; }

 private:
  TRef<TAdvAccessStream> stream_;
  double modified_ = 0;
};

inline TRef<TAdvMemory> MemoryOf(const std::string& bytes) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  memory->SetPosition(0);
  return memory;
}

}  // namespace input_testing
