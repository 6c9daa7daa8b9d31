/*
 * Lets game mode code run without a user interface by answering its host calls at once with false,
 * zero, null or empty text. Two calls differ: Connection hands out a real connection held by the
 * object, and ScaleToScreenHeight returns its argument. Nothing is remembered between calls, so a
 * setter never changes what a later query reports. Received bytes are injected through Connection,
 * and the code under measurement reads them from the same object.
 */
#pragma once

#include "mode/game/gamemodehost.h"
#include "net/qenconnection.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A host with no windows whose connection only takes the bytes a benchmark injects; every
// other call does nothing.
class CNullGameHost final : public IGameModeHost {
public:
    bool MakeWindow(int) override { return false; }
    void OpenWaitWindow(std::string_view) override { }
    bool HasWindow(int) override { return false; }
    void ShowWindow(int, bool) override { }
    void SetShownById(int, bool) override { }
    // Stays false even after ShowWindow was called with true, as no shown state is kept.
    bool IsWindowShown(int) override { return false; }
    void MoveWindow(int, int, int) override { }
    void PostDeleteBySerial(std::uint32_t) override { }
    void NotifyListedWnds(int, std::intptr_t, std::intptr_t) override { }
    void MoveDragWindow(int, int) override { }
    std::intptr_t SendWindowMsg(int, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
    void SendManagerMsg(int, std::intptr_t) override { }
    void AddChatLine(std::string_view, std::uint32_t) override { }
    void AddChatLineOfKind(std::string_view, std::uint32_t, int) override { }
    void ResetMapWindows() override { }
    void HideChatWindow() override { }
    bool IsModalOpen() override { return false; }
    // Returns at once without waiting for an answer, so a caller goes straight on with result 0.
    // The other two boxes do the same.
    int ShowMsgBox(std::string_view, std::string_view, int, int) override { return 0; }
    int ShowReplacingMsgBox(std::string_view, std::string_view, int, int) override { return 0; }
    int ShowYesNoBox(std::string_view, std::string_view, int, int) override { return 0; }
    void SetModalResult(int) override { }
    void DeleteWindow(int) override { }
    std::uint32_t ShowNoticeBalloon(std::uint32_t, std::string_view, std::string_view, std::uint32_t, int) override
    {
        return 0;
    }
    int OnProcess() override { return 0; }
    void ProcessWindows() override { }
    void OnSecondTick() override { }
    void CenterWallpaper() override { }
    void RenderWallpaper() override { }
    void InvalidateAll() override { }
    void SaveShortcutBar() override { }
    void ResetWindowOptions() override { }
    // The bytes are dropped and do not reach m_connection, so outgoing traffic adds no cost and
    // leaves nothing there to inspect.
    void SendPacket(std::span<const std::uint8_t>) override { }
    // The same object on each call. The reference is good only as long as this host lives.
    CQenConnection& Connection() override { return m_connection; }
    void ClearHeldSends() override { }
    void AddSecondChatLine(std::string_view, std::uint32_t) override { }
    UIWindow* GetWindow(int) override { return nullptr; }
    // The window is taken by value and not stored, so one moved in here is gone when the call
    // ends. A raw pointer to it must not be used afterwards, and the returned 0 finds no window,
    // since FindWindowBySerial gives null for any serial.
    std::uint32_t AddMadeWindow(std::unique_ptr<UIWindow>, bool) override { return 0; }
    UIWindow* FindWindowBySerial(std::uint32_t) override { return nullptr; }
    bool IsWorldInputBlocked() override { return false; }
    void ClearFocusEdit() override { }
    void PressNaviButton() override { }
    void MarkRouletteWnd() override { }
    void ReplayCloseWindow(int) override { }
    std::uint32_t MakeNameBalloon(bool) override { return 0; }
    std::uint32_t MakeCaptionBalloon() override { return 0; }
    // The drag record is passed by reference but left unchanged.
    bool DropOnWindow(int, int, SItemDragRecord&) override { return false; }
    bool DropOnWindowById(int, int, int, SItemDragRecord&) override { return false; }
    void FocusWhisperWindow(std::string_view) override { }
    void SendNameRequest(std::string_view) override { }
    void OpenWhisperWindow(std::string_view, const char*, const char*) override { }
    // No scaling, so sizes do not depend on a screen: 120 stays 120.
    int ScaleToScreenHeight(int value) override { return value; }
    int GetInterfaceHidingState() override { return 0; }
    void SendChatLine(int, std::string_view, std::uint32_t, int, std::string_view) override { }
    bool RouteWhisper(std::string_view, std::string_view, std::uint32_t, std::uint32_t) override { return false; }
    void AddWhisperName(std::string_view) override { }
    void AddChatHistory(std::string_view) override { }
    void ToggleShopTitles() override { }
    void ActivateIdleChatInput() override { }
    void MakeMiniPartyWnds() override { }
    std::string GetChatText() override { return {}; }
    // The text is discarded, so GetChatText still returns an empty string afterwards.
    void SetChatText(std::string_view) override { }

private:
    // Owned by value, so each host has its own connection and two hosts do not share received
    // bytes through this member.
    CQenConnection m_connection;
};
