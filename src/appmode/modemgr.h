#pragma once

#include <memory>
#include <string>
#include <string_view>

class CMode;

// Makes a new mode of one type; the login and game modes register theirs at start-up.
using ModeFactory = std::unique_ptr<CMode> (*)();

// The controller that runs one mode at a time: it creates the requested mode, runs it until
// it asks to be replaced or the program quits, deletes it and creates the next. One static
// object, g_modeMgr; main thread only. Every other part reaches the current mode through it.
class CModeMgr {
public:
    static constexpr int kLoginMode = 0;
    static constexpr int kGameMode = 1;
    // World names are .rsw names of at most this many bytes; longer ones are refused.
    static constexpr std::size_t kMaxWorldNameBytes = 39;

    // The registration point of the modes. A type without a factory is not built in: Run
    // then keeps the window alive without a mode until it is closed.
    void SetFactory(int modeType, ModeFactory factory);
    bool HasFactory(int modeType) const;

    // Runs modes, starting with `modeType` on `worldName`, until Quit or the window's quit
    // flag. False at once for an unknown type or a name that is too long.
    bool Run(int modeType, std::string_view worldName);
    // Ends the current mode after its frame in progress and starts `modeType` on
    // `worldName` next. An unknown type or a name that is too long is refused (logged, the
    // current mode keeps running) with false.
    bool Switch(int modeType, std::string_view worldName);
    // Ends the current mode after its frame in progress, and the controller with it; the
    // service of type 11 also opens its page (OpenQuitPage).
    void Quit();
    // The page a player of the service of type 11 is shown on quitting or closing the window:
    // the service's page (message string 3445) in the user's browser. Nothing for any other
    // service.
    static void OpenQuitPage();

    // The current mode when it is of `modeType`, else null.
    CMode* GetMode(int modeType) const;
    int GetModeType() const { return m_modeType; }
    // False once Quit was called.
    bool IsRunning() const { return m_running; }
    const std::string& GetWorldName() const { return m_worldName; }
    // The mode and world that Run starts after the current mode (the last Switch).
    int GetNextModeType() const { return m_nextModeType; }
    const std::string& GetNextWorldName() const { return m_nextWorldName; }

private:
    static bool IsAcceptable(int modeType, std::string_view worldName);
    // Pumps the window's messages once a frame until the window is closed or Quit is called,
    // presenting a cleared black frame each round once the renderer exists.
    void RunWithoutMode();

    bool m_running = true;
    CMode* m_current = nullptr; // owned by Run while it runs
    std::string m_worldName;
    std::string m_nextWorldName;
    int m_modeType = kLoginMode;
    int m_nextModeType = kLoginMode;
    ModeFactory m_factories[2] {};
};

extern CModeMgr g_modeMgr;
