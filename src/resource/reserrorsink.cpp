/*
 * Filters load failures down to one report per full name and carries their chat lines to the main
 * thread. Report records the name, writes the log, then shows the lines or parks them in
 * m_pending, which DeliverPending empties. The names, the parked lines and the main thread's id
 * share one mutex. Both paths call Show after releasing it: the mutex is not recursive, so a chat
 * function that came back into the sink would deadlock.
 */
#include "resource/reserrorsink.h"

#include "resource/namekey.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsEmblemName(std::string_view fullName)
{
    // The extension must be four characters long with its dot: "a.EBM" has size 5 and its last dot
    // at 1, so 5 - 1 = 4 passes.
    const std::size_t dot = fullName.rfind('.');
    if (dot == std::string_view::npos || fullName.size() - dot != 4) {
        return false;
    }
    std::string extension(fullName.substr(dot));
    for (char& c : extension) {
        c = SNameKey::LowerAscii(c);
    }
    return extension == ".ebm";
}

} // namespace

CResErrorSink::CResErrorSink()
    : m_mainThread(std::this_thread::get_id())
{
}

void CResErrorSink::SetChatLine(ResChatLineFn show)
{
    m_show.store(show);
}

void CResErrorSink::SetMainThread(std::thread::id id)
{
    const std::lock_guard guard(m_lock);
    m_mainThread = id;
}

void CResErrorSink::Report(
    std::string_view requestedName, std::string_view fullName, const std::vector<std::string>& reasons)
{
    if (IsEmblemName(fullName)) {
        return;
    }
    const std::string report[] = { "Resource File Loading fail", std::string(requestedName), std::string(fullName) };
    std::vector<std::string> lines;
    {
        const std::lock_guard guard(m_lock);
        // A name already in the set skips this branch, so a repeated failure does not set off the
        // "not reported" line when the set is full.
        if (m_reported.size() >= kMaxReportedNames && !m_reported.contains(fullName)) {
            if (!m_fullLogged) {
                m_fullLogged = true;
                std::fprintf(stderr,
                    "Resource File Loading fail: %zu files failed; further failures are not reported\n",
                    kMaxReportedNames);
            }
            return;
        }
        if (!m_reported.emplace(fullName).second) {
            return;
        }
        WriteLog(fullName, reasons);
        // Lines waiting from other threads go first, so the chat keeps the order of failures.
        lines.swap(m_pending);
        lines.insert(lines.end(), std::begin(report), std::end(report));
        if (std::this_thread::get_id() != m_mainThread) {
            // The swap above left m_pending empty, so this puts the older lines back with the new
            // three behind them.
            m_pending.swap(lines);
            return;
        }
    }
    Show(lines);
}

void CResErrorSink::DeliverPending()
{
    std::vector<std::string> lines;
    {
        const std::lock_guard guard(m_lock);
        if (std::this_thread::get_id() != m_mainThread) {
            return;
        }
        lines.swap(m_pending);
    }
    Show(lines);
}

std::vector<std::string> CResErrorSink::ReportedNames() const
{
    const std::lock_guard guard(m_lock);
    return { m_reported.begin(), m_reported.end() };
}

void CResErrorSink::WriteLog(std::string_view fullName, const std::vector<std::string>& reasons)
{
    std::string line = "Resource File Loading fail: " + std::string(fullName);
    for (const std::string& reason : reasons) {
        line += " | ";
        line += reason;
    }
    // Readers end some texts with a line break; the log keeps one line per failure.
    std::replace(line.begin(), line.end(), '\n', ' ');
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void CResErrorSink::Show(const std::vector<std::string>& lines) const
{
    // One read serves both the test and the loop, so SetChatLine on another thread cannot make the
    // pointer null in between.
    const ResChatLineFn show = m_show.load();
    if (!show) {
        return;
    }
    for (const std::string& line : lines) {
        show(line, kLineColour);
    }
}
