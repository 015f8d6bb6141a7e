// A program start in miniature, for the single-instance tests:
//
//   app_instance_probe NAME MODE [TEXT] [EXPECTED]
//
// takes the instance lock of NAME and looks for its window. Found: forwards
// MODE ("activate", "task" or "storage", with TEXT) and exits 1 when the
// owner answered as expected (1 for a text, 0 for activate), 2 otherwise.
// Not found: opens the window, lets go of the lock and serves messages until
// EXPECTED (default 0) have come or ten seconds passed; exits 100 plus the
// number received. 3 on any failure.

#include <cstdlib>
#include <string>

#include "app/Automations.h"
#include "platform/Files.h"

namespace {

int Forward(TAutomation& window, const std::string& mode, const std::string& text) {
  if (mode == "activate") {
    window.SendActivate();
    return 1;
  }
  uint32_t answer =
      window.Send(mode == "task" ? TAutomation::kRunTask : TAutomation::kOpenStorage,
                  static_cast<uint32_t>(platform::ProcessId()), text);
  return answer == 1 ? 1 : 2;
}

int Serve(TAutomation& window, int expected) {
  int received = 0;
  window.OnActivate = [&](TAdvObject*) {};
  window.OnRunTask = [&](TAdvObject*, const std::string&) {};
  window.OnOpenStorage = [&](TAdvObject*, const std::string&) {};
  for (int step = 0; step < 100 && received < expected; ++step) {
    received += window.ProcessMessages(100);
  }
  return 100 + received;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 3;
  const std::string mode = argv[2];
  const std::string text = argc > 3 ? argv[3] : "";
  const int expected = argc > 4 ? std::atoi(argv[4]) : 0;
  try {
    TRef<TAutomation> window(new TAutomation());
    window->SetName(argv[1]);
    window->Acquire();
    window->Find();
    if (window->Exists()) {
      const int code = Forward(*window, mode, text);
      window->Close();
      window->Release();
      return code;
    }
    window->Open();
    window->Release();
    return Serve(*window, expected);
  } catch (...) {
    return 3;
  }
}
