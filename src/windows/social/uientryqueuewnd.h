#pragma once

#include "ui/lists/uilistbox.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class UIStaticText;
struct SEntryQueueInfo;
struct SPlacementRecord;

// The queue list of the apply window: one row per display name, with the id of the first
// queue that has it. A release on a selected row tells the parent (message 135: the box's id,
// the row).
class UIEntryQueueListBox : public UIListBox {
public:
    static constexpr int kRowChosenMsg = 135;

    void OnLBtnUp(int x, int y) override;
    // Adds a row unless the text is listed already.
    void AddQueue(std::string_view text, int id);
    // The queue id of the row; -1 for none.
    int GetQueueId(int row) const;

private:
    std::map<std::string, int, std::less<>> m_ids;
};

// The battle-field apply window (id 157): the queues, the details of the queue in hand and
// the three ways to apply (alone, with the party, with the guild), each after its checks and
// the player's confirmation. Enter and Escape do nothing.
//
// Made by the window manager's factory; main thread only.
class UIEntryQueueWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 157;
    static constexpr int kAloneButton = 0;
    static constexpr int kPartyButton = 1;
    static constexpr int kGuildButton = 2;
    static constexpr int kHelpButton = 3;
    static constexpr int kCancelButton = 4;
    static constexpr int kPlacementMsg = 34;
    static constexpr int kValueCount = 7;
    // The map property and the timed state that forbid applying.
    static constexpr int kNoQueueMapProperty = 1;
    static constexpr int kNoQueueTimedState = 668;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Makes the record the queue in hand and shows its values.
    void ShowQueueInfo(const SEntryQueueInfo& queue);
    // Asks "<display name> <question>"; false without a queue in hand or unless the answer is
    // yes.
    bool ConfirmApply(std::string_view question);
    int GetSelectedIndex() const;

    UIEntryQueueListBox* List() const { return m_list; }
    // The value text of line i ("" where there is none).
    std::string GetValueText(int index) const;

private:
    // The refusal box of the first failing check of an application of `button`, 0 when none.
    int RefusalFor(int button, const SEntryQueueInfo* queue) const;
    void Apply(int button);

    UIEntryQueueListBox* m_list = nullptr; // children
    std::array<UIStaticText*, kValueCount> m_labels {};
    std::array<UIStaticText*, kValueCount> m_values {};
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
