/*
 * Keeps ten edit lines as the working copy of the emotion texts: OnCreate fills them from the
 * client state, SetRowText lets other code replace one, and SaveTexts writes them back to the
 * settings store and the client state. Typing alone changes neither; StoreInfo and the Enter
 * message trigger the save. The edits exist only once OnCreate has run, and the methods that read
 * their text do not test for null.
 */
#include "windows/chatrooms/uiemotionwnd.h"

#include "gamedata/msgstringtable.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/chatrooms/uiemotionlistwnd.h"
#include "windows/windowsupport.h"

#include <string>
#include <utility>
#include <vector>

void UIEmotionWnd::OnCreate(int width, int height)
{
    for (int row = 0; row < kRows; ++row) {
        // Rows are 21 pixels apart and each edit sits 3 pixels above its label: row 0 has the
        // label at 23 and the edit at 20, row 9 has them at 212 and 209.
        const int y = 23 + 21 * row;
        auto* edit = new UIEditCtrl2;
        edit->Create(270, 16);
        edit->Move(83, y - 3);
        edit->SetMaxLength(kMaxTextBytes);
        edit->SetFillColor(232, 232, 232);
        edit->SetText(g_clientState.GetEmotionShortcutText(row));
        AddChild(edit);
        m_edits[std::size_t(row)] = edit;

        auto* label = new UIStaticText;
        label->Create(70, 16);
        label->Move(20, y);
        // The remainder puts the digit 0 last: row 0 reads "Alt + 1" and row 9 reads "Alt + 0".
        label->SetText("Alt + " + std::to_string((row + 1) % 10), 0);
        AddChild(label);
        m_labels[std::size_t(row)] = label;
    }
    MakeCloseButton("Alt+M", 0);
    AddStateButton<UIBitmapButton>(
        *this, kViewButton, width - 50, height - 25, PlainABNames("유저인터페이스\\btn_view"));
    GetUIHost().SetFocusEdit(m_edits[0]);
    m_edits[0]->MoveCaretToEnd();
    for (int row = 0; row < kRows; ++row) {
        const UserHotKeyInfo hotKey = g_clientState.GetHotKey(kHotKeyPage, row);
        // The second text decides whether the row is renamed, but the first is what the label then
        // shows. With an empty second text the Alt label stays.
        if (!hotKey.m_secondText.empty()) {
            m_labels[std::size_t(row)]->SetText(hotKey.m_firstText, 0);
        }
    }
}

void UIEmotionWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(574), 0);
    DrawBackground(kTitleBarHeight + 1, 0, "");
    DrawButtonBar(2, 0, 1);
}

void UIEmotionWnd::OnLBtnDown(int x, int y)
{
    if (y <= kTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIEmotionWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
    SaveTexts();
}

void UIEmotionWnd::SetRowText(std::string_view text, int row)
{
    if (row == -1) {
        const UIWindow* focus = GetUIHost().GetFocusEdit();
        for (int r = 0; r < kRows; ++r) {
            if (m_edits[std::size_t(r)] == focus) {
                row = r;
            }
        }
    }
    // When no row has the focus, row is still -1 here, so this range test drops that case as well.
    if (row >= 0 && row < kRows) {
        m_edits[std::size_t(row)]->SetText(text);
    }
}

void UIEmotionWnd::SaveTexts()
{
    const std::string key = CClientState::EmotionShortcutKey();
    plat::RegistryStore& store = plat::Registry();
    if (!store.CreateKey(plat::RegRoot::Machine, key)) {
        return;
    }
    // One write for the rows.
    std::vector<std::pair<std::string, plat::RegValue>> values;
    for (int row = 0; row < kRows; ++row) {
        const std::string& text = m_edits[std::size_t(row)]->GetText();
        // The terminating zero is part of the stored value: a three-byte text is written as four
        // bytes, an empty row as a single zero byte.
        values.push_back({ std::to_string(row), plat::RegValue { plat::RegType::Text, text + '\0' } });
        if (!text.empty()) {
            g_clientState.SetEmotionShortcutText(row, text);
        }
    }
    store.SetValues(plat::RegRoot::Machine, key, values);
}

std::intptr_t UIEmotionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kEnterMsg:
        SaveTexts();
        return 0;
    case kButtonMsg:
        if (value1 == kCloseButtonId) {
            // This can destroy the window, so return without touching a member afterwards.
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        if (value1 == kViewButton) {
            UIHost& host = GetUIHost();
            if (host.GetWindow(UIEmotionListWnd::kWindowId)) {
                host.DeleteWindow(UIEmotionListWnd::kWindowId);
            } else {
                host.MakeWindow(UIEmotionListWnd::kWindowId);
            }
            return 0;
        }
        break;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
