// The one error a control reports to its container: code 0x800A0000 plus the runtime
// error number, a description and a help context. It is a BasicError, so the program's
// error traps see the number as for any runtime error (32755 for a cancelled dialog).
#pragma once
#include <cstdint>
#include <string>

#include "platform/basic/error.h"

namespace tw::com {

constexpr int32_t AutomationCode(int number) { return static_cast<int32_t>(0x800A0000u + static_cast<uint32_t>(number)); }

// Runtime error numbers used by the component model itself.
constexpr int kErrOverflowNumber = 6;
constexpr int kErrTypeMismatchNumber = 13;
constexpr int kErrInvalidIndex = 381;
constexpr int kErrReadOnly = 383;
constexpr int kErrNoSuchMember = 438;
constexpr int kErrWrongArguments = 450;
constexpr int kErrCannotCreate = 429;

class AutomationError : public BasicError {
 public:
  AutomationError(int number, const std::string& description, int helpContext = 0)
      : BasicError(number, description), code_(AutomationCode(number)), helpContext_(helpContext) {}
  int32_t Code() const { return code_; }
  int HelpContext() const { return helpContext_; }

 private:
  int32_t code_;
  int helpContext_;
};

// Raises the error; an empty description stays empty (a refused value raises 380 with none).
[[noreturn]] inline void ThrowAutomation(int number, const std::string& description = std::string(),
                                         int helpContext = 0) {
  throw AutomationError(number, description, helpContext);
}

}  // namespace tw::com
