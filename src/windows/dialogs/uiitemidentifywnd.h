#pragma once

#include "gamedata/iteminfo.h"
#include "gamedata/serverlistlimits.h"
#include "mode/game/handlerwindows.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class UIScrollBar;
struct SPlacementRecord;

// The pick-from-list dialogs: a scrolling list with OK and Cancel from which the player
// chooses one entry the server offered. UIItemIdentifyWnd (73, an item to identify) holds the
// list, drawing, selection, scrolling and replay state; its members change the title, where
// the entries come from and what the choice sends to the game mode. Entries arrive as message
// 75 (empty the list) and 31 (append; ignored once the list holds kMaxPickListEntries); a
// choice is recorded into a replay being recorded and, during playback, taken from the
// recording (range-checked: replays come from outside).
//
// Made and owned by the window manager; main thread only.
class UIItemIdentifyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 73;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kRowHeight = 32;
    static constexpr int kListTop = 34;
    static constexpr int kClearMsg = 75;
    static constexpr int kAppendMsg = 31;
    static constexpr int kRefreshMsg = 60;
    static constexpr int kRestoreMsg = 123;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnUp(int, int) override { }
    void OnWheel(int delta) override;
    // 6 presses a button, 7/9/10 scroll (the reply is the change made), 31 appends the
    // inventory item of the index in the second value, 34 attaches the layout record, 60
    // re-sets the scroll bar, 75 empties the list, 123 rebuilds the list from a replay state
    // (first value its bytes, second their length). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The list as replay blocks: the open tag, the identify-list packet, the close tag.
    std::vector<std::uint8_t> GetReplayData() override;

    // The selected entry; false, with a cleared record, without a selection in the list.
    bool GetSelectedItem(SItemInfo& item) const;
    bool GetListItem(SItemInfo& item, int index) const;
    // The entry OnLBtnDown would select at a point (-1 where it would clear the selection).
    int EntryAt(int x, int y) const;
    // Copies every entry's inventory index into `indexes` (one per entry); false for null.
    bool CopyInventoryIndexes(std::int16_t* indexes) const;

    int GetSelection() const { return m_selection; }
    int GetFirstRow() const { return m_firstRow; }
    bool IsScrollable() const { return m_scrollable; }
    const std::vector<SItemInfo>& GetEntries() const { return m_entries; }
    const std::string& GetTitle() const { return m_title; }
    const UIScrollBar* GetScrollBar() const { return m_scrollBar; }

protected:
    virtual int WindowId() const { return kWindowId; }
    // Which value of a recorded press carries the selection: 3 or 4, 0 for none.
    virtual int SelectionSlot() const { return 3; }
    virtual void OnOk();
    virtual void OnCancel();
    virtual void DrawEntry(std::size_t index, int y);
    // The replay state's tags; 0 for a member that writes none of its own.
    virtual std::uint16_t OpenTag() const { return kIdentifyOpenTag; }
    virtual std::uint16_t ListPacketId() const { return kIdentifyListPacket; }
    virtual void RestoreBlock(std::uint16_t tag, std::span<const std::uint8_t> payload);
    // Rebuilds the list from a list packet of the replay state: its own length must be the
    // payload's, and the count comes from the bytes.
    void RestoreListPacket(std::span<const std::uint8_t> packet);

    bool HasEntry(int index) const { return index >= 0 && std::size_t(index) < m_entries.size(); }
    bool IsFull() const { return m_entries.size() >= kMaxPickListEntries; }
    void Close();
    void UpdateScrollState();
    int Scroll(int rows);
    void PressButton(int buttonId, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4);
    void AttachRecord(std::intptr_t value, int recordKey);
    bool DrawsTitleIcon() const { return m_titleIcon; }

    static constexpr std::uint16_t kIdentifyOpenTag = 22300;
    static constexpr std::uint16_t kIdentifyListPacket = 375;

    UIScrollBar* m_scrollBar = nullptr; // a child
    int m_firstRow = 0;
    int m_selection = -1;
    int m_columns = 1;
    int m_visibleRows = 4;
    bool m_scrollable = false;
    bool m_titleIcon = false;
    std::vector<SItemInfo> m_entries;
    std::string m_title;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};

// An equipment item to put a card into (74); message 77 names the card, which joins the title.
class UIItemCompositionWnd : public UIItemIdentifyWnd {
public:
    static constexpr int kWindowId = 74;
    static constexpr int kCardIndexMsg = 77;

    void OnCreate(int width, int height) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetCardIndex() const { return m_cardIndex; }

protected:
    int WindowId() const override { return kWindowId; }
    void OnOk() override;
    void OnCancel() override;
    std::uint16_t OpenTag() const override { return 22350; }
    std::uint16_t ListPacketId() const override { return 379; }

private:
    int m_cardIndex = 0;
};

// An item to make from an arrow or making list (94), kept by item id and list kind.
class UIMakingArrowListWnd : public UIItemIdentifyWnd {
public:
    static constexpr int kWindowId = 94;
    static constexpr int kArrowKind = 2;

    void OnDraw() override;
    // 31 appends the item of the 32-bit id the first value points to and re-sets the scroll
    // bar, 34 sets the list kind; 6, 7, 9, 10, 60 and 75 as the base; others are ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The list as replay blocks: open, one item id per entry, the kind, close.
    std::vector<std::uint8_t> GetReplayData() override;

    int GetListKind() const { return m_kind; }

protected:
    int WindowId() const override { return kWindowId; }
    int SelectionSlot() const override { return 4; }
    void OnOk() override;
    void OnCancel() override;
    std::uint16_t OpenTag() const override { return kOpenTag; }
    void RestoreBlock(std::uint16_t tag, std::span<const std::uint8_t> payload) override;

private:
    static constexpr std::uint16_t kOpenTag = 22100;

    int m_kind = 0;
};

// A pet egg to hatch (90). The choice leaves the window open until the pet packet handler has
// read it (IPetEggSelection) and deletes the window.
class UIPetEggListWnd : public UIItemIdentifyWnd, public IPetEggSelection {
public:
    static constexpr int kWindowId = 90;

    void OnDraw() override;
    // 6, 7, 9, 10, 31, 60 and 75 as the base; others are ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool GetSelectedEgg(SItemInfo& egg) const override { return GetSelectedItem(egg); }

protected:
    int WindowId() const override { return kWindowId; }
    void OnOk() override;
    void OnCancel() override;
};

// A skill for an automatic spell (99): entries are skill ids, drawn with their icons.
class UISpellListWnd : public UIItemIdentifyWnd {
public:
    static constexpr int kWindowId = 99;
    static constexpr int kSpellModeMsg = 27;

    void OnDraw() override;
    // 27 sets the spell mode, 31 appends the skill id of the first value; 6, 7, 9, 10 and 60
    // as the base; others are ignored.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const std::vector<int>& GetSkillIds() const { return m_skillIds; }

protected:
    int WindowId() const override { return kWindowId; }
    int SelectionSlot() const override { return 0; }
    void OnOk() override;
    void OnCancel() override;
    void DrawEntry(std::size_t index, int y) override;

private:
    std::vector<int> m_skillIds;
    std::int16_t m_spellMode = 0;
};
