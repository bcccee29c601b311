// Run-time errors of the framework: an exception that carries a number, a source and a
// description, the way the program's procedures raise and trap them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace framework {

// Numbers of the run-time errors the program raises or traps.
enum ErrorNumber : std::int32_t {
  kErrInvalidProcedureCall = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscriptOutOfRange = 9,
  kErrDivisionByZero = 11,
  kErrTypeMismatch = 13,
  kErrInternal = 51,
  kErrFileNotFound = 53,
  kErrPathFileAccess = 75,
  kErrObjectNotSet = 91,
  kErrInvalidFileFormat = 321,
  kErrResourceNotFound = 326,
  kErrInvalidPropertyValue = 380,
  kErrInvalidPropertyArrayIndex = 381,
  kErrObjectRequired = 424,
  kErrUnsupportedMember = 438,
  kErrDuplicateKey = 457,
  kErrInvalidPicture = 481,
};

// Base of the numbers that objects raise for their own errors: code n is raised as n + this.
inline constexpr std::int32_t kObjectErrorBase = static_cast<std::int32_t>(0x80040000u);

// The standard description of an error number, or "Application-defined or object-defined error"
// for a number without one.
std::u16string StandardDescription(std::int32_t number);

class RuntimeError : public std::runtime_error {
 public:
  // An empty description takes the number's standard description.
  RuntimeError(std::int32_t number, std::u16string source = {}, std::u16string description = {});

  std::int32_t Number() const { return number_; }
  const std::u16string& Source() const { return source_; }
  const std::u16string& Description() const { return description_; }

 private:
  std::int32_t number_;
  std::u16string source_;
  std::u16string description_;
};

// Raises a run-time error; an empty description takes the standard one.
[[noreturn]] void Raise(std::int32_t number, std::u16string source = {},
                        std::u16string description = {});

}  // namespace framework
