// In-memory stand-ins for the services the translation core runs on.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/services.h"
#include "core/text_panes.h"
#include "core/translator_host.h"

namespace core::testing {

// ASCII and Latin-1 stand in for the ANSI code page.
inline std::u16string Latin1ToUtf16(std::string_view bytes) {
  std::u16string text;
  // Read as unsigned so that bytes from 0x80 up keep their value: 0xE9 becomes U+00E9, where a
  // signed char would be sign-extended to U+FFE9.
  for (unsigned char c : bytes)
    text.push_back(c);
  return text;
}

inline std::string Utf16ToLatin1(std::u16string_view text) {
  std::string bytes;
  // A unit from U+0100 up becomes one question mark, so a surrogate pair gives two and the
  // original cannot be recovered.
  for (char16_t c : text)
    bytes.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return bytes;
}

inline std::string Narrow(std::u16string_view text) {
  return Utf16ToLatin1(text);
}

// Keeps all sections in one map, so a test can seed values or inspect them directly without going
// through the interface.
class FakeSettingsStore : public SettingsStore {
 public:
  std::u16string GetSetting(std::u16string_view section, std::u16string_view key,
                            std::u16string_view default_value) override {
    auto it = values.find(Key(section, key));
    // The default is used only when the entry is missing; a stored empty value comes back empty.
    return it == values.end() ? std::u16string(default_value) : it->second;
  }
  void SaveSetting(std::u16string_view section, std::u16string_view key,
                   std::u16string_view value) override {
    values[Key(section, key)] = std::u16string(value);
  }
  // Section and key are joined by a backslash, so "Main" and "Lang" give "Main\Lang". Tests that
  // touch values directly need this form, and case matters.
  static std::u16string Key(std::u16string_view section, std::u16string_view key) {
    return std::u16string(section) + u"\\" + std::u16string(key);
  }
  std::map<std::u16string, std::u16string> values;
};

// Records each request and answers from a fixed reply or a callback, without any network. An empty
// reply stands for an exchange that returned nothing.
class FakeHttpClient : public HttpClient {
 public:
  struct Request {
    std::string method;
    std::u16string address;
    std::u16string content_type;
    std::u16string body;
    HttpLimits limits{};
  };
  std::optional<HttpReply> Get(std::u16string_view address, const HttpLimits& limits) override {
    // Recorded before answering, because Answer hands the newest entry to the responder.
    requests.push_back({"GET", std::u16string(address), {}, {}, limits});
    return Answer();
  }
  std::optional<HttpReply> Post(std::u16string_view address, std::u16string_view content_type,
                                std::u16string_view body, const HttpLimits& limits) override {
    requests.push_back({"POST", std::u16string(address), std::u16string(content_type),
                        std::u16string(body), limits});
    return Answer();
  }
  // Answers with `reply_text` (and its Latin-1 bytes) unless `fail` is set.
  void ReplyWith(std::u16string text, int status = 200) {
    // Braced initialisers are evaluated from left to right, so the Latin-1 copy is made before the
    // text is moved away.
    reply = HttpReply{status, Utf16ToLatin1(text), std::move(text)};
  }
  std::optional<HttpReply> reply = HttpReply{200, "", u""};
  std::function<std::optional<HttpReply>(const Request&)> responder;
  std::vector<Request> requests;

 private:
  // A responder takes precedence over the fixed reply. It receives a reference into requests,
  // which a further request made from inside the callback could invalidate.
  std::optional<HttpReply> Answer() { return responder ? responder(requests.back()) : reply; }
};

// Files are entries in a map under their exact path: there are no folders, and case and separators
// are compared literally. read_only makes writing and copying fail and is reported by
// CanChangeFolder, but Delete does not look at it.
class FakeFileSystem : public FileSystem {
 public:
  bool Exists(std::u16string_view path) override { return files.count(std::u16string(path)) > 0; }
  bool Delete(std::u16string_view path) override { return files.erase(std::u16string(path)) > 0; }
  bool WriteAll(std::u16string_view path, std::string_view bytes) override {
    if (read_only)
      return false;
    files[std::u16string(path)] = std::string(bytes);
    return true;
  }
  // Behaves as an ordinary write; the file stays in the map until it is deleted.
  bool WriteTemporary(std::u16string_view path, std::string_view bytes) override {
    return WriteAll(path, bytes);
  }
  bool Copy(std::u16string_view from, std::u16string_view to) override {
    auto it = files.find(std::u16string(from));
    if (read_only || it == files.end())
      return false;
    // Adding an entry to a std::map leaves its iterators valid, so it can still be read after the
    // target is created. An existing target is overwritten.
    files[std::u16string(to)] = it->second;
    return true;
  }
  bool CanChangeFolder(std::u16string_view) override { return !read_only; }
  bool OnlyUserCanChangeFolder(std::u16string_view) override { return !shared; }
  // A missing file and an empty one both give an empty string; Exists tells them apart.
  std::string Content(std::u16string_view path) const {
    auto it = files.find(std::u16string(path));
    return it == files.end() ? std::string() : it->second;
  }
  std::map<std::u16string, std::string> files;
  bool read_only = false;
  bool shared = false;  // other users may change the folders too
};

class FakeSystemServices : public SystemServices {
 public:
  win::DWORD GetSystemDefaultLCID() override { return lcid; }
  win::DWORD GetTempPathW(win::DWORD buffer_length, char16_t* buffer) override {
    // Counts calls that fail for lack of room too, so a query for the size followed by the real
    // call makes two.
    ++temp_path_calls;
    const std::u16string wide = Latin1ToUtf16(temp_path) + temp_path_wide;
    // Follows the Windows contract: a buffer that is too small is left untouched and the result is
    // the size needed, terminator included; on success the result excludes it. The default path
    // has 19 characters, so a buffer of 19 returns 20 and a buffer of 20 returns 19.
    if (wide.size() + 1 > buffer_length)
      return static_cast<win::DWORD>(wide.size() + 1);
    std::copy(wide.begin(), wide.end(), buffer);
    buffer[wide.size()] = u'\0';
    return static_cast<win::DWORD>(wide.size());
  }
  std::u16string ProgramFolder() override { return program_folder; }
  std::u16string AnsiToUnicode(std::string_view bytes) override { return Latin1ToUtf16(bytes); }
  std::string UnicodeToAnsi(std::u16string_view text) override { return Utf16ToLatin1(text); }

  win::DWORD lcid = 1033;
  std::string temp_path = "/tmp/lingvaro-1000/";
  std::u16string temp_path_wide;  // appended to temp_path: characters beyond Latin-1
  int temp_path_calls = 0;
  std::u16string program_folder = u"/opt/lingvaro";
};

class FakeConnectionState : public ConnectionState {
 public:
  win::BOOL InternetGetConnectedStateExA(win::DWORD* flags, char* name, win::DWORD name_length,
                                         win::DWORD reserved) override {
    last_name_length = name_length;
    last_reserved = reserved;
    *flags = connection_flags;
    // Copies at most name_length bytes and adds no terminator. Working by size carries an embedded
    // NUL and whatever follows it, and a name as long as the buffer fills it completely.
    std::memcpy(name, connection_name.data(),
                std::min<std::size_t>(connection_name.size(), name_length));
    return connected_result;
  }

  win::BOOL connected_result = 1;
  win::DWORD connection_flags = 0;
  std::string connection_name;  // may hold a NUL
  win::DWORD last_name_length = 0;
  // Starts at a value other than 0, so a test can tell a call that passed 0 from no call at all.
  win::DWORD last_reserved = 99;
};

class FakePaneTexts : public PaneTexts {
 public:
  std::u16string GetTextBoxText(win::HWND pane) override {
    if (pane == nullptr)
      return {};
    // Indexing adds an empty entry for a pane not seen before, so reading can make texts grow.
    return texts[pane];
  }
  void SetTextBoxText(win::HWND pane, const std::u16string& text) override {
    if (pane == nullptr)
      return;
    // Counts each write to a real pane, even when the text stays the same; writes to a null pane
    // are ignored and not counted.
    ++writes;
    texts[pane] = text;
  }
  std::map<win::HWND, std::u16string> texts;
  int writes = 0;
};

class FakeTranslatorHost : public TranslatorHost {
 public:
  int TargetListIndex() override {
    // Lets a test see how its caller copes with a failing host. Only the target list can throw;
    // the source list still answers.
    if (throw_on_list_index)
      throw std::runtime_error("list gone");
    return target_index;
  }
  int SourceListIndex() override { return source_index; }
  void NavigateSpeaker(int speaker, const std::u16string& path) override {
    navigations.push_back({speaker, path});
  }
  void SetSpeakerVisible(int speaker, bool visible) override {
    // The index is not checked, so speaker has to be 0 or 1.
    speaker_visible[static_cast<std::size_t>(speaker)] = visible;
  }
  void SetSourceFile(const std::u16string& path) override { source_file = path; }
  win::HWND PaneArea() override { return nullptr; }

  int target_index = 15;
  int source_index = 11;
  bool throw_on_list_index = false;
  std::vector<std::pair<int, std::u16string>> navigations;
  // One slot for each speaker, empty until its visibility is first set, so "never touched" differs
  // from "hidden".
  std::array<std::optional<bool>, 2> speaker_visible;
  std::u16string source_file = u"/home/user/text.txt";
};

}  // namespace core::testing
