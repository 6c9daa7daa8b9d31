/*
 * Stands in for the window manager and the current mode, so a test can drive a dialog and read
 * back what it asked for. Constructing the host registers it as the UI host and as the message box
 * hook, and destroying it removes both; a dialog declared after it is therefore destroyed while
 * the host is still registered. Requests from a dialog are recorded in public members that the
 * test compares and clears. The lookup map, the scripted box answers and the sets of text-carrying
 * messages are inputs, to be filled before the call that needs them.
 */
#pragma once

#include "loginflowtestsupport.h"
#include "support/manualclock.h"
#include "windows/dialogs/npcpressguard.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// One mode message with its four values; a value the host was told carries a text is kept
// as that text (copied while the message was handled) and recorded as 0.
struct SNpcModeMsg {
    int message = 0;
    std::intptr_t value1 = 0;
    std::intptr_t value2 = 0;
    std::intptr_t value3 = 0;
    std::intptr_t value4 = 0;
    std::string text;
    bool operator==(const SNpcModeMsg&) const = default;
};

// The window manager and the current mode as the conversation and accept windows see them:
// mode messages with all values, chat lines, deletions by id, windows found by id, the mail
// compose member and modal boxes with scripted answers (default: closed, 168).
class NpcDialogHost final : public UIHost {
public:
    NpcDialogHost()
    {
        SetUIHost(this);
        // The hook captures this object, which is why the destructor must clear it. Answers are
        // used up from the front: with 167 and 168 queued, the third box gets the closed answer.
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.push_back({ std::string(box.text), box.kind });
            if (answers.empty()) {
                return kMsgBoxAnswerClosed;
            }
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        NpcPressGuard() = {};
    }
    ~NpcDialogHost() override
    {
        NpcPressGuard() = {};
        SetWindowMsgBoxHook(nullptr);
        SetUIHost(nullptr);
    }

    UIWindow* GetMember(EHostMember member) const override
    {
        return member == EHostMember::MailWindow ? mailWindow : nullptr;
    }
    std::intptr_t SendMsg(int message, std::string_view text, std::uint32_t color, std::intptr_t, std::intptr_t) override
    {
        if (message == 1) {
            chatLines.push_back({ std::string(text), color });
        }
        return 0;
    }
    bool DeleteWindow(int windowId) override
    {
        // Only the request is recorded. The window stays in windowsById, so a test that registers
        // one must erase it before the window dies.
        deletedIds.push_back(windowId);
        return true;
    }
    UIWindow* GetWindow(int windowId) override
    {
        const auto found = windowsById.find(windowId);
        return found != windowsById.end() ? found->second : nullptr;
    }
    UIWindow* MakeWindow(int windowId) override
    {
        // Creates nothing: the id is noted and the window registered beforehand is returned, or
        // null.
        madeIds.push_back(windowId);
        return GetWindow(windowId);
    }
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        for (const auto& [id, window] : windowsById) {
            if (window->GetSerial() == serial) {
                return window;
            }
        }
        return nullptr;
    }
    void SetFocusEdit(UIWindow* window) override { focus = window; }
    UIWindow* GetFocusEdit() const override { return focus; }
    void RestoreFocus() override { ++focusRestores; }
    std::intptr_t SendModeMsg(
        int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4) override
    {
        SNpcModeMsg sent { message, value1, value2, value3, value4, {} };
        // Texts are appended in value order, so a message with two of them yields one joined
        // string. A null value adds nothing and stays 0.
        const auto takeText = [&sent](std::intptr_t& value) {
            if (value != 0) {
                sent.text += reinterpret_cast<const char*>(value);
                value = 0;
            }
        };
        if (textValue1.contains(message)) {
            takeText(sent.value1);
        }
        if (textValue2.contains(message)) {
            takeText(sent.value2);
        }
        if (textValue3.contains(message)) {
            takeText(sent.value3);
        }
        modeMessages.push_back(sent);
        return 0;
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const SLoginFlowBox& box : boxes) {
            texts.push_back(box.text);
        }
        return texts;
    }

    UIWindow* mailWindow = nullptr;
    UIWindow* focus = nullptr;
    int focusRestores = 0;
    std::map<int, UIWindow*> windowsById;
    std::vector<int> deletedIds;
    std::vector<int> madeIds;
    // Message ids whose first value is a C string; the next two sets do the same for the second
    // and third values. An id listed wrongly would have a plain number read as an address.
    std::set<int> textValue1;
    std::set<int> textValue2;
    std::set<int> textValue3;
    std::vector<SNpcModeMsg> modeMessages;
    std::vector<SLoginFlowChatLine> chatLines;
    std::vector<SLoginFlowBox> boxes;
    std::deque<int> answers;
};
