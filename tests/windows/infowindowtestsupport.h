#pragma once

#include "appmode/gamemodeview.h"
#include "gamedata/iteminfo.h"
#include "state/clientstatehooks.h"
#include "ui/controls/chatroominfo.h"
#include "support/focushandover.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A window made by id for the information windows' tests: it records each message with its
// first value, and the text that value names for the messages listed in `textMessages`.
class InfoWndRecorder : public UIWindow {
public:
    struct SMessage {
        int message = 0;
        std::intptr_t value1 = 0;
        std::string text;
        bool operator==(const SMessage&) const = default;
    };

    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        SMessage sent { message, value1, {} };
        if (textMessages.contains(message) && value1 != 0) {
            sent.text = reinterpret_cast<const char*>(value1);
            sent.value1 = 0;
        }
        if (onMessage) {
            onMessage(message, value1, value2);
        }
        messages.push_back(sent);
        return 0;
    }

    std::set<int> textMessages;
    std::vector<SMessage> messages;
    std::function<void(int message, std::intptr_t value1, std::intptr_t value2)> onMessage;
};

// A chat line, mode message or message box the windows asked for; `text` holds the text a
// pointer value named, copied while it was handled.
struct SInfoWndCall {
    int id = 0;
    std::string text;
    std::intptr_t value = 0;
    bool operator==(const SInfoWndCall&) const = default;
};

// The window manager and the current mode as the information windows see them. Windows are
// made by id through `factories` and owned here; mode messages whose first value is a text are
// listed in `textModeMessages`. The outgoing chat text goes through the client-state hook.
class InfoWndHost final : public UIHost {
public:
    InfoWndHost()
    {
        SetUIHost(this);
        s_current = this;
        SClientStateHooks hooks = ClientStateHooks();
        hooks.setChatText = [](std::string_view text) { s_current->chatText = text; };
        SetClientStateHooks(hooks);
    }
    ~InfoWndHost() override
    {
        SClientStateHooks hooks = ClientStateHooks();
        hooks.setChatText = nullptr;
        SetClientStateHooks(hooks);
        for (auto& [id, window] : windows) {
            UIWindow::Destroy(window);
        }
        for (UIWindow* window : frontWindows) {
            UIWindow::Destroy(window);
        }
        SetUIHost(nullptr);
        s_current = nullptr;
    }

    void PostDelete(UIWindow* window) override { postDeleted.push_back(window); }
    void ShowBalloonText(std::string_view text, int x, int y, std::uint32_t, bool) override
    {
        balloons.push_back({ x, std::string(text), y });
    }
    void OnWindowDestroyed(UIWindow* window) override
    {
        if (focus == window) {
            focus = nullptr;
        }
        if (capture == window) {
            capture = nullptr;
        }
    }
    UIWindow* GetFocusEdit() const override { return focus; }
    UIWindow* GetCapture() const override { return capture; }
    void SetCapture(UIWindow* window) override { capture = window; }
    void ReleaseCapture() override { capture = nullptr; }
    void SetFocusEdit(UIWindow* window) override { HandOverFocus(focus, window); }
    UIWindow* GetWindow(int windowId) override
    {
        const auto found = windows.find(windowId);
        return found == windows.end() ? nullptr : found->second;
    }
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        for (const auto& [id, window] : windows) {
            if (window && window->GetSerial() == serial) {
                return window;
            }
        }
        for (UIWindow* window : frontWindows) {
            if (window->GetSerial() == serial) {
                return window;
            }
        }
        return nullptr;
    }
    bool AddWindowFront(UIWindow* window) override
    {
        frontWindows.push_back(window);
        return true;
    }
    UIWindow* MakeWindow(int windowId) override
    {
        madeIds.push_back(windowId);
        // As in the program's manager, the simple quest window's request answers nothing even
        // when it made the window.
        constexpr int kAnswersNothingId = 204;
        if (UIWindow* open = GetWindow(windowId)) {
            return windowId == kAnswersNothingId ? nullptr : open;
        }
        const auto factory = factories.find(windowId);
        if (factory == factories.end()) {
            return nullptr;
        }
        UIWindow* window = factory->second();
        windows[windowId] = window;
        return windowId == kAnswersNothingId ? nullptr : window;
    }
    void BringToFront(UIWindow* window) override { broughtToFront.push_back(window); }
    bool ShowWindow(int windowId, int shown) override
    {
        shownWindows.push_back({ windowId, {}, shown });
        return false;
    }
    bool DeleteWindow(int windowId) override
    {
        deletedIds.push_back(windowId);
        UIWindow* window = GetWindow(windowId);
        windows.erase(windowId);
        UIWindow::Destroy(window);
        return window != nullptr;
    }
    UIWindow* GetMember(EHostMember member) const override
    {
        if (member == EHostMember::ChatInputLine1) {
            return chatInput;
        }
        const auto found = members.find(member);
        return found == members.end() ? nullptr : found->second;
    }
    bool IsLanguageFlagSet() const override { return languageFlag; }
    bool IsModalOpen() const override { return modalOpen; }
    int GetCursorAction() const override { return cursorAction; }
    std::intptr_t SendMsg(
        int message, std::string_view text, std::uint32_t color, std::intptr_t, std::intptr_t) override
    {
        managerMessages.push_back({ message, std::string(text), std::intptr_t(color) });
        return 0;
    }
    int ShowMsgBox(std::string_view text, int kind, std::string_view title, int, int) override
    {
        boxes.push_back({ kind, std::string(text), 0 });
        EXPECT_EQ(std::string(title), "메시지");
        if (duringBox) {
            duringBox();
        }
        return boxAnswer;
    }
    std::intptr_t SendModeMsg(
        int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        SInfoWndCall sent { message, {}, value1 };
        if (textModeMessages.contains(message) && value1 != 0) {
            sent.text = reinterpret_cast<const char*>(value1);
            sent.value = 0;
        }
        if (onModeMsg) {
            onModeMsg(message, value1, value2);
        }
        modeMessages.push_back(sent);
        return 0;
    }

    // The chat lines (manager message type 1): text and colour.
    std::vector<SInfoWndCall> ChatLines() const
    {
        std::vector<SInfoWndCall> lines;
        for (const SInfoWndCall& call : managerMessages) {
            if (call.id == 1) {
                lines.push_back({ 0, call.text, call.value });
            }
        }
        return lines;
    }

    UIWindow* focus = nullptr;
    UIWindow* capture = nullptr;
    UIWindow* chatInput = nullptr;
    std::map<EHostMember, UIWindow*> members; // not owned
    bool languageFlag = false;
    bool modalOpen = false; // another modal box runs its frames
    int cursorAction = 0; // the current mode's
    int boxAnswer = 168;
    std::function<void()> duringBox; // runs while a box is open, as the frames under it would
    std::map<int, std::function<UIWindow*()>> factories;
    std::map<int, UIWindow*> windows; // owned
    std::vector<UIWindow*> frontWindows; // owned: the windows put under the others
    std::vector<int> madeIds;
    std::vector<int> deletedIds;
    std::vector<UIWindow*> broughtToFront;
    std::vector<SInfoWndCall> shownWindows; // ShowWindow: the id and the flag as the value
    std::set<int> textModeMessages;
    std::vector<SInfoWndCall> modeMessages;
    std::function<void(int message, std::intptr_t value1, std::intptr_t value2)> onModeMsg;
    std::vector<SInfoWndCall> managerMessages;
    std::vector<SInfoWndCall> boxes;
    std::string chatText;
    std::vector<UIWindow*> postDeleted; // not deleted: the test owns them
    std::vector<SInfoWndCall> balloons; // screen x as the id, screen y as the value

private:
    // The hook is a plain function: it reaches the host of the running test through this.
    static inline InfoWndHost* s_current = nullptr;
};

// The game mode's chat room, actor names, monster-information target, location line and map
// switches as the windows read and write them, and the drags they start.
class InfoWndGameView final : public IGameModeView {
public:
    InfoWndGameView() { SetGameModeView(this); }
    ~InfoWndGameView() override { SetGameModeView(nullptr); }
    bool HasTimedState(int id) const override { return timedStates.contains(id); }
    bool IsOwnPlayerRiding() const override { return riding; }
    SChatRoomInfo& CurrentChatRoom() override { return room; }
    std::string GetActorName(std::uint32_t actorId) override
    {
        const auto found = actorNames.find(actorId);
        return found == actorNames.end() ? std::string() : found->second;
    }
    std::uint32_t GetMonsterInfoTarget() const override { return monsterTarget; }
    std::string GetLocationText() override { return location; }
    std::string GetCurrentMapName() const override { return mapName; }
    void SetFog(bool on) override { calls.push_back(on ? "fog 1" : "fog 0"); }
    void RestartActorStateEffects(int flag) override { calls.push_back("restart " + std::to_string(flag)); }
    void StartSnow() override { calls.push_back("snow start"); }
    void StopSnow() override { calls.push_back("snow stop"); }
    void SetNoLightMap(bool noLightMap) override { calls.push_back(noLightMap ? "no lightmap 1" : "no lightmap 0"); }
    void BeginItemDrag(int kind, const SItemInfo& item, int count, int slot) override
    {
        calls.push_back("item drag " + std::to_string(kind) + " " + item.m_itemId + " " + std::to_string(count) + " "
            + std::to_string(slot));
    }
    void BeginSkillDrag(int kind, int skillId, std::string_view resName, int level, int slot) override
    {
        calls.push_back("skill drag " + std::to_string(kind) + " " + std::to_string(skillId) + " "
            + std::string(resName) + " " + std::to_string(level) + " " + std::to_string(slot));
    }
    bool HasInventoryItem(const SItemInfo& item) override { return inventoryIds.contains(item.ItemIdNumber()); }
    bool IsPlayerDead() const override { return dead; }
    bool HasReviveItem() const override { return reviveItem; }
    SItemDragRecord* DragRecord() override { return drag; }

    SChatRoomInfo room;
    std::map<std::uint32_t, std::string> actorNames;
    std::uint32_t monsterTarget = 0;
    std::string location;
    std::string mapName;
    std::set<int> inventoryIds;
    std::set<int> timedStates;
    bool riding = false;
    bool dead = false;
    bool reviveItem = false;
    SItemDragRecord* drag = nullptr; // what the mouse carries; not owned
    // The map switches in the order they were called.
    std::vector<std::string> calls;
};

struct InfoWndDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};

// A window created at its factory size, as the window manager creates it.
template <class Window> std::unique_ptr<Window, InfoWndDeleter> CreateInfoWindow(int width, int height)
{
    std::unique_ptr<Window, InfoWndDeleter> window(new Window);
    window->Create(width, height);
    return window;
}
