#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CQenConnection;
class UIWindow;
struct SItemDragRecord;

// What the game mode needs of the program around it: the windows by id, the window
// manager's per-frame steps and its messages, and the connection to the map server. In the
// program it is the window manager and the connection (CGameModeHost); tests hand the mode a
// host that records the calls. Main thread only.
class IGameModeHost {
public:
    virtual ~IGameModeHost() = default;

    // Makes (or finds) the window of the id; false when no such window can be made.
    virtual bool MakeWindow(int windowId) = 0;
    // Makes (or finds) the wait window and has it show `text` alone.
    virtual void OpenWaitWindow(std::string_view text) = 0;
    virtual bool HasWindow(int windowId) = 0;
    virtual void ShowWindow(int windowId, bool shown) = 0;
    // Shows or hides every window of the id (the whisper windows all share one).
    virtual void SetShownById(int windowId, bool shown) = 0;
    virtual bool IsWindowShown(int windowId) = 0;
    virtual void MoveWindow(int windowId, int x, int y) = 0;
    // Queues the window of a serial for deletion; nothing when it has gone already.
    virtual void PostDeleteBySerial(std::uint32_t serial) = 0;
    // Hands a party member's hit points to the listed windows whose key is the account id.
    virtual void NotifyListedWnds(int aid, std::intptr_t hp, std::intptr_t maxHp) = 0;
    // The window dragged out of the party list (while it is shown and dragging a member)
    // follows the mouse, less the point where it was grabbed.
    virtual void MoveDragWindow(int mouseX, int mouseY) = 0;
    // Sends a window message to the window of the id; 0 when there is none.
    virtual std::intptr_t SendWindowMsg(int windowId, int message, std::intptr_t value1 = 0,
        std::intptr_t value2 = 0, std::intptr_t value3 = 0, std::intptr_t value4 = 0)
        = 0;
    // A window-manager message without text (3: the first map after login, 4: a map loads).
    virtual void SendManagerMsg(int message, std::intptr_t value1 = 0) = 0;
    // The text the chat input line left for the mode to send, and its replacement (empty:
    // cleared).
    virtual std::string GetChatText() = 0;
    virtual void SetChatText(std::string_view text) = 0;
    // A chat line in the colour 0x00BBGGRR.
    virtual void AddChatLine(std::string_view text, std::uint32_t color) = 0;
    // A chat line of a kind (the chat window's filter: 7 own notices, 9 party notices, ...).
    virtual void AddChatLineOfKind(std::string_view text, std::uint32_t color, int kind) = 0;
    // The per-map windows go; the wallpaper is cleared.
    virtual void ResetMapWindows() = 0;
    // The chat window (kept over map changes) is hidden while a map loads, without changing
    // the shown flag that the start windows show it again by.
    virtual void HideChatWindow() = 0;
    virtual bool IsModalOpen() = 0;
    // Runs a modal message box until it is answered; gives the answer.
    virtual int ShowMsgBox(std::string_view text, std::string_view title, int width, int height) = 0;
    // The same, but while another box waits, that box shows this text instead (unless it
    // keeps its own).
    virtual int ShowReplacingMsgBox(std::string_view text, std::string_view title, int width, int height) = 0;
    // The same with a yes and a no button; gives the answer (yes: 170).
    virtual int ShowYesNoBox(std::string_view text, std::string_view title, int width, int height) = 0;
    // The answer a modal box that is running ends with.
    virtual void SetModalResult(int result) = 0;
    virtual void DeleteWindow(int windowId) = 0;
    // Fills the notice balloon of `serial` (made anew when 0 or gone) with the text, wrapped
    // at 72 bytes a line, and one more line unless it is empty, in the colour 0x00BBGGRR,
    // centred on the 640 pixels wide middle of the screen at y 51, in the text size given (0 keeps
    // the balloon's size). Gives the balloon's serial (0: none made).
    virtual std::uint32_t ShowNoticeBalloon(std::uint32_t serial, std::string_view text, std::string_view secondLine,
        std::uint32_t color, int fontSize)
        = 0;

    // The per-frame steps of the window manager: input (0 the mouse is over the world, 1 over a
    // window, 2 over a window that asks for the action cursor), every window's own step, the
    // one-second step (the windows that asked for a later redraw are invalidated), the
    // wallpaper and the windows drawn.
    virtual int OnProcess() = 0;
    virtual void ProcessWindows() = 0;
    virtual void OnSecondTick() = 0;
    virtual void CenterWallpaper() = 0;
    virtual void RenderWallpaper() = 0;
    virtual void InvalidateAll() = 0;
    // The shortcut bar of the character goes to the settings store.
    virtual void SaveShortcutBar() = 0;
    // The per-window option flags back to their start state, as a recording begins.
    virtual void ResetWindowOptions() = 0;

    // Queues a packet to the map server.
    virtual void SendPacket(std::span<const std::uint8_t> packet) = 0;
    // The link to the map server that the packet pump reads and the session packets move.
    virtual CQenConnection& Connection() = 0;
    // Drops the sends held back during a server change.
    virtual void ClearHeldSends() = 0;

    // A line of the chat window's second pane (the window manager's message 19) in the colour
    // 0x00BBGGRR.
    virtual void AddSecondChatLine(std::string_view text, std::uint32_t color) = 0;
    // The window of the id for the typed calls of handlerwindows.h; null when there is none.
    virtual UIWindow* GetWindow(int windowId) = 0;
    // The private-airplane window, which has no id, while the window manager holds it; null
    // otherwise.
    virtual UIWindow* GetPrivateAirplaneWnd() { return nullptr; }
    // Ends only the modal loop that runs the window of that serial; false when none does.
    virtual bool EndModalFor(std::uint32_t /*serial*/, int /*result*/) { return false; }

    // Hands a window the mode made to the window manager, which owns it from then on: on top
    // of the drawing order, or under every other window. Its serial; 0 when the manager
    // refused it (the window is then deleted).
    virtual std::uint32_t AddMadeWindow(std::unique_ptr<UIWindow> window, bool underAll) = 0;
    // The listed window of a serial; null once it has gone.
    virtual UIWindow* FindWindowBySerial(std::uint32_t serial) = 0;
    // World input. A window holds the mouse (capture) or a modal window is open: the world
    // takes no press.
    virtual bool IsWorldInputBlocked() = 0;
    // No window keeps the keyboard focus.
    virtual void ClearFocusEdit() = 0;
    // A press reached the world: the navigation window, when its auto-minimise box is checked,
    // shrinks to its compact layout.
    virtual void PressNaviButton() = 0;
    // The roulette board, when it is open, takes the next spin again.
    virtual void MarkRouletteWnd() = 0;
    // A window-closed event of a replay being played back closes the window of that id, but 251.
    virtual void ReplayCloseWindow(int windowId) = 0;

    // Name balloons. Makes a name balloon (8 x 8, the vertical kind when asked) at the bottom
    // of the drawing order; its serial, 0 when none could be made (FindWindowBySerial finds
    // it while it lasts).
    virtual std::uint32_t MakeNameBalloon(bool vertical) = 0;
    // Makes a see-through caption balloon (8 x 8); its serial, 0 when none could be made.
    virtual std::uint32_t MakeCaptionBalloon() = 0;
    // Dragging: the dragged item goes to the window under a screen point, or to the drop
    // operation of the window of an id; false when there is no such window.
    virtual bool DropOnWindow(int x, int y, SItemDragRecord& drag) = 0;
    virtual bool DropOnWindowById(int windowId, int x, int y, SItemDragRecord& drag) = 0;

    // The whisper window kept for a name, if any, is told that the player picked it in a menu.
    virtual void FocusWhisperWindow(std::string_view name) = 0;
    // The friend request for a character's name, packet 0x0202.
    virtual void SendNameRequest(std::string_view name) = 0;
    // Opens (or finds) the one-to-one window of a name with a tag and a code text (null: none).
    virtual void OpenWhisperWindow(std::string_view name, const char* tag, const char* code) = 0;
    // A height of the 480-line layout scaled to the screen.
    virtual int ScaleToScreenHeight(int value) = 0;
    // How far the player hid the windows (2: all of them).
    virtual int GetInterfaceHidingState() = 0;

    // Whispers and broadcasts. A chat line of the first pane (message 1) or the second (19)
    // with its kind and extra value (a partner's name; empty for none).
    virtual void SendChatLine(
        int message, std::string_view text, std::uint32_t color, int kind, std::string_view extra)
        = 0;
    // Hands a whisper line to the partner's one-to-one window (opened first when the options
    // ask for it); true when a whisper window took it.
    virtual bool RouteWhisper(std::string_view name, std::string_view line, std::uint32_t color, std::uint32_t charId)
        = 0;
    // Remembers a name among the chat window's recent whisper partners.
    virtual void AddWhisperName(std::string_view name) = 0;
    // Stores a text in the chat input's history (the window manager's).
    virtual void AddChatHistory(std::string_view text) = 0;

    // Chat commands. Flips whether the vending signs show and shows or hides every sign
    // window by it; opens the chat window's input line when no chat input is active.
    virtual void ToggleShopTitles() = 0;
    virtual void ActivateIdleChatInput() = 0;

    // Party. A mini party window at its saved place for each party member that has one.
    virtual void MakeMiniPartyWnds() = 0;
};
