// The loopback service must answer in exactly the format the translation core reads: each
// generated page and file is read back with the core's own readers.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/http_fetch.h"
#include "core/makers_files.h"
#include "core/reply_cutter.h"
#include "core/request_body.h"
#include "core/text_ops.h"
#include "platform/system/code_pages.h"
#include "platform/system/crypt_string.h"
#include "platform/system/signatures.h"
#include "tests/support/scoped_temp_dir.h"
#include "tools/translation_service/makers_files.h"
#include "tools/translation_service/speech_sound.h"
#include "tools/translation_service/translate_form.h"
#include "tools/translation_service/translate_page.h"
#include "tools/translation_service/update_signing.h"

namespace translation_service {
namespace {

// The service works on UTF-8 bytes and the core on UTF-16 text, so each value crossing between
// them passes through this function or the next.
std::string Utf8(std::u16string_view text) {
  return win::WideToMultiByte(text, win::CP_UTF8);
}
std::u16string Utf16(std::string_view text) {
  return win::MultiByteToWide(text, win::CP_UTF8);
}

// What the core sends for a source text, as UTF-8 bytes on the wire.
std::string RequestBodyFor(std::u16string_view source, std::u16string_view from = u"en") {
  // The interface language and the target are fixed; a test varies just the text and, if needed,
  // the source language.
  return Utf8(core::BuildRequestBody(u"zh-CN", source, from, u"de"));
}

// Every character the user typed arrives as typed: "C++", "%41" and "a=b&c" included.
TEST(TranslateFormTest, ReadsTheFieldsTheCoreSends) {
  // "+" and "%" must be escaped by the core for this to hold: a bare "+" would decode to a space
  // and a bare "%41" to "A". The empty source language must come back as an empty field.
  const TranslateForm form =
      ParseTranslateForm(RequestBodyFor(u"a&b c+d 100%=x C++ %41 中\r\n", u""));
  EXPECT_EQ(form.hl, "zh-CN");
  EXPECT_EQ(form.text, Utf8(u"a&b c+d 100%=x C++ %41 中\r\n"));
  EXPECT_EQ(form.sl, "");
  EXPECT_EQ(form.tl, "de");
}

TEST(TranslateFormTest, DecodesPercentEscapesAndKeepsStrayPercents) {
  // %41 is a full escape and becomes "A". In %zz the digits are not hexadecimal, and %4 ends too
  // soon, so both stay as written.
  EXPECT_EQ(ParseTranslateForm("text=%41%zz%4").text, "A%zz%4");
  // "text" without "=" must not disturb the fields after it.
  EXPECT_EQ(ParseTranslateForm("tl=fr&text&sl=en").sl, "en");
  EXPECT_EQ(ParseTranslateForm("").text, "");
}

// Names are form-decoded like values, so an encoded name still names its field.
TEST(TranslateFormTest, DecodesFieldNames) {
  // %74 is "t", so the name reads "tl"; in the next line %78 is "x" and gives "text".
  EXPECT_EQ(ParseTranslateForm("x=1&%74l=fr").tl, "fr");
  EXPECT_EQ(ParseTranslateForm("te%78t=a+b").text, "a b");
}

TEST(TranslatePageTest, SentencesEndAfterTheirSpaces) {
  using List = std::vector<std::string>;
  // The spaces stay with the sentence before them, so joining the pieces gives back the source
  // exactly, double space included.
  EXPECT_EQ(SplitSentences("One. Two!  Three?"), (List{"One. ", "Two!  ", "Three?"}));
  // A full stop ends a sentence only when a space or the end of the text follows, so the one in
  // 3.14 does not split.
  EXPECT_EQ(SplitSentences("Pi is 3.14 ok"), (List{"Pi is 3.14 ok"}));
  EXPECT_TRUE(SplitSentences("").empty());
}

struct RoundTripCase {
  const char* name;
  std::u16string source;
  std::u16string translation;
  std::u16string romanisation;
  std::u16string dictionary;
};

class PageRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// The source passes through both sides: the core builds the body, the service parses it and writes
// a page, and the core cuts that page into the three expected texts. A change of format on one
// side alone shows up here.
TEST_P(PageRoundTripTest, CoreCutsWhatTheServiceWrites) {
  const std::string page =
      BuildTranslatePage(ParseTranslateForm(RequestBodyFor(GetParam().source)));
  const core::CutReplyTexts texts = core::CutReply(Utf16(page));
  EXPECT_EQ(texts.translation, GetParam().translation);
  EXPECT_EQ(texts.romanisation, GetParam().romanisation);
  EXPECT_EQ(texts.dictionary, GetParam().dictionary);
}

// The service must escape markup in the source, or "</span></div>" would end the translation
// early. A line break survives in the translation but becomes a space in the romanisation.
// Neighbouring known phrases get a space between them, as in "Hello world", but none is added
// beside the full-width comma. A final "?" is cut to a space, and a dictionary comes only with a
// single word or known phrase.
INSTANTIATE_TEST_SUITE_P(
    Table, PageRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Sentences", u"Hello world. How are you?", u"HELLO WORLD. HOW ARE YOU ",
                      u"hello world. how are you ", u""},
        RoundTripCase{"HtmlCharacters", u"a & b <c> \"q\" 'x'", u"A & B <C> \"Q\" 'X'",
                      u"a & b <c> \"q\" 'x'", u""},
        RoundTripCase{"LineBreaks", u"one\r\ntwo", u"ONE\r\nTWO", u"one two", u""},
        RoundTripCase{"NonAscii", u"Grüße, 中文", u"GRüßE, 中文", u"grüße, 中文", u""},
        RoundTripCase{"OneWordHasDictionary", u"House", u"HOUSE", u"house",
                      u"noun:\r\n1. HOUSE\r\n2. esuoh\r\nverb:\r\n1. to house\r\n"},
        RoundTripCase{"MarkupInSourceStaysText", u"</span></div><b>", u"</SPAN></DIV><B>",
                      u"</span></div><b>", u""},
        RoundTripCase{"Empty", u"", u"", u"", u""},
        RoundTripCase{"KnownPhraseHasPinyinAndDictionary", u"翻译", u"translate", u"fānyì",
                      u"verb:\r\n1. translate\r\n2. interpret\r\nnoun:\r\n1. translation\r\n"
                      u"2. translator\r\n"},
        RoundTripCase{"PhrasesAreWords", u"你好世界", u"Hello world", u"nǐ hǎo shìjiè", u""},
        RoundTripCase{"PhrasesAmongOtherText", u"你好，世界！ ok", u"Hello，world！ OK",
                      u"nǐ hǎo，shìjiè！ ok", u""}),
    [](const auto& info) { return info.param.name; });

TEST(MakersFilesTest, FilesReadBackWithTheCoreReaders) {
  const auto files = MakersFiles("http://127.0.0.1:4321", "2.1.0");

  const std::u16string update = Utf16(files.at("/LVRenovix/Renovix2.txt").body);
  const auto info = core::ParseUpdateInfo(update);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->version, u"2.1.0");
  EXPECT_EQ(info->download_address, u"http://127.0.0.1:4321/download/Lingvaro");
  EXPECT_TRUE(core::IsUpdateOffered(info->version, core::VersionText(2, 0, 9)));

  // The list parser expects the text behind the marker, so the marker is taken off first.
  const auto ads = core::ParseAdList(
      core::TextAfterMarker(Utf16(files.at("/LVADC2/ADlist21.txt").body), core::kAdListMarker));
  EXPECT_EQ(ads, (std::vector<std::u16string>{u"http://127.0.0.1:4321/ad/1.html",
                                              u"http://127.0.0.1:4321/ad/2.html"}));
  for (const auto& ad : ads)
    EXPECT_TRUE(files.count(Utf8(ad).substr(21))) << Utf8(ad);

  // Each of the six languages needs a site list and a ticker list, so twelve files are looked up.
  for (int language = 1; language <= 6; ++language) {
    for (const std::u16string& path :
         {core::SiteListPath(language), core::TickerListPath(language)}) {
      const auto it = files.find(Utf8(path));
      ASSERT_NE(it, files.end()) << Utf8(path);
      const auto records =
          core::ParseLinkList(core::TextAfterMarker(Utf16(it->second.body), core::kLinkListMarker));
      ASSERT_FALSE(records.empty());
      // The menu has a fixed number of entries, and a longer list would not fit into it.
      EXPECT_LE(records.size(), core::kSiteMenuEntries);
      EXPECT_EQ(records[0].address, u"http://127.0.0.1:4321/site/1.html");
    }
  }
}

TEST(MakersFilesTest, DefaultVersionOffersNoUpdate) {
  const auto files = MakersFiles("http://127.0.0.1:1", "0.0.0");
  const auto info = core::ParseUpdateInfo(Utf16(files.at("/LVRenovix/Renovix2.txt").body));
  ASSERT_TRUE(info.has_value());
  // 0.0.0 is lower than even the smallest version tried here, so the default record offers
  // nothing.
  EXPECT_FALSE(core::IsUpdateOffered(info->version, core::VersionText(0, 0, 1)));
}

// The offered translator verifies against the public key the service prints, as the updater
// checks it.
bool VerifiesWith(const std::string& key_text, const std::string& program,
                  const std::string& signature) {
  // Base64 text is plain ASCII, so widening each byte is a sufficient conversion.
  const std::u16string text(key_text.begin(), key_text.end());
  std::array<win::BYTE, win::SIGNATURE_PUBLIC_KEY_BYTES> key{};
  // Goes in as the room in the buffer and comes back as the number of bytes decoded, which is why
  // it is compared with the key size afterwards.
  win::DWORD size = static_cast<win::DWORD>(key.size());
  // The signature's length is checked first because the verifying call receives only a pointer to
  // it. A failed check ends the chain before that call.
  return signature.size() == win::SIGNATURE_BYTES &&
         win::CryptStringToBinaryW(text.c_str(), 0, win::CRYPT_STRING_BASE64, key.data(), &size,
                                   nullptr, nullptr) &&
         size == key.size() &&
         win::VerifyDetachedSignature(
             reinterpret_cast<const win::BYTE*>(program.data()), program.size(),
             reinterpret_cast<const win::BYTE*>(signature.data()), key.data());
}

TEST(MakersFilesTest, TheRecordsDownloadAddressServesTheSignedTranslator) {
  const SigningKey key = SigningKey::Create();
  const std::string program = "#!/bin/sh\necho new\n";
  const auto files =
      MakersFiles("http://127.0.0.1:4321", "2.1.0", OfferedTranslator{program, key.Sign(program)});

  const auto info = core::ParseUpdateInfo(Utf16(files.at("/LVRenovix/Renovix2.txt").body));
  ASSERT_TRUE(info.has_value());
  // Cuts off the 21 characters of the server address, leaving the path under which the program is
  // served; its signature lies at the same path with ".sig" added.
  const std::string path = Utf8(info->download_address).substr(21);
  ASSERT_TRUE(files.count(path));
  EXPECT_EQ(files.at(path).body, program);
  ASSERT_TRUE(files.count(path + ".sig"));
  EXPECT_TRUE(VerifiesWith(key.PublicKeyText(), program, files.at(path + ".sig").body));
  // A different key must be refused, which shows that the successful check above depends on the
  // key.
  EXPECT_FALSE(
      VerifiesWith(SigningKey::Create().PublicKeyText(), program, files.at(path + ".sig").body));

  EXPECT_FALSE(MakersFiles("http://127.0.0.1:4321", "2.1.0").count(path))
      << "nothing is offered without a translator";
}

TEST(SigningKeyTest, IsKeptInAFileOnlyItsOwnerCanRead) {
  test_support::ScopedTempDir folder;
  const std::filesystem::path file = folder.path() / "update.key";

  const std::optional<SigningKey> made = SigningKey::LoadOrCreate(file);
  ASSERT_TRUE(made.has_value());
  // Compared for equality, so any further permission bit for the group or others fails the test.
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The first call made the file and this one must read it back; a key created anew would have a
  // different public part, as the last comparison shows.
  const std::optional<SigningKey> again = SigningKey::LoadOrCreate(file);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->PublicKeyText(), made->PublicKeyText()) << "the next run signs alike";
  EXPECT_NE(SigningKey::Create().PublicKeyText(), made->PublicKeyText());

  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // it is loaded. Content that is no key must give an empty result, not a new key.
  std::ofstream(folder.path() / "other.key") << "not a key\n";
  EXPECT_FALSE(SigningKey::LoadOrCreate(folder.path() / "other.key").has_value());
}

}  // namespace
}  // namespace translation_service

namespace translation_service {
namespace {

// Reads count bytes from the last to the first, so the last one ends up highest: 2C 01 gives 1 *
// 256 + 44 = 300. The cast keeps bytes above 7F from being sign-extended. At most four bytes fit
// the result, and all must lie inside the string.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(SpeechSoundTest, IsAShortPcmWaveFile) {
  const std::string wav = SpeechSoundWav({"Hello", "en"});
  // Has to stop the test on failure, because the checks below read at fixed offsets. The header
  // takes 44 bytes and the samples follow.
  ASSERT_EQ(wav.size(), 44 + kSpeechDataBytes);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out the first eight bytes, its tag and the size field itself.
  EXPECT_EQ(LittleEndian(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(LittleEndian(wav, 20, 2), 1u);  // PCM
  EXPECT_EQ(LittleEndian(wav, 22, 2), 1u);  // mono
  EXPECT_EQ(LittleEndian(wav, 24, 4), static_cast<std::uint32_t>(kSpeechSampleRate));
  // Sixteen bits per sample.
  EXPECT_EQ(LittleEndian(wav, 34, 2), 16u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(LittleEndian(wav, 40, 4), kSpeechDataBytes);
  // Each text and language has a tone of its own.
  EXPECT_NE(SpeechSoundWav({"Hello", "de"}), wav);
}

TEST(SpeechSoundTest, ReadsTextAndLanguageOfTheQuery) {
  // Both %20 and "+" stand for a space, the three escaped bytes form one character, and the
  // unknown field is ignored.
  const SpeechRequest request = ParseSpeechQuery("q=a%20b+%E4%B8%AD&tl=zh-CN&other=1");
  EXPECT_EQ(request.text, "a b \xE4\xB8\xAD");
  EXPECT_EQ(request.lang, "zh-CN");
  EXPECT_EQ(ParseSpeechQuery("").lang, "");
}

}  // namespace
}  // namespace translation_service
