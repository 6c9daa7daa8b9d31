/*
 * Draws the frame shared by the clan pages and ties a page to its placement record. Message 34
 * attaches the record, which StoreInfo later writes back to; derived pages call MakeTabLabel when
 * created and OnDraw before their own drawing.
 */
#include "windows/social/uiclanwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uistatictext.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kClanTabCaptionMsg = 2355;

} // namespace

void UIClanWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_info);
}

void UIClanWnd::MakeTabLabel()
{
    // A second call would otherwise add another label and close button as children.
    if (m_tabLabel) {
        return;
    }
    m_tabLabel = new UIStaticText;
    m_tabLabel->Create(62, 15);
    m_tabLabel->Move(3, 22);
    m_tabLabel->SetTextEllipsis(GetMsgString(kClanTabCaptionMsg));
    AddChild(m_tabLabel);
    MakeCloseButton("Ctrl+G", m_width);
}

void UIClanWnd::OnDraw()
{
    DrawBox(0, kTabTop, m_width, 24, GetColorChipColor(10, 2));
    DrawBox(1, kTabTop + 1, 64, 23, GetColorChipColor(2, 2));
    DrawTitleBar(false, "", m_width);
    DrawBox(0, kBodyTop, m_width, m_height - kBodyTop, GetColorChipColor(14, 6));
    // Drawn over the box above but one pixel narrower on each side, which leaves that box visible
    // as the side borders.
    DrawBox(1, kBodyTop, m_width - 2, m_height - kBodyTop, GetColorChipColor(2, 2));
    DrawButtonBar(2, m_width, 1);
}

std::intptr_t UIClanWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kPlacementMsg:
        m_info = AttachLayoutRecord(*this, value1, m_recordKey);
        return 0;
    case kRefreshMsg:
        InvalidateAll();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
