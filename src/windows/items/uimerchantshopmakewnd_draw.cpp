// The set-up window's drawing: the rows with their prices as the buyer or seller sees them,
// the budget and weight of a buying store, and the items.
#include "windows/items/uimerchantshopmakewnd.h"

#include "gamedata/msgstringtable.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/text/uieditctrl.h"
#include "ui/window/skinmgr.h"
#include "windows/items/uieditctrlwheel.h"
#include "windows/items/vendingrules.h"

#include <algorithm>
#include <cstdio>

namespace {

// Paints the shop set-up window for both kinds and moves the price and count edits to match the
// scroll position. OnDraw draws the frame, places the edits, hands the row labels to DrawSellRows
// or DrawBuyRows, and ends with the item icons and names. All of them work from the same first
// row, so a scroll has to change only that number and repaint. The prices shown are read back from
// the edits' text through PriceOfRow, not from the item list.
constexpr int kShopDrawSellCaptionMsg = 224;
constexpr int kShopDrawBuyCaptionMsg = 1720;
constexpr int kShopDrawTitleLabelMsg = 282;
constexpr int kShopDrawSellPriceLabelMsg = 369;
constexpr int kShopDrawReceivesMsg = 3222;
constexpr int kShopDrawSellNoteMsg = 3223;
constexpr int kShopDrawBuyNoteMsg = 3224;
constexpr int kShopDrawBuyPriceLabelMsg = 1721;
constexpr int kShopDrawCountLabelMsg = 588;
constexpr int kShopDrawMoneyLabelMsg = 1722;
constexpr int kShopDrawBudgetLabelMsg = 1723;
constexpr std::uint32_t kShopDrawBlack = 0x000000;
constexpr std::uint32_t kShopDrawWhite = 0xFFFFFF;
// Colours here keep red in the lowest byte, so 0x0000FF is red and not blue.
constexpr std::uint32_t kShopDrawRed = 0x0000FF;

} // namespace

bool UIMerchantShopMakeWnd::IsRowShown(int row) const
{
    // The range is half open: with first row 2 and 4 visible rows, rows 2 to 5 are shown and row 6
    // is not.
    return row >= m_firstRow && row < m_firstRow + m_visibleRows;
}

// Drawing also lays out the edits, so their positions are right only after a paint. The row
// helpers run after the frame and box, which would otherwise cover them.
void UIMerchantShopMakeWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    const std::string caption = GetMsgString(m_kind == 0 ? kShopDrawSellCaptionMsg : kShopDrawBuyCaptionMsg);
    DrawTitleBar(false, "", 0);
    TextOutWithShadow(16, 3, caption, 0, kShopDrawBlack, kShopDrawWhite, 0, 12);
    DrawBox(0, 17, width, height - 38, GetColorChipColor(2, 2));
    const int barHeight = DrawButtonBar(0, 0, m_kind == 0 ? 1 : 2);
    TextOut(2, 25, GetMsgString(kShopDrawTitleLabelMsg), 0, 0, 12, kShopDrawBlack);
    for (int row = 0; row < kPriceSlots; ++row) {
        // Rows above the first one get a y above the list, which is why they are hidden as well as
        // moved. With first row 2, row 3 lands at 54 + 42 = 96.
        const int y = 54 + kRowPitch * (row - m_firstRow);
        // The loop runs over the larger slot count for both kinds; PriceEdit and CountEdit give
        // null for a slot the kind does not have.
        if (UIEditCtrl* price = PriceEdit(row)) {
            price->SetShow(IsRowShown(row) ? 1 : 0);
            price->Move(price->GetX(), y);
        }
        if (UIEditCtrl* count = CountEdit(row)) {
            count->SetShow(IsRowShown(row) ? 1 : 0);
            // A hidden count edit is also pushed 340 to the right, away from its column.
            count->Move(IsRowShown(row) ? width - 221 : width - 221 + 340, y);
        }
    }
    if (m_kind == 0) {
        DrawSellRows(m_firstRow, m_visibleRows);
        TextOut(5, height - 43, GetMsgString(kShopDrawSellNoteMsg), 0, 0, 12, kShopDrawRed);
    } else {
        // A buying store draws at least four row frames, even with an empty list: 2 items give 4
        // frames, 5 items give 5.
        DrawBuyRows(m_firstRow, std::max(4, static_cast<int>(m_itemList.size())));
        TextOut(5, height - barHeight + 5, GetMsgString(kShopDrawBudgetLabelMsg), 0, 0, 12, kShopDrawBlack);
        if (m_budgetEdit) {
            TextOut(m_budgetEdit->GetX() + m_budgetEdit->GetWidth() + 4, height - barHeight + 5, "Dazo", 0, 0, 12,
                kShopDrawBlack);
        }
        TextOut(5, height - 2 * barHeight + 5, GetMsgString(kShopDrawMoneyLabelMsg), 0, 0, 12, kShopDrawBlack);
        char text[64];
        std::snprintf(text, sizeof text, "%s Dazo", FormatNumberWithCommas64(g_clientState.m_own.m_money).c_str());
        TextOutRightAligned(155, height - 2 * barHeight + 5, text, 0, 0, 12, kShopDrawBlack);
        const int weight = g_clientState.m_own.m_weight;
        const int maxWeight = g_clientState.m_own.m_maxWeight;
        // For a reopened shop only the maximum weight is written, without the current weight or
        // the red warning.
        if (m_reopen != 0) {
            std::snprintf(text, sizeof text, "Max Weight : %3d", maxWeight);
            TextOutRightAligned(width - 20, height - 2 * barHeight + 5, text, 0, 0, 12, kShopDrawBlack);
        } else {
            std::snprintf(text, sizeof text, "Weight : %3d / %3d", weight, maxWeight);
            // The weight is widened before the multiplication so that it cannot overflow, and a
            // maximum of 0 is divided as 1. The division rounds down: 1000 of 2000 gives 50 and
            // turns red, 999 of 2000 gives 49 and stays black.
            const std::int64_t percent = std::int64_t { weight } * 100 / std::max(maxWeight, 1);
            TextOutRightAligned(width - 20, height - 2 * barHeight + 5, text, 0, 0, 12,
                percent >= 50 ? kShopDrawRed : kShopDrawBlack);
        }
        TextOut(5, height - 72, GetMsgString(kShopDrawBuyNoteMsg), 0, 0, 12, kShopDrawRed);
    }
    DrawItems();
}

void UIMerchantShopMakeWnd::DrawSellRows(int firstShown, int shownRows)
{
    const int width = GetWidth();
    for (int k = 0; k < shownRows; ++k) {
        // Screen row k starts at 54 + 42 * k, the same y as its edit; the 72 is the second text
        // line, 18 below that.
        const int y = 72 + kRowPitch * k;
        TextOut(width - 165, y - 15, GetMsgString(kShopDrawSellPriceLabelMsg), 0, 0, 12, kShopDrawBlack);
        DrawItemWinMid(3, y - 18);
        const std::int64_t price = PriceOfRow(firstShown + k);
        // An empty slot, an unreadable text and a price of 0 all come back as 0, and then the
        // amount line is left out.
        if (price > 0) {
            const char* label = GetMsgString(kShopDrawReceivesMsg);
            TextOut(width - 165, y, label, 0, 0, 12, kShopDrawBlack);
            // The seller gets the price less the commission: if the commission on 1,000 were 50,
            // the row would show 950.
            const std::int64_t receives = price - VendingCommission(price);
            DrawMoneyText(static_cast<std::int32_t>(std::min<std::int64_t>(receives, 2147483647)),
                FormatNumberWithCommas64(receives), width - 165 + GetStringWidth(label, 0) + 4, y);
        }
    }
}

void UIMerchantShopMakeWnd::DrawBuyRows(int firstShown, int shownRows)
{
    const int width = GetWidth();
    for (int k = 0; k < shownRows; ++k) {
        const int y = 72 + kRowPitch * k;
        TextOut(width - 155, y - 15, GetMsgString(kShopDrawBuyPriceLabelMsg), 0, 0, 12, kShopDrawBlack);
        TextOut(width - 176, y - 15, GetMsgString(kShopDrawCountLabelMsg), 0, 0, 12, kShopDrawBlack);
        DrawItemWinMid(3, y - 18);
        const std::int64_t price = PriceOfRow(firstShown + k);
        if (price > 0) {
            const char* label = GetMsgString(kShopDrawReceivesMsg);
            TextOut(width - 155, y, label, 0, 0, 12, kShopDrawBlack);
            // The commission is added here, the reverse of the selling rows: 1,000 with a
            // commission of 50 would show 1,050. The sum may pass the 32-bit limit, so the number
            // argument is capped while the text keeps the full amount.
            const std::int64_t pays = price + VendingCommission(price);
            DrawMoneyText(static_cast<std::int32_t>(std::min<std::int64_t>(pays, 2147483647)),
                FormatNumberWithCommas64(pays), width - 155 + GetStringWidth(label, 0) + 4, y);
        }
    }
}

void UIMerchantShopMakeWnd::DrawItems()
{
    int shown = 0;
    // The first row is raised to 0 before the cast, as a negative value would become a huge
    // unsigned index. With first row 3, 10 items and 4 visible rows, items 3 to 6 are drawn at y
    // 48, 90, 132 and 174.
    for (std::size_t i = static_cast<std::size_t>(std::max(m_firstRow, 0));
         i < m_itemList.size() && shown < m_visibleRows; ++i) {
        const SItemInfo& item = m_itemList[i];
        DrawItemIconWithCount(7, 48 + kRowPitch * shown, &item, false, false);
        DrawItemNameWrapped(39, 57 + kRowPitch * shown, 100, item, 12);
        ++shown;
    }
}
