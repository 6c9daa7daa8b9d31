/*
 * Drives a dated text log inside a temporary folder under a hand-set clock, then inspects the
 * files it leaves. The local date picks the file name and the line stamp, while the unix time
 * decides which old files are removed. Opening a log clears out old files and looks for the day's
 * file to continue, and a write moves on to a numbered continuation once the current file is full.
 * Fixture files are therefore made before the log is opened.
 */
#include "nlib/filelog.h"

#include "support/manualclock.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace stdfs = std::filesystem;

// 20026 days of 86400 seconds plus 43200 seconds, which is 12:00 UTC on that date.
constexpr std::int64_t kNoonUtc20241030 = 1730289600;

// Gives each test a fresh root folder and a clock that stands still, so that file names and time
// stamps can be compared literally. The relative folder "Logs" that the tests pass to the log
// resolves below m_root.
class NFileLogTest : public ::testing::Test {
protected:
    NFileLogTest()
        : m_scopedClock(m_clock)
    {
        SetDate(2024, 10, 30);
        m_clock.SetUnixTime(kNoonUtc20241030);
    }

    // Moves the local calendar time and leaves the unix time alone. A test that changes the day
    // this way does not shift the cut-off for old files.
    void SetDate(int year, int month, int day, int hour = 4, int minute = 5, int second = 6, int ms = 7)
    {
        m_clock.SetLocalTime(plat::LocalTime { year, month, day, 0, hour, minute, second, ms });
    }

    stdfs::path LogPath(const std::string& fileName) const { return m_root.Path() / "Logs" / fileName; }

    // A file of that size (sparse, so a 4 MB fixture costs nothing).
    void MakeLogFile(const std::string& fileName, std::uintmax_t sizeBytes = 0) const
    {
        m_root.WriteFile(stdfs::path("Logs") / fileName);
        stdfs::resize_file(LogPath(fileName), sizeBytes);
    }

    std::uintmax_t SizeOf(const std::string& fileName) const { return stdfs::file_size(LogPath(fileName)); }

    std::string Read(const std::string& fileName) const
    {
        // Binary mode keeps the \r\n line ends as they are on disk, so the comparison sees the
        // exact bytes.
        std::ifstream in(LogPath(fileName), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempInstallRoot m_root;
    ManualClock m_clock;
    // Must stay declared after m_clock: it is built from that clock and has to be destroyed before
    // it.
    ScopedClock m_scopedClock;
};

} // namespace

TEST_F(NFileLogTest, WritesDatedLinesWithTheSourceNameIntoTodaysFile)
{
    NFileLog log("Logs", "Game", true);
    EXPECT_TRUE(log.IsOk());
    // One path uses backslashes and the next uses slashes. In both cases only the last component
    // reaches the line, followed by the line number in brackets.
    NFileLog::Write(&log, "src\\nlib\\login.cpp", 42, "hello %d", 7);
    NFileLog::Write(&log, "/build/src/net/packet.cpp", 9, "second");
    NFileLog::Write(nullptr, "a.cpp", 1, "nothing");

    char first[128];
    // The source column is padded to 30 characters: "login.cpp(42)" has 13, so 17 blanks follow
    // before the separating one.
    std::snprintf(first, sizeof first, "%-30s [2024-10-30 04:05:06.007] hello 7\r\n", "login.cpp(42)");
    char second[128];
    std::snprintf(second, sizeof second, "%-30s [2024-10-30 04:05:06.007] second\r\n", "packet.cpp(9)");
    EXPECT_EQ(Read("Game(20241030).txt"), std::string(first) + second);
}

TEST_F(NFileLogTest, WritesIfEnabledOnlyWhileEnabled)
{
    NFileLog log("Logs", "Game", false);
    EXPECT_FALSE(NFileLog::IsEnabled(&log));
    NFileLog::WriteIfEnabled(&log, "a.cpp", 1, "dropped");
    NFileLog::SetEnabled(&log, true);
    NFileLog::WriteIfEnabled(&log, "a.cpp", 2, "kept");
    NFileLog::WriteIfEnabled(nullptr, "a.cpp", 3, "nothing");
    // With a null log the setter does nothing and the query answers false, so callers need no
    // check of their own.
    NFileLog::SetEnabled(nullptr, true);
    EXPECT_FALSE(NFileLog::IsEnabled(nullptr));
    const std::string text = Read("Game(20241030).txt");
    EXPECT_EQ(text.find("dropped"), std::string::npos);
    EXPECT_NE(text.find("kept"), std::string::npos);
}

TEST_F(NFileLogTest, OpeningContinuesTodaysLastFileUnlessItIsFull)
{
    const struct {
        const char* name;
        std::uintmax_t dayFileBytes;
        bool withSecondContinuation; // "-0002" present, "-0001" missing
        const char* expectedFile;
    } cases[] = {
        { "small day file is appended to", 1 << 20, false, "Game(20241030).txt" },
        { "full day file starts -0001", 4 << 20, false, "Game(20241030)-0001.txt" },
        { "the search stops at the missing -0001", 10, true, "Game(20241030).txt" },
        { "full day file with a gap fills the gap", 4 << 20, true, "Game(20241030)-0001.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case would change which one the log continues, so each case
        // starts without the folder.
        stdfs::remove_all(m_root.Path() / "Logs");
        MakeLogFile("Game(20241030).txt", c.dayFileBytes);
        if (c.withSecondContinuation) {
            MakeLogFile("Game(20241030)-0002.txt", 5);
        }
        // Counts a file that does not exist yet as 0 bytes, so that one growth check covers both
        // appending and creating.
        const std::uintmax_t before = stdfs::exists(LogPath(c.expectedFile)) ? SizeOf(c.expectedFile) : 0;
        NFileLog log("Logs", "Game", true);
        NFileLog::Write(&log, "a.cpp", 1, "line");
        EXPECT_GT(SizeOf(c.expectedFile), before);
        if (c.withSecondContinuation) {
            // The -0002 file lies beyond a gap in the numbering and must keep its 5 bytes.
            // Continuing there would break the order of the lines.
            EXPECT_EQ(SizeOf("Game(20241030)-0002.txt"), 5u);
        }
    }
}

TEST_F(NFileLogTest, TheLineThatCrossesThreeMegabytesStaysAndTheNextMovesOn)
{
    // Leaves room for 10 bytes, while the padded source column alone takes 30, so the first line
    // is sure to cross the limit.
    MakeLogFile("Game(20241030).txt", NFileLog::kRolloverBytes - 10);
    NFileLog log("Logs", "Game", true);
    NFileLog::Write(&log, "a.cpp", 1, "crosses the limit");
    EXPECT_GT(SizeOf("Game(20241030).txt"), NFileLog::kRolloverBytes);
    // The size is judged before a line is written, not after. A line is never split, a file may
    // end slightly above the limit, and the continuation appears with the next write.
    EXPECT_FALSE(stdfs::exists(LogPath("Game(20241030)-0001.txt")));
    NFileLog::Write(&log, "a.cpp", 2, "next file");
    EXPECT_NE(Read("Game(20241030)-0001.txt").find("next file"), std::string::npos);
}

TEST_F(NFileLogTest, ANewDayStartsAgainAtTheDaysFirstFile)
{
    // The full day file forces "late" into -0001. The log thus holds a counter of 1 when the date
    // changes, and "early" shows that the counter went back to the plain name.
    MakeLogFile("Game(20241030).txt", 4 << 20);
    NFileLog log("Logs", "Game", true);
    NFileLog::Write(&log, "a.cpp", 1, "late");
    SetDate(2024, 10, 31, 0, 0, 1, 0);
    NFileLog::Write(&log, "a.cpp", 2, "early");
    EXPECT_NE(Read("Game(20241030)-0001.txt").find("late"), std::string::npos);
    EXPECT_NE(Read("Game(20241031).txt").find("[2024-10-31 00:00:01.000] early"), std::string::npos);
}

TEST_F(NFileLogTest, AVanishedFolderLosesOneLineAndComesBack)
{
    NFileLog log("Logs", "Game", true);
    // The folder goes away while the log object is alive. The first write cannot store its line
    // but makes the folder again, which is what lets the second one succeed.
    stdfs::remove_all(m_root.Path() / "Logs");
    NFileLog::Write(&log, "a.cpp", 1, "lost");
    EXPECT_TRUE(stdfs::is_directory(m_root.Path() / "Logs"));
    NFileLog::Write(&log, "a.cpp", 2, "found");
    const std::string text = Read("Game(20241030).txt");
    EXPECT_EQ(text.find("lost"), std::string::npos);
    EXPECT_NE(text.find("found"), std::string::npos);
}

TEST_F(NFileLogTest, OpeningDeletesOnlyThisLogsFilesOlderThan180Days)
{
    // Noon UTC on 30 October: the cut-off is 3 May in any time zone within 11 hours of UTC.
    const char* deleted[] = { "Game(20240502).txt", "Game(20240502)-0001.txt", "game(20231231).TXT" };
    // The first two carry the cut-off date itself, which is still kept. The others do not fit this
    // log's name pattern: a longer prefix, no date, seven date digits, a one-digit counter, or
    // extra text at the end. Letter case does not matter, as the deleted game(20231231).TXT shows.
    const char* kept[] = {
        "Game(20240503).txt",
        "Game(20240503)-0003.txt",
        "GameX(20200101).txt",
        "Game notes.txt",
        "Game!.txt",
        "Game(2024050).txt",
        "Game(20240502).txt.bak",
        "Game(20240502)-1.txt",
        "Game(20240502)x.txt",
    };
    for (const char* name : deleted) {
        MakeLogFile(name);
    }
    for (const char* name : kept) {
        MakeLogFile(name);
    }
    // Construction alone does the cleaning, as nothing is written before the checks.
    NFileLog log("Logs", "Game", true);
    for (const char* name : deleted) {
        EXPECT_FALSE(stdfs::exists(LogPath(name))) << name;
    }
    for (const char* name : kept) {
        EXPECT_TRUE(stdfs::exists(LogPath(name))) << name;
    }
}

TEST_F(NFileLogTest, DeleteOldFilesTakesItsOwnAgeAndIgnoresMoreThanAYear)
{
    MakeLogFile("Game(20241029).txt");
    MakeLogFile("Game(20231001).txt");
    // The older file is 395 days old, so an age of 366 would remove it if the call were obeyed.
    // That it survives shows that the value is refused.
    NFileLog::DeleteOldFiles("Logs", "Game", 366);
    EXPECT_TRUE(stdfs::exists(LogPath("Game(20231001).txt")));
    // With an age of 0 the cut-off is the current day, so yesterday's file already counts as old.
    NFileLog::DeleteOldFiles("Logs", "Game", 0);
    EXPECT_FALSE(stdfs::exists(LogPath("Game(20241029).txt")));
    EXPECT_FALSE(stdfs::exists(LogPath("Game(20231001).txt")));
}

TEST_F(NFileLogTest, MoreFilesThanFourDigitsCanNumberKeepWritingToTheLast)
{
    MakeLogFile("Game(20241030).txt", 4 << 20);
    // The search ends at the first missing number, so the run must have no gaps. The files between
    // stay empty, yet the log passes over them: only the last file of the run is checked for room.
    for (int counter = 1; counter <= NFileLog::kLastCounter; ++counter) {
        char name[64];
        std::snprintf(name, sizeof name, "Game(20241030)-%04d.txt", counter);
        std::ofstream(LogPath(name), std::ios::binary).close();
    }
    stdfs::resize_file(LogPath("Game(20241030)-9999.txt"), 4 << 20);
    NFileLog log("Logs", "Game", true);
    // The log reports trouble because -9999 is full and has no successor, but lines still go there
    // rather than being lost.
    EXPECT_FALSE(log.IsOk());
    NFileLog::Write(&log, "a.cpp", 1, "still written");
    EXPECT_GT(SizeOf("Game(20241030)-9999.txt"), 4u << 20);
    EXPECT_FALSE(stdfs::exists(LogPath("Game(20241030)-10000.txt")));
}
