#pragma once

// The exceptions of the system's own code. Every failure is an EAdvanced
// descendant raised through the failing object's Error, naming the method.
//
// Text of an exception, chosen in this order:
//   sender present:            "(%s.%s): %s"  class name, method, reason
//   no sender, method given:   "(%s): %s"     method, reason
//   otherwise:                 "%s"           reason

#include <exception>
#include <string>

class TAdvObject;

class EAdvanced : public std::exception {
 public:
  EAdvanced(const TAdvObject* sender, std::string method, std::string message);
  // No sender.
  EAdvanced(std::string method, std::string message)
      : EAdvanced(nullptr, std::move(method), std::move(message)) {}

  const char* what() const noexcept override { return text_.c_str(); }

  // The full text.
  const std::string& Message() const { return text_; }
  // The message without decoration; what the user is shown.
  const std::string& Reason() const { return reason_; }
  const std::string& MethodName() const { return method_; }
  // The object whose Error raised this; not linked, so valid only while the
  // raising object lives. SenderClassName stays valid.
  const TAdvObject* Sender() const { return sender_; }
  const std::string& SenderClassName() const { return sender_class_; }

  virtual const char* ClassName() const { return "EAdvanced"; }

 private:
  std::string method_;
  std::string reason_;
  const TAdvObject* sender_;
  std::string sender_class_;
  std::string text_;
};

#define ADV_EXCEPTION(Name, Parent)                                   \
  class Name : public Parent {                                        \
   public:                                                            \
    using Parent::Parent;                                             \
    const char* ClassName() const override { return #Name; }          \
  }

ADV_EXCEPTION(EAdvStream, EAdvanced);
ADV_EXCEPTION(EAdvMemory, EAdvanced);
ADV_EXCEPTION(EAdvTextAdapter, EAdvanced);
ADV_EXCEPTION(EAdvItems, EAdvanced);
ADV_EXCEPTION(EAdvIterator, EAdvanced);
ADV_EXCEPTION(EAdvFiler, EAdvanced);
ADV_EXCEPTION(EAdvRegistry, EAdvanced);
ADV_EXCEPTION(EAdvFactory, EAdvanced);
ADV_EXCEPTION(EAdvLibrary, EAdvanced);
ADV_EXCEPTION(EAdvTransport, EAdvanced);
ADV_EXCEPTION(EAdvGZip, EAdvanced);
ADV_EXCEPTION(EAdvBzip, EAdvanced);
ADV_EXCEPTION(EAdvTCP, EAdvanced);
ADV_EXCEPTION(EAdvSMTP, EAdvanced);
ADV_EXCEPTION(EAdvMAPI, EAdvanced);
ADV_EXCEPTION(EAdvSearch, EAdvanced);
ADV_EXCEPTION(EAdvScheduled, EAdvanced);

// CheckAssignable's refusals, method "Assign": "Source not assigned" for no
// source, "Invalid source type \"<class>\"" for a source of another class.
class EAdvAssign : public EAdvanced {
 public:
  using EAdvanced::EAdvanced;
  EAdvAssign(const TAdvObject* sender, const TAdvObject* source);
  const char* ClassName() const override { return "EAdvAssign"; }
};

// A failure of a file; the reason is "%s: '%s'" (message, file name).
class EAdvFile : public EAdvanced {
 public:
  EAdvFile(const TAdvObject* file, const std::string& file_name, const std::string& message,
           std::string method);
  const std::string& FileName() const { return file_name_; }
  const char* ClassName() const override { return "EAdvFile"; }

 private:
  std::string file_name_;
};

// A system function bound at run time that the running system lacks: no
// sender, the function's name as the method, "Not supported on this platform."
class EUnsupportedAPI : public EAdvanced {
 public:
  using EAdvanced::EAdvanced;
  explicit EUnsupportedAPI(std::string function_name);
  const char* ClassName() const override { return "EUnsupportedAPI"; }
};

// A socket or internet failure, with the system's error code.
class EAdvInternet : public EAdvanced {
 public:
  EAdvInternet(const TAdvObject* sender, std::string method, std::string message,
               int error_code = 0)
      : EAdvanced(sender, std::move(method), std::move(message)), error_code_(error_code) {}
  int ErrorCode() const { return error_code_; }
  const char* ClassName() const override { return "EAdvInternet"; }

 private:
  int error_code_;
};

// A failure of the word-processor writer, with the text of the underlying
// failure.
class EAdvWord : public EAdvanced {
 public:
  EAdvWord(const TAdvObject* sender, std::string method, std::string message,
           std::string underlying = {})
      : EAdvanced(sender, std::move(method), std::move(message)),
        underlying_(std::move(underlying)) {}
  const std::string& UnderlyingText() const { return underlying_; }
  const char* ClassName() const override { return "EAdvWord"; }

 private:
  std::string underlying_;
};

// The exception being handled, or none outside a handler. Valid while the
// handler runs.
const std::exception* ExceptionCurrent();

// The full text of any exception: EAdvanced's message or what().
std::string ExceptionText(const std::exception& e);

// What the user is shown of an exception: the reason alone.
std::string ExceptionReason(const std::exception& e);

// Declares the Error override of a class that raises its own exception class.
#define ADV_RAISES(ExceptionClass)                                                  \
  [[noreturn]] void Error(const std::string& method, const std::string& message) \
      const override {                                                           \
    throw ExceptionClass(this, method, message);                                 \
  }
