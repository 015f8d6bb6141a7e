#pragma once

// Shared libraries loaded at run time, with their "Open" and "Close" entry
// points, and the class tests by name that recognise objects a loaded library
// made.
//
// A library is loaded from exactly the file named (a relative name against the
// working folder), never from the system's search path.
//
// Whatever an export called through this class raises is caught here and
// raised again as EAdvLibrary with its text ("Export <name> failed: <text>",
// or "Export <name> raised an unknown exception"): an exception of the
// library's own must not outlive the library's code.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvObjects.h"

class TAdvLibrary : public TAdvObject {
  ADV_CLASS(TAdvLibrary, TAdvObject)

  // A new library of class T (this class or a descendant), opened on `file_name`.
  template <class T = TAdvLibrary>
  static TRef<T> CreateOpen(const std::string& file_name) {
    TRef<T> library(new T());
    library->Open(file_name);
    return library;
  }

  // Nothing when already active. Otherwise loads the file, raising "Unable to
  // open library" (method "Open") when it cannot be loaded; then sets Active
  // and calls the export "Open" when there is one (what it raises leaves the
  // library active, for Close to free).
  virtual void Open(const std::string& file_name);
  // Nothing when not active. Otherwise clears Active, calls the export
  // "Close" when there is one and frees the library, raising "Unable to free
  // library. Handle: %d" (method "Close") when the system refuses, and then
  // what the export raised.
  virtual void Close();

  // The address of an export; none when missing or when not active.
  void* GetProc(const char* name) const;
  // Calls the export `name` without arguments when present (method `name`
  // for what it raises).
  void CallProcedure(const char* name) const;
  // The result of the export `name` called without arguments; 0 when missing
  // (method `name` for what it raises).
  int32_t CallFunction(const char* name) const;

  const std::string& FileName() const { return file_name_; }
  bool Active() const { return active_; }
  void* Handle() const { return handle_; }

  // Raises EAdvLibrary whose message is "<file name>: <message>".
  [[noreturn]] void Error(const std::string& method, const std::string& message) const override;

 protected:
  // Closes the library.
  ~TAdvLibrary() override;

 private:
  std::string file_name_;
  void* handle_ = nullptr;
  bool active_ = false;
};

// In a handler of what the export `name` raised: the failure's text, as
// TAdvLibrary raises it. Take it there: the exception's class and text belong
// to the library, gone once the library is unloaded.
std::string ExportFailure(const char* name);

// The class or one of its ancestors has the name `class_name`, ignoring
// ASCII case. No class answers false.
bool ClassIsByName(TAdvClass klass, std::string_view class_name);

// ClassIsByName of the object's class and the name of `klass`: objects made
// inside a loaded library carry that library's copies of the classes, so they
// are recognised by name, never by identity. No object answers false.
bool ObjectIsClassByName(const TAdvObject* object, TAdvClass klass);
