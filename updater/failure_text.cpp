/*
 * Words the reason for a failed download as one label line: DownloadFailureText puts the fixed
 * message first and adds in brackets what Cause picks.
 */
#include "updater/failure_text.h"

#include "framework/utf8.h"
#include "platform/system/last_error.h"

namespace updater {

namespace {

constexpr std::u16string_view kDownloadFailed = u"升级失败, 请重试.";

std::u16string Cause(const DownloadFailure& failure) {
  // An HTTP status outside 200 to 299 wins over the error number: 404 gives "服务器返回 404" whatever
  // the error. Status 0, when no answer arrived, and successful replies fall through to the error
  // number, so a full disk during a 200 reply is reported as a write problem.
  if (failure.http_status != 0 && (failure.http_status < 200 || failure.http_status > 299))
    return u"服务器返回 " + framework::FromUtf8(std::to_string(failure.http_status));
  switch (failure.error) {
    case win::ERROR_INTERNET_TIMEOUT:
      return u"连接超时";
    case win::ERROR_INTERNET_CANNOT_CONNECT:
    case win::ERROR_INTERNET_NAME_NOT_RESOLVED:
      return u"无法连接服务器";
    case win::ERROR_INTERNET_CONNECTION_ABORTED:
    case win::ERROR_INTERNET_CONNECTION_RESET:
    case win::ERROR_HTTP_INVALID_SERVER_RESPONSE:
      return u"连接中断";
    case win::ERROR_INTERNET_SEC_CERT_ERRORS:
      return u"服务器证书无效";
    case win::ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR:
      return u"不安全的重定向";
    case win::ERROR_FILE_TOO_LARGE:
      return u"文件过大";
    case win::ERROR_DISK_FULL:
    case win::ERROR_ACCESS_DENIED:
    case win::ERROR_WRITE_FAULT:
    case win::ERROR_PATH_NOT_FOUND:
      return u"无法写入文件";
    default:
      return u"错误 " + framework::FromUtf8(std::to_string(failure.error));
  }
}

}  // namespace

std::u16string DownloadFailureText(const DownloadFailure& failure) {
  return std::u16string(kDownloadFailed) + u" (" + Cause(failure) + u")";
}

}  // namespace updater
