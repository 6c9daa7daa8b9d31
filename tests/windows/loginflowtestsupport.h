#pragma once

#include "appmode/loginmodeview.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/registry.h"
#include "state/characterrecord.h"
#include "support/tempinstallroot.h"
#include "support/focushandover.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One mode message as the login-flow windows sent it; `text` holds the text a pointer value
// named, copied while the message was handled.
struct SLoginFlowModeMsg {
    int message = 0;
    std::intptr_t value1 = 0;
    std::string text;
    bool operator==(const SLoginFlowModeMsg&) const = default;
};

// A chat line the windows wrote.
struct SLoginFlowChatLine {
    std::string text;
    std::uint32_t color = 0;
    bool operator==(const SLoginFlowChatLine&) const = default;
};

// A message box the windows asked for.
struct SLoginFlowBox {
    std::string text;
    int kind = 0;
    bool operator==(const SLoginFlowBox&) const = default;
};

// The window manager and the current mode as the login-flow windows see them: focus moves as
// the manager moves it, deletions by id and by window are recorded, and mode messages are
// recorded in order. Messages whose first value is a text are listed in `textMessages`.
// Message boxes go to the recorder with scripted answers (default: closed, 168).
class LoginFlowHost final : public UIHost {
public:
    LoginFlowHost()
    {
        SetUIHost(this);
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.push_back({ std::string(box.text), box.kind });
            EXPECT_EQ(std::string(box.title), "메시지");
            if (answers.empty()) {
                return kMsgBoxAnswerClosed;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~LoginFlowHost() override
    {
        SetWindowMsgBoxHook(nullptr);
        SetUIHost(nullptr);
    }

    // As the window manager does: a window that goes is no longer the focus.
    void OnWindowDestroyed(UIWindow* window) override
    {
        if (focus == window) {
            focus = nullptr;
        }
    }
    UIWindow* GetFocusEdit() const override { return focus; }
    void RestoreFocus() override { ++focusRestores; }
    void SetWallpaperPicture(const CBitmapRes* picture) override
    {
        wallpaper = picture;
        ++wallpaperSets;
    }
    std::intptr_t SendMsg(
        int message, std::string_view text, std::uint32_t color, std::intptr_t, std::intptr_t) override
    {
        if (message == 1) {
            chatLines.push_back({ std::string(text), color });
        }
        return 0;
    }
    void SetFocusEdit(UIWindow* window) override { HandOverFocus(focus, window); }
    void PostDelete(UIWindow* window) override { posted.push_back(window); }
    bool DeleteWindow(int windowId) override
    {
        deletedIds.push_back(windowId);
        return true;
    }
    UIWindow* MakeWindow(int windowId) override
    {
        madeIds.push_back(windowId);
        const auto found = madeById.find(windowId);
        return found != madeById.end() ? found->second : nullptr;
    }
    UIWindow* GetWindow(int windowId) override
    {
        const auto found = windowsById.find(windowId);
        return found != windowsById.end() ? found->second : nullptr;
    }
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        return listed && listed->GetSerial() == serial ? listed : nullptr;
    }
    bool IsModalOpen() const override { return modalOpen; }
    int ShowEmailAddressWnd() override
    {
        ++emailPrompts;
        return emailAnswer;
    }
    std::intptr_t SendModeMsg(int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        SLoginFlowModeMsg sent { message, value1, {} };
        for (int textMessage : textMessages) {
            if (textMessage == message && value1 != 0) {
                sent.text = reinterpret_cast<const char*>(value1);
                sent.value1 = 0;
            }
        }
        modeMessages.push_back(sent);
        return modeAnswer ? modeAnswer(message, value1) : 0;
    }

    // The ids of the mode messages sent, in order.
    std::vector<int> ModeMsgIds() const
    {
        std::vector<int> ids;
        for (const SLoginFlowModeMsg& sent : modeMessages) {
            ids.push_back(sent.message);
        }
        return ids;
    }
    // The message-string ids, among `candidates`, whose texts the boxes shown held, in order.
    std::vector<int> BoxMsgIds(std::initializer_list<int> candidates) const
    {
        std::vector<int> ids;
        for (const SLoginFlowBox& box : boxes) {
            for (const int id : candidates) {
                if (box.text == GetMsgString(id)) {
                    ids.push_back(id);
                }
            }
        }
        return ids;
    }

    UIWindow* focus = nullptr;
    int focusRestores = 0;
    const CBitmapRes* wallpaper = nullptr;
    int wallpaperSets = 0;
    std::vector<SLoginFlowChatLine> chatLines;
    // The window the host lists as top-level (the one under test), the windows it finds by
    // id, and the modal state and e-mail prompt answer it reports.
    UIWindow* listed = nullptr;
    std::map<int, UIWindow*> windowsById;
    // What MakeWindow answers per id (none: null); the test owns the windows.
    std::map<int, UIWindow*> madeById;
    bool modalOpen = false;
    int emailAnswer = kMsgBoxAnswerClosed;
    int emailPrompts = 0;
    std::vector<UIWindow*> posted;
    std::vector<int> deletedIds;
    std::vector<int> madeIds;
    std::vector<int> textMessages;
    std::vector<SLoginFlowModeMsg> modeMessages;
    // Answers a mode message while it is handled (pointer values are valid only then).
    std::function<std::intptr_t(int message, std::intptr_t value1)> modeAnswer;
    std::vector<SLoginFlowBox> boxes;
    std::deque<int> answers;
};

// The login mode as a creation window sees it: a sub-state and a selected record with a slot,
// registered as the login mode's view for the test's length.
class SelectedRecordLoginView final : public ILoginModeView {
public:
    SelectedRecordLoginView(int subState, std::uint8_t slot) : m_subState(subState)
    {
        selected.Set<std::uint8_t>(SCharacterRecord::kSlot, slot);
        SetLoginModeView(this);
    }
    ~SelectedRecordLoginView() override { SetLoginModeView(nullptr); }
    int GetSubState() const override { return m_subState; }
    std::uint32_t GetStateStartMs() const override { return 0; }
    SCharacterRecord& SelectedCharacter() override { return selected; }

    SCharacterRecord selected;

private:
    int m_subState;
};

// The process registry store pointed at a file of a temporary install root for one test.
class LoginFlowRegistry {
public:
    LoginFlowRegistry() { plat::UseRegistryFile(root.Path() / "registry.json"); }
    ~LoginFlowRegistry() { plat::UseRegistryFile(plat::DefaultRegistryFile()); }
    std::filesystem::path File() const { return root.Path() / "registry.json"; }

    TempInstallRoot root;
};

// Message strings that tell apart ("m0", "m1", ...): a message file read as a service other
// than the Korean one would. The table is refilled with the built-in texts afterwards.
class LoginFlowMessageTable {
public:
    // `formats` replaces the texts of a few ids (formats the windows fill in).
    explicit LoginFlowMessageTable(const std::map<int, std::string>& formats = {})
    {
        std::string messages;
        for (int i = 0; i < kMsgStringCount; ++i) {
            const auto format = formats.find(i);
            messages += (format != formats.end() ? format->second : "m" + std::to_string(i)) + "#";
        }
        root.WriteFile("data/msgStringTable.txt", messages);
        SetGameDataHooks({ .serviceType = [] { return 1; } });
        LoadMsgStringTable();
        SetGameDataHooks({});
    }
    ~LoginFlowMessageTable() { LoadMsgStringTable(); }

    TempInstallRoot root;
};

struct LoginFlowWindowDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};

// A window created at its factory size, as the window manager creates it.
template <class Window> std::unique_ptr<Window, LoginFlowWindowDeleter> CreateLoginFlowWindow(int width, int height)
{
    std::unique_ptr<Window, LoginFlowWindowDeleter> window(new Window);
    window->Create(width, height);
    return window;
}
