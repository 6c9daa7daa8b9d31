#pragma once

#include "nlib/singleton.h"
#include "ui/manager/layoutvalues.h"
#include "ui/manager/snaprect.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowclass.h"
#include "ui/manager/windowmgrhooks.h"
#include "ui/manager/windowoptions.h"
#include "ui/uihost.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CSurface;
struct SMemberInfo;
class IWebBrowser;
struct SItemDragRecord;
struct SWindowIdRow;

// The mouse as one frame of the window manager sees it: position, wheel delta and the button
// states of CMouse (0 none, 1 pressed, 2 held, 3 released, 4 double click).
struct SMouseFrame {
    int x = 0;
    int y = 0;
    int dx = 0; // the movement since the last frame
    int dy = 0;
    int wheel = 0;
    int left = 0;
    int right = 0;
};

// A bitmap handed to the manager: width x height 32-bit ARGB pixels, rows from the top.
struct SBitmapRecord {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
};

// A window's rectangle as the manager remembers it when the window is deleted by id.
struct SWindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const SWindowRect&) const = default;
};

class UIWindowMgr;
extern UIWindowMgr* g_WindowMgr;

// The one window manager: every top-level window is in its window list, which is also the
// drawing order (front = bottom). It makes windows by window id, keeps the windows other code
// reaches directly (member slots, the id map), keyboard focus, mouse capture and the modal
// window, routes the mouse once a frame and draws every window.
//
// Ownership: the manager owns the windows of its window list (and through them their
// children) and the wallpaper. Members that point at windows only borrow; they are cleared
// when the window leaves (OnWindowDestroyed and the unlinking in DisposeWindow). Windows leave
// through PostDelete and the flush at the start of OnProcess, or through the whole-screen
// removals; while the manager is dispatching into windows (its passes, the mouse routing) a
// removed window is unlinked at once and freed when the dispatch ends, so no loop ever runs
// on a freed window. Main thread only.
class UIWindowMgr final : public UIHost, public NSingleton<UIWindowMgr, g_WindowMgr> {
public:
    static constexpr int kNoWindowId = 547;
    static constexpr int kFactoryIds = 336;
    // The modal loop's answer when every window is removed under it (the "no" button).
    static constexpr int kModalResultNo = 171;

    UIWindowMgr();
    ~UIWindowMgr() override;
    UIWindowMgr(const UIWindowMgr&) = delete;
    UIWindowMgr& operator=(const UIWindowMgr&) = delete;

    void SetHooks(SWindowMgrHooks hooks) { m_hooks = std::move(hooks); }
    const SWindowMgrHooks& Hooks() const { return m_hooks; }
    // The registration point of the window classes by id (replaces an earlier one).
    void RegisterWindowClass(int windowId, const SWindowClass& windowClass);

    // --- Window list and lifecycle (uiwindowmgr.cpp) ---

    // Appends the window on top of the drawing order / puts it under all others. A window
    // already listed (or null) is refused: false.
    bool AddWindow(UIWindow* window) override;
    bool AddWindowFront(UIWindow* window) override;
    // Queues the window for destruction at the next flush; it stays listed, drawn and
    // reachable until then. Clears the character selection slots and the last mouse window
    // at once.
    void PostDelete(UIWindow* window) override;
    // Destroys a listed window now: snapping forgets it, StoreInfo, it leaves the list and
    // every member, and it is deleted (at the end of the dispatch in progress, if any).
    // Nothing for null or a window that is not listed.
    void DisposeWindow(UIWindow* window);
    // Every window goes (after StoreInfo), bottom first; a modal loop in progress gets the
    // "no" answer and the window that opened it survives until the loop has ended.
    void RemoveAllWindows();
    // What RemoveAllWindows does beyond freeing, for a process that ends at once: every window
    // stores its information and leaves (UIWindow::Leave: its OnDestroy writes what it keeps),
    // the browsers close, and the manager lists no window any more. The windows stay in memory,
    // freed only with the manager.
    void LeaveAllWindows();
    // As RemoveAllWindows, but the chat window, the sub chat windows, the whisper windows and
    // the macro detector stay, in their order.
    void RemoveWindowsKeepChat();
    // Clears the id map and every window member (focus, capture, modal, slots, ...).
    void ResetMembers();
    void OnWindowDestroyed(UIWindow* window) override;
    bool IsTopLevel(const UIWindow* window) const override;

    // Moves a listed top-level window on top, under the rules of the world map, the character
    // creation and second-password windows, and the item collection comparison windows.
    void BringToFront(UIWindow* window) override;

    // The comparison-window step of BringToFront alone: the comparison window of an item
    // collection window (ids 12 and 82) moves on top.
    void RaiseComparisonWnd(UIWindow* window);
    // The window's screen position (0, 0 for null).
    static void SumParentOffsets(const UIWindow* window, int& x, int& y);

    UIWindow* FindWindowBySerial(std::uint32_t serial) override;
    // The ids of the listed windows, bottom first.
    std::vector<int> GetWindowIds() const;
    const std::vector<UIWindow*>& Windows() const { return m_windows; }
    std::size_t PendingDeleteCount() const { return m_deleteList.size(); }
    // The most windows of one id made anew on every request (a monster's information, an input
    // box of a skill) that are open at once: a server may ask for them without end. Also the
    // most windows of one id that wait for the flush (which a modal box holds back for as long
    // as it waits) before the factory makes no further window of that id.
    static constexpr std::size_t kMaxWindowsOfOneId = 8;
    // The most bytes of window pixels kept unpacked (see UIWindow::PackSurfacesWhenIdle): a
    // server that keeps hundreds of windows drawing anew every frame would otherwise keep all
    // of them, while a player's own windows stay far below.
    static constexpr std::size_t kUnpackedSurfaceBytes = 16u << 20;
    // The most whisper windows (one per partner) open at once: a server may whisper from new
    // names without end, and each window cascades a little further over the screen and holds a
    // third of a megabyte of drawing surfaces (a hundred of them added 30 MB to a flood's heap).
    static constexpr std::size_t kMaxWhisperWnds = 10;

    void PushFocusHistory(int windowId);
    const std::list<int>& History() const { return m_history; }
    // The newest id of the activation history; -1 when it is empty.
    int GetNewestHistoryId() const;
    int GetLastActivatedId() const { return m_lastActivatedId; }
    void SetLastActivatedId(int windowId) { m_lastActivatedId = windowId; }

    void InvalidateAll();
    void InvalidateAllWindows() override { InvalidateAll(); }
    // Every window and each of its descendants: its state value is cleared and it is
    // invalidated.
    void ResetAndInvalidateAll();
    // Sends the message (value first, sender null) to every frame window, bottom first.
    void BroadcastToFrameWnds(int message, std::intptr_t value);
    // The cancel message goes to the focus window, else to the modal window, else to every
    // frame window.
    void CancelTopWnd();
    void ShowShopTitles(bool shown);
    bool ShopTitlesShown() const { return m_showShopTitles; }
    void SetShownById(int windowId, int shown);
    // Shows or hides one of the windows whose shown state the manager remembers (1, 15, 36,
    // 46, 273, 276), making it when needed; false for every other id (and as the table of
    // each id says).
    bool ShowWindow(int windowId, int shown) override;
    // A replay starts playing: no window reopens at start, and the chat window and the shortcut
    // bar take its display options.
    void ApplyReplayOptions(std::uint8_t chatShown, std::uint8_t shortcutShown);
    void SetScreenSize(int width, int height);
    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }

    void RefreshShortcutWnds();
    void RefreshGuildWnds();
    void RefreshClanWnd();
    void RefreshRouletteWnd();
    void MarkRouletteWnd();
    // Presses the navigation window's search button (185) when it exists, no chat line is
    // being typed and the window is ready.
    void PressNaviButton();
    UIWindow* GetOpenGuildWnd();
    // A recorded window-closed event of a replay being played back: DeleteWindow, but 251.
    int ReplayCloseWindow(int windowId);
    // Presses the cancel button of a trade window (not while a replay plays: true without a
    // press) or the close button of the windows that have one; false for other ids or when the
    // window does not exist.
    bool CloseTradeWndById(int windowId);
    // Queues the window of one of the ids closed without a button; closing the store search
    // also empties the buying-store list. Other ids: nothing.
    void CloseWindowsById(int windowId);

    // The modal loop's state (kept by the message boxes).
    void SetModalWindow(UIWindow* window) { m_modal = window; }
    UIWindow* GetModalWindow() const { return m_modal; }
    bool IsModalOpen() const override { return m_modal != nullptr; }
    void SetSavedCaptureRoot(UIWindow* window) { m_savedCaptureRoot = window; }
    UIWindow* GetSavedCaptureRoot() const { return m_savedCaptureRoot; }
    bool IsCaptureRootKeptAlive() const { return m_keepAlive; }
    int GetModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }
    void SetCurrentMsgBox(UIWindow* window) { m_msgBox = window; }
    UIWindow* GetCurrentMsgBox() const { return m_msgBox; }

    // Chat window geometry and the shown values the manager keeps for windows.
    int GetChatWndX() const { return m_chatX; }
    int GetChatWndY() const { return m_chatY; }
    int GetChatWndHeight() const { return m_chatHeight; }
    int GetChatWndShown() const { return m_chatShown; }
    // The chat window keeps its place and height here when the layout is stored.
    void StoreChatWndPlace(int x, int y, int height)
    {
        m_chatX = x;
        m_chatY = y;
        m_chatHeight = height;
    }
    int GetShortcutShown() const { return m_shortcutShown; }
    // The text of the next outgoing chat line, which the current mode reads.
    void SetChatText(std::string_view text) { m_chatText = text; }
    const std::string& GetChatText() const { return m_chatText; }

    // --- Window factory (uiwindowmgr_factory.cpp) ---

    // Makes, finds or refuses the window of an id (see the id table); null for an unknown id,
    // a refusal, an id whose class is not registered, or an id whose creation the id's own
    // steps give.
    UIWindow* MakeWindow(int windowId) override;
    UIWindow* GetWindow(int windowId) override;
    bool IsExcludedFromHistory(int windowId);
    void RemoveFromHistory(int windowId);
    // A window of the ids sized and placed by the script's "GetWindowInfo" (x and y in a
    // 1024 x 768 frame); the remembered place of the id while it fits the screen. Null when
    // the call fails or the id has no class.
    UIWindow* MakeScriptedWindow(int windowId);
    // An opened window goes into the replay being recorded (with options 0, 2 and 8 on).
    void RecordWindowOpenEvent(int windowId);
    // The numbers the key pads' random place is drawn from (null: the manager's own engine).
    void SetNumberSource(std::function<std::uint32_t()> source);
    // The flag of language type 2, which sizes the candidate window.
    void SetLanguageFlag(bool set) { m_languageFlag = set; }
    bool IsLanguageFlagSet() const override { return m_languageFlag; }
    int ScaleToScreenWidth(int value) const;
    int ScaleToScreenHeight(int value) const;
    int OffsetToScreenCenterX(int value) const;
    int OffsetToScreenCenterY(int value) const;
    // The window of a member slot (the key of the id table's slot column); null without one.
    UIWindow* GetSlot(int slotKey) const;
    UIWindow* GetActiveWindow() const { return m_activeWindow; }
    void SetActiveWindow(UIWindow* window);

    // --- Deletion by id (uiwindowmgr_delete.cpp) ---

    // Closes the window of an id: remembers its rectangle, clears its slot and id map entry and
    // queues it; refused (false) while a modal window runs.
    bool DeleteWindow(int windowId) override;
    // The rectangle of the window of the id is kept under the id (nothing without the window).
    void RememberWindowRect(int windowId);
    const SWindowRect* GetRememberedRect(int windowId) const;
    void ClearRememberedRects();

    // Queues the dragged mini party window, when there is one, and forgets it.
    void DeleteDraggedMiniPartyWnd();

    // --- Window families (uiwindowmgr_families.cpp) ---

    // Sub chat windows, kept by number. The window of the key, made at the place and size when
    // absent (-1, -1 cascades by number; a size of 0 or larger than the screen takes the
    // default; a place beyond the screen is pulled back), and shown. Null when the sub chat
    // class is not registered.
    UIWindow* MakeSubChatWnd(int key, int x, int y, int width, int height);
    // Queues the window of the key and forgets the key.
    void RemoveSubChatWnd(int key);
    UIWindow* GetSubChatWnd(int key) const;
    // The sub chat windows by number, in number order.
    const std::map<int, UIWindow*>& GetSubChatWnds() const { return m_subChats; }
    // Numbers the sub chat windows 0..n-1 in their order again and tells each its number,
    // after one of them went.
    void RenumberSubChatWnds();
    // Whether the window is a sub chat window: one of the fixed slots or a numbered one.
    bool IsSubChatWnd(const UIWindow* window) const;

    // Mini party windows: one per member pulled out of the party window, on a grid of
    // 151 x 37 cells 3 pixels apart, filled down the columns from the menu icon window's
    // bottom (or 30% of the screen height) on the left side.
    static constexpr int kMiniPartyCellWidth = 151;
    static constexpr int kMiniPartyCellHeight = 37;
    // Lists the window (which must be an IMiniPartyWindow) and lays all of them out.
    void AddMiniPartyWnd(UIWindow* window);
    void LayoutMiniPartyWnds();
    // The first row and the rows per column of the grid (at least one row).
    int MiniPartyTop();
    int MiniPartyRows();
    // The lowest slot below the number of mini party windows that none uses, else that number.
    int FindFreeMiniPartySlot() const;
    UIWindow* FindMiniPartyWndBySlot(int slot) const;
    UIWindow* FindMiniPartyWndByAid(int aid) const;
    bool HasMiniPartyWnd(int aid) const { return FindMiniPartyWndByAid(aid) != nullptr; }
    // Button 34 of the first mini party window of the account, with the account and the values.
    void NotifyListedWnds(int aid, std::intptr_t value1, std::intptr_t value2);
    // Makes room at the slot for a dropped member: the window holding it moves up one slot (and
    // so on up the chain), and the saved entries follow. `outSlot` receives the slot.
    void ShiftMiniPartySlots(int droppedAid, int& outSlot, int slot, int skipAid = 0);
    // A mini party window at its saved slot for every valid party member: a member that has
    // one already keeps it and it shows the new record; the windows of accounts the party no
    // longer holds go at the next flush. Postponed as a rebuild may be (below).
    void MakeSavedMiniPartyWnds();
    // The member's window goes at the next frame and its saved slot is forgotten.
    void RequestMiniPartyRemoval(int aid);
    // Queues every mini party window and empties the list.
    void CloseMiniPartyWnds();
    // Deletes every mini party window and makes them again from the party and the saved slots.
    // Under a modal box nothing queued is freed, and a server may refresh the party without
    // end: while the windows an earlier one queued wait for the flush, the rebuild waits for
    // the box instead and runs at the first flush after it (the last one asked).
    void RebuildMiniPartyWnds();
    const std::vector<UIWindow*>& MiniPartyWnds() const { return m_miniParty; }
    // The window that follows the mouse while a member is dragged out of the party window.
    void SetDragMiniPartyWnd(UIWindow* window);
    UIWindow* GetDragMiniPartyWnd() const { return m_dragMiniParty; }
    bool IsMiniPartyDragging() const;
    void MoveDragMiniPartyWnd(int x, int y);
    void EndMiniPartyDrag();

    // Embedded browsers, owned, keyed by their handle. At most five opened with OpenBrowser;
    // a sixth is refused with a red chat line. Null when the browser cannot be made.
    static constexpr std::size_t kMaxBrowsers = 5;
    IWebBrowser* OpenBrowser(int width, int height);
    // The dedicated browser, made on the first call (returned also when its creation failed;
    // it then has no handle and is not in the map).
    IWebBrowser* OpenMainBrowser(int width, int height);
    // The owner's browser over the game window: the one registered for it, else a new child
    // browser of the size, centred in the main window and registered (it does not count
    // against the five). Null when it cannot be made.
    IWebBrowser* OpenChildBrowser(std::intptr_t owner, int width, int height);
    bool AddBrowser(std::uintptr_t handle, std::unique_ptr<IWebBrowser> browser);
    IWebBrowser* GetBrowser(std::uintptr_t handle) const;
    IWebBrowser* FindBrowserByOwner(std::intptr_t owner) const;
    // Closes and deletes the browser of the handle (the dedicated one also when it never
    // entered the map). A browser whose service is running is closed at once but freed only
    // when its service has returned.
    void RemoveBrowserWnd(std::uintptr_t handle);
    // The browser is closed at the next OnProcess.
    void RequestBrowserClose(std::uintptr_t handle);
    bool IsBrowserActive() const;
    // The browser whose host last saw the cursor or a click (null: none); cleared when that
    // browser goes.
    void SetCurrentBrowser(std::uintptr_t handle) { m_currentBrowser = handle; }
    IWebBrowser* GetCurrentBrowser() const { return m_currentBrowser != 0 ? GetBrowser(m_currentBrowser) : nullptr; }
    void CloseAllBrowsers();
    // Every browser's per-frame service, over the handles listed when it starts.
    void ServiceBrowsers();
    std::size_t BrowserCount() const { return m_browsers.size(); }

    // --- Message boxes (uiwindowmgr_msgbox.cpp) ---

    // The answers of the message boxes and modal windows.
    static constexpr int kAnswerOk = 167;
    static constexpr int kAnswerClosed = 168;
    static constexpr int kAnswerYes = 170;

    // Asks the player and waits (running whole frames of the current mode) for a button, the
    // end of the countdown (yes) or the quit (closed, 168). While a modal window is open no
    // second box opens: 168, and with `replace` the open box shows the new text unless its
    // text is locked. `keepText` 1 locks the new box's text.
    int ShowMsgBox(std::string_view text, int kind, bool defaultYes, bool replace, std::uint32_t countdownMs,
        std::string_view title, int width, int height, int keepText);
    // The host's short form: answer no by default, no countdown, the text not locked.
    int ShowMsgBox(std::string_view text, int kind, std::string_view title, int width, int height) override;
    // A box that answers yes by itself when its countdown ends.
    int ShowMsgBoxAutoreturn(std::string_view text, std::uint32_t countdownMs);
    // The e-mail address prompt, modal; 167 when the player confirmed.
    int ShowEmailAddressWnd() override;
    // A box that does not block and closes itself on its OK, yes or no button. At most six
    // between two resets of the manager; a further one shows the system's "Max MessageBox
    // Count" box instead.
    void ShowModelessMsgBox(std::string_view text, int kind, bool defaultYes, std::uint32_t countdownMs,
        std::string_view title, int width, int height, const char* icon);
    // Runs a listed window as the modal window until an answer is written (null: 168). The
    // modal window and the answer of a loop it interrupts are restored afterwards.
    int RunModalWindow(UIWindow* window);
    // The modal loop itself: frames until the result cell is not 0; the window is queued for
    // deletion afterwards. The caller sets and clears the modal window.
    int RunModal(UIWindow* window);
    // Ends only the modal loop that runs the window of that serial, with that result; a loop
    // run above it (a box opened from inside) goes on, and the window's loop ends when the
    // inner ones have. False when no running loop runs that window.
    bool EndModalFor(std::uint32_t serial, int result);
    // The private-airplane window, which has no id: held here while it runs modally so the
    // server's reply finds it; cleared when the window is destroyed.
    void SetPrivateAirplaneWnd(UIWindow* window) { m_privateAirplane = window; }
    UIWindow* GetPrivateAirplaneWnd() const { return m_privateAirplane; }
    int GetModelessBoxCount() const { return m_modelessBoxes; }

    // --- Message routing (uiwindowmgr_route.cpp) ---

    // Chat and system lines, the loading text, chat-room lines, the candidate window and the
    // whisper windows by message type; 1 only when type 14 made a whisper window.
    std::intptr_t SendMsg(
        int message, std::string_view text, std::uint32_t color, std::intptr_t value1, std::intptr_t value2) override;
    // Type 14 with a label and a second text (either may be null). Refused (0) while
    // kMaxWhisperWnds are open: a whisper from a further partner then shows in the chat window,
    // as it does with the whisper-window option off.
    int OpenWhisperWnd(std::string_view name, const char* label, const char* secondText) override;
    // A whisper arrived; 1 when a whisper window took the text.
    int OnWhisperReceived(std::string_view name, std::string_view text, std::intptr_t value, int senderId);
    void AddChatHistory(std::string_view name);
    void AddWhisperName(std::string_view name);
    void FocusWhisperWnd(std::string_view name);
    void RemoveWhisperWnd(std::string_view name);
    void SetWhisperWnd(std::string_view name, UIWindow* window);
    UIWindow* GetWhisperWnd(std::string_view name) const;
    bool IsFriendName(std::string_view name) const;
    bool SubmitChatInput();
    void HideChatWnd();
    void SendNameRequest(std::string_view name);

    // --- Keyboard (uiwindowmgr_keys.cpp) ---

    // A key-down (virtual key, key data, first press rather than a repeat); true when used.
    bool OnKeyDown(int key, std::intptr_t keyData, bool firstPress);
    // Reads the current key and the modifier key held with it: 0 Escape, 1 nothing read (a
    // modal window while the hotkey settings are open), 2 a modifier alone, 3 a refused
    // combination, 4 a complete one.
    int ReadKeyCombination(int key, std::intptr_t keyData);
    // Tab, Enter, Alt, Escape, the page keys, the arrows, Print Screen and Scroll Lock; false.
    bool HandleDefaultKey(int key, bool firstPress);
    bool OnEnterKey();
    void OnEscapeKey();
    void OnUpKey();
    void OnDownKey();
    void OnLeftKey();
    void OnRightKey();
    void FocusNextEdit();
    void FocusPrevEdit();
    void FocusFirstEditOfParent();
    void FocusLastEditOfParent();
    static bool IsFirstEditOfParent(const UIWindow* window);
    static bool IsLastEditOfParent(const UIWindow* window);
    bool IsChatInputFocused() const;
    bool IsWindowEditFocused() const;
    // The shortcut bar's letter keys by scan code / by character; always false, so the key is
    // typed as well.
    bool HandleLetterShortcut(int key, std::intptr_t keyData);
    bool HandleLetterShortcutChar(int character, std::intptr_t ignored);
    int GetCurrentKey() const { return m_currentKey; }
    int GetModifierKey() const { return m_modifierKey; }
    bool IsKeyText() const { return m_keyIsText; }
    // The chat window's input line is open for typing: its input toggle sets and clears it,
    // Escape clears it.
    bool IsChatInputActive() const { return m_chatInputActive; }
    void SetChatInputActive(bool active) { m_chatInputActive = active; }
    bool IsChatTyping() const override { return m_chatInputActive; }

    // --- Frame and drawing (uiwindowmgr_frame.cpp) ---

    // One frame of input with the mouse of g_mouse: 0 over no window, 1 over a window (or
    // while a capture or a modal window exists), 2 over a window that asks for the action
    // cursor.
    int OnProcess();
    int OnProcess(const SMouseFrame& mouse);
    // The last step of OnProcess alone: every window, top first, hears of the mouse position.
    void BroadcastMousePos(int x, int y);
    void ProcessWindows();
    void RenderWallpaper();
    void CenterWallpaper();
    // Sets (null: frees) the wallpaper picture.
    void SetWallpaper(const SBitmapRecord* bitmap);
    void FreeWallpaper();
    // The wallpaper from a loaded picture; null frees it.
    void SetWallpaperPicture(const CBitmapRes* picture) override;
    bool HasWallpaper() const { return m_wallpaper != nullptr; }
    void DrawBitmapRecord(int x, int y, const SBitmapRecord* bitmap);
    // The login screen's background: tiles, the tape strip, the grade and rating marks, whose
    // parts the player can drag with the left button (mouse of g_mouse). Outside the Korean
    // service the start-up configuration's random pick 0 shows the second tile set.
    void DrawLoginBackground();
    void DrawLoginBackground(const SMouseFrame& mouse);
    // The background's ten offsets (A to J), the dragged part (0: none, 1 to 5) and the grade
    // mark's place and size.
    const std::array<std::int16_t, 10>& LoginOffsets() const { return m_loginOffsets; }
    int GetLoginDragPart() const { return m_loginDragPart; }
    SWindowRect GetGradeMark() const { return m_gradeMark; }
    void RequestRedraw(UIWindow* window) override;
    // Invalidates the listed windows in the order they asked and empties the list; the game
    // mode calls it once a second.
    void FlushRedrawList();
    void RefreshItemWnds();

    // --- Focus, capture and mouse routing (uiwindowmgr_input.cpp) ---

    void SetCapture(UIWindow* window) override { m_capture = window; }
    UIWindow* GetCapture() const override { return m_capture; }
    void ReleaseCapture() override { m_capture = nullptr; }
    void SetFocusEdit(UIWindow* window) override;
    UIWindow* GetFocusEdit() const override { return m_focus; }
    // After a modal loop: the focus goes to the first editable direct child (at x > 0, y > 0)
    // of the lowest shown window that has one.
    void RestoreFocus() override;
    // The focus moves to the chat window's message input line (none when the chat window has
    // no such line); nothing without a chat window.
    void FocusChatInput();
    // A key that produces no text: the focused chat input line is reset (the message line
    // emptied, the second line's composition committed).
    void ResetChatInput();
    // The window under a screen point, with the hover notifications.
    UIWindow* WindowFromPoint(int x, int y);
    UIWindow* GetLastMouseWindow() const { return m_lastMouse; }
    // Hands a dragged item to the window under the point; false when there is none.
    bool DropOnWindow(int x, int y, SItemDragRecord* item);
    // Hands a dragged item to the window of the id at a screen point, given to its drop
    // operation in the window's coordinates; false when there is no such window.
    bool DropOnWindowById(int windowId, int x, int y, SItemDragRecord* item);
    // While a replay records, an item moved onto the window of that id at the screen point is
    // recorded when the window's layout option 5 is set; nothing for a null drag.
    void RecordItemDrop(int windowId, int x, int y, const SItemDragRecord* drag);
    static bool IsNonTextKey(int virtualKey);

    // --- Hotkey behaviours (uiwindowmgr_hotkeys.cpp) ---

    // Carries out the behaviour the hotkey script binds to the key combination just read (read
    // result 4 only); true when the behaviour is one of the table and may run now (a replay
    // being played back lets only a few run; none run while the map is loading or the
    // navigation window's dialog is open), even when it then finds nothing to act on.
    bool RunHotkeyBehavior(int readResult);
    // The script's behaviour of (key set, current key, modifier); -1 for none. Shift with an
    // unbound key takes the default list's entry of that key when its shortcut slot holds a
    // skill (never while a line is being typed).
    int LookUpHotkeyBehavior();
    // Whether a replay being played back lets the behaviour run (by its option bytes).
    bool IsReplayOptionOn(int behavior) const;
    // Hides the interface in steps: the first presses close the task windows, the next hides
    // everything but the balloons, the next shows the kept windows again.
    void CycleInterfaceHiding();
    int GetInterfaceHidingState() const { return m_hidingState; }
    // Chat macro 0 to 9: an emotion word, a chat command, or a chat line on the chat channel.
    // The text counts up to 255 bytes (whole characters).
    void RunChatMacro(int macro);
    void RunChatMacroIfMode(int macro);
    // Emotion keys 210 to 218: the emotion of the service type goes to the current mode.
    void SendEmotionHotkey(int behavior);
    // The shop title signs show when the flag is 1 and shop titles are shown.
    void ApplyShopTitlesShown(int flag);
    // Set by the navigation window around its modal dialog: no hotkey acts meanwhile.
    void SetNavigationModal(bool open) { m_navigationModal = open; }

    // --- Window state in replays (uiwindowmgr_replay.cpp) ---

    // The begin tags of the three blocks a recording starts with; each block ends with its
    // begin tag + 1. A block is entries of a 16-bit tag, a 32-bit length and the payload.
    static constexpr std::uint16_t kWindowBlockBegin = 20000;
    static constexpr std::uint16_t kOptionBlockBegin = 25000;
    static constexpr std::uint16_t kOptionValueTag = 25010;
    static constexpr std::uint16_t kMarkerBlockBegin = 26000;

    // The listed windows whose state is recorded (option flag 7), bottom first, each with its
    // state record under tag 20100 + id.
    void WriteWindowBlock(std::vector<std::uint8_t>& out);
    // The UI option value that replays save and restore.
    void WriteOptionBlock(std::vector<std::uint8_t>& out);
    void WriteMarkerBlock(std::vector<std::uint8_t>& out);
    // The readers answer the bytes used up to the end entry (the block's length without one,
    // or when an entry runs past the end, which ends the read), or -1 for a block that does
    // not begin with its begin entry. The window block makes (or finds) each recorded window
    // and hands it its state record with message 123; ids the recorder never writes are
    // passed over. The option value is taken only from exactly 4 bytes.
    int ReadWindowBlock(std::span<const std::uint8_t> block);
    int ReadOptionBlock(std::span<const std::uint8_t> block);
    int ReadMarkerBlock(std::span<const std::uint8_t> block);
    std::int32_t GetReplayUiOption() const { return m_replayUiOption; }
    void SetReplayUiOption(std::int32_t value) { m_replayUiOption = value; }
    // The closing of windows 315, 321 and 322 goes into a replay being recorded with the
    // window event options on.
    void RecordWindowClosed(int windowId);

    // The shops' move-all check box: while set, a whole stack moves between a shop list and its
    // sale cart without the count window, and the trade shops refuse drops. Kept across shops
    // and saved with the layout.
    int GetShopMoveAll() const { return m_shopMoveAll; }
    void SetShopMoveAll(int state) { m_shopMoveAll = state; }

    // --- Snapping (uiwindowmgr_snap.cpp) ---

    // The offset that snaps the window at its place onto the screen borders (first) and then
    // onto the registered rectangles, in their order of registration; group mode 1 when the
    // window is a member of a dragged group, whose windows never attract each other.
    void CalcSnapOffset(UIWindow* window, int& dx, int& dy, int groupMode);
    // Registers the window's present rectangle (nothing while the snapping option is off).
    void UpdateSnapRect(UIWindow* window);
    // Drops the window's rectangle while the snapping option is on; a window that leaves the
    // manager loses it whatever the option.
    void RemoveSnapRect(UIWindow* window);
    const SnapRect* FindSnapRect(const UIWindow* window) const;

    // --- Saved layout (uiwindowmgr_layout.cpp) ---

    // The placement records the factory hands the windows.
    UILayoutStore& Layout() { return m_layout; }
    SLayoutValues& LayoutValues() { return m_layoutValues; }
    // Every placement record takes its default for the current screen and eight item store
    // sub-records are counted (once per run).
    void ResetLayout();
    // Reads the saved layout; without its key the layout takes its defaults (ResetLayout). A
    // value that is missing or not a 32-bit number keeps its member, but for a few with a
    // value of their own; a rectangle that does not fit the screen is caught when its window
    // takes it.
    void LoadLayout();
    // Writes GetLayoutValues with one write of the settings file; nothing when that fails.
    void SaveLayout();
    // Every saved layout value by name, in the order the layout is saved.
    std::vector<std::pair<std::string, std::uint32_t>> GetLayoutValues();
    // The 36 shortcut slot texts and levels of the chosen character, kept per server (its name
    // made one key component; every server named after the "Pelume" service shares one).
    void LoadShortcutItems();
    void SaveShortcutItems();
    // The chosen use levels of the skills (read-only settings, by skill name and character
    // slot); a skill without a usable value gets 0.
    void LoadSkillUseLevels();
    // The key of the shortcut slots of a server below the client's key.
    static std::string ShortcutItemKey(std::string_view serverName);

    // --- Host seam answers ---
    bool GetWindowOption(int option, int windowId) const override;
    std::int32_t GetWindowOptionValue(int option, int windowId) const;
    void ResetWindowOptions() { m_options.Reset(); }
    UIWindow* GetMember(EHostMember member) const override;
    // Through the chat window's IChatTagText; nothing while there is none.
    std::optional<std::string> ConvertTagText(std::string_view text) override;
    void SetCursorAction(int action) override;
    int GetCursorAction() const override;
    void ShowBalloonText(std::string_view text, int x, int y, std::uint32_t color, bool colorCodes) override;
    std::intptr_t SendModeMsg(
        int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4) override;

private:
    // A pass over the window list works on a copy taken at its start (windows may be added,
    // moved or removed under it); copies are reused per nesting depth.
    class Snapshot {
    public:
        explicit Snapshot(UIWindowMgr& mgr);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;
        const std::vector<UIWindow*>& Windows() const { return *m_windows; }

    private:
        UIWindowMgr& m_mgr;
        std::vector<UIWindow*>* m_windows;
    };

    bool IsReplayPlaying() const;
    // Playback with the replay's chat display switched off.
    bool IsChatHiddenByReplay() const;
    bool IsKeyHeld(int virtualKey) const;
    // Sends a packet that is its 16-bit id alone.
    static void SendBarePacket(std::uint16_t packetId);
    // The steps a modal window's loop shares: capture and focus away, modal window set, the
    // loop, the previous modal window and answer back, the focus restored.
    int RunAsModal(UIWindow* window, bool killFocus = true);
    UIWindow* MakeWhisperWnd();
    void RecordEditTexts(UIWindow* window);
    // The message goes to the first window of the ids that exists, else (when asked) to the
    // focus window, else to every frame window.
    void SendToFirstOf(std::initializer_list<int> ids, bool thenFocus, int message);
    bool DeleteById(int windowId);
    bool CloseStandard(int windowId);
    bool CloseFound(int windowId);
    bool IsReplayRecording() const;
    bool IsGameMode() const;
    int ScreenWidth() const;
    int ScreenHeight() const;
    // Puts the window into the list, at the top (or at the bottom with `front`).
    void ListWindow(UIWindow* window, bool front);
    // Takes the window out of the list, and out of the snapshots of the passes under way.
    void DropFromList(UIWindow* window);
    // Takes the window out of the list and every member, StoreInfo first when asked; then
    // deletes it (deferred while a dispatch runs).
    void Unlist(UIWindow* window);
    // Clears every member that is the window or lies inside it.
    void ForgetWindowTree(UIWindow* window);
    void FlushDeleteList();
    void FreeSurvivors();
    // The removal steps shared by RemoveAllWindows and RemoveWindowsKeepChat.
    bool KeepsAliveForModal(UIWindow* window);
    void RemoveListed(UIWindow* window);
    // RemoveAllWindows, or with `leave` LeaveAllWindows: the windows' steps differ, the
    // manager's do not.
    void TakeAllWindows(bool leave);
    void SortByLayer();
    void ForgetSnapRect(const UIWindow* window);
    // The hotkey behaviours' steps.
    bool RunBehavior(int behavior);
    // Button v of a window: its message 6 with v, when the window exists.
    void PressButton(int windowId, int button);
    // Deletes the window of the id, or makes it when there is none.
    void ToggleWindow(int windowId);
    bool HasCurrentMode() const;
    void ShowMessengerPage(int page);
    void StepMinimapZoom();
    void StepChatWindow();
    void ToggleChatInput();
    void CommandCompanion(int slot);
    void ReportKeySet();
    bool IsBalloonWindow(const UIWindow* window) const;
    UIWindow* ListedBySerial(std::uint32_t serial) const;
    struct SLayoutField;
    std::vector<SLayoutField> LayoutFields();
    UIWindow*& SlotRef(int slotKey);
    void SendRefresh(UIWindow* window, int message);

    // The families' steps.
    void RemoveMiniPartyRequests();
    void CloseRequestedBrowsers();
    void ForgetFamilyMember(UIWindow* window);
    void MoveToMiniPartySlot(UIWindow& window, int top, int rows);
    // Lists a mini party window without laying the grid out; false when it is none or listed.
    bool ListMiniPartyWnd(UIWindow* window);
    // A mini party window at the slot, listed and told its member; null without the class.
    // The caller lays the grid out.
    UIWindow* MakeMiniPartyWnd(int slot, SMemberInfo& member);

    // The factory's steps of particular ids (uiwindowmgr_steps.cpp).
    enum class EStep { Continue, Refuse, Done };
    // Before the rule: go on, refuse (null), or the id's own creation gave `result`.
    EStep StepsBeforeRule(int windowId, UIWindow*& result);
    bool CountsAsPresent(int windowId, const UIWindow* found) const;
    bool OwnSize(const SWindowIdRow& row, int& width, int& height) const;
    bool OwnPlace(const SWindowIdRow& row, int width, int height, int& x, int& y);
    void StepsBeforeCreate(int windowId, UIWindow& window);
    void StepsAfterCreate(int windowId, UIWindow& window);
    void StepsAfterCreation(int windowId, UIWindow& window);
    void StepsAlways(int windowId, UIWindow& window, bool created);
    void ReopenWithBasicInfo(UIWindow& basicInfo);
    void MakeQuestDisplay();
    // The guild page last shown (by the guild record), made under id 59.
    UIWindow* MakeGuildPage();
    void PrepareRefining();
    UIWindow* MakeByClass(int windowId);
    // The class's own steps for a window its id's creation made outside the table.
    void RunClassHooks(int windowId, UIWindow& window);
    UIWindow* MakeSelectCharWnd();
    UIWindow* MakeMakeCharWnd();
    void PlaceKeyPad(int& x, int& y);
    std::uint32_t DrawNumber();
    void PrintRedMsg(int msgStringId);
    void RecordWindowEvent(std::uint16_t kind, int windowId);

    // The factory's steps.
    UIWindow* ApplyReuseRule(const SWindowIdRow& row, bool& refused);
    // Before another window of an id made anew on every request: once kMaxWindowsOfOneId of them
    // are open, the oldest goes at the next flush.
    void MakeRoomForWindowOf(int windowId);
    // Before a new window of the id: true, with nothing to be made (logged the first time), while
    // a modal box is up and kMaxWindowsOfOneId of that id wait for the flush. Under the box a
    // server could otherwise close and open windows without end, none of them freed until the
    // box goes.
    bool RefusesWhileWaiting(int windowId);
    // True, with `rebuild` kept for the first flush after the box, while a modal box is up and
    // mini party windows wait for the flush; otherwise false and nothing kept.
    bool PostponesMiniPartyWnds(void (UIWindowMgr::*rebuild)());
    UIWindow* CreateFromRow(const SWindowIdRow& row);
    void SizeOf(const SWindowIdRow& row, int& width, int& height) const;
    void PlaceOf(const SWindowIdRow& row, int width, int height, int& x, int& y) const;
    void SendPlacement(const SWindowIdRow& row, UIWindow& window);

    // The mouse routing.
    int RouteToCapture(const SMouseFrame& mouse, bool moved);
    int RouteToWindowUnder(const SMouseFrame& mouse, bool moved);
    void CloseDropDownOutside(int windowId, UIWindow* target);
    void InvalidateAnimatedWindows();
    void DrawWindow(UIWindow& window);

    SWindowMgrHooks m_hooks;
    std::map<int, SWindowClass> m_classes;

    std::map<int, UIWindow*> m_idMap;
    std::list<int> m_history; // newest first
    int m_lastActivatedId = -1;
    int m_chatX = 0;
    int m_chatY = 0;
    int m_chatHeight = 98;
    int m_chatShown = 1;
    int m_skillDescribeShown = 0;
    int m_roundBoxTooltipShown = 0;
    int m_shortcutShown = 1;
    int m_guildWidth = 400;
    int m_guildHeight = 317;
    int m_minimapWidth = 516;
    int m_minimapHeight = 559;
    // The shops' move-all check box, saved with the layout ("M_ISDRAGALL") so that it outlives
    // the windows and the session.
    int m_shopMoveAll = 0;

    UIWindow* m_savedCaptureRoot = nullptr;
    bool m_keepAlive = false;
    // Windows that survived a whole-screen removal because a modal loop they started still
    // runs: out of the list, owned here, freed at the first flush without a modal window.
    std::vector<UIWindow*> m_survivors;
    // The windows that left with LeaveAllWindows, out of every list, owned here.
    std::vector<UIWindow*> m_leftWindows;

    // Owned; front = bottom of the drawing order. Each is marked as listed here (ListWindow
    // and DropFromList keep the marks), which tells a top-level window in constant time.
    std::vector<UIWindow*> m_windows;
    std::vector<UIWindow*> m_deleteList;
    std::vector<UIWindow*> m_redrawList;
    std::vector<std::unique_ptr<std::vector<UIWindow*>>> m_snapshots;
    int m_snapshotDepth = 0;

    UIWindow* m_capture = nullptr;
    UIWindow* m_focus = nullptr;
    UIWindow* m_modal = nullptr;
    UIWindow* m_lastMouse = nullptr;
    UIWindow* m_activeWindow = nullptr;
    UIWindow* m_msgBox = nullptr;
    std::array<UIWindow*, kFactoryIds> m_slots {};

    int m_lastMouseX = 0;
    int m_lastMouseY = 0;
    int m_modalResult = 0;
    // One result cell per running modal loop, innermost last, with the serial of its window.
    struct SModalLoop {
        std::uint32_t serial = 0;
        int result = 0;
    };
    std::vector<SModalLoop> m_modalLoops;
    UIWindow* m_privateAirplane = nullptr;
    std::unique_ptr<CSurface> m_wallpaper;
    int m_wallpaperWidth = 0;
    int m_wallpaperHeight = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    std::array<std::int16_t, 10> m_loginOffsets {};
    int m_loginDragPart = 0;
    SWindowRect m_gradeMark { 0, 0, 203, 115 };
    std::string m_chatText;
    bool m_itemRefreshDone = false;
    bool m_showShopTitles = true;
    std::uint32_t m_prevHoverSerial = 0;
    std::uint32_t m_hoverSerial = 0;
    std::map<int, SWindowRect> m_rememberedRects;
    int m_modelessBoxes = 0;
    bool m_windowsOfOneIdFullReported = false;
    std::map<std::string, UIWindow*, std::less<>> m_whisperWnds;
    int m_currentKey = 0;
    int m_modifierKey = 0;
    bool m_keyIsText = false;
    bool m_chatInputActive = false;
    UIWindowOptions m_options;
    std::int32_t m_replayUiOption = 0;
    int m_hidingState = 0;
    std::vector<std::uint32_t> m_keptSerials; // the windows interface hiding shows again
    bool m_navigationModal = false;
    // The snap map in the order the windows registered.
    std::vector<std::pair<UIWindow*, SnapRect>> m_snapRects;
    std::map<int, UIWindow*> m_subChats;
    std::vector<UIWindow*> m_miniParty;
    std::vector<int> m_miniPartyRemovals;
    // A rebuild of the mini party windows postponed until the modal box goes.
    void (UIWindowMgr::*m_miniPartyDue)() = nullptr;
    UIWindow* m_dragMiniParty = nullptr;
    // A browser's service may close it (or all others) while it runs: the map shares its
    // browsers with the service loop, which keeps the one it runs alive until it returns.
    std::map<std::uintptr_t, std::shared_ptr<IWebBrowser>> m_browsers;
    std::shared_ptr<IWebBrowser> m_mainBrowser;
    std::vector<std::uintptr_t> m_browserCloseRequests;
    std::uintptr_t m_currentBrowser = 0;
    std::function<std::uint32_t()> m_numberSource;
    std::unique_ptr<std::mt19937> m_random; // seeded once, on first use
    bool m_languageFlag = false;
    bool m_missingSelectBackgroundLogged = false;
    UILayoutStore m_layout;
    SLayoutValues m_layoutValues;
};
