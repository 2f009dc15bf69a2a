// Runtime errors: one exception type carrying the runtime's error number and text.
#pragma once
#include <stdexcept>
#include <string>

namespace tw {

enum ErrorNumber : int {
  kErrOverflow = 6,
  kErrSubscript = 9,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrBadFileNameOrNumber = 52,
  kErrFileNotFound = 53,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrInvalidProperty = 380,
  kErrCancel = 32755,
};

// Standard description of a runtime error number ("Overflow", "Subscript out of range" ...).
std::string ErrorText(int number);

class BasicError : public std::runtime_error {
 public:
  explicit BasicError(int number) : BasicError(number, ErrorText(number)) {}
  BasicError(int number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  int Number() const { return number_; }
  std::string Description() const { return what(); }

 private:
  int number_;
};

[[noreturn]] inline void RaiseError(int number) { throw BasicError(number); }
[[noreturn]] inline void RaiseError(int number, const std::string& text) { throw BasicError(number, text); }

}  // namespace tw
