#include "core/translation_client.h"

#include <optional>

#include "core/reply_cutter.h"
#include "core/request_body.h"
#include "core/temp_folder.h"
#include "framework/error_guard.h"

namespace core {

using framework::SkipOnError;

TranslationClient::TranslationClient(SharedState& state, TranslatorHost& host,
                                     const TranslationServices& services,
                                     ServiceAddresses addresses)
    : state_(state),
      host_(host),
      services_(services),
      addresses_(std::move(addresses)),
      speech_(state, host, services.files, services.system, addresses_) {}

void TranslationClient::fanYi(bool /*blFromFile*/) {
  std::u16string source;
  SkipOnError([&] { source = services_.panes.GetTextBoxText(state_.hEditSource); });
  if (IsBlankPaneText(source)) {
    ClearResultPanes();
    return;
  }

  const std::u16string reply =
      Exchange(BuildRequestBody(state_.sLangHl, source, state_.sLangFrom, state_.sLangInto));
  // The source's speech page and its length rule take the text with "&" written as "%26".
  const std::u16string escaped = EscapeAmpersands(source);

  std::u16string translation;
  WriteResults(reply, translation);

  SkipOnError([&] { state_.bSpeakFrom = SpeakOrHide(escaped, state_.sLangFrom, kSourceSide); });
  SkipOnError(
      [&] { state_.bSpeakTo = SpeakOrHide(translation, state_.sLangInto, kTranslationSide); });

  if (state_.bCacheOn)
    WriteHistorySlot();

  SkipOnError([&] { host_.SetSourceFile(u""); });
}

void TranslationClient::ClearResultPanes() {
  for (win::HWND pane : {state_.hEditResult, state_.hEditRoman, state_.hEditDict}) {
    SkipOnError([&] { services_.panes.SetTextBoxText(pane, u""); });
  }
}

std::u16string TranslationClient::Exchange(const std::u16string& body) {
  std::u16string text;
  SkipOnError([&] {
    const std::optional<HttpReply> reply = services_.http.Post(
        TranslateAddress(addresses_.web_host), kFormContentType, body, kTranslationLimits);
    // Whatever text comes back is cut; a reply without the markers gives empty results.
    if (reply)
      text = reply->text;
  });
  return text;
}

void TranslationClient::WriteResults(const std::u16string& reply, std::u16string& translation) {
  SkipOnError([&] {
    translation = CutTranslation(reply);
    services_.panes.SetTextBoxText(state_.hEditResult, translation);
  });
  SkipOnError([&] { services_.panes.SetTextBoxText(state_.hEditRoman, CutRomanisation(reply)); });
  SkipOnError([&] { services_.panes.SetTextBoxText(state_.hEditDict, CutDictionary(reply)); });
}

// A text over the speech limit gets no page: the speaker's old page is removed and the speaker
// hidden, so it cannot play an earlier text.
bool TranslationClient::SpeakOrHide(const std::u16string& text, const std::u16string& lang,
                                    int speaker) {
  if (FitsSpeechLimit(text))
    return speech_.MakeSpeechPage(text, lang, speaker);
  const std::u16string& page = state_.SpeechPage[static_cast<std::size_t>(speaker)];
  SkipOnError([&] {
    if (!page.empty() && services_.files.Exists(page))
      services_.files.Delete(page);
  });
  SkipOnError([&] { host_.SetSpeakerVisible(speaker, false); });
  return false;
}

void TranslationClient::WriteHistorySlot() {
  const int slot = state_.iHistNext;
  const std::size_t k = static_cast<std::size_t>(slot);
  const win::HWND panes[] = {state_.hEditSource, state_.hEditResult, state_.hEditRoman,
                             state_.hEditDict};
  for (std::size_t i = 0; i < 4; ++i) {
    SkipOnError([&] { state_.HistText[k][i] = services_.panes.GetTextBoxText(panes[i]); });
  }
  SkipOnError([&] { state_.HistTo[k] = host_.TargetListIndex(); });
  SkipOnError([&] { state_.HistFrom[k] = host_.SourceListIndex(); });
  state_.HistSpeakTo[k] = KeepSpeechCopy(slot, kTranslationSide, state_.bSpeakTo);
  state_.HistSpeakFrom[k] = KeepSpeechCopy(slot, kSourceSide, state_.bSpeakFrom);
  state_.iHistCur = slot;
  state_.iHistNext = NextHistorySlot(slot);
}

// Replaces the slot's copy of one side's speech page (the page's bytes written under the copy's
// name), or removes it when the side has no page; true when a copy was made.
bool TranslationClient::KeepSpeechCopy(int slot, int side, bool page_exists) {
  bool copied = false;
  SkipOnError([&] {
    const std::u16string copy =
        JoinFolderAndName(GetTempFolder(services_.system), HistorySpeechCopyName(slot, side));
    if (page_exists)
      copied = services_.files.WriteTemporary(copy, speech_.PageBytes(side));
    if (!copied)
      services_.files.Delete(copy);
  });
  return copied;
}

}  // namespace core
