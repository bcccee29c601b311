// Files and folders: CreateFile and friends over POSIX file descriptors. Paths are UTF-16 (the
// ...A forms take the ANSI code page) and use '/'. Failures set the Windows error numbers
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_FILE_EXISTS,
// ERROR_ALREADY_EXISTS...). Share modes are accepted and not enforced: POSIX has no mandatory
// locks, and every caller of the program lets others read and write anyway.
#pragma once

#include "platform/base/win_types.h"
#include "platform/system/kernel_objects.h"

namespace win {

using LONGLONG = std::int64_t;

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};

struct SECURITY_ATTRIBUTES;
struct OVERLAPPED;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPOVERLAPPED = OVERLAPPED*;

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

inline constexpr DWORD ERROR_NEGATIVE_SEEK = 131;

// Opens or creates a file. CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and then
// set the last error to ERROR_ALREADY_EXISTS (else 0). A folder cannot be opened
// (ERROR_ACCESS_DENIED). Returns INVALID_HANDLE_VALUE on failure.
// An existing file opened to be read only (OPEN_EXISTING without GENERIC_WRITE) must be a regular
// file: a FIFO, a socket or a device is refused with ERROR_ACCESS_DENIED without being opened, so
// the call never waits for a FIFO's writer; symbolic links are followed as ReplaceFileContentW
// follows them. Left undone: a file opened to be written is opened as named, whatever it is.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);

// Reads up to the requested count (less only at the end of the file; 0 there, with TRUE).
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
// Writes everything or fails: a write that stops early (a full disk) returns FALSE with the
// count of bytes that were written.
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               DWORD* lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);

DWORD GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh);
BOOL GetFileSizeEx(HANDLE hFile, LARGE_INTEGER* lpFileSize);
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh,
                     DWORD dwMoveMethod);
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, LARGE_INTEGER* lpNewFilePointer,
                      DWORD dwMoveMethod);
BOOL SetEndOfFile(HANDLE hFile);
BOOL FlushFileBuffers(HANDLE hFile);

// The executable file of a running program cannot be deleted, moved or replaced
// (ERROR_ACCESS_DENIED), as on Windows.
BOOL DeleteFileW(LPCWSTR lpFileName);
BOOL DeleteFileA(LPCSTR lpFileName);
// Fails with ERROR_ALREADY_EXISTS when the target exists.
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
// MOVEFILE_REPLACE_EXISTING replaces the target atomically (a reader sees the old or the new
// file, never a mix); MOVEFILE_COPY_ALLOWED copies across file systems; MOVEFILE_WRITE_THROUGH
// returns only when the move is on disk.
BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
// Makes these bytes the whole content of a file so that it holds its old content or all of the
// new, never a part, whatever fails meanwhile (a full disk, a crash): the bytes go to a new file
// beside it, which takes the old file's permissions, is flushed to disk and renamed over it. A
// symbolic link is followed, also to a file it names that does not exist yet (which is then
// created), and stays a link; a link another user planted in a shared sticky folder (/tmp) is
// not followed. A file with several hard links is written in place instead, so that all its
// names keep sharing it: there a crash during the write can leave it partly written
// (platform/system/file_replacement.h). Fails (the file as it was, no temporary file left) with
// ERROR_ACCESS_DENIED for a folder, a device, a read-only file (no write permission for anyone,
// whoever asks), a file the user may not change, such a planted link or the running executable,
// and with the error of the write, flush or rename that failed. The new file left by a process
// killed midway is removed by DeleteAbandonedFilesW (platform/system/leftover_files.h).
BOOL ReplaceFileContentW(LPCWSTR lpFileName, LPCVOID lpBuffer, DWORD nNumberOfBytes);
// Copies content and permissions of a regular file (anything else, a FIFO or a device, is refused
// with ERROR_ACCESS_DENIED without being opened). The copy is a new file, created exclusively:
// with bFailIfExists whatever has the target's name (a file, a symbolic link, a FIFO) fails with
// ERROR_FILE_EXISTS; without it, that name is removed first, so a link there is replaced, never
// followed, and a FIFO never blocks the copy. A folder or the executable of a running program of
// that name is refused (ERROR_ACCESS_DENIED). The folders on the way are reached as
// ReplaceFileContentW reaches them.
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);

// Gives lpFileName the permissions (read, write and execute of owner, group and others) of
// lpTemplateFileName, so that a file replacing a program can be run as the program could. When
// the template does not exist (or is null), the file gets a program's usual permissions: read
// and execute for everyone, write for the owner. lpFileName must be a regular file: a symbolic
// link, a FIFO or a device in its place is refused, never followed or opened. FALSE with the
// last error set otherwise.
BOOL CopyFilePermissionsW(LPCWSTR lpTemplateFileName, LPCWSTR lpFileName);

DWORD GetFileAttributesW(LPCWSTR lpFileName);
DWORD GetFileAttributesA(LPCSTR lpFileName);
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);

}  // namespace win
