// A loader library for the import tests, built from the format frame as the
// real library is: one stream loader, "Fake", whose three formats are told
// apart by the first line of a log:
//   "#fake hits"      each line "<user> <bytes>" is a hit;
//   "#fake raising"   as above, but a line "bad ..." raises EFakeRecord, an
//                     exception class of this library's own;
//   "#fake shut"      opening the format raises EFakeOpen.
// Its "Open" registers the loader class with the class factory and builds the
// registry; the loader registers its format classes when made. Its "Close"
// releases the registry and removes its factory entries, as the real library
// does.

#include <string>
#include <string_view>
#include <utility>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvVersions.h"
#include "loader/StreamLoaders.h"
#include "loader/TextFormats.h"
#include "model/hits/Hits.h"
#include "model/loaders/Libraries.h"
#include "model/loaders/LoaderClasses.h"
#include "platform/Libraries.h"

ADV_VERSION_EXPORTS("Vorlex Loader 4.3", 4, 3, 0, 7)

namespace {

ADV_EXCEPTION(EFakeRecord, EFormat);
ADV_EXCEPTION(EFakeOpen, EFormat);

bool FirstLineIs(std::string_view head, std::string_view line) {
  return head.substr(0, line.size()) == line &&
         (head.size() == line.size() || head[line.size()] == '\r' || head[line.size()] == '\n');
}

class TFakeHitFormat : public TTextFormat {
  ADV_CLASS(TFakeHitFormat, TTextFormat)
  ADV_FORMAT_NAME("Fake hits")

  static bool Recognise(std::string_view head) { return FirstLineIs(head, "#fake hits"); }

  bool IsHeaderLine(std::string_view line, int32_t /*line_number*/) override {
    return line.starts_with('#');
  }
  bool ParseLine(std::string_view line, THit& hit) override {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    hit.SetSource(line.substr(0, space));
    hit.SetBytesOut(static_cast<uint32_t>(ParseInt(line.substr(space + 1))));
    return true;
  }
};

class TFakeRaisingFormat : public TFakeHitFormat {
  ADV_CLASS(TFakeRaisingFormat, TFakeHitFormat)
  ADV_FORMAT_NAME("Fake raising")

  static bool Recognise(std::string_view head) { return FirstLineIs(head, "#fake raising"); }

  bool ParseLine(std::string_view line, THit& hit) override {
    if (line.starts_with("bad"))
      throw EFakeRecord(this, "ParseLine", "Fake refuses '" + std::string(line) + "'");
    return TFakeHitFormat::ParseLine(line, hit);
  }
};

class TFakeShutFormat : public TFakeHitFormat {
  ADV_CLASS(TFakeShutFormat, TFakeHitFormat)
  ADV_FORMAT_NAME("Fake shut")

  static bool Recognise(std::string_view head) { return FirstLineIs(head, "#fake shut"); }

  void Open() override { throw EFakeOpen(this, "Open", "Fake format will not open"); }
};

class TFakeLoader : public TStreamLoader {
  ADV_CLASS(TFakeLoader, TStreamLoader)

  TFakeLoader() {
    RegisterFormat<TFakeHitFormat>();
    RegisterFormat<TFakeRaisingFormat>();
    RegisterFormat<TFakeShutFormat>();
  }
  void GetFormatName(std::string& name) const override { name = "Fake"; }

 protected:
  ~TFakeLoader() override = default;
};

TLoaderClasses* g_registry = nullptr;

const void* ThisLibrary() {
  return platform::LibraryOfAddress(reinterpret_cast<const void*>(&ThisLibrary));
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void Open() {
  AdvFree(std::exchange(g_registry, nullptr));
  Factory().Register(&TFakeLoader::ClassInfo());
  g_registry = MakeRef<TLoaderClasses>().release();
  g_registry->Add(&TFakeLoader::ClassInfo(), "TfrmLoader");
}

__attribute__((visibility("default"))) void Close() {
  AdvFree(std::exchange(g_registry, nullptr));
  UnregisterLibraryClasses(Factory(), ThisLibrary());
}

__attribute__((visibility("default"))) TLoaderClasses* Loaders() { return g_registry; }
}
