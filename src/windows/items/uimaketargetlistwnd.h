#pragma once

#include "appmode/modemsg.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <span>
#include <vector>

class UIListBox;

// What the three item-choice windows of the crafting services share: a list box of item
// names fed one entry at a time with message 31 (at most kMaxPickListEntries; a further entry is
// ignored), OK (167) and Cancel (168), the player's
// answer recorded with the list box's selection, and a state record of one block per entry
// for replay recordings (restored through message 123). Made by the packet handlers of the
// service lists; owned by the window manager; main thread only.
class UIItemChoiceListWnd : public UIFrameWnd {
public:
    static constexpr int kOkButtonId = 167;
    static constexpr int kCancelButtonId = 168;
    static constexpr int kAddEntryMsg = 31;
    static constexpr int kReplayRestoreMsg = 123;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 (167 OK, 168 Cancel; value 2 the recorded selection during playback), 18/19 to the
    // list box, 31 an entry, 123 a state record (value 1 the bytes, value 2 their count).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;

    UIListBox* GetList() const { return m_list; }
    int GetEntryCount() const { return int(m_itemIds.size()); }

protected:
    // What tells the three windows apart besides their entries: the window id, the title's
    // message, the state record's first tag (its entry tag is this + 2, its last this + 1) and
    // the game-mode message that answers, with its value for Cancel.
    struct SChoiceList {
        int windowId;
        int titleMsg;
        std::uint16_t firstTag;
        int answerModeMsg;
        int cancelValue;
    };
    explicit UIItemChoiceListWnd(const SChoiceList& kind)
        : m_choice(kind)
    {
    }

    // Message 31's values as an entry.
    virtual void AddEntry(std::intptr_t value1, std::intptr_t value2) = 0;
    // One entry block's payload as message 31; payloads of another length are skipped.
    virtual void RestoreEntry(std::span<const std::uint8_t> payload) = 0;
    virtual std::vector<std::uint8_t> EntryPayload(int entry) const = 0;
    // OK with a selected entry, or with an empty list (`selected` -1).
    virtual void AnswerOk(int selected) = 0;

    // Appends the item id with its list line (the identified item's full name).
    void AppendLine(int itemId);
    void Close();
    int ItemIdAt(int entry) const { return m_itemIds[std::size_t(entry)]; }

private:
    void Press(int buttonId, std::intptr_t recordedSelection);

    const SChoiceList m_choice;
    UIListBox* m_list = nullptr; // a child
    std::vector<int> m_itemIds;
};

// The items that can be made (79). OK makes the item at once for the jobs that skip the
// additives, else opens the additive window (80).
class UIMakeTargetListWnd : public UIItemChoiceListWnd {
public:
    static constexpr int kWindowId = 79;
    static constexpr int kProcessWindowId = 80;
    static constexpr int kSetTargetMsg = 40;

    UIMakeTargetListWnd()
        : UIItemChoiceListWnd({ kWindowId, 425, 22050, GMSG_REQ_MAKE_ITEM, 0 })
    {
    }

protected:
    void AddEntry(std::intptr_t value1, std::intptr_t value2) override;
    void RestoreEntry(std::span<const std::uint8_t> payload) override;
    std::vector<std::uint8_t> EntryPayload(int entry) const override;
    void AnswerOk(int selected) override;
};

// The repairable items (107): each entry keeps the server's 23-byte repair record, which the
// answer hands back (message 31 passes it by address; the window copies it at once).
class UIItemRepairWnd : public UIItemChoiceListWnd {
public:
    static constexpr int kWindowId = 107;

    UIItemRepairWnd()
        : UIItemChoiceListWnd({ kWindowId, 812, 22150, GMSG_REQ_REPAIR, -1 })
    {
    }

protected:
    void AddEntry(std::intptr_t value1, std::intptr_t value2) override;
    void RestoreEntry(std::span<const std::uint8_t> payload) override;
    std::vector<std::uint8_t> EntryPayload(int entry) const override;
    void AnswerOk(int selected) override;

private:
    std::vector<int> m_entryIndexes;
    std::vector<SRepairRecord> m_records;
};

// The refinable items (111): item id and the server's entry index per entry.
class UIWeaponRefineWnd : public UIItemChoiceListWnd {
public:
    static constexpr int kWindowId = 111;

    UIWeaponRefineWnd()
        : UIItemChoiceListWnd({ kWindowId, 910, 22200, GMSG_REQ_WEAPON_REFINE, -1 })
    {
    }

protected:
    void AddEntry(std::intptr_t value1, std::intptr_t value2) override;
    void RestoreEntry(std::span<const std::uint8_t> payload) override;
    std::vector<std::uint8_t> EntryPayload(int entry) const override;
    void AnswerOk(int selected) override;

private:
    std::vector<int> m_entryIndexes;
};
