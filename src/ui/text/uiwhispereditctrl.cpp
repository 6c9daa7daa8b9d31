/*
 * Keeps the names typed into the field and steps through them on the Up and Down messages. Losing
 * the focus stores the name; m_namePos is the index of the name shown, and a position equal to the
 * list's size stands for the empty field after the newest name.
 */
#include "ui/text/uiwhispereditctrl.h"
#include "ui/manager/windowmessages.h"

#include <algorithm>

void UIWhisperEditCtrl::OnKillFocus()
{
    StoreName();
    SyncFromInput();
    Invalidate();
}

std::intptr_t UIWhisperEditCtrl::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kUpMsg) {
        if (!m_names.empty()) {
            // At the oldest name Up stays there and shows it again.
            if (m_namePos > 0) {
                --m_namePos;
            }
            ShowName();
            OnSetFocus();
        }
        return 0;
    }
    if (message == kDownMsg) {
        // Down may go one past the last name, where ShowName empties the field.
        if (std::size_t(m_namePos) < m_names.size()) {
            ++m_namePos;
            ShowName();
            OnSetFocus();
        }
        return 0;
    }
    return UIEditCtrl::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIWhisperEditCtrl::SetText(std::string_view text)
{
    UIEditCtrl::SetText(text);
    if (m_text.empty()) {
        m_namePos = int(m_names.size());
    }
}

void UIWhisperEditCtrl::ShowName()
{
    const std::size_t pos = std::size_t(m_namePos);
    SetText(pos < m_names.size() ? m_names[pos] : std::string());
}

void UIWhisperEditCtrl::StoreName()
{
    if (GetTextLength() == 0) {
        m_namePos = int(m_names.size());
        return;
    }
    const std::string text = GetText();
    if (std::find(m_names.begin(), m_names.end(), text) != m_names.end()) {
        return;
    }
    // The limit holds whether the field showed a new name or a stored one, so the list
    // cannot grow without end.
    const bool showedNew = std::size_t(m_namePos) == m_names.size();
    if (m_names.size() >= kMaxNames) {
        m_names.erase(m_names.begin());
        // Erasing the oldest name moves the others down by one, so the position follows. With 30
        // names and position 30 it becomes 29, the index of the name added next.
        m_namePos = std::max(m_namePos - 1, 0);
    }
    m_names.push_back(text);
    m_namePos = showedNew ? m_namePos : int(m_names.size()) - 1;
    ShowName();
}
