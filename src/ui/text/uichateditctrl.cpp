/*
 * Adds recall of sent lines and an overlay for item links to a plain edit control. The history
 * position runs from 0 to the number of stored lines: at that upper end the line holds the text
 * being typed, below it a stored entry. Up and Down arrive as messages and move the position by
 * one, as storing a line does. The first inserted link creates the overlay, and the draw that
 * finds it without records drops it.
 */
#include "ui/text/uichateditctrl.h"

#include "appbase/language.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uiitemtagonchat.h"

UIChatEditCtrl::UIChatEditCtrl()
{
    m_history.reserve(kMaxHistory);
}

UIChatEditCtrl::~UIChatEditCtrl() = default;

void UIChatEditCtrl::OnDraw()
{
    UIEditCtrl::OnDraw();
    if (!m_itemTags) {
        return;
    }
    m_itemTags->SetTagString(m_text, m_width);
    m_itemTags->RebuildText();
    // Tested after the overlay got the current text and was rebuilt, so a line that lost its last
    // link loses the overlay in the same draw.
    if (m_itemTags->GetRecords().empty()) {
        m_itemTags.reset();
    }
}

void UIChatEditCtrl::OnLBtnDown(int x, int y)
{
    UIEditCtrl::OnLBtnDown(x, y);
    ForwardMouse(m_parent, *this, &UIWindow::OnLBtnDown, x, y);
}

std::intptr_t UIChatEditCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kUpMsg) {
        HistoryUp();
        return 0;
    }
    if (message == kDownMsg) {
        HistoryDown();
        return 0;
    }
    return UIEditCtrl::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIChatEditCtrl::ShowHistoryEntry(const std::string& atEnd)
{
    const std::size_t pos = std::size_t(m_historyPos);
    SetText(pos < m_history.size() ? m_history[pos] : atEnd);
}

void UIChatEditCtrl::HistoryUp()
{
    if (m_history.empty()) {
        return;
    }
    // The draft is saved only on leaving the end position; saving at an older entry would replace
    // the typed text with a recalled line.
    if (std::size_t(m_historyPos) == m_history.size()) {
        m_draft = GetText();
    }
    if (m_historyPos > 0) {
        --m_historyPos;
    }
    ShowHistoryEntry(m_draft);
    OnSetFocus();
}

void UIChatEditCtrl::HistoryDown()
{
    if (m_history.empty() || std::size_t(m_historyPos) >= m_history.size()) {
        return;
    }
    ++m_historyPos;
    ShowHistoryEntry(m_draft);
    OnSetFocus();
}

int UIChatEditCtrl::StoreHistory()
{
    if (GetTextLength() == 0) {
        return 0;
    }
    const std::string& text = GetText();
    if (std::size_t(m_historyPos) == m_history.size()) {
        // With 30 entries the position goes from 30 to 29 as the oldest line leaves, so it still
        // marks the end; the append and the step below bring both back to 30.
        if (m_history.size() >= kMaxHistory) {
            --m_historyPos;
            m_history.erase(m_history.begin());
        }
        m_history.push_back(text);
    } else {
        m_history[std::size_t(m_historyPos)] = text;
    }
    ++m_historyPos;
    ShowHistoryEntry(std::string());
    return 1;
}

void UIChatEditCtrl::InsertItemLink(const SItemInfo& item)
{
    if (!m_itemTags) {
        m_itemTags = std::make_unique<UIItemTagOnChat>();
    }
    m_itemTags->InsertLink(item, kItemLinkColor, GetText(), m_width);
}

int UIChatEditCtrl::MeasureLinkText(std::string_view text)
{
    return GetTextWidth(text, int(text.size()), 0, UIItemTagCtrl::kNameFontSize);
}

std::string UIChatEditCtrl::GetTaggedText() const
{
    return m_itemTags ? m_itemTags->GetTaggedText() : std::string();
}

void UIChatEditCtrl::RemoveAllItemTags()
{
    if (m_itemTags) {
        m_itemTags->RemoveAllTags();
        m_itemTags.reset();
    }
}
