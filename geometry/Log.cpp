// Log: the process-wide list of time-stamped UTF-8 lines, its file, and the shared code-page conversions.
#include "geometry/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <mutex>

#include "platform/CodePages.h"
#include "platform/Files.h"
#include "platform/LocalTime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr size_t kLineLength = 511;
// Longest expansion tried before a format is taken as failing. Only the first 511 characters are kept;
// the buffer grows because glibc's vswprintf reports a cut output as an error instead of cutting it.
constexpr size_t kMaxExpansion = size_t(1) << 16;

struct LogState {
    std::mutex mutex;  // held for every append and for the whole of a flush
    std::vector<std::string> lines;
};

// Never destroyed, so that a line logged while the process shuts down does not touch a dead object. A
// renderer plug-in carries a copy of this log; when the host unloads it, that copy's state stays behind
// on purpose, which the leak checker is told.
LogState* NewLogState() {
    LogState* state = new LogState;
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(state);
#endif
    return state;
}

LogState& State() {
    static LogState* state = NewLogState();
    return *state;
}

// The formatted message. When the format cannot be expanded (an argument that does not convert, or an
// output beyond the limit) the text written before the failure is kept; the zero fill terminates it.
std::wstring FormatMessageText(const wchar_t* format, va_list args) {
    std::wstring buffer;
    for (size_t size = kLineLength + 1; size <= kMaxExpansion; size *= 2) {
        buffer.assign(size, L'\0');
        va_list attempt;
        va_copy(attempt, args);
        int n = std::vswprintf(buffer.data(), size, format, attempt);
        va_end(attempt);
        if (n >= 0) {
            buffer.resize(size_t(n));
            return buffer;
        }
    }
    buffer.resize(std::wcslen(buffer.c_str()));
    return buffer;
}

void Append(const plat::LocalTime& t, const std::wstring& message) {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    wchar_t prefix[64] = {};
    int n = std::swprintf(prefix, 64, L"%.2d:%.2d:%.2d.%.3d %5d: ", t.hour, t.minute, t.second, t.millisecond,
                          int(state.lines.size() + 1));
    std::wstring line(prefix, size_t(std::max(n, 0)));
    line.append(message, 0, kLineLength - std::min(line.size(), kLineLength));
    state.lines.push_back(plat::WideToUtf8(line));
}

bool WriteLines(FILE* file, const plat::LocalTime& date, const std::vector<std::string>& lines) {
    bool ok = std::fprintf(file, "----------------\ndate: %.2d.%.2d.%.4d\n----------------\n\n", date.day,
                           date.month, date.year) >= 0;
    for (const std::string& line : lines) {
        ok = ok && std::fwrite(line.data(), 1, line.size(), file) == line.size() &&
             std::fputc('\n', file) != EOF;
    }
    return ok && std::fputc('\n', file) != EOF && std::fflush(file) == 0;
}

}  // namespace

void Log(const wchar_t* format, ...) {
    try {
        plat::LocalTime now = plat::Now();
        std::wstring message;
        if (format) {
            va_list args;
            va_start(args, format);
            try {
                message = FormatMessageText(format, args);
            } catch (...) {
                message.clear();
            }
            va_end(args);
        }
        Append(now, message);
    } catch (...) {
        // Logging must never fail towards the caller; a line that cannot be kept is lost.
    }
}

int FlushLog(const wchar_t* path) {
    try {
        LogState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        plat::LocalTime date = plat::Now();
        FILE* file = plat::OpenFile(path, "wt");
        if (!file) return -1;
        bool written = WriteLines(file, date, state.lines);
        bool closed = std::fclose(file) == 0;
        if (!written || !closed) return -1;
        std::vector<std::string>().swap(state.lines);
        return 0;
    } catch (...) {
        return -1;
    }
}

void ClearLog() {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<std::string>().swap(state.lines);
}

bool WriteLogFile() {
    std::wstring folder = plat::ProgramDirectory();
    // Without the program's folder the lines stay kept rather than land in some current directory.
    if (folder.empty()) return true;
    return FlushLog((folder + L"nadrix.log").c_str()) == 0;
}

std::vector<std::string> KeptLogLines() {
    LogState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.lines;
}

wchar_t* AnsiToWide(wchar_t* out, const char* in, int capacity, unsigned codePage) {
    if (!out || !in || capacity <= 0) return nullptr;
    out[0] = L'\0';
    try {
        std::wstring text;
        if (!plat::MultiByteToWide(in, codePage, text) || text.size() >= size_t(capacity)) return nullptr;
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = L'\0';
        return out;
    } catch (...) {
        out[0] = L'\0';
        return nullptr;
    }
}

char* WideToMultiByte(char* out, const wchar_t* in, int capacity, unsigned codePage) {
    if (!out || !in || capacity <= 0) return nullptr;
    out[0] = '\0';
    try {
        std::string bytes;
        if (!plat::WideToMultiByte(in, codePage, bytes) || bytes.size() >= size_t(capacity)) return nullptr;
        std::copy(bytes.begin(), bytes.end(), out);
        out[bytes.size()] = '\0';
        return out;
    } catch (...) {
        out[0] = '\0';
        return nullptr;
    }
}
