// A tiny loadable library for the loaded-library tests: its "Open" and
// "Close" entry points count their calls where the test can see them;
// two more raise.

#include <cstdint>
#include <stdexcept>

namespace {
int32_t g_opens = 0;
int32_t* g_closes = nullptr;
class ETestLibrary : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
}  // namespace

extern "C" {

void Open() { ++g_opens; }

void Close() {
  if (g_closes) ++*g_closes;
}

int32_t OpenCount() { return g_opens; }

int32_t Answer() { return 42; }

// Raise what only this library knows: its own class, or no std::exception.
int32_t Refuse() { throw ETestLibrary("refused by the test library"); }
void Throw() { throw 7; }

// The counter that Close increments; it must outlive the library's Close.
void WatchClose(int32_t* counter) { g_closes = counter; }
}
