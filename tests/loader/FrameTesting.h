#pragma once

// What the frame tests share: the registered classes, stream inputs over
// bytes, and three fake formats with head tests of their own.

#include <string>
#include <string_view>

#include "foundation/persistence/AdvFactories.h"
#include "loader/FormatClasses.h"
#include "loader/FrameClasses.h"
#include "loader/StreamFormats.h"
#include "loader/StreamLoaders.h"
#include "model/hits/Hits.h"
#include "tests/model/inputs/InputTesting.h"

namespace frame_testing {

inline void RegisterClasses() {
  input_testing::RegisterClasses();
  RegisterFrameClasses(Factory());
}

// Heads beginning "#Alpha".
class TAlphaFormat : public TStreamFormat {
  ADV_CLASS(TAlphaFormat, TStreamFormat)
  static bool Recognise(std::string_view head) { return head.starts_with("#Alpha"); }
};

// Heads holding "beta" anywhere.
class TBetaFormat : public TStreamFormat {
  ADV_CLASS(TBetaFormat, TStreamFormat)
  static bool Recognise(std::string_view head) { return head.find("beta") != head.npos; }
};

// Named otherwise than by its class; heads beginning with the UTF-8 "café".
class TGammaFormat : public TStreamFormat {
  ADV_CLASS(TGammaFormat, TStreamFormat)
  ADV_FORMAT_NAME("Gamma Log")
  static bool Recognise(std::string_view head) { return head.starts_with("caf\xC3\xA9"); }
};

// A descendant that keeps its parent's name and head test.
class TGammaExtendedFormat : public TGammaFormat {
  ADV_CLASS(TGammaExtendedFormat, TGammaFormat)
};

class TTestLoader : public TStreamLoader {
  ADV_CLASS(TTestLoader, TStreamLoader)
  TTestLoader() {
    RegisterFormat<TAlphaFormat>();
    RegisterFormat<TBetaFormat>();
    RegisterFormat<TGammaFormat>();
  }
};

class TSingleLoader : public TStreamLoader {
  ADV_CLASS(TSingleLoader, TStreamLoader)
  TSingleLoader() { RegisterFormat<TBetaFormat>(); }
};

// A stream input named `name` over its own copy of `bytes`.
inline TRef<input_testing::TTestStreamInput> InputOf(const std::string& bytes,
                                                     std::string_view name = "access.log") {
  auto input = MakeRef<input_testing::TTestStreamInput>();
  input->SetName(name);
  input->SetSource(input_testing::MemoryOf(bytes).get());
  return input;
}

// Reads the whole input through the format, which the loader prepares once
// the input is set, as an import does; answers the hits given.
inline int64_t ReadAllHits(TLoader& loader, TStreamFormat& format, TStreamInput& input) {
  format.SetInput(&input);
  loader.PrepareFormat(format);
  input.Open();
  format.Open();
  auto hit = MakeRef<THit>();
  int64_t hits = 0;
  while (format.More()) {
    int64_t bytes = 0;
    hits += format.ReadHitCounted(*hit, bytes);
  }
  format.Close();
  return hits;
}

// The bytes of `text` as UTF-16 (ASCII only), little- or big-endian.
inline std::string Utf16(std::string_view text, bool big_endian = false) {
  std::string out;
  for (char c : text) {
    if (big_endian) out += '\0';
    out += c;
    if (!big_endian) out += '\0';
  }
  return out;
}

}  // namespace frame_testing
