/*
 * Assembles the translation form body and page address; EscapeAmpersands is separate and plays no
 * part in the body.
 */
#include "core/request_body.h"

#include "core/text_ops.h"
#include "core/url_encode.h"

namespace core {

std::u16string EscapeAmpersands(std::u16string_view text) {
  return ReplaceAll(text, u"&", u"%26");
}

std::u16string BuildRequestBody(std::u16string_view hl, std::u16string_view text,
                                std::u16string_view from, std::u16string_view into) {
  std::u16string body = u"prev=hp&hl=";
  body.append(hl);
  body.append(u"&ie=UTF-8&js=y&text=");
  // Only the text is encoded; the codes go in unchanged, so they must hold no "&" or "=".
  body.append(FormEncodeUtf8(text));
  body.append(u"&file=&sl=");
  body.append(from);
  body.append(u"&tl=");
  body.append(into);
  return body;
}

std::u16string TranslateAddress(std::u16string_view web_host) {
  std::u16string address(web_host);
  address.append(kTranslatePath);
  return address;
}

}  // namespace core
