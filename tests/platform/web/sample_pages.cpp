/*
 * Builds the HTML of sample pages by joining strings, with no randomness, so that the same
 * arguments give the same bytes on every run. Filler text is drawn from a small word list by
 * arithmetic on a seed, and loop counters supply the numbers, sizes and link addresses. The page
 * builders share no changing state and can be called in any order. Arguments are inserted without
 * escaping, so callers must pass text that is fit for the place where it lands.
 */
#include "tests/platform/web/sample_pages.h"

namespace web_test {

namespace {

constexpr const char* kWords[] = {"translation", "of",   "the",    "text",  "is",        "shown",
                                  "in",          "four", "panes",  "while", "languages", "and",
                                  "speech",      "wait", "beside", "each",  "other",     "quickly"};

// Picks words by stepping through the list three at a time from a start set by the seed. With 18
// words, seed 1 takes indexes 7, 10 and 13, so Sentence(1, 3) is "four languages wait." The step
// divides 18, so a longer sentence repeats after six words.
std::string Sentence(int seed, int words) {
  std::string out;
  for (int i = 0; i < words; ++i) {
    if (i)
      out += ' ';
    out += kWords[(seed * 7 + i * 3) % (sizeof(kWords) / sizeof(kWords[0]))];
  }
  return out + ".";
}

}  // namespace

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  // A negative count is taken as zero here, because converted to size_t it would ask for an
  // enormous buffer. The loop then adds nothing and the result is empty.
  out.reserve(piece.size() * static_cast<std::size_t>(times > 0 ? times : 0));
  for (int i = 0; i < times; ++i)
    out += piece;
  return out;
}

std::string OrdinaryPage() {
  std::string page =
      "<html><head><title>Sample</title><style>"
      "body { font-family: Tahoma, sans-serif; font-size: 12px; color: #222; }"
      "h2 { color: #235; border-bottom: 1px solid #abc; }"
      ".menu a { display: block; padding: 2px 4px; color: #036; }"
      ".note { float: right; width: 160px; margin: 0 0 8px 8px; padding: 6px;"
      " border: 1px solid #cc9; background: #ffc; }"
      "td.num { text-align: right; }"
      "</style></head><body>"
      "<table width='100%' cellspacing=0 cellpadding=4><tr><td colspan=2 bgcolor='#335577'>"
      "<img src='logo.png' width=120 height=30> <font color=white size=5>Sample site</font>"
      "</td></tr><tr><td class=menu width=160 valign=top bgcolor='#eef'>";
  for (int i = 0; i < 20; ++i)
    page += "<a href='http://example.test/menu" + std::to_string(i) + "'>Menu entry " +
            std::to_string(i) + "</a>";
  page += "</td><td valign=top>";
  for (int section = 0; section < 15; ++section) {
    page += "<h2>Section " + std::to_string(section) + "</h2>";
    // Only one section each gets the float, the table and the list, so the rest stay plain
    // headings and paragraphs.
    if (section == 1)
      page += "<div class=note><b>Note.</b> " + Sentence(section, 25) + "</div>";
    for (int p = 0; p < 3; ++p)
      page += "<p>" + Sentence(section * 3 + p, 20) + " <a href='http://example.test/p" +
              std::to_string(p) + "'>" + Sentence(p, 3) + "</a> <b>" + Sentence(p + 1, 4) +
              "</b> " + Sentence(section + p, 24) + "</p>";
    if (section == 3) {
      page +=
          "<table border=1 cellspacing=0><tr><th>Language</th><th>Code</th><th>Pages</th>"
          "<th>Share</th></tr>";
      // The row number also indexes kWords, so there can be no more rows than words.
      for (int row = 0; row < 10; ++row)
        page += "<tr><td>" + std::string(kWords[row]) + "</td><td>" + std::to_string(row) +
                "</td><td class=num>" + std::to_string(row * 137) + "</td><td class=num>" +
                std::to_string(row * 9) + "%</td></tr>";
      page += "</table>";
    }
    if (section == 4) {
      page += "<ul>";
      for (int item = 0; item < 8; ++item)
        page += "<li>" + Sentence(item, 6) + "</li>";
      page += "</ul>";
    }
  }
  page += "</td></tr><tr><td colspan=2 align=center><small>" + Sentence(1, 12) +
          "</small></td></tr></table></body></html>";
  return page;
}

std::string FloatedBoxesPage(int count) {
  std::string page = "<html><body><div style=\"width:700px\">";
  // Widths run from 0 to 6, so every seventh box has no width at all. Heights take all the values
  // from 1 to 17 in a scattered order, because 13 and 17 share no factor: boxes 0, 1 and 2 are 1,
  // 14 and 10 pixels high.
  for (int i = 0; i < count; ++i)
    page += "<div style=\"float:" + std::string(i % 2 ? "left" : "right") +
            ";width:" + std::to_string(i % 7) + "px;height:" + std::to_string((i * 13) % 17 + 1) +
            "px\"></div>";
  return page + "</div>";
}

// The text lands inside a percent-encoded query within a quoted attribute, so callers pass it
// already encoded, as in Hello%20world. The sound's name is relative, which is why the page also
// carries a base element.
std::string SpeechPage(const std::string& base, const std::string& text, const std::string& lang) {
  return "<html><head><base target='_blank' href='" + base +
         "'></head><body scroll=no leftmargin=0   topmargin=0   "
         "style=border-width=0;border-style:none><object "
         "classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"" +
         base +
         "/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0\" width=\"18\" height=\"18\" "
         "id=\"input_tts_flash\"><param value=\"" +
         base +
         "/translate/sound_player2.swf\" name=\"movie\"/><param "
         "value=\"sound_name=translate_tts%3Fq%3D" +
         text + "%26tl%3D" + lang +
         "&sound_name_cb=_inputTTSSoundFile\" name=\"flashvars\"/><param value=\"transparent\" "
         "name=\"wmode\"/><param value=\"always\" name=\"allowScriptAccess\"/></object></body></"
         "html>\r\n";
}

}  // namespace web_test
