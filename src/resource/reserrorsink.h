#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Where the chat lines of the error sink go: the window manager's chat message with the
// line and its colour. Set by the application frame for the time of play; unset, the log
// line is the only report.
using ResChatLineFn = void (*)(const std::string& text, std::uint32_t colour);

// Reports data files that fail to load, once per full name: a log line on standard error
// ("Resource File Loading fail: <full name>", then the reader's reasons when it gave any) and
// three chat lines in colour 255: "Resource File Loading fail", the name as requested, the
// full name. Emblems (".ebm") are never reported: most players have none. The chat window
// belongs to the main thread, so chat lines raised on another thread wait there until the
// main thread delivers them; the log line is written at once. Servers and replays name files
// too, any number of them: past kMaxReportedNames names a further failure is not reported (the
// log says so once).
class CResErrorSink {
public:
    static constexpr std::uint32_t kLineColour = 255;
    // A broken install misses a few hundred files; past this many the chat would show nothing
    // but failures.
    static constexpr std::size_t kMaxReportedNames = 4096;

    CResErrorSink();

    void SetChatLine(ResChatLineFn show);
    // The thread that may show lines directly: the one that made the sink, unless set here.
    void SetMainThread(std::thread::id id);

    // `reasons` are the texts of the boxes the reader asked for while it failed (see
    // CErrorBoxCapture); they go to the log only.
    void Report(std::string_view requestedName, std::string_view fullName, const std::vector<std::string>& reasons);
    // Shows the lines other threads raised; nothing off the main thread.
    void DeliverPending();
    // The full names reported so far, sorted: the record a test or a debug view reads to see
    // every file that failed, whatever became of its lines.
    std::vector<std::string> ReportedNames() const;

private:
    static void WriteLog(std::string_view fullName, const std::vector<std::string>& reasons);
    void Show(const std::vector<std::string>& lines) const;

    mutable std::mutex m_lock;
    std::set<std::string, std::less<>> m_reported;
    bool m_fullLogged = false;
    std::vector<std::string> m_pending;
    std::atomic<ResChatLineFn> m_show { nullptr };
    std::thread::id m_mainThread;
};
