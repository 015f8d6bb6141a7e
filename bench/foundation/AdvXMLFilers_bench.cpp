// Throughput of the XML writer and reader on a settings-like document: a few
// hundred values in nested sections and a list of recent paths, saved through
// a 4,096-byte cache adapter as a document file would be.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvMemories.h"

namespace {

enum class TBenchMode : uint8_t { Off, Daily, Weekly };

// One section of settings: the mix of kinds a settings page keeps.
class TBenchSection : public TAdvPersistent {
  // The caption holds "<", ">" and "&", which the writer has to escape and the reader to restore.
  ADV_CLASS(TBenchSection, TAdvPersistent)
  std::string caption = "Summary <Users> & Sites";
  std::string folder = "/home/analyst/Reports/Monthly";
  int32_t width = 640;
  int32_t height = 480;
  // Above the largest int32_t, so it needs the unsigned field kind used in Define.
  uint32_t colour = 0xFFEECC00u;
  // Beyond 32 bits, so that the 64-bit field kind gets a value that needs it.
  int64_t limit = 5000000000;
  double threshold = 0.85;
  double offset = -1.5E-7;
  bool enabled = true;
  TBenchMode mode = TBenchMode::Weekly;

  // Used for writing and reading alike: the filer either takes the values from these members or
  // puts them there.
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Caption").DefineString(caption);
    filer.Field("Folder").DefineString(folder);
    filer.Field("Width").DefineInteger(width);
    filer.Field("Height").DefineInteger(height);
    filer.Field("Colour").DefineCardinal(colour);
    filer.Field("Limit").DefineInteger64(limit);
    filer.Field("Threshold").DefineReal(threshold);
    filer.Field("Offset").DefineReal(offset);
    filer.Field("Enabled").DefineBoolean(enabled);
    filer.Field("Mode").DefineEnumerated(mode);
  }
};

class TBenchSettings : public TAdvPersistent {
  ADV_CLASS(TBenchSettings, TAdvPersistent)
  std::vector<TRef<TBenchSection>> sections;
  // Made with the object, so that settings have a list from the start, before Settings() adds
  // paths or a reader loads them.
  TRef<TAdvStrings> recent = MakeRef<TAdvStrings>();

  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    // The number of sections is not stored as a field: the loop follows the size of the vector. A
    // reader must therefore size the vector first; with an empty one no section would be asked
    // for.
    for (std::size_t i = 0; i < sections.size(); ++i) {
      // The index makes each name unique and ties it to a place: Section0, Section1 and so on.
      filer.Field("Section" + std::to_string(i)).DefineObject(sections[i]);
    }
    filer.Field("Recent").DefineObject(recent);
  }
};

TRef<TBenchSettings> Settings(int section_count) {
  Factory().RegisterArray(
      {&TBenchSection::ClassInfo(), &TBenchSettings::ClassInfo(), &TAdvStrings::ClassInfo()});
  auto settings = MakeRef<TBenchSettings>();
  // The sections all keep their default values, so the document's size depends on their number
  // alone: 40 sections of ten fields give 400 values.
  for (int i = 0; i < section_count; ++i) settings->sections.push_back(MakeRef<TBenchSection>());
  for (int i = 0; i < 30; ++i) {
    settings->recent->Add("/var/log/proxy/access-2024-03-" + std::to_string(i) + ".log");
  }
  return settings;
}

void BM_WriteXML(benchmark::State& state) {
  auto settings = Settings(static_cast<int>(state.range(0)));
  auto memory = MakeRef<TAdvStretchMemory>();
  int64_t bytes = 0;
  for (auto _ : state) {
    // Without this the memory would keep the former document, and the size added below would not
    // be that of one pass.
    memory->SetSize(0);
    memory->Reset();
    auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(memory.get());
    // The class passed here selects the XML form; the object's own Define stays the same for
    // whichever filer is used.
    settings->SaveToStreamWith(adapter.get(), &TAdvXMLWriter::ClassInfo());
    // Pushes out what the adapter still caches, so that the size read next is that of the complete
    // document.
    adapter->Flush();
    bytes += memory->GetSize();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteXML)->Arg(40);

void BM_ReadXML(benchmark::State& state) {
  const int section_count = static_cast<int>(state.range(0));
  auto settings = Settings(section_count);
  auto memory = MakeRef<TAdvStretchMemory>();
  // The document is written once before timing starts, and every iteration parses the same bytes.
  settings->SaveToStreamWith(memory.get(), &TAdvXMLWriter::ClassInfo());
  int64_t bytes = 0;
  for (auto _ : state) {
    memory->Reset();
    auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(memory.get());
    auto loaded = MakeRef<TBenchSettings>();
    // Gives Define as many empty handles as the document has sections. The count must match the
    // one passed to Settings().
    loaded->sections.resize(static_cast<std::size_t>(section_count));
    loaded->LoadFromStreamWith(adapter.get(), &TAdvXMLReader::ClassInfo());
    // back() requires at least one section, so the benchmark's argument must not be 0.
    benchmark::DoNotOptimize(loaded->sections.back().get());
    bytes += memory->GetSize();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadXML)->Arg(40);

}  // namespace
