// The form fields of a translation request as the loopback service reads them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace translation_service {

struct TranslateForm {
  std::string hl;    // interface language
  std::string text;  // UTF-8
  std::string sl;    // source language; empty for detection
  std::string tl;    // target language
};

// Form-decodes a value: "+" is a space and "%" with two hex digits a byte; any other "%" stays
// as it is.
std::string FormDecode(std::string_view value);

// Calls `field` with the form-decoded name and value of each "name=value" pair of a form or
// query, as a form reader does ("&" between pairs; a pair without "=" has the empty value).
void ForEachFormField(std::string_view fields,
                      const std::function<void(std::string_view, std::string)>& field);

// The translation request's fields (ForEachFormField); unknown fields are ignored and a repeated
// field keeps its last value.
TranslateForm ParseTranslateForm(std::string_view body);

}  // namespace translation_service
