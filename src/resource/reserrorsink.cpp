#include "resource/reserrorsink.h"

#include "resource/namekey.h"

#include <cstdio>

namespace {

bool IsEmblemName(std::string_view fullName)
{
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

void CResErrorSink::Report(std::string_view requestedName, std::string_view fullName)
{
    if (IsEmblemName(fullName)) {
        return;
    }
    const std::string report[] = { "Resource File Loading fail", std::string(requestedName), std::string(fullName) };
    std::vector<std::string> lines;
    {
        const std::lock_guard guard(m_lock);
        if (!m_reported.emplace(fullName).second) {
            return;
        }
        // Lines waiting from other threads go first, so the chat keeps the order of failures.
        lines.swap(m_pending);
        lines.insert(lines.end(), std::begin(report), std::end(report));
        if (std::this_thread::get_id() != m_mainThread) {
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

void CResErrorSink::Show(const std::vector<std::string>& lines) const
{
    const ResChatLineFn show = m_show.load();
    for (const std::string& line : lines) {
        if (show) {
            show(line, kLineColour);
        } else {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
}
