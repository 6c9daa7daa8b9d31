#pragma once

#include "3dlib/screenquad.h"

#include <cstdint>
#include <string>
#include <string_view>

class IActSprite;
class IBalloonText;

// A screen rectangle: left and top inside, right and bottom outside.
struct SScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The base of the two modes the client runs one after the other (the login mode and the game
// mode). The mode manager creates a mode, calls OnInit, OnRun and OnExit, and deletes it; a
// mode's OnRun loops frame by frame through RunFrames until its running flag is cleared
// (Switch, Quit, message 2) or the window was closed. Main thread only.
class CMode {
public:
    // Messages every mode answers.
    static constexpr int MM_QUIT = 2;
    static constexpr int MM_SCREENSHOT = 68;
    // Sent by the window manager's modal loop on every turn: the mode sends what keeps its
    // server link from being dropped as idle, when that is due. The number lies outside the
    // message numbers of both modes.
    static constexpr int MM_KEEP_ALIVE = 20000;

    CMode();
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
    // points to a zero-terminated name part for the file. Anything else (MM_KEEP_ALIVE
    // included): nothing. Returns 0.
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
    // first frame, when it is not the current one, and tells the window manager.
    void SetCursorAction(int action);
    int GetCursorAction() const { return m_cursorAction; }
    // The cursor's frame for this frame, for an action of `frameCount` frames: action 1 plays
    // once and holds its last frame; actions 2 and 9 animate only while the left button is
    // down and otherwise rest on frame 0; every other action loops. Steps of 24 ms, divided
    // by a per-action divisor.
    int UpdateCursorFrame(int frameCount);
    // Once per drawn frame: the cursor's frame (reported to the window manager), drawn at the
    // mouse position plus the cursor offset. Nothing without the cursor sprite or renderer.
    void DrawMouseCursor();

    // Queues a quad for every clip of an action frame that has an image, relative to (x, y),
    // scaled by `scale` and, when `angle` (whole degrees) is not 0, rotated about (x, y).
    void DrawActSprite(float x, float y, IActSprite& sprite, int action, int frame, float scale, int angle,
        std::uint32_t argb, std::uint32_t renderFlags);
    // Queues one textured quad over the rectangle, rotated about its centre when `angle` is not
    // 0, at the depth `rhw` (the reciprocal w), with the texture coordinates scaled by the
    // share of the texture its image uses; screen flags 0x201.
    void DrawTextureRect(const SScreenRect& rect, int angle, float rhw, std::uint32_t argb, ScreenTexture* texture,
        float u0, float v0, float u1, float v1);

    // The fade from black: armed by StartFadeIn, it starts (with the music's fade-in) on the
    // next drawn frame and darkens the screen less each frame for 255 ms. Once per drawn
    // frame, after the windows.
    void StartFadeIn() { m_fadeInPending = true; }
    void DrawFadeIn();
    // Whether the screen is still shaded: a fade from black armed and not drawn yet, or a fade
    // begun less than 255 ms ago.
    bool IsFading() const;
    // The fade to black at the end of a mode: the music fades out and the screen darkens over
    // 255 ms, frame by frame, with the logo in the bottom-right corner when asked.
    void FadeOut(bool showLogo);

    // Shows the balloon text at (x, y), kept inside the screen but for a 3-pixel margin, with
    // its "_" shown as blanks and the colour 0x00RRGGBB; with `colorCodes` the text's colour
    // codes colour it instead of being shown. 0 for an empty text (nothing is shown), else 1.
    // It goes away 100 ms after the last call, so a caller that wants it to stay calls it every
    // frame.
    int ShowBalloonText(std::string_view text, int x, int y, std::uint32_t rgb, bool colorCodes);
    // Every frame: removes a balloon not shown for 100 ms.
    void UpdateBalloonText();
    void RemoveBalloonText();
    // The balloon's window is gone (removed with the other windows): it is no longer kept.
    void ForgetBalloonText(const IBalloonText* balloon)
    {
        if (m_balloon == balloon) {
            m_balloon = nullptr;
        }
    }
    IBalloonText* GetBalloonText() const { return m_balloon; }

    // At the end of every frame: when a screenshot was requested, stamps the date (and the own
    // character's code) on the back buffer and writes it as
    // "ScreenShot\<name>screen<character><nnn>.jpg" with the logo, then reports the name in
    // the chat window.
    void SaveScreenShot();

    // The window manager's hold flag: while it answers true no pending sub-state is entered.
    // Unset (no window manager), nothing holds.
    static void SetInputHoldQuery(bool (*isHeld)());

    // Where the cursor is drawn against the mouse: the aimed actor's centre while it snaps.
    int CursorOffsetX() const { return m_cursorOffsetX; }
    int CursorOffsetY() const { return m_cursorOffsetY; }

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
    int m_cursorOffsetX = 0; // added to the mouse position when the cursor is drawn
    int m_cursorOffsetY = 0;
    bool m_fadeInPending = false;
    IBalloonText* m_balloon = nullptr; // owned by the window manager
    std::uint32_t m_balloonRefreshMs = 0;
};
