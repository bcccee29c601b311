// The form fields of a translation request as the loopback service reads them.
#pragma once

#include <string>
#include <string_view>

namespace translation_service {

struct TranslateForm {
  std::string hl;    // interface language
  std::string text;  // UTF-8
  std::string sl;    // source language; empty for detection
  std::string tl;    // target language
};

// Reads "name=value" pairs separated by "&" as a form reader does: names and values are
// form-decoded ("+" is a space, "%" with two hex digits a byte; any other "%" stays as it is).
// Unknown fields are ignored; a repeated field keeps its last value.
TranslateForm ParseTranslateForm(std::string_view body);

}  // namespace translation_service
