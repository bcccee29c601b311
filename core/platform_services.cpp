/*
 * Carries out the core's file, system, HTTP and connection interfaces through the platform layer
 * and the framework. The classes keep no state of their own: each call converts its arguments,
 * makes the platform call and turns the result into the bool, optional or text that the core
 * expects. Both HTTP calls follow one path: a new request object gets the caller's limits, is
 * opened and sent, and its answer is copied into an HttpReply before the object goes away.
 */
#include "core/platform_services.h"

#include <string>

#include "framework/app.h"
#include "platform/net/connectivity.h"
#include "platform/net/xml_http.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "platform/system/folder_access.h"
#include "platform/system/kernel_objects.h"
#include "platform/system/locale.h"
#include "platform/system/temp_folder.h"

namespace core {

namespace {

// Paths reach the layer NUL-terminated.
std::u16string Terminated(std::u16string_view path) {
  // A view need not end in NUL, but the c_str() of this copy does. Used as a temporary, the copy
  // lives until the end of the calling expression, long enough for the platform call.
  return std::u16string(path);
}

HttpReply ReplyOf(const win::XmlHttpRequest& http) {
  const auto body = http.responseBody();
  // The body is copied with its explicit size, so zero bytes inside it survive.
  return HttpReply{static_cast<int>(http.status()),
                   std::string(reinterpret_cast<const char*>(body.data()), body.size()),
                   http.responseText()};
}

// The layer's settings with the exchange's total time and size limits.
void Limit(win::XmlHttpRequest& http, const HttpLimits& limits) {
  // Starting from the current settings keeps every value other than the two limits as the layer
  // has it.
  win::HttpSettings settings = http.settings();
  settings.total_timeout = limits.total_time;
  settings.max_reply_bytes = limits.max_reply_bytes;
  http.setSettings(settings);
}

}  // namespace

bool PlatformFileSystem::Exists(std::u16string_view path) {
  return win::GetFileAttributesW(Terminated(path).c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

bool PlatformFileSystem::Delete(std::u16string_view path) {
  return win::DeleteFileW(Terminated(path).c_str()) != win::FALSE;
}

bool PlatformFileSystem::WriteAll(std::u16string_view path, std::string_view bytes) {
  // The size goes to the layer as a 32-bit DWORD; a larger one would be cut by the cast and only
  // part of the content written.
  if (bytes.size() > 0xFFFFFFFFu)
    return false;
  return win::ReplaceFileContentW(Terminated(path).c_str(), bytes.data(),
                                  static_cast<win::DWORD>(bytes.size())) != win::FALSE;
}

// The file is written over in place and then cut to its new length: emptying a file that was
// just written (or replacing it by name) makes the file system write the old content out first.
bool PlatformFileSystem::WriteTemporary(std::u16string_view path, std::string_view bytes) {
  if (bytes.size() > 0x7FFFFFFFu)
    return false;
  // Kept in a named string because the lambda may need the pointer for two open attempts.
  const std::u16string name = Terminated(path);
  const auto open = [&name](win::DWORD disposition) {
    return win::CreateFileW(name.c_str(), win::GENERIC_WRITE, 0, nullptr, disposition,
                            win::FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  // Usually the file is there from the last translation.
  win::HANDLE file = open(win::OPEN_EXISTING);
  // CREATE_NEW never empties a file: if the first open failed although the file exists, this one
  // fails too.
  if (file == win::INVALID_HANDLE_VALUE)
    file = open(win::CREATE_NEW);
  if (file == win::INVALID_HANDLE_VALUE)
    return false;
  win::DWORD written = 0;
  // Writing starts at the beginning and leaves the file position after the new bytes, where
  // SetEndOfFile cuts. With 200 bytes written over an old 500, the last 300 would otherwise
  // remain. A short write counts as failure and skips the cut.
  const bool ok = win::WriteFile(file, bytes.data(), static_cast<win::DWORD>(bytes.size()),
                                 &written, nullptr) != win::FALSE &&
                  written == bytes.size() && win::SetEndOfFile(file) != win::FALSE;
  // CloseHandle stands first so that the handle is closed even when the write failed; with `ok`
  // first, && would skip it.
  return win::CloseHandle(file) != win::FALSE && ok;
}

bool PlatformFileSystem::Copy(std::u16string_view from, std::u16string_view to) {
  // The last argument is "fail if exists"; FALSE lets the copy replace an existing target.
  return win::CopyFileW(Terminated(from).c_str(), Terminated(to).c_str(), win::FALSE) != win::FALSE;
}

bool PlatformFileSystem::CanChangeFolder(std::u16string_view folder) {
  return win::CanChangeFolderContentsW(Terminated(folder).c_str()) != win::FALSE;
}

bool PlatformFileSystem::OnlyUserCanChangeFolder(std::u16string_view folder) {
  return win::OnlyUserCanChangeFolderW(Terminated(folder).c_str()) != win::FALSE;
}

win::DWORD PlatformSystemServices::GetSystemDefaultLCID() {
  return win::GetSystemDefaultLCID();
}

win::DWORD PlatformSystemServices::GetTempPathW(win::DWORD buffer_length, char16_t* buffer) {
  return win::GetTempPathW(buffer_length, buffer);
}

std::u16string PlatformSystemServices::ProgramFolder() {
  return framework::App::Path();
}

std::u16string PlatformSystemServices::AnsiToUnicode(std::string_view bytes) {
  return win::MultiByteToWide(bytes, win::CP_ACP);
}

std::string PlatformSystemServices::UnicodeToAnsi(std::u16string_view text) {
  return win::WideToMultiByte(text, win::CP_ACP);
}

std::optional<HttpReply> XmlHttpClient::Get(std::u16string_view address, const HttpLimits& limits) {
  win::XmlHttpRequest http;
  Limit(http, limits);
  // The false asks for a synchronous exchange, so the reply is complete once send returns. An HTTP
  // error status still gives a reply; callers must check `status`.
  if (!http.open(u"GET", address, false) || !http.send())
    return std::nullopt;
  return ReplyOf(http);
}

std::optional<HttpReply> XmlHttpClient::Post(std::u16string_view address,
                                             std::u16string_view content_type,
                                             std::u16string_view body, const HttpLimits& limits) {
  win::XmlHttpRequest http;
  Limit(http, limits);
  // The order matters: a request header can be set only after open and before send, and the first
  // failing step ends the chain.
  if (!http.open(u"POST", address, false) ||
      !http.setRequestHeader(u"Content-Type", content_type) || !http.send(body)) {
    return std::nullopt;
  }
  return ReplyOf(http);
}

win::BOOL PlatformConnectionState::InternetGetConnectedStateExA(win::DWORD* flags,
                                                                char* connection_name,
                                                                win::DWORD name_length,
                                                                win::DWORD reserved) {
  return win::InternetGetConnectedStateExA(flags, connection_name, name_length, reserved);
}

}  // namespace core
