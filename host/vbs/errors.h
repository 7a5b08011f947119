// Runtime and compilation error numbers of the engine, and their texts.
#pragma once

#include <cstdint>
#include <string>

namespace vbs {

enum : int32_t {
    kIllegalCall = 5,
    kOverflow = 6,
    kOutOfMemory = 7,
    kSubscript = 9,
    kArrayLocked = 10,
    kDivByZero = 11,
    kTypeMismatch = 13,
    kOutOfString = 14,
    kReturnWithoutGosub = 3,
    kOutOfStack = 28,
    kSubNotDefined = 35,
    kBadFileNameOrNumber = 52,
    kFileNotFound = 53,
    kBadFileMode = 54,
    kFileAlreadyOpen = 55,
    kIoError = 57,
    kFileExists = 58,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kTooManyFiles = 67,
    kDeviceUnavailable = 68,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kRenameDifferentDrive = 74,
    kPathFileAccess = 75,
    kPathNotFound = 76,
    kObjectNotSet = 91,
    kForNotInitialized = 92,
    kInvalidPatternString = 93,
    kInvalidUseOfNull = 94,
    kCantCreateObject = 429,
    kNoAutomation = 430,
    kFileNameOrClass = 432,
    kObjectRequired = 424,
    kNoSuchMember = 438,
    kNamedArgs = 446,
    kNoLocale = 447,
    kNamedArgNotFound = 448,
    kArgNotOptional = 449,
    kWrongArgs = 450,
    kNotCollection = 451,
    kInvalidOrdinal = 452,
    kDllNotFound = 453,
    kCodeResource = 454,
    kCodeResourceLock = 455,
    kKeyExists = 457,
    kVariableUsesType = 458,
    kObjectNoEvents = 459,
    kInvalidClipboard = 460,
    kPrinterError = 482,
    kNoPrinter = 483,
    kVariableUndefined = 500,
    kIllegalAssignment = 501,
    kNotSafe = 502,
    kNotSafeInit = 503,
    kNotSafeCreate = 504,
    kInvalidReference = 505,
    kClassNotDefined = 506,
    kException = 507,
    kClassNotDefined2 = 5004,
    kErrorRaised = 32811,
};

// The engine's text for a runtime error number ("" when it has none).
std::string RuntimeErrorText(int32_t number);
// Throws the runtime error with the name it is about: "Type mismatch: 'x'".
[[noreturn]] void FailName(int32_t number, const std::string& name);
// The text of a compilation error number (1001 ...).
std::string CompileErrorText(int32_t number);

extern const char* const kRuntimeSource; // "Microsoft VBScript runtime error"
extern const char* const kCompileSource; // "Microsoft VBScript compilation error"

} // namespace vbs
