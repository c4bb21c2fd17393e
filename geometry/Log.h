// Log: the process-wide in-memory log, written to a file in the host program's folder on shutdown.
#pragma once

#include <string>
#include <vector>

// Formats one wide printf-style message behind the prefix "hh:mm:ss.mmm nnnnn: " (local time, line number
// from 1) and keeps it, cut to 511 characters, as UTF-8. Wide string arguments take %ls, narrow ones %s
// (decoded in the program's locale, so pass non-ASCII text wide). By convention a message starts with
// "... " and names the class and method that failed. Safe to call from any thread; never fails towards
// the caller. The line number is taken when the line is appended, so numbers follow the list order.
void Log(const wchar_t* format, ...);

// Writes the date header and every kept line to the file (truncating it) and empties the list. Returns 0
// on success; when the path is null or the file cannot be opened, written or closed it returns -1 and
// keeps the lines. Holds the log's lock throughout, so no line is appended between writing and emptying.
int FlushLog(const wchar_t* path);
// Frees every kept line.
void ClearLog();
// FlushLog to "nadrix.log" in the host program's folder. False when the file could not be written (the
// lines then stay kept); without the program's folder nothing is written and the lines stay, which is no
// failure. What is thrown on the way (no memory for the path) reaches the caller.
bool WriteLogFile();
// A copy of the kept lines, oldest first (for tests and diagnostics).
std::vector<std::string> KeptLogLines();

// Multibyte text (the code page as in platform/CodePages.h, 0 for the system ANSI code page) to wide
// text in a buffer of `capacity` wide characters including the terminator. Returns the buffer, or null
// when a pointer is null, the capacity is not positive (nothing is written then), the code page is
// unknown or the text does not fit (the buffer then holds the empty string).
wchar_t* AnsiToWide(wchar_t* out, const char* in, int capacity, unsigned codePage);
// Wide text to multibyte text in a buffer of `capacity` bytes; null on the same conditions.
char* WideToMultiByte(char* out, const wchar_t* in, int capacity, unsigned codePage);
