/*
 * Turns a text and its language into a one-line HTML page in the temporary folder and has the host
 * load it into a speaker. MakeSpeechPage drives the rest: it settles the path, tests the language,
 * encodes the text, builds and writes the page, and only then navigates and shows the speaker. The
 * path goes into the shared state and the page's bytes stay in the writer, where the translation
 * client picks them up later.
 */
#include "core/speech_page.h"

#include <algorithm>

#include "core/request_body.h"
#include "core/temp_folder.h"
#include "core/url_encode.h"

namespace core {

bool IsSpeechLanguage(std::u16string_view code) {
  return std::find(SpeechLangCodes.begin(), SpeechLangCodes.end(), code) != SpeechLangCodes.end();
}

std::u16string SpeechPageFileName(int speaker) {
  std::u16string name = u"soun(";
  // Yields a single digit, so the number must lie between 0 and 9; MakeSpeechPage has checked its
  // range before calling.
  name.push_back(static_cast<char16_t>(u'0' + speaker));
  name.append(u").tmp");
  return name;
}

std::u16string EscapeHtml(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // One pass over the input keeps the "&" of a new entity from being escaped again: "<&" becomes
  // "&lt;&amp;".
  for (char16_t c : text) {
    switch (c) {
      case u'&':
        out.append(u"&amp;");
        break;
      case u'<':
        out.append(u"&lt;");
        break;
      case u'>':
        out.append(u"&gt;");
        break;
      case u'"':
        out.append(u"&quot;");
        break;
      case u'\'':
        out.append(u"&#39;");
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::u16string EncodeSpeechText(std::u16string_view text) {
  return EscapeHtml(UrlEncodeUtf8(EscapeAmpersands(text)));
}

std::u16string BuildSpeechPage(std::u16string_view encoded_text, std::u16string_view lang_code,
                               const ServiceAddresses& addresses) {
  std::u16string page = u"<html><head><base target='_blank' href='";
  page += addresses.web_host;
  page += u"'></head>";
  page += u"<body scroll=no leftmargin=0   topmargin=0   style=border-width=0;border-style:none>";
  page += u"<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" codebase=\"";
  page += addresses.player_host;
  page += u"/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0\" width=\"18\" height=\"18\"";
  page += u" id=\"input_tts_flash\">";
  page += u"<param value=\"";
  page += addresses.static_host;
  page += u"/translate/sound_player2.swf\" name=\"movie\"/>";
  // The player's address is itself a value inside flashvars, so its "?", "=" and "&" are written
  // as %3F, %3D and %26. The bare "&" before sound_name_cb is a real separator that starts the
  // next variable.
  page += u"<param value=\"sound_name=translate_tts%3Fq%3D";
  page += encoded_text;
  page += u"%26tl%3D";
  page += lang_code;
  page += u"&sound_name_cb=_inputTTSSoundFile\" name=\"flashvars\"/>";
  page += u"<param value=\"transparent\" name=\"wmode\"/>";
  page += u"<param value=\"always\" name=\"allowScriptAccess\"/>";
  page += u"</object></body></html>";
  return page;
}

bool SpeechPageWriter::MakeSpeechPage(std::u16string_view text, std::u16string_view lang_code,
                                      int speaker) {
  if (speaker < 0 || speaker >= kSpeakerCount)
    return false;
  const std::u16string path =
      JoinFolderAndName(GetTempFolder(system_), SpeechPageFileName(speaker));
  // Recorded before the language test, so the shared state names this speaker's path even when no
  // page results; the client's SpeakOrHide uses it to delete an old page.
  state_.SpeechPage[static_cast<std::size_t>(speaker)] = path;
  if (!IsSpeechLanguage(lang_code)) {
    if (files_.Exists(path))
      files_.Delete(path);
    host_.SetSpeakerVisible(speaker, false);
    return false;
  }
  const std::u16string page = BuildSpeechPage(EncodeSpeechText(text), lang_code, addresses_);
  // Kept in the member so that a history copy can be written from memory without reading the file
  // back.
  std::string& bytes = page_bytes_[static_cast<std::size_t>(speaker)];
  bytes = system_.UnicodeToAnsi(page) + "\r\n";
  if (!files_.WriteTemporary(path, bytes)) {
    host_.SetSpeakerVisible(speaker, false);
    return false;
  }
  host_.NavigateSpeaker(speaker, path);
  host_.SetSpeakerVisible(speaker, true);
  return true;
}

}  // namespace core
