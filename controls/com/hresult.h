// Result codes of the component model's calls.
#pragma once
#include <cstdint>

namespace tw::com {

using HResult = int32_t;

constexpr HResult kOk = 0;
// A success code although it is not kOk: Succeeded(kFalse) is true, so a caller of CanUnloadNow
// has to compare with kOk to tell yes from no.
constexpr HResult kFalse = 1;
// The literal does not fit a signed 32-bit integer; the cast turns it into -2147467262, and that
// sign is what marks a failure.
constexpr HResult kNoInterface = static_cast<HResult>(0x80004002);
constexpr HResult kPointer = static_cast<HResult>(0x80004003);
constexpr HResult kFail = static_cast<HResult>(0x80004005);
constexpr HResult kOutOfMemory = static_cast<HResult>(0x8007000E);
constexpr HResult kInvalidArg = static_cast<HResult>(0x80070057);
constexpr HResult kClassNotAvailable = static_cast<HResult>(0x80040111);
constexpr HResult kClassNotRegistered = static_cast<HResult>(0x80040154);
// Dispatch results.
constexpr HResult kMemberNotFound = static_cast<HResult>(0x80020003);
constexpr HResult kTypeMismatch = static_cast<HResult>(0x80020005);
constexpr HResult kUnknownName = static_cast<HResult>(0x80020006);
constexpr HResult kException = static_cast<HResult>(0x80020009);
constexpr HResult kBadParamCount = static_cast<HResult>(0x8002000E);
// Self-registration results.
constexpr HResult kSelfRegTypeLib = static_cast<HResult>(0x80040200);
constexpr HResult kSelfRegClass = static_cast<HResult>(0x80040201);

// Tests the sign alone, so codes not listed here are sorted as well.
constexpr bool Succeeded(HResult hr) { return hr >= 0; }
constexpr bool Failed(HResult hr) { return hr < 0; }

}  // namespace tw::com
