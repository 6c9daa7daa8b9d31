#pragma once

#include "ui/text/itemlinktarget.h"
#include "ui/text/uieditctrl.h"

#include <memory>
#include <string>
#include <vector>

class UIItemTagOnChat;
struct SItemInfo;

// The chat input line: an edit control that keeps the last 30 sent lines for the Up and Down
// keys (messages 18 and 19), the text being typed while the player walks back through them,
// and the item links typed into the line. The link overlay exists only while the line holds a
// link; the line owns it and deletes it before its children (the link buttons stand in the
// focused line). A shift-clicked item reaches the focused line as a link target. Owned by its
// chat window; main thread only.
class UIChatEditCtrl : public UIEditCtrl, public IItemLinkTarget {
public:
    static constexpr std::size_t kMaxHistory = 30;
    static constexpr std::uint32_t kItemLinkColor = 0x12B8A4;

    UIChatEditCtrl();
    ~UIChatEditCtrl() override;

    void OnDraw() override;
    // Takes the focus (unless disabled), then hands the click to the parent.
    void OnLBtnDown(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Called by the chat window after it took the line for sending: stores a new line (the
    // oldest goes past 30) or overwrites the recalled one, then shows the next newer line or
    // nothing. 0, with nothing changed, for an empty line.
    int StoreHistory();
    // IItemLinkTarget: enters a link to the item at the end of the line, when it fits.
    void InsertItemLink(const SItemInfo& item) override;
    UIWindow* GetItemTagEdit() override { return this; }
    int MeasureLinkText(std::string_view text) override;

    const std::vector<std::string>& GetHistory() const { return m_history; }
    int GetHistoryPos() const { return m_historyPos; }
    bool HasItemLinks() const { return m_itemTags != nullptr; }
    // The line with its links in their tagged form; empty while it holds no link.
    std::string GetTaggedText() const;
    // Forgets every item link of the line (its buttons go too); the text stays.
    void RemoveAllItemTags();

private:
    void HistoryUp();
    void HistoryDown();
    // Shows the entry at the position, or `atEnd` when the position is past the last entry.
    void ShowHistoryEntry(const std::string& atEnd);

    std::vector<std::string> m_history;
    std::string m_draft;
    int m_historyPos = 0;
    std::unique_ptr<UIItemTagOnChat> m_itemTags;
};
