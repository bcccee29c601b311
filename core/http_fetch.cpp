/*
 * Fetches texts over HTTP and cuts them at known markers, with failure reported as an empty
 * string.
 */
#include "core/http_fetch.h"

#include <optional>

#include "core/text_ops.h"

namespace core {

namespace {

std::optional<HttpReply> FetchOk(HttpClient& http, std::u16string_view address,
                                 const HttpLimits& limits) {
  std::optional<HttpReply> reply = http.Get(address, limits);
  // No reply and any status outside 200-299 are treated alike, so callers cannot tell them apart.
  if (!reply || reply->status < 200 || reply->status > 299)
    return std::nullopt;
  return reply;
}

}  // namespace

std::u16string HttpGetBody(HttpClient& http, SystemServices& system, std::u16string_view address,
                           bool update_info) {
  const std::optional<HttpReply> reply =
      FetchOk(http, address, update_info ? kUpdateRecordLimits : kMakersListLimits);
  if (!reply)
    return {};
  std::u16string text = system.AnsiToUnicode(reply->body);
  if (update_info) {
    // The marker only proves that this is an update record; the whole text is returned, unlike the
    // lists, which are cut at theirs.
    return text.find(kUpdateInfoMarker) != std::u16string::npos ? text : std::u16string();
  }
  return TextAfterMarker(text, kAdListMarker);
}

std::u16string HttpGetText(HttpClient& http, std::u16string_view address) {
  const std::optional<HttpReply> reply = FetchOk(http, address, kMakersListLimits);
  if (!reply)
    return {};
  // Uses the reply's text, not its body converted from ANSI.
  return TextAfterMarker(reply->text, kLinkListMarker);
}

}  // namespace core
