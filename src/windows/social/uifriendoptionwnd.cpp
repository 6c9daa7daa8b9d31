/*
 * Builds, draws and runs the friend option window from one table, in which a row's index is also
 * its box's index in m_boxes. OnCreate reads each option through its member pointer to set the
 * box's first state, and SendMsg finds the row from the sending box and writes the same option
 * back. The options are read here only in OnCreate, so the boxes do not follow a later change made
 * elsewhere.
 */
#include "windows/social/uifriendoptionwnd.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstring>

namespace {

// The options the check boxes write, top to bottom, with their captions and places.
struct SFriendOptionRow {
    int captionMsg;
    int y;
    int CClientState::*option;
};
// Needs one row per element of m_boxes (three), since OnCreate and SendMsg index it by box number
// without a check.
constexpr SFriendOptionRow kFriendOptionRows[] = {
    { 361, 21, &CClientState::m_isShowWhisperWnd },
    { 359, 37, &CClientState::m_isShowWhisperWnd_Friend },
    { 362, 53, &CClientState::m_isPlayWhisperOpenSound },
};
constexpr int kFriendOptionBoxX = 6;

} // namespace

void UIFriendOptionWnd::OnCreate(int width, int /*height*/)
{
    for (std::size_t row = 0; row < m_boxes.size(); ++row) {
        const SFriendOptionRow& option = kFriendOptionRows[row];
        const char* caption = GetMsgString(option.captionMsg);
        // A caption 100 pixels wide gives a box of 112, cut to 105 in a window 120 wide; starting
        // at x 6, it then ends 9 pixels before the right edge.
        const int boxWidth = std::min(GetStringWidth(caption, static_cast<int>(std::strlen(caption))) + 12, width - 15);
        UICheckBox* box = MakeCheckBox(UICheckBox::kDefaultId, boxWidth, 12, caption, kFriendOptionBoxX, option.y,
            g_clientState.*option.option != 0, nullptr);
        // The caption fitted the box to its text; the window's edge limits it.
        box->Resize(boxWidth, 12);
        m_boxes[row] = box;
    }
    MakeCloseButton("Alt+I", 0);
}

void UIFriendOptionWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kTitleMsg), 0);
    DrawBackground(kTitleBarHeight + 1, 0, "");
    const int barHeight = DrawButtonBar(2, 0, 1);
    DrawBox(0, GetHeight() - barHeight, GetWidth(), 1, 0xC0C0C0);
}

void UIFriendOptionWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UIFriendOptionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        if (value1 == UICheckBox::kDefaultId) {
            // The boxes share one id, so only the sender's address tells them apart.
            const auto found = std::find(m_boxes.begin(), m_boxes.end(), sender);
            if (found != m_boxes.end()) {
                g_clientState.*kFriendOptionRows[std::size_t(found - m_boxes.begin())].option = value2 != 0 ? 1 : 0;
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
