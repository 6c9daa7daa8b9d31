/*
 * Appends timestamped lines to dated text files, opening and closing the file for each line.
 * Construction runs Open, which removes outdated files and picks the continuation number to go on
 * with. Write and WriteIfEnabled both end in WriteLine, which formats the message first and then,
 * under the lock, follows the date, appends the line and moves to the next number once the size
 * limit is passed. The date, counter and size together describe the current file, so after
 * construction they change only under that lock.
 */
#include "nlib/filelog.h"

#include "platform/clock.h"
#include "platform/fs.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::size_t kMessageBytes = 2048;
constexpr std::size_t kSourceTagBytes = 260;

// The local date `days` days before now, as the clock sees it.
std::tm LocalDateDaysAgo(unsigned days)
{
    const std::time_t then
        = static_cast<std::time_t>(plat::UnixTime() - static_cast<std::int64_t>(days) * kSecondsPerDay);
    std::tm parts {};
    localtime_r(&then, &parts);
    return parts;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The eight date digits of a name this log writes, "Name(YYYYMMDD).txt" or
// "Name(YYYYMMDD)-dddd.txt"; empty for any other name.
std::string_view LogFileDate(std::string_view fileName, std::string_view logName)
{
    constexpr std::string_view kExtension = ".txt";
    if (fileName.size() < logName.size() || !EqualsIgnoringAsciiCase(fileName.substr(0, logName.size()), logName)) {
        return {};
    }
    std::string_view rest = fileName.substr(logName.size());
    // The shortest valid rest is the 14 characters of "(YYYYMMDD).txt"; this check keeps the
    // extension cut below from reaching before the start.
    if (rest.size() < 10 + kExtension.size() || rest[0] != '(' || rest[9] != ')') {
        return {};
    }
    const std::string_view date = rest.substr(1, 8);
    rest.remove_prefix(10);
    if (!AllDigits(date) || !EqualsIgnoringAsciiCase(rest.substr(rest.size() - kExtension.size()), kExtension)) {
        return {};
    }
    rest.remove_suffix(kExtension.size());
    // What is left is empty for the first file of a day, or five characters such as "-0002" for a
    // continuation.
    if (!rest.empty() && !(rest.size() == 5 && rest[0] == '-' && AllDigits(rest.substr(1)))) {
        return {};
    }
    return date;
}

} // namespace

NFileLog::NFileLog(std::string folderName, std::string logName, bool enabled)
    : m_enabled(enabled)
    , m_folderName(std::move(folderName))
    , m_logName(std::move(logName))
{
    Open();
}

void NFileLog::Open()
{
    plat::CreateFolderPath(m_folderName);
    const plat::LocalTime now = plat::LocalNow();
    m_date = SDate { now.year, now.month, now.day };
    DeleteOldFiles(m_folderName, m_logName, kKeepDays);

    int missing = 0;
    // Finds the first unused number: with the plain file and "-0001" present, missing ends at 2. A
    // gap in the numbers ends the search too.
    while (missing <= kLastCounter && plat::IsRegularFile(FileName(m_date, missing))) {
        ++missing;
    }
    m_counter = missing;
    m_sizeBytes = 0;
    // The last file found, number 1 in that example, is continued while it is below the limit; if
    // it is full or its size cannot be read, the unused number 2 stands.
    if (missing > 0) {
        const std::optional<std::filesystem::path> last
            = plat::ResolvePath(FileName(m_date, missing - 1), plat::PathUse::Read);
        std::error_code error;
        const std::uintmax_t size = last ? std::filesystem::file_size(*last, error) : 0;
        if (last && !error && size < kRolloverBytes) {
            m_counter = missing - 1;
            m_sizeBytes = static_cast<std::uint32_t>(size);
        }
    }
    // The counter is 10000 here only when every number is taken and the last file could not be
    // continued; it is then held at 9999 so that names keep four digits.
    m_ok = m_counter <= kLastCounter;
    if (!m_ok) {
        m_counter = kLastCounter;
    }
}

std::string NFileLog::FileName(const SDate& date, int counter) const
{
    char stem[64];
    std::snprintf(stem, sizeof stem, "(%04d%02d%02d)", date.year, date.month, date.day);
    std::string name = m_folderName + "\\" + m_logName + stem;
    if (counter > 0) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "-%04d", counter);
        name += suffix;
    }
    return name + ".txt";
}

// Writes even when the log is disabled; only WriteIfEnabled looks at the flag.
void NFileLog::Write(NFileLog* log, const char* sourcePath, int sourceLine, const char* format, ...)
{
    if (!log) {
        return;
    }
    va_list args;
    va_start(args, format);
    log->WriteLine(sourcePath, sourceLine, format, args);
    va_end(args);
}

void NFileLog::WriteIfEnabled(NFileLog* log, const char* sourcePath, int sourceLine, const char* format, ...)
{
    if (!IsEnabled(log)) {
        return;
    }
    va_list args;
    va_start(args, format);
    log->WriteLine(sourcePath, sourceLine, format, args);
    va_end(args);
}

void NFileLog::SetEnabled(NFileLog* log, bool enabled)
{
    if (log) {
        log->m_enabled = enabled;
    }
}

void NFileLog::WriteLine(const char* sourcePath, int sourceLine, const char* format, va_list args)
{
    char message[kMessageBytes];
    std::vsnprintf(message, sizeof message, format, args);
    const std::string_view path = sourcePath ? sourcePath : "";
    const std::size_t folderEnd = path.find_last_of("\\/");
    const std::string sourceName(folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1));
    char sourceTag[kSourceTagBytes];
    std::snprintf(sourceTag, sizeof sourceTag, "%s(%d)", sourceName.c_str(), sourceLine);

    NSyncObject guard(m_lock);
    // One clock reading serves both the date check and the printed time, so a line written around
    // midnight lands in the file of the day it shows.
    const plat::LocalTime now = plat::LocalNow();
    const SDate today { now.year, now.month, now.day };
    if (!(today == m_date)) {
        m_date = today;
        m_counter = 0;
        m_sizeBytes = 0;
    }

    const std::optional<std::filesystem::path> file
        = plat::ResolvePath(FileName(m_date, m_counter), plat::PathUse::Write);
    std::FILE* out = file ? std::fopen(file->c_str(), "ab") : nullptr;
    if (!out) {
        plat::CreateFolderPath(m_folderName);
        return;
    }
    // The longest line fits: a 259-character tag, 2047 characters of message and 28 for the time
    // stamp, separators and line feed make 2334 of 2372 bytes, so the loop below stays inside the
    // buffer.
    char line[kSourceTagBytes + kMessageBytes + 64];
    const int length = std::snprintf(line, sizeof line, "%-30s [%02d-%02d-%02d %02d:%02d:%02d.%03d] %s\n", sourceTag,
        now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond, message);
    // Written as a text-mode file would be, every LF as CR LF; the size counts the
    // characters before that.
    for (int i = 0; i < length; ++i) {
        if (line[i] == '\n') {
            std::fputc('\r', out);
        }
        std::fputc(line[i], out);
    }
    std::fclose(out);
    m_sizeBytes += static_cast<std::uint32_t>(length);
    if (m_sizeBytes > kRolloverBytes) {
        // At the last number the counter stays, and further lines go to the same file.
        if (m_counter < kLastCounter) {
            ++m_counter;
        }
        m_sizeBytes = 0;
    }
}

void NFileLog::DeleteOldFiles(const std::string& folderName, const std::string& logName, unsigned days)
{
    if (days > 365) {
        return;
    }
    const std::tm cutOff = LocalDateDaysAgo(days);
    char cutOffDate[40];
    std::snprintf(
        cutOffDate, sizeof cutOffDate, "%04d%02d%02d", cutOff.tm_year + 1900, cutOff.tm_mon + 1, cutOff.tm_mday);
    // The pattern also matches logs whose names merely start the same, so LogFileDate decides
    // which files belong to this log.
    for (const plat::FolderEntry& entry : plat::ListFolder(folderName + "\\" + logName + "*.*")) {
        const std::string_view date = LogFileDate(entry.name, logName);
        // Both dates are eight digits with the year first, so text order is date order; a file
        // dated exactly on the cut-off day stays.
        if (!entry.isFolder && !date.empty() && date < std::string_view(cutOffDate)) {
            plat::DeleteFile(folderName + "\\" + entry.name);
        }
    }
}
