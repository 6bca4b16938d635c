#pragma once

#include <exception>
#include <string>

namespace tidewatch {

// The program's errors. Text is UTF-8.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The silent kind: it ends a handler and shows nothing.
class EAbort : public Exception {
 public:
  EAbort() : Exception("Operation aborted") {}
};

// A call that the object's state does not allow.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

[[noreturn]] void Abort();

// "%s" in `format` replaced by `arg`, as the program's messages use it.
std::string Format(const std::string& format, const std::string& arg);

}  // namespace tidewatch
