/*
 * Builds the exception behind every Raise. An empty description is first replaced by the standard
 * text for the number, and the result is used twice: as UTF-8 inside the what() message and as
 * UTF-16 for Description(). Source and number are kept as given.
 */
#include "framework/runtime_error.h"

#include <utility>

#include "framework/utf8.h"

namespace framework {

namespace {

struct KnownError {
  std::int32_t number;
  const char16_t* description;
};

// Searched from the top by number. It also covers numbers that have no ErrorNumber constant, such
// as 58, so that they still get a proper text.
constexpr KnownError kKnownErrors[] = {
    {3, u"Return without GoSub"},
    {5, u"Invalid procedure call or argument"},
    {6, u"Overflow"},
    {7, u"Out of memory"},
    {9, u"Subscript out of range"},
    {10, u"This array is fixed or temporarily locked"},
    {11, u"Division by zero"},
    {13, u"Type mismatch"},
    {28, u"Out of stack space"},
    {51, u"Internal error"},
    {52, u"Bad file name or number"},
    {53, u"File not found"},
    {54, u"Bad file mode"},
    {55, u"File already open"},
    {57, u"Device I/O error"},
    {58, u"File already exists"},
    {61, u"Disk full"},
    {62, u"Input past end of file"},
    {70, u"Permission denied"},
    {75, u"Path/File access error"},
    {76, u"Path not found"},
    {91, u"Object variable or With block variable not set"},
    {94, u"Invalid use of Null"},
    {321, u"Invalid file format"},
    {326, u"Resource not found"},
    {380, u"Invalid property value"},
    {381, u"Invalid property array index"},
    {424, u"Object required"},
    {438, u"Object doesn't support this property or method"},
    {457, u"This key is already associated with an element of this collection"},
    {481, u"Invalid picture"},
};

// Number 380 with source "PropertyBag" gives "Run-time error 380 in PropertyBag: Invalid property
// value". Without a source the " in " part is left out.
std::string WhatText(std::int32_t number, const std::u16string& source,
                     const std::u16string& description) {
  std::string what = "Run-time error " + std::to_string(number);
  if (!source.empty())
    what += " in " + ToUtf8(source);
  return what + ": " + ToUtf8(description);
}

std::u16string DescriptionOrStandard(std::int32_t number, std::u16string description) {
  return description.empty() ? StandardDescription(number) : std::move(description);
}

}  // namespace

std::u16string StandardDescription(std::int32_t number) {
  for (const KnownError& known : kKnownErrors) {
    if (known.number == number)
      return known.description;
  }
  return u"Application-defined or object-defined error";
}

// The order matters: the base class is initialised first and only copies or reads source and
// description, so moving them into the members afterwards is harmless. Moving either in the base
// initialiser would leave the member empty or with the standard text.
RuntimeError::RuntimeError(std::int32_t number, std::u16string source, std::u16string description)
    : std::runtime_error(WhatText(number, source, DescriptionOrStandard(number, description))),
      number_(number),
      source_(std::move(source)),
      description_(DescriptionOrStandard(number, std::move(description))) {}

// Throws by value, so callers can trap it as RuntimeError or as std::runtime_error. Functions that
// must return a value may end with this call, because it never returns.
void Raise(std::int32_t number, std::u16string source, std::u16string description) {
  throw RuntimeError(number, std::move(source), std::move(description));
}

}  // namespace framework
