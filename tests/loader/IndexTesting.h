#pragma once

// What the index format tests share: an import run over an input as the
// program drives it, each hit written as one line of text, and the issues
// the run raised.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvNetworks.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"
#include "model/inputs/Issues.h"
#include "model/inputs/StreamInputs.h"
#include "tests/model/loaders/DatesTesting.h"

namespace index_testing {

using Texts = std::vector<std::string>;

// "date user site resource query method code bytes-in bytes-out protocol".
inline std::string Describe(const THit& hit) {
  std::string text = dates_testing::Stamp(hit.DateTime());
  for (std::string_view part :
       {hit.Source(), hit.Destination(), hit.Resource(), hit.Query(), hit.Method()}) {
    text += ' ';
    text += part.empty() ? std::string_view("~") : part;
  }
  for (int64_t number : {int64_t{hit.StatusCode()}, int64_t{hit.BytesIn()}, int64_t{hit.BytesOut()},
                         int64_t{hit.Protocol()}}) {
    text += ' ' + std::to_string(number);
  }
  return text;
}

// The keys an object stores, in their order (as the forms that store keys
// see them).
class TKeyRecorder : public TAdvFiler {
 public:
  Texts keys;
  TAdvFiler& Field(std::string_view name) override {
    keys.emplace_back(name);
    return *this;
  }
};

inline Texts KeysOf(TAdvPersistent& object) {
  TKeyRecorder recorder;
  object.Define(recorder);
  return recorder.keys;
}

// The issue messages of the input.
inline Texts IssuesOf(TStreamInput& input) {
  Texts messages;
  for (int32_t i = 0; i < input.Issues()->Count(); ++i) {
    messages.push_back(input.Issues()->GetIssue(i)->Message());
  }
  return messages;
}

// Opens input and format, reads at most `limit` lines and closes both;
// the hits as Describe writes them. A failing line becomes an issue.
inline Texts Import(TTextFormat& format, TStreamInput& input, int limit = 1 << 30) {
  Texts hits;
  auto hit = MakeRef<THit>();
  format.SetInput(&input);
  input.Open();
  format.Open();
  for (int n = 0; n < limit && format.More(); ++n) {
    try {
      if (format.ReadHit(*hit)) hits.push_back(Describe(*hit));
    } catch (const EAdvanced& e) {
      format.RecordException(e);
    }
  }
  format.Close();
  input.Close();
  return hits;
}

// Import through a new `Format` on the input that `loader` prepares, as an
// import makes one for each run.
template <class Format, class Loader>
Texts ImportPrepared(Loader& loader, TStreamInput& input, int limit = 1 << 30) {
  auto format = MakeRef<Format>();
  format->SetInput(&input);
  loader.PrepareFormat(*format);
  return Import(*format, input, limit);
}

}  // namespace index_testing
