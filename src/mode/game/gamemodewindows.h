/*
 * Declares the host that joins the game mode to the real window manager and connection. The mode
 * works through the IGameModeHost interface, and the calls end in one of the two borrowed objects;
 * the class has no state of its own beyond those references. Windows are named by id or by serial,
 * and the serials come from the calls that make balloons or take over a window. Both references
 * must stay valid for as long as the host is used.
 */
#pragma once

#include "mode/game/gamemodehost.h"

// Declarations are enough here, as the class only holds and returns references; users of this
// header are spared both full definitions.
class CQenConnection;
class UIWindowMgr;

// The game mode's host in the program: the window manager and the connection to the map
// server. Borrows both; they outlive every game mode. Main thread only.
class CGameModeWindows final : public IGameModeHost {
public:
    // Only binds the two references; neither object is called during construction.
    CGameModeWindows(UIWindowMgr& windows, CQenConnection& connection);

    bool MakeWindow(int windowId) override;
    void OpenWaitWindow(std::string_view text) override;
    bool HasWindow(int windowId) override;
    void ShowWindow(int windowId, bool shown) override;
    void SetShownById(int windowId, bool shown) override;
    bool IsWindowShown(int windowId) override;
    void MoveWindow(int windowId, int x, int y) override;
    void PostDeleteBySerial(std::uint32_t serial) override;
    void NotifyListedWnds(int aid, std::intptr_t hp, std::intptr_t maxHp) override;
    void MoveDragWindow(int mouseX, int mouseY) override;
    // The default values of the interface are not repeated here. They follow the static type of
    // the call: through IGameModeHost the trailing values may be left out, through this class all
    // must be given. The same holds for SendManagerMsg.
    std::intptr_t SendWindowMsg(int windowId, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void SendManagerMsg(int message, std::intptr_t value1) override;
    std::string GetChatText() override;
    void SetChatText(std::string_view text) override;
    void AddChatLine(std::string_view text, std::uint32_t color) override;
    void AddChatLineOfKind(std::string_view text, std::uint32_t color, int kind) override;
    void ResetMapWindows() override;
    void HideChatWindow() override;
    bool IsModalOpen() override;
    int ShowMsgBox(std::string_view text, std::string_view title, int width, int height) override;
    int ShowReplacingMsgBox(std::string_view text, std::string_view title, int width, int height) override;
    int ShowYesNoBox(std::string_view text, std::string_view title, int width, int height) override;
    void SetModalResult(int result) override;
    void DeleteWindow(int windowId) override;
    // The caller keeps the returned serial and passes it in again to refill the same balloon; it
    // may differ from the one given when a new balloon had to be made.
    std::uint32_t ShowNoticeBalloon(std::uint32_t serial, std::string_view text, std::string_view secondLine,
        std::uint32_t color, int fontSize) override;
    int OnProcess() override;
    void ProcessWindows() override;
    void OnSecondTick() override;
    void CenterWallpaper() override;
    void RenderWallpaper() override;
    void InvalidateAll() override;
    void SaveShortcutBar() override;
    void ResetWindowOptions() override;
    void SendPacket(std::span<const std::uint8_t> packet) override;
    // Hands out the connection itself, so work done through it does not pass through SendPacket or
    // ClearHeldSends.
    CQenConnection& Connection() override { return m_connection; }
    void ClearHeldSends() override;
    void AddSecondChatLine(std::string_view text, std::uint32_t color) override;
    UIWindow* GetWindow(int windowId) override;
    UIWindow* GetPrivateAirplaneWnd() override;
    bool EndModalFor(std::uint32_t serial, int result) override;
    // The window is consumed in either case: afterwards the manager owns it or it has been
    // deleted, so a caller should go on with the serial.
    std::uint32_t AddMadeWindow(std::unique_ptr<UIWindow> window, bool underAll) override;
    UIWindow* FindWindowBySerial(std::uint32_t serial) override;
    bool IsWorldInputBlocked() override;
    void ClearFocusEdit() override;
    void PressNaviButton() override;
    void MarkRouletteWnd() override;
    void ReplayCloseWindow(int windowId) override;
    std::uint32_t MakeNameBalloon(bool vertical) override;
    std::uint32_t MakeCaptionBalloon() override;
    bool DropOnWindow(int x, int y, SItemDragRecord& drag) override;
    bool DropOnWindowById(int windowId, int x, int y, SItemDragRecord& drag) override;
    void FocusWhisperWindow(std::string_view name) override;
    void SendNameRequest(std::string_view name) override;
    void OpenWhisperWindow(std::string_view name, const char* tag, const char* code) override;
    int ScaleToScreenHeight(int value) override;
    int GetInterfaceHidingState() override;
    void SendChatLine(
        int message, std::string_view text, std::uint32_t color, int kind, std::string_view extra) override;
    bool RouteWhisper(std::string_view name, std::string_view line, std::uint32_t color, std::uint32_t charId) override;
    void AddWhisperName(std::string_view name) override;
    void AddChatHistory(std::string_view text) override;
    void ToggleShopTitles() override;
    void ActivateIdleChatInput() override;
    void MakeMiniPartyWnds() override;

private:
    // As references these cannot be bound anew, so a host serves one manager and one connection
    // for its whole life and cannot be assigned to.
    UIWindowMgr& m_windows;
    CQenConnection& m_connection;
};
