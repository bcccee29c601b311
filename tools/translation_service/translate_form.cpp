/*
 * Turns a form body or query string into decoded fields. ParseTranslateForm hands the text to
 * ForEachFormField, which cuts it into pairs, decodes both halves with FormDecode and calls back
 * for each pair in order. Cutting comes before decoding, so an encoded "&" or "=" stays inside its
 * value.
 */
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

}  // namespace

std::string FormDecode(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '+') {
      // Both digits must exist and be hex before anything is consumed, so "%4" at the end or "%zz"
      // is copied literally; "%41" gives 4 * 16 + 1 = 65, the letter "A".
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

void ForEachFormField(std::string_view fields,
                      const std::function<void(std::string_view, std::string)>& field) {
  while (!fields.empty()) {
    const std::size_t end = fields.find('&');
    const std::string_view pair = fields.substr(0, end);
    // The view moves past the separator each round and becomes empty after the last pair, which
    // ends the loop.
    fields = end == std::string_view::npos ? std::string_view{} : fields.substr(end + 1);
    const std::size_t equals = pair.find('=');
    const std::string name = FormDecode(pair.substr(0, equals));
    field(name,
          equals == std::string_view::npos ? std::string() : FormDecode(pair.substr(equals + 1)));
  }
}

TranslateForm ParseTranslateForm(std::string_view body) {
  TranslateForm form;
  ForEachFormField(body, [&form](std::string_view name, std::string value) {
    if (name == "hl")
      form.hl = std::move(value);
    else if (name == "text")
      form.text = std::move(value);
    else if (name == "sl")
      form.sl = std::move(value);
    else if (name == "tl")
      form.tl = std::move(value);
  });
  return form;
}

}  // namespace translation_service
