// A loader library whose exports raise exceptions of its own, built in
// variants (see CMakeLists.txt): RAISE_IN names the export that raises,
// "Open", "Loaders" or "Close", and RAISE_OTHER makes it raise something that is no
// std::exception. "Open" registers the library's loader class with the class
// factory before it raises.

#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvVersions.h"
#include "model/loaders/LoaderClasses.h"

ADV_VERSION_EXPORTS("Vorlex Loader 4.3", 4, 3, 0, 3)

namespace {

class ERaisingLibrary : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRaisingLoader : public TLoader {
  ADV_CLASS(TRaisingLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Raising"; }
};

TLoaderClasses* g_registry = nullptr;

void RaiseIn(std::string_view export_name) {
  if (export_name != RAISE_IN) return;
#ifdef RAISE_OTHER
  throw 7;
#else
  throw ERaisingLibrary(std::string(export_name) + " refused by the raising library");
#endif
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void Open() {
  Factory().Register(&TRaisingLoader::ClassInfo());
  g_registry = MakeRef<TLoaderClasses>().release();
  g_registry->Add(&TRaisingLoader::ClassInfo(), "TfrmLoader");
  RaiseIn("Open");
}

__attribute__((visibility("default"))) void Close() {
  AdvFree(g_registry);
  g_registry = nullptr;
  RaiseIn("Close");
}

__attribute__((visibility("default"))) TLoaderClasses* Loaders() {
  RaiseIn("Loaders");
  return g_registry;
}
}
