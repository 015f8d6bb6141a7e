#pragma once

#include <string>

namespace platform {

// The demangled type name of the exception being handled ("int",
// "std::runtime_error"); empty outside a handler. For handlers of foreign
// objects, which carry no message of their own.
std::string CurrentExceptionTypeName();

}  // namespace platform
