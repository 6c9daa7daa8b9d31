#pragma once

#include <cstdint>
#include <string>

// The base of the two modes the client runs one after the other (the login mode and the game
// mode). The mode manager creates a mode, calls OnInit, OnRun and OnExit, and deletes it; a
// mode's OnRun loops frame by frame through RunFrames until its running flag is cleared
// (Switch, Quit, message 2) or the window was closed. Main thread only.
class CMode {
public:
    // Messages every mode answers.
    static constexpr int MM_QUIT = 2;
    static constexpr int MM_SCREENSHOT = 68;

    CMode() = default;
    virtual ~CMode() = default;
    CMode(const CMode&) = delete;
    CMode& operator=(const CMode&) = delete;

    // The mode's loop; the base returns 0 at once.
    virtual int OnRun() { return 0; }
    virtual void OnInit(const char* worldName) { (void)worldName; }
    virtual void OnExit() { }
    // One frame.
    virtual void OnUpdate() { }
    // One frame driven from outside the mode's own loop.
    virtual void StepFrame(int flag) { (void)flag; }
    // MM_QUIT: the quit saves start, this mode's loop and the manager's loop end.
    // MM_SCREENSHOT: a screenshot is taken at the end of the frame; value1, when not 0,
    // points to a zero-terminated name part for the file. Anything else: nothing. Returns 0.
    virtual std::intptr_t SendMsg(int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0,
        std::intptr_t value3 = 0, std::intptr_t value4 = 0);
    // Told after a pending sub-state was entered.
    virtual void OnChangeState(int subState) { (void)subState; }

    // Ends the loop after the frame in progress.
    void StopLoop() { m_running = false; }
    bool IsRunning() const { return m_running; }

    int GetSubState() const { return m_subState; }
    int GetSubStateFrames() const { return m_subStateFrames; }
    // The sub-state entered at the top of the next loop round (-1: none).
    void SetPendingSubState(int subState) { m_pendingSubState = subState; }
    int GetPendingSubState() const { return m_pendingSubState; }

    bool IsScreenShotRequested() const { return m_screenShotRequested; }
    const std::string& GetScreenShotName() const { return m_screenShotName; }

    // Switches the cursor animation to `action` (an action of the cursor sprite), from its
    // first frame, when it is not the current one.
    void SetCursorAction(int action);
    int GetCursorAction() const { return m_cursorAction; }
    // The cursor's frame for this frame, for an action of `frameCount` frames: action 1 plays
    // once and holds its last frame; actions 2 and 9 animate only while the left button is
    // down and otherwise rest on frame 0; every other action loops. Steps of 24 ms, divided
    // by a per-action divisor.
    int UpdateCursorFrame(int frameCount);

    // The window manager's hold flag: while it answers true no pending sub-state is entered.
    // Unset (no window manager), nothing holds.
    static void SetInputHoldQuery(bool (*isHeld)());

protected:
    // The frame loop of OnRun: while the running flag is set and the window was not closed,
    // enters a pending sub-state at the top of the round (unless input is held), runs
    // OnUpdate, then sleeps `sleepMsAfterFrame` (the game mode sleeps 1 ms, the login mode 0).
    void RunFrames(std::uint32_t sleepMsAfterFrame);

    int m_subState = 0;
    int m_subStateFrames = 0;
    int m_pendingSubState = -1;
    bool m_running = true;
    bool m_screenShotRequested = false;
    std::string m_screenShotName;
    std::uint32_t m_cursorStartMs = 0;
    int m_cursorAction = 0;
    int m_cursorFrame = 0;
};
