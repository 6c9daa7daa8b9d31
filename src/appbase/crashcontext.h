#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The game state a crash report shows, kept up to date by the subsystems that own it, so that
// the crash handler never has to read a live object (which may be half-changed, or be what
// crashed). Every field is a lock-free atomic: owners write them from the main thread with
// the setters below, and the handler reads them from a signal handler on any thread.
// One global record, g_crashContext, exists before main runs.
class CCrashContext {
public:
    static constexpr std::size_t kLaunchHistorySize = 32;
    static constexpr std::size_t kNameBytes = 64;

    constexpr CCrashContext() = default;
    CCrashContext(const CCrashContext&) = delete;
    CCrashContext& operator=(const CCrashContext&) = delete;

    // The effect launcher's history: it keeps the ids of the last effects it started in the
    // first entries, newest first. An index past the end is ignored.
    void SetLaunchHistory(std::size_t index, std::uint32_t value);
    // The own character's job name, in the game's code page; longer names are cut at 63 bytes.
    void SetJobName(std::string_view name);
    // The game mode says whether it runs; the map line appears in the report only while it does.
    void SetGameModeRunning(bool running);
    // The current map and the cell it was entered at.
    void SetMap(std::string_view name, int cellX, int cellY);
    // The renderer's breadcrumb, stored before each device call: `fileLiteral` must be a
    // string literal (__FILE__), because the pointer is kept.
    void SetBreadcrumb(const char* fileLiteral, int line)
    {
        m_breadcrumbFile.store(fileLiteral, std::memory_order_relaxed);
        m_breadcrumbLine.store(line, std::memory_order_relaxed);
    }

    // Readers for the crash handler: async-signal-safe, no allocation. The text readers copy
    // at most `size` - 1 bytes and always end `out` with a zero byte.
    std::uint32_t LaunchHistory(std::size_t index) const;
    void CopyJobName(char* out, std::size_t size) const;
    bool IsGameModeRunning() const { return m_gameModeRunning.load(std::memory_order_relaxed); }
    void CopyMapName(char* out, std::size_t size) const;
    int CellX() const { return m_cellX.load(std::memory_order_relaxed); }
    int CellY() const { return m_cellY.load(std::memory_order_relaxed); }
    // "" before the first breadcrumb.
    const char* BreadcrumbFile() const;
    int BreadcrumbLine() const { return m_breadcrumbLine.load(std::memory_order_relaxed); }

private:
    using Name = std::atomic<char>[kNameBytes];
    static void StoreName(Name& name, std::string_view text);
    static void CopyName(const Name& name, char* out, std::size_t size);

    std::atomic<std::uint32_t> m_launchHistory[kLaunchHistorySize] {};
    Name m_jobName {};
    std::atomic<bool> m_gameModeRunning { false };
    Name m_mapName {};
    std::atomic<int> m_cellX { 0 };
    std::atomic<int> m_cellY { 0 };
    std::atomic<const char*> m_breadcrumbFile { nullptr };
    std::atomic<int> m_breadcrumbLine { 0 };
};

extern constinit CCrashContext g_crashContext;
