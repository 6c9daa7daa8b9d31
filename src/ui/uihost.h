#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CBitmapRes;
class UIWindow;

// The windows the host keeps as members, which controls ask for by kind.
enum class EHostMember {
    ChatWindow,
    ChatInputLine1,
    ChatInputLine2,
    CandidateWindow,
    KeyStrokeWindow,
    // The mail compose window while a mail is being written.
    MailWindow,
    BasicInfoWindow,
    Window182,
    VendingPurchaseWindow,
    VendingShopWindow,
};

// What windows and controls ask of the window manager and of the current mode, in one narrow
// interface: the window manager is built on UIWindow and lives above this library, so it
// implements this and registers itself when it is created (SetUIHost). With no host
// registered, GetUIHost gives the answers of a program without a window manager or mode: no
// focus, no capture, no windows, option 3 true and the other options false, nothing sent.
// Main thread only.
class UIHost {
public:
    virtual ~UIHost() = default;

    // Deferred deletion: drops every reference the host keeps to the window now and again at
    // its next flush, and deletes a top-level window at that flush.
    virtual void PostDelete(UIWindow* /*window*/) { }
    // A window is being destroyed: the host forgets it (delayed invalidation, snapping).
    virtual void OnWindowDestroyed(UIWindow* /*window*/) { }
    // True when the window is in the host's list of top-level windows. The window (or null) must
    // still exist: a freed window's pointer is no question to ask.
    virtual bool IsTopLevel(const UIWindow* /*window*/) const { return false; }

    virtual UIWindow* GetFocusEdit() const { return nullptr; }
    virtual void SetFocusEdit(UIWindow* /*window*/) { }
    // The focus goes back to the first shown window's editable control at a positive place
    // (the chat input line).
    virtual void RestoreFocus() { }
    virtual UIWindow* GetCapture() const { return nullptr; }
    virtual void SetCapture(UIWindow* /*window*/) { }
    virtual void ReleaseCapture() { }
    // Option 0 to 7 of a window id.
    virtual bool GetWindowOption(int option, int /*windowId*/) const { return option == 3; }

    // Top-level windows by window id.
    virtual UIWindow* GetWindow(int /*windowId*/) { return nullptr; }
    virtual UIWindow* MakeWindow(int /*windowId*/) { return nullptr; }
    // The top-level window of that serial number while it exists (windows that hold on to a
    // window they do not own keep its serial, never its address).
    virtual UIWindow* FindWindowBySerial(std::uint32_t /*serial*/) { return nullptr; }
    virtual bool ShowWindow(int /*windowId*/, int /*shown*/) { return false; }
    virtual bool DeleteWindow(int /*windowId*/) { return false; }
    virtual void BringToFront(UIWindow* /*window*/) { }
    // Every top-level window is drawn anew (after a change of look, such as the skin).
    virtual void InvalidateAllWindows() { }
    // Takes ownership of a new top-level window, on top of the drawing order or under it.
    // Without a host nobody takes the window: the caller keeps it.
    virtual bool AddWindow(UIWindow* /*window*/) { return false; }
    virtual bool AddWindowFront(UIWindow* /*window*/) { return false; }
    virtual UIWindow* GetMember(EHostMember /*member*/) const { return nullptr; }
    // The chat lines' caret shows only while the player is typing a chat line.
    virtual bool IsChatTyping() const { return false; }
    // The picture drawn behind the windows (a map load's loading picture); null removes it.
    virtual void SetWallpaperPicture(const CBitmapRes* /*picture*/) { }
    // The manager's language flag (language type 2): chat history boxes of service 19 then
    // right-align their lines.
    virtual bool IsLanguageFlagSet() const { return false; }

    // The window manager's message entry (message 1 with a text and a colour: a chat line).
    virtual std::intptr_t SendMsg(int /*message*/, std::string_view /*text*/, std::uint32_t /*color*/,
        std::intptr_t /*value1*/, std::intptr_t /*value2*/)
    {
        return 0;
    }
    // A whisper window for the name, with a label and a second text (either may be null); 1
    // when one was made. Nothing without a window manager.
    virtual int OpenWhisperWnd(std::string_view /*name*/, const char* /*label*/, const char* /*secondText*/)
    {
        return 0;
    }
    // A modal message box (text, button set, caption, size); the answer, or 168 (closed) when
    // no window manager can show one.
    virtual int ShowMsgBox(std::string_view /*text*/, int /*kind*/, std::string_view /*title*/, int /*width*/,
        int /*height*/)
    {
        return 168;
    }
    // True while a modal window (a message box, the e-mail prompt) runs its frames.
    virtual bool IsModalOpen() const { return false; }
    // The modal prompt for the account's e-mail address: 167 when the player confirmed it,
    // 168 when it was closed or cannot be shown.
    virtual int ShowEmailAddressWnd() { return 168; }
    // Puts the window (once) on the list of windows invalidated at the next flush: those that
    // show a name still asked of the server.
    virtual void RequestRedraw(UIWindow* /*window*/) { }
    // The chat window's tag conversion; nothing while there is no chat window.
    virtual std::optional<std::string> ConvertTagText(std::string_view /*text*/) { return std::nullopt; }

    // The current mode: its cursor action, its tooltip balloon (screen position, colour
    // 0xFFFFFFFF for the default, colour codes on or off) and its message entry.
    virtual void SetCursorAction(int /*action*/) { }
    virtual int GetCursorAction() const { return 0; }
    virtual void ShowBalloonText(
        std::string_view /*text*/, int /*x*/, int /*y*/, std::uint32_t /*color*/, bool /*colorCodes*/)
    {
    }
    virtual std::intptr_t SendModeMsg(int /*message*/, std::intptr_t /*value1*/, std::intptr_t /*value2*/,
        std::intptr_t /*value3*/, std::intptr_t /*value4*/)
    {
        return 0;
    }
};

// Registers the host (null: none). The caller keeps ownership; it must stay until unset.
void SetUIHost(UIHost* host);
// The registered host, or the absent host whose answers are the defaults above.
UIHost& GetUIHost();
