#include "tools/translation_service/translate_form.h"

namespace translation_service {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

std::string FormDecode(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 &&
               HexValue(value[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

TranslateForm ParseTranslateForm(std::string_view body) {
  TranslateForm form;
  while (!body.empty()) {
    const std::size_t end = body.find('&');
    const std::string_view pair = body.substr(0, end);
    body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
    const std::size_t equals = pair.find('=');
    const std::string name = FormDecode(pair.substr(0, equals));
    const std::string value =
        equals == std::string_view::npos ? std::string() : FormDecode(pair.substr(equals + 1));
    if (name == "hl")
      form.hl = value;
    if (name == "text")
      form.text = value;
    if (name == "sl")
      form.sl = value;
    if (name == "tl")
      form.tl = value;
  }
  return form;
}

}  // namespace translation_service
