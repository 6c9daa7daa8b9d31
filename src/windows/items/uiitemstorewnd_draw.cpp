#include "windows/items/uiitemstorewnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uiscrollbar.h"
#include "windows/items/uiitemwnd.h"

#include <string>

namespace {

constexpr int kStoreDrawNameLeft = 80;
constexpr int kStoreDrawNameWidth = 180;
constexpr int kStoreDrawNoticeLeft = 20;
constexpr int kStoreDrawNoticeWidth = 257;

} // namespace

void UIItemStoreWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(false, "", width);
    DrawGridEdges(height - kTitleHeight - kButtonBarHeight);
    DrawButtonBar(3, width, 1);
    if (m_contentsArrived == 0) {
        if (m_scrollBar) {
            m_scrollBar->SetShow(0);
        }
        DrawNotice();
        return;
    }
    if (m_scrollBar) {
        m_scrollBar->SetShow(1);
    }
    DrawRows((height - 74) / kSlotPitch, kStoreDrawNameLeft, kStoreDrawNameWidth);
    DrawFooter();
}

void UIItemStoreWnd::DrawNotice()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawBox(kGridLeft, kTitleHeight, kSlotPitch * ((width - kGridLeft) / kSlotPitch),
        kSlotPitch * ((height - 74) / kSlotPitch), ChipColor(2, 2));
    DrawRoundBoxLine(55, 131, 187, 139, 0xCE9484);
    DrawRoundBox(56, 132, 185, 137, 0xFFE7DE);
    DrawRoundBox(61, 137, 175, 127, 0xFFFFFF);
    DrawBitmap(116, 151, GetBasicInterfaceBitmap("notice_ravazi.bmp"), true);
    TextOutCentered(kStoreDrawNoticeLeft, 210, GetMsgString(3540), kStoreDrawNoticeWidth, 0, 12, 0x000000);
    TextOutCentered(kStoreDrawNoticeLeft, 236, GetMsgString(3191), kStoreDrawNoticeWidth, 0, 15, 0xC89482, true);
    TextOutCentered(kStoreDrawNoticeLeft, 272, GetMsgString(3603), kStoreDrawNoticeWidth, 0, 12, 0x6464DC, true);
}

void UIItemStoreWnd::DrawFooter()
{
    const int height = GetHeight();
    DrawBitmap(6, height - 21, GetUIBitmap("유저인터페이스\\inventory\\icon_num.bmp"), true);
    const std::string countText = std::to_string(m_storedCount);
    TextOut(22, height - 19, countText, 0, 0, 11, UIItemWnd::CountColor(m_storedCount, m_capacity));
    TextOut(23 + GetTextWidth(countText, 0, 0, 11), height - 19, "/" + std::to_string(m_capacity), 0, 0, 11, 0);
}
