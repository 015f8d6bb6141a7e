// A loader library for the binding tests, built in several generations from
// this one source (see CMakeLists.txt): every generation has a loader named
// "Shared", whose description is the generation's version, and one named
// TEST_OWN_NAME of its own. Its "Open" registers both with the class factory,
// as a real library does; its "Close" releases the registry but leaves the
// factory alone, like a library that does not clean up after itself.
//
// Loading it sets the environment variable TALLADOR_TEST_LOADER_RAN, so a
// test can tell whether any of its code ran.

#include <cstdlib>
#include <string>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvVersions.h"
#include "model/loaders/LoaderClasses.h"

// TEST_VERSION is four numbers with commas: expanded before the macro sees it.
#define TEST_VERSION_EXPORTS(...) ADV_VERSION_EXPORTS(__VA_ARGS__)
TEST_VERSION_EXPORTS(TEST_CATEGORY, TEST_VERSION)

namespace {

#define TEST_TEXT2(...) #__VA_ARGS__
#define TEST_TEXT(...) TEST_TEXT2(__VA_ARGS__)

// In an unnamed namespace, so that each generation keeps its own classes
// however the libraries are loaded.
class TSharedLoader : public TLoader {
  ADV_CLASS(TSharedLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = "Shared"; }
  void GetDescription(std::string& text) const override { text = TEST_TEXT(TEST_VERSION); }
};

class TOwnLoader : public TLoader {
  ADV_CLASS(TOwnLoader, TLoader)
  void GetFormatName(std::string& name) const override { name = TEST_OWN_NAME; }
};

TLoaderClasses* g_registry = nullptr;

__attribute__((constructor)) void NoteLoaded() { setenv("TALLADOR_TEST_LOADER_RAN", "1", 1); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void Open() {
  Factory().RegisterArray({&TSharedLoader::ClassInfo(), &TOwnLoader::ClassInfo()});
  g_registry = MakeRef<TLoaderClasses>().release();
  g_registry->Add(&TSharedLoader::ClassInfo(), "TfrmShared");
  g_registry->Add(&TOwnLoader::ClassInfo(), "TfrmOwn");
}

__attribute__((visibility("default"))) void Close() {
  AdvFree(g_registry);
  g_registry = nullptr;
}

__attribute__((visibility("default"))) TLoaderClasses* Loaders() { return g_registry; }
}
