/*
 * Loads a shared library, calls its argument-less exports by name and unloads it. Lookups through
 * GetProc need the active flag, so Open sets it before calling the library's "Open", and Close,
 * which clears it first, looks its export up directly. What an export raises is turned into text
 * while the library is still loaded, then raised as EAdvLibrary.
 */
#include "foundation/threads/AdvLibraries.h"

#include <exception>

#include "platform/Libraries.h"

namespace {

using TProcedure = void (*)();
using TFunction = int32_t (*)();

}  // namespace

// Rethrows the exception being handled to learn its type, so it must be called inside a handler:
// with no exception active, a bare throw terminates the program.
std::string ExportFailure(const char* name) {
  try {
    throw;
  } catch (const std::exception& e) {
    return std::string("Export ") + name + " failed: " + e.what();
  } catch (...) {
    return std::string("Export ") + name + " raised an unknown exception";
  }
}

TAdvLibrary::~TAdvLibrary() {
  try {
    Close();
  } catch (const EAdvLibrary&) {
    // A destructor cannot report it; the handle is gone either way.
  }
}

void TAdvLibrary::Error(const std::string& method, const std::string& message) const {
  throw EAdvLibrary(this, method, file_name_ + ": " + message);
}

void TAdvLibrary::Open(const std::string& file_name) {
  if (active_) return;
  file_name_ = file_name;
  handle_ = platform::LibraryOpen(file_name);
  if (!handle_) Error("Open", "Unable to open library");
  active_ = true;
  CallProcedure("Open");
}

void TAdvLibrary::Close() {
  if (!active_) return;
  // Cleared before anything can fail, so a second Close, such as the destructor's after an error
  // here, returns at once.
  active_ = false;
  // The library is freed even when its "Close" fails.
  std::string failure;
  if (auto close = reinterpret_cast<TProcedure>(platform::LibrarySymbol(handle_, "Close"))) {
    try {
      close();
    } catch (...) {
      failure = ExportFailure("Close");
    }
  }
  void* handle = handle_;
  handle_ = nullptr;
  if (!platform::LibraryClose(handle)) {
    Error("Close",
          "Unable to free library. Handle: " + std::to_string(reinterpret_cast<uintptr_t>(handle)));
  }
  if (!failure.empty()) Error("Close", failure);
}

void* TAdvLibrary::GetProc(const char* name) const {
  return active_ ? platform::LibrarySymbol(handle_, name) : nullptr;
}

void TAdvLibrary::CallProcedure(const char* name) const {
  auto procedure = reinterpret_cast<TProcedure>(GetProc(name));
  if (!procedure) return;
  try {
    procedure();
  } catch (...) {
    Error(name, ExportFailure(name));
  }
}

int32_t TAdvLibrary::CallFunction(const char* name) const {
  auto function = reinterpret_cast<TFunction>(GetProc(name));
  if (!function) return 0;
  // Holds the text so that Error is called only after the handler has been left and the export's
  // exception is done with.
  std::string failure;
  try {
    return function();
  } catch (...) {
    failure = ExportFailure(name);
  }
  Error(name, failure);
  return 0;  // not reached (Error raises)
}

bool ClassIsByName(TAdvClass klass, std::string_view class_name) {
  return klass && klass->IsClassByName(class_name);
}

bool ObjectIsClassByName(const TAdvObject* object, TAdvClass klass) {
  return object && klass && object->ClassType().IsClassByName(*klass);
}
