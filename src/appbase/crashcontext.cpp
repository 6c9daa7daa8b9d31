/*
 * Keeps the state for a crash report in separate atomics, so that setters and readers need no
 * lock. Setters cut names to fit and drop an index out of range, and readers bound each copy. The
 * accesses are relaxed, so fields are not ordered against each other: a report may pair a new map
 * name with the old cell.
 */
#include "appbase/crashcontext.h"

// Initialised at compile time, so no static constructor can run before it is usable.
constinit CCrashContext g_crashContext;

void CCrashContext::StoreName(Name& name, std::string_view text)
{
    // At most 63 bytes: a 70-byte name loses its last 7.
    const std::size_t length = text.size() < kNameBytes - 1 ? text.size() : kNameBytes - 1;
    // The last byte only ever holds zero, so a reader that interrupts the copy may see a mix of
    // the old and the new name, but never one without an end.
    for (std::size_t i = 0; i < length; ++i) {
        name[i].store(text[i], std::memory_order_relaxed);
    }
    name[length].store('\0', std::memory_order_relaxed);
}

void CCrashContext::CopyName(const Name& name, char* out, std::size_t size)
{
    if (size == 0) {
        return;
    }
    std::size_t i = 0;
    // One byte of `out` is kept for the zero: with `size` 1 the loop never runs and `out` becomes
    // "".
    for (; i + 1 < size && i < kNameBytes; ++i) {
        const char c = name[i].load(std::memory_order_relaxed);
        if (c == '\0') {
            break;
        }
        out[i] = c;
    }
    out[i] = '\0';
}

void CCrashContext::SetLaunchHistory(std::size_t index, std::uint32_t value)
{
    if (index < kLaunchHistorySize) {
        m_launchHistory[index].store(value, std::memory_order_relaxed);
    }
}

void CCrashContext::SetJobName(std::string_view name)
{
    StoreName(m_jobName, name);
}

void CCrashContext::SetGameModeRunning(bool running)
{
    m_gameModeRunning.store(running, std::memory_order_relaxed);
}

void CCrashContext::SetMap(std::string_view name, int cellX, int cellY)
{
    StoreName(m_mapName, name);
    m_cellX.store(cellX, std::memory_order_relaxed);
    m_cellY.store(cellY, std::memory_order_relaxed);
}

std::uint32_t CCrashContext::LaunchHistory(std::size_t index) const
{
    return index < kLaunchHistorySize ? m_launchHistory[index].load(std::memory_order_relaxed) : 0;
}

void CCrashContext::CopyJobName(char* out, std::size_t size) const
{
    CopyName(m_jobName, out, size);
}

void CCrashContext::CopyMapName(char* out, std::size_t size) const
{
    CopyName(m_mapName, out, size);
}

const char* CCrashContext::BreadcrumbFile() const
{
    const char* file = m_breadcrumbFile.load(std::memory_order_relaxed);
    return file != nullptr ? file : "";
}
