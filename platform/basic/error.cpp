/*
 * Looks up the fixed description of a runtime error number; BasicError's one-argument constructor
 * passes the result on as its message.
 */
#include "platform/basic/error.h"

namespace tw {

std::string ErrorText(int number) {
  switch (number) {
    case 5: return "Invalid procedure call or argument";
    case kErrOverflow: return "Overflow";
    case 7: return "Out of memory";
    case kErrSubscript: return "Subscript out of range";
    case kErrDivisionByZero: return "Division by zero";
    case kErrTypeMismatch: return "Type mismatch";
    case kErrBadFileNameOrNumber: return "Bad file name or number";
    case kErrFileNotFound: return "File not found";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 70: return "Permission denied";
    case kErrPathFileAccess: return "Path/File access error";
    case kErrPathNotFound: return "Path not found";
    case kErrInvalidProperty: return "Invalid property value";
    case kErrCancel: return "Cancel was selected";
    // Reached by any number without a case above, so the function never fails and never returns an
    // empty text: 1000, for example, gets this description.
    default: return "Application-defined or object-defined error";
  }
}

}  // namespace tw
