// Damaged files that fuzzing the readers found, kept as they were found (the
// same files are the fuzz targets' regression inputs). Each must raise one of
// the system's exceptions from any stream: no crash, no endless loop, and no
// allocation by a size the file merely claims.

#include <functional>
#include <string>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "foundation/collections/AdvTrees.h"
#include "foundation/documents/AdvHolders.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/FoundationClasses.h"
#include "tests/TestData.h"
#include "tests/foundation/persistence/SourcesTesting.h"

namespace {

std::string Finding(const std::string& name) {
  return ReadWholeFile((TestDataFolder() / "foundation/persistence/data/findings" / name).string());
}

// The most resident memory the process has had, in bytes.
int64_t PeakResident() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t{usage.ru_maxrss} * 1024;
}

using TRead = std::function<void(TAdvStream*)>;

void ReadBuffer(TAdvStream* stream) {
  auto reader = TAdvFiler::CreateOn<TAdvBinaryReader>(stream);
  MakeRef<TAdvBuffer>()->Load(*reader);
}

void ReadAnyObject(TAdvStream* stream) {
  auto reader = TAdvFiler::CreateOn<TAdvReader>(stream);
  TRef<TAdvObject> object;
  reader->DefineObject(object);
}

void ReadXMLHolders(TAdvStream* stream) {
  MakeRef<TAdvHolders>()->LoadFromStreamWith(stream, &TAdvXMLReader::ClassInfo());
}

void ReadXMLTree(TAdvStream* stream) {
  auto tree = MakeRef<TAdvTree>();
  tree->AddChild();
  tree->LoadFromStreamWith(stream, &TAdvXMLReader::ClassInfo());
}

TEST(Findings, DamagedFilesRaiseFromAnyStream) {
  RegisterFoundationClasses();
  struct Case {
    std::string file;
    std::size_t skip;  // leading bytes the fuzz target took for itself
    TRead read;
    std::string message;  // a part of it; empty: any of the system's exceptions
  };
  const Case cases[] = {
      {"binary_reader/binary-1-buffer-size-2g.bin", 0, ReadBuffer, ""},
      {"binary_reader/binary-1-buffer-size-2g.bin", 1, ReadBuffer, ""},
      {"binary_reader/binary-1-fuzzer-oom-86db5e00", 0, ReadBuffer, ""},
      {"binary_reader/binary-1-fuzzer-oom-86db5e00", 1, ReadBuffer, ""},
      {"binary_reader/binary-1-fuzzer-timeout-43c6b33b", 0, ReadBuffer, ""},
      {"binary_reader/binary-1-fuzzer-timeout-43c6b33b", 1, ReadBuffer, ""},
      {"tagged_reader/binary-1-tagged-buffer-size-2g.bin", 0, ReadAnyObject, ""},
      {"tagged_reader/tagged-1-nested-lists-8000.bin", 0, ReadAnyObject,
       "(TAdvReader.DefineObject): Objects are nested deeper than 256 levels"},
      {"xml_filer/xml-1-close-tag.xml", 0, ReadXMLHolders, "Expected a value but found '</x>'"},
      {"xml_filer/xml-1-unknown-element.xml", 0, ReadXMLHolders,
       "Expected a value but found '<x>'"},
      {"xml_filer/xml-1-fuzzer-timeout-5b164dd5", 0, ReadXMLHolders,
       "Expected a value but found '<objebject>'"},
      {"xml_filer/xml-2-tree-nil-use-after-free.xml", 0, ReadXMLTree,
       "Expected '/nil' but found '/x'"},
      {"xml_filer/xml-2-fuzzer-crash-9deea80f", 0, ReadXMLTree, "Expected token '</'"},
  };
  for (const Case& c : cases) {
    const std::string bytes = Finding(c.file).substr(c.skip);
    for (TSourceKind kind : kSourceKinds) {
      SCOPED_TRACE(c.file + " less " + std::to_string(c.skip) + " through " + SourceName(kind));
      TSource source(kind, bytes);
      const int64_t before = PeakResident();
      const std::string message = TextOf([&] { c.read(source.Stream()); });
      EXPECT_NE(message, "<nothing raised>");
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
      EXPECT_LT(PeakResident() - before, int64_t{64} << 20);
    }
  }
}

}  // namespace
