/*
 * Builds the texts that exceptions carry and reads them back from a caught exception. The
 * EAdvanced constructor composes the full text once, and the derived constructors only prepare its
 * method and reason. ExceptionText and ExceptionReason then pick the full or the bare form,
 * falling back to what() for foreign exceptions.
 */
#include "foundation/objects/AdvExceptions.h"

#include "foundation/objects/AdvObjects.h"

EAdvanced::EAdvanced(const TAdvObject* sender, std::string method, std::string message)
    : method_(std::move(method)), reason_(std::move(message)), sender_(sender) {
  // The parameters were moved from above, so the text is built from the members. A TAdvObject
  // refusing a null source gives "(TAdvObject.Assign): Source not assigned".
  if (sender_) {
    sender_class_ = sender_->ClassName();
    text_ = "(" + sender_class_ + "." + method_ + "): " + reason_;
  } else if (!method_.empty()) {
    text_ = "(" + method_ + "): " + reason_;
  } else {
    text_ = reason_;
  }
}

namespace {
std::string AssignMessage(const TAdvObject* source) {
  if (!source) return "Source not assigned";
  return std::string("Invalid source type \"") + source->ClassName() + "\"";
}
}  // namespace

EAdvAssign::EAdvAssign(const TAdvObject* sender, const TAdvObject* source)
    : EAdvanced(sender, "Assign", AssignMessage(source)) {}

EAdvFile::EAdvFile(const TAdvObject* file, const std::string& file_name,
                   const std::string& message, std::string method)
    : EAdvanced(file, std::move(method), message + ": '" + file_name + "'"),
      file_name_(file_name) {}

EUnsupportedAPI::EUnsupportedAPI(std::string function_name)
    : EAdvanced(nullptr, std::move(function_name), "Not supported on this platform.") {}

const std::exception* ExceptionCurrent() {
  std::exception_ptr current = std::current_exception();
  if (!current) return nullptr;
  // An exception_ptr gives no access to its object, so it is rethrown and caught by reference. A
  // thrown value not derived from std::exception answers null, just as outside a handler.
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    // The handler that called us keeps the object alive.
    return &e;
  } catch (...) {
    return nullptr;
  }
}

std::string ExceptionText(const std::exception& e) {
  if (auto* adv = dynamic_cast<const EAdvanced*>(&e)) return adv->Message();
  return e.what();
}

std::string ExceptionReason(const std::exception& e) {
  if (auto* adv = dynamic_cast<const EAdvanced*>(&e)) return adv->Reason();
  return e.what();
}
