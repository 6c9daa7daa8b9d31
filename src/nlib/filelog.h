#pragma once

#include "nlib/syncobject.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>

// NFileLog writes one text file per log name and day into a folder below the install root
// (the program's working folder): "Folder\Name(YYYYMMDD).txt", and once a file passes 3 MB
// the continuation files "Name(YYYYMMDD)-0001.txt", "-0002", ... Opening the log deletes
// this log's own files older than 180 days. No file stays open between lines; each line is
// appended with CR LF line ends. Any thread may write; the log's lock serialises writes.
class NFileLog {
public:
    // A file that reaches this size gets no further lines once the line that crossed it is
    // written.
    static constexpr std::uint32_t kRolloverBytes = 0x300000;
    static constexpr unsigned kKeepDays = 180;
    static constexpr int kLastCounter = 9999; // continuation suffixes have four digits

    // Creates the folder, deletes old files and finds today's file to continue.
    NFileLog(std::string folderName, std::string logName, bool enabled);
    virtual ~NFileLog() = default;
    NFileLog(const NFileLog&) = delete;
    NFileLog& operator=(const NFileLog&) = delete;

    // False when today has more files than four-digit suffixes can number; the log then
    // keeps appending to the last one.
    bool IsOk() const { return m_ok; }

    // Appends one line "source(line)  [date time.ms] message" (the message cut to 2047
    // characters); nothing for a null log. A line whose file cannot be opened is dropped
    // and the folder made again for the next one. sourcePath is a source file name, of
    // which only the part after the last separator is written.
    static void Write(NFileLog* log, const char* sourcePath, int sourceLine, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    // As Write, only when the log exists and is enabled.
    static void WriteIfEnabled(NFileLog* log, const char* sourcePath, int sourceLine, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    static bool IsEnabled(const NFileLog* log) { return log && log->m_enabled; }
    static void SetEnabled(NFileLog* log, bool enabled);

    // Deletes, in that folder, the files of that log whose day lies more than `days` days
    // before today. Only names this log writes are touched ("Name(YYYYMMDD).txt" and
    // "Name(YYYYMMDD)-dddd.txt"); other files stay whatever their names. More than 365
    // days does nothing.
    static void DeleteOldFiles(const std::string& folderName, const std::string& logName, unsigned days);

private:
    struct SDate {
        int year = 0;
        int month = 0;
        int day = 0;
        bool operator==(const SDate&) const = default;
    };

    void Open();
    std::string FileName(const SDate& date, int counter) const;
    void WriteLine(const char* sourcePath, int sourceLine, const char* format, va_list args)
        __attribute__((format(printf, 4, 0)));

    bool m_ok = false;
    std::atomic<bool> m_enabled;
    NCriticalSection m_lock;
    const std::string m_folderName;
    const std::string m_logName;
    SDate m_date;
    int m_counter = 0;
    std::uint32_t m_sizeBytes = 0;
};
