/*
 * Builds the maker's server in memory as a map from path to content type and body. MakersFiles is
 * the entry: it takes records and lists from the text builders and HTML from the page builders,
 * and puts the base URL before the addresses it writes into them, so links lead back to the same
 * server. Nothing is read from disk or kept between calls, and the caller owns the returned map.
 */
#include "tools/translation_service/makers_files.h"

namespace translation_service {

namespace {

constexpr int kUiLanguages = 6;

// The title goes into the markup unescaped, so callers pass plain text without < or &.
std::string SamplePage(std::string_view title) {
  return "<html><head><meta charset=\"UTF-8\"><title>" + std::string(title) +
         "</title></head><body><p>" + std::string(title) + "</p></body></html>";
}

// An advertisement: a 710 x 60 banner 36 pixels down and 11 across, where the main window's
// panel shows it.
std::string AdPage(std::string_view title) {
  // The CSS width and height leave out the padding: 686 + 2 * 12 gives the banner's 710 pixels and
  // 48 + 2 * 6 its 60. A change of padding needs a matching change of size.
  return "<html><head><meta charset=\"UTF-8\"><title>" + std::string(title) +
         "</title><style>body{margin:0}#ad{position:absolute;left:11px;top:36px;width:686px;"
         "height:48px;padding:6px 12px;background:#FFF4E0;color:#7A3E00;font:15px sans-serif}"
         "</style></head><body><div id=\"ad\"><b>" +
         std::string(title) +
         "</b><br>An advertisement of the loopback maker's list.</div></body></html>";
}

// The page the popup notifier crops: it shows the part from 646 to 986 pixels across and from 14
// to 245 down, where the sentence of the day stands.
std::string PopupPage() {
  // With 8 pixels of padding on each side the box fills the crop exactly: 324 + 16 = 986 - 646 and
  // 215 + 16 = 245 - 14.
  return "<html><head><meta charset=\"UTF-8\"><title>Sentence of the day</title><style>"
         "body{margin:0;width:1006px;font-family:sans-serif}"
         "#day{position:absolute;left:646px;top:14px;width:324px;height:215px;padding:8px;"
         "background:#F4F9FF;color:#1E3A5F}"
         "#day p{margin:0 0 8px 0}#day .en{font-size:17px;font-weight:bold}"
         "</style></head><body><div id=\"day\"><p>Sentence of the day</p>"
         "<p class=\"en\">The journey of a thousand miles begins with a single step.</p>"
         "<p>Loopback service, for the translator's tests.</p></div></body></html>";
}

}  // namespace

std::string UpdateInfoText(std::string_view version, std::string_view download_address) {
  return std::string(version) + "|0|" + std::string(download_address) +
         "|Loopback service. Updates: none of substance.";
}

std::string AdListText(const std::vector<std::string>& addresses) {
  std::string text = "=LVC_AD=";
  // The separator goes before each address but the first: a and b give "=LVC_AD=a<|b", and an
  // empty list leaves the bare marker.
  for (std::size_t i = 0; i < addresses.size(); ++i)
    text += (i ? "<|" : "") + addresses[i];
  return text;
}

std::string LinkListText(const std::vector<std::pair<std::string, std::string>>& records) {
  std::string text = "=LVC_ADCD=";
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Two records (a, x) and (b, y) give "=LVC_ADCD=a|x<b|y".
    text += (i ? "<" : "") + records[i].first + "|" + records[i].second;
  }
  return text;
}

std::map<std::string, ServedFile> MakersFiles(std::string_view base_url,
                                              std::string_view update_version,
                                              const std::optional<OfferedTranslator>& translator) {
  const std::string base(base_url);
  const std::string plain = "text/plain; charset=UTF-8";
  const std::string html = "text/html; charset=UTF-8";
  std::map<std::string, ServedFile> files;
  const std::string download(kDownloadPath);
  files["/LVRenovix/Renovix2.txt"] = {plain, UpdateInfoText(update_version, base + download)};
  // The signature must have been made over these same program bytes, which are served unchanged.
  if (translator) {
    const std::string binary = "application/octet-stream";
    files[download] = {binary, translator->program};
    files[download + ".sig"] = {binary, translator->signature};
  }
  files["/LVADC2/ADlist21.txt"] = {plain, AdListText({base + "/ad/1.html", base + "/ad/2.html"})};
  for (const char* page : {"/ad/1.html", "/ad/2.html"})
    files[page] = {html, AdPage(std::string("Loopback advertisement ") + page)};
  for (const char* page : {"/site/1.html", "/site/2.html"})
    files[page] = {html, SamplePage(std::string("Loopback page ") + page)};
  // This path and the next differ only in letter case yet hold different pages, so lookups must
  // stay case-sensitive.
  files["/Lingvaro-pc.Html"] = {html, PopupPage()};
  files["/lingvaro-pc.html"] = {html, SamplePage("Loopback product page")};
  for (int language = 1; language <= kUiLanguages; ++language) {
    const std::string n = std::to_string(language);
    // The 2 is a fixed part of the name: language 3 gives CDlist23.txt and ZTlist23.txt.
    files["/LVADC2/CDlist2" + n + ".txt"] = {
        plain, LinkListText({{base + "/site/1.html", "Loopback site 1 (" + n + ")"},
                             {base + "/site/2.html", "Loopback site 2 (" + n + ")"}})};
    files["/LVADC2/ZTlist2" + n + ".txt"] = {
        plain, LinkListText({{base + "/site/1.html", "Loopback ticker text (" + n + ")"}})};
  }
  return files;
}

}  // namespace translation_service
