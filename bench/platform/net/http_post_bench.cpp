// A POST round trip on loopback: through the HTTP object, and through bare libcurl with the same
// work per request (a fresh handle, the body, one header), so the object's own cost shows.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

#include "platform/net/xml_http.h"
#include "tests/support/loopback_http_server.h"

namespace {

// Times a form POST answered with 4096 bytes, once through XmlHttpRequest and once through plain
// libcurl calls. Both share one loopback server, built on first use and kept until the process
// exits; the static initialiser sets its reply once, however often a benchmark function is
// entered. URLs and bodies are prepared before the timed loop, while the request object or curl
// handle is made anew inside it. The reported rate counts request body bytes only, not the reply.
test_support::LoopbackHttpServer& Server() {
  static test_support::LoopbackHttpServer server;
  static bool configured = [] {
    server.SetReply("/translate_t", test_support::CannedReply::Text(200, std::string(4096, 'r')));
    return true;
  }();
  (void)configured;
  return server;
}

std::string Body(std::size_t size) {
  // The prefix adds five bytes, so an argument of 64 gives a 69-byte body; the rates use
  // body.size() for that reason.
  return "text=" + std::string(size, 'a');
}

void BM_HttpObjectPost(benchmark::State& state) {
  const std::string url = Server().Url("/translate_t");
  // Widening char by char is correct only because the URL and the body are plain ASCII.
  const std::u16string wide_url(url.begin(), url.end());
  const std::string body = Body(static_cast<std::size_t>(state.range(0)));
  const std::u16string wide_body(body.begin(), body.end());
  for (auto _ : state) {
    win::XmlHttpRequest http;
    http.open(u"POST", wide_url);
    http.setRequestHeader(u"Content-Type", u"application/x-www-form-urlencoded");
    if (!http.send(wide_body))
      state.SkipWithError("send failed");
    benchmark::DoNotOptimize(http.responseText());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_HttpObjectPost)->Arg(64)->Arg(16 * 1024);

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  // libcurl may deliver a reply in several pieces, hence the append. Returning anything other than
  // the full byte count would make the transfer fail.
  return size * count;
}

void BM_BareCurlPost(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const std::string url = Server().Url("/translate_t");
  const std::string body = Body(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    CURL* curl = curl_easy_init();
    std::string reply;
    curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    // A header name with no value removes that header, so libcurl does not announce a larger body
    // with Expect: 100-continue and wait for the server's consent.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying, so body must outlive the transfer; the explicit
    // size spares it a strlen.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    if (curl_easy_perform(curl) != CURLE_OK)
      state.SkipWithError("perform failed");
    // The handle refers to this list during the transfer, so it can be freed only after perform
    // returns.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    benchmark::DoNotOptimize(reply);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_BareCurlPost)->Arg(64)->Arg(16 * 1024);

}  // namespace
