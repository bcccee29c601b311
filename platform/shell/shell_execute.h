// Opening addresses and files with the desktop's opener (xdg-open). Only http and https
// addresses and existing regular files are opened; the opener is started with an argument
// vector, so no text given here can ever act as a command, and an address reaches it
// percent-encoded (spaces, line breaks, other controls and non-ASCII bytes as "%XX").
#pragma once

#include "platform/base/win_types.h"

namespace win {

inline constexpr int SE_ERR_FNF = 2;
inline constexpr int SE_ERR_PNF = 3;
inline constexpr int SE_ERR_ACCESSDENIED = 5;
inline constexpr int SE_ERR_OOM = 8;
inline constexpr int SE_ERR_SHARE = 26;
inline constexpr int SE_ERR_ASSOCINCOMPLETE = 27;
inline constexpr int SE_ERR_NOASSOC = 31;

// lpOperation null, "" or "open" (any letter case); other verbs give SE_ERR_NOASSOC. lpFile: an
// http or https address, or the path of an existing regular file (relative paths are taken from
// lpDirectory when given, else from the current folder). Other schemes and folders give
// SE_ERR_NOASSOC, a missing file SE_ERR_FNF, a missing folder on its way SE_ERR_PNF.
// lpParameters are not passed to documents. The result is above 32 on success, else the error.
HINSTANCE ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                        LPCWSTR lpDirectory, INT nShowCmd);
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd);

}  // namespace win
