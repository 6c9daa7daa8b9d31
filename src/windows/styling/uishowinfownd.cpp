/*
 * Lists the differences between a preview's look and the own look as rows with a price or coupon,
 * and sends the checked rows as a purchase. Drawing drives it: OnDraw refreshes the list, judges
 * row by row what the player can pay, sets the check boxes and m_allPayable, and then updates the
 * shop's buy button. SendPurchase reads those check boxes, so it depends on the last draw. Entry i
 * of m_categories belongs to row i of m_rows, while m_listed is indexed by category number to keep
 * a category from being listed twice.
 */
#include "windows/styling/uishowinfownd.h"

#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uimystylewnd.h"
#include "windows/styling/uislotofmystylewnd.h"
#include "windows/styling/uistylingshopwnd.h"
#include "windows/windowsupport.h"

#include <cinttypes>
#include <cstdio>

namespace {

constexpr int kListNoMoneyMsg = 2780;
constexpr int kListBankHasMoneyMsg = 2820;
constexpr int kListNoCouponMsg = 2814;
constexpr int kListOpenCouponBoxMsg = 2815;
constexpr int kListHintMsg = 2835;
constexpr std::uint32_t kListGreyText = 0xBFBFBF;
// Red is the lowest byte: 0x84 is 132, and both 0x5A bytes are 90.
constexpr std::uint32_t kListPayableText = 0x5A5A84; // RGB(132, 90, 90)
constexpr const char* kListCheckAble = "유저인터페이스\\styleshop\\check_able.bmp";
constexpr const char* kListNotCheck = "유저인터페이스\\styleshop\\Notcheck.bmp";

// One set of positions and pictures for the list, copied into members by Setup. rowTop,
// iconYOffset and textYOffset are each added to the row's own offset, so they place the box, icon
// and text independently.
struct SStylingListLayout {
    int rowTop;
    int textSize;
    bool hint;
    bool icons;
    bool lines;
    int iconX;
    int iconYOffset;
    int textX;
    int textYOffset;
    const char* background;
    const char* checkOn;
    const char* checkOff;
    int checkX;
};

// The values are matched to the fields by position, so a field added or moved in the struct must
// be added or moved in both layouts.
constexpr SStylingListLayout kStylingLargeLayout { 6, 12, true, true, true, 35, 1, 62, 8,
    "유저인터페이스\\styleshop\\checkbox_off.bmp", kListCheckAble, kListNotCheck, 2 };
// Icons are off in this layout, so DrawPriceIcon returns before it uses the two icon offsets of 0.
constexpr SStylingListLayout kStylingSmallLayout { 1, 11, false, false, false, 0, 0, 24, 0,
    "유저인터페이스\\styleshop\\checkbox_mini_off.bmp", "유저인터페이스\\styleshop\\checkbox_mini_on.bmp",
    "유저인터페이스\\styleshop\\checkbox_mini_non.bmp", 7 };

bool HoldsStylingCoupon(int itemId)
{
    // Id 0 means no coupon and is refused before the lookup. A hit is recognised by comparing the
    // found item's number with the id asked for.
    return itemId != 0 && g_clientState.FindItemByItemId(itemId, false).ItemIdNumber() == itemId;
}

// The accessory position (0 top, 1 middle, 2 bottom) of categories 4 to 6, else -1.
int StylingAccessoryPosition(int category)
{
    return category >= kStylingTopAccessory && category <= kStylingBottomAccessory ? category - kStylingTopAccessory
                                                                                   : -1;
}

} // namespace

void UIShowInfoWnd::OnCreate(int width, int /*height*/)
{
    for (int row = 0; row < kRows; ++row) {
        auto* box = new UICheckBox;
        box->SetBitmap(kListCheckAble, kListNotCheck);
        box->Create(17, 13);
        box->SetId(kRowCheckId);
        // A provisional x; Setup moves the box to the layout's checkX.
        box->Move(int(width * 0.1), RowY(row));
        AddChild(box);
        m_rows[std::size_t(row)] = box;
    }
    ClearList();
}

int UIShowInfoWnd::RowOffset(int row) const
{
    // The division comes first, so rows have the same whole height and any remainder is left below
    // the last one.
    return row * (m_height / kRows);
}

int UIShowInfoWnd::RowY(int row) const
{
    return RowOffset(row) + m_rowTop;
}

int UIShowInfoWnd::TextY(int row) const
{
    return m_textYOffset + RowOffset(row);
}

void UIShowInfoWnd::Setup(int tabId)
{
    // Tabs 183 and 481 get the large layout and any other id the small one. The boxes must exist
    // already, so OnCreate has to run before this.
    const bool large = tabId == 183 || tabId == 481;
    const SStylingListLayout& layout = large ? kStylingLargeLayout : kStylingSmallLayout;
    m_rowTop = layout.rowTop;
    m_textSize = layout.textSize;
    m_showHint = layout.hint;
    m_showIcons = layout.icons;
    m_showLines = layout.lines;
    m_iconX = layout.iconX;
    m_iconYOffset = layout.iconYOffset;
    m_textX = layout.textX;
    m_textYOffset = layout.textYOffset;
    m_rowBackground = layout.background;
    m_checkX = layout.checkX;
    for (int row = 0; row < kRows; ++row) {
        UICheckBox* box = m_rows[std::size_t(row)];
        box->SetBitmap(layout.checkOn, layout.checkOff);
        // Only boxes of unused rows are moved; a row that lists a change keeps its position.
        if (row >= int(m_categories.size())) {
            box->Move(m_checkX, RowY(row));
        }
    }
}

int UIShowInfoWnd::GoodsOf(int category) const
{
    if (!m_preview) {
        return 0;
    }
    const UIDisplayCharacter::SLook& look = m_preview->Look();
    // The result is the value that the category's shop table is searched for: a style or palette
    // number, or for accessories the item id and not the view number. Without a preview, or for
    // another category, it is 0.
    switch (category) {
    case kStylingHeadPalette:
        return look.headPalette;
    case kStylingHeadStyle:
        return look.headStyle;
    case kStylingBodyPalette:
        return look.bodyPalette;
    case kStylingBodyStyle:
        return look.bodyStyle;
    default: {
        const int position = StylingAccessoryPosition(category);
        return position < 0 ? 0 : look.goods[std::size_t(position)];
    }
    }
}

// Whether the preview's value of the category differs from the own look; an accessory taken
// off (view 0) never does, since taking one off is no purchase.
bool UIShowInfoWnd::DiffersFromOwn(int category) const
{
    // m_preview is not checked here, so callers must do that first, as UpdateChangeList does.
    const UIDisplayCharacter::SLook& look = m_preview->Look();
    const UIDisplayCharacter::SLook own = UIDisplayCharacter::OwnLook();
    switch (category) {
    case kStylingHeadPalette:
        return look.headPalette != own.headPalette;
    case kStylingHeadStyle:
        return look.headStyle != own.headStyle;
    case kStylingBodyPalette:
        return look.bodyPalette != own.bodyPalette;
    case kStylingBodyStyle:
        return look.bodyStyle != own.bodyStyle;
    default: {
        // Any category that reaches this branch must be an accessory, because the position is used
        // as an index without a check for -1.
        const std::size_t position = std::size_t(StylingAccessoryPosition(category));
        return look.accessory[position] != own.accessory[position] && look.accessory[position] != 0;
    }
    }
}

void UIShowInfoWnd::ClearList()
{
    // The size of m_categories tells which rows are in use, so the boxes are reset before the
    // vector is cleared.
    for (std::size_t row = 0; row < m_categories.size(); ++row) {
        m_rows[row]->SetToolTip("");
        m_rows[row]->SetCheckQuiet(0);
    }
    m_categories.clear();
    m_listed.fill(false);
}

void UIShowInfoWnd::ValidateChangeList(bool& coloringAllowed)
{
    if (!m_preview) {
        return;
    }
    if (IsOwnDoram()) {
        // The flag is written only in this case; otherwise the caller's value stands.
        coloringAllowed = StylingIsColoring(m_preview->Look().headStyle);
    }
    // One entry that no longer differs drops the whole list, and UpdateChangeList then fills it
    // again from row 0, so no gap is left between rows. Disallowed colouring also drops it, which
    // removes a head palette listed earlier.
    bool stale = !coloringAllowed;
    for (const int category : m_categories) {
        stale = stale || !DiffersFromOwn(category);
    }
    if (stale) {
        ClearList();
    }
}

void UIShowInfoWnd::Append(int category)
{
    // The size before push_back is the index of the new row, so the box must be checked first. A
    // new row starts checked because OnDraw adds only checked rows to its running total.
    m_rows[m_categories.size()]->SetCheckQuiet(1);
    m_categories.push_back(category);
    m_listed[std::size_t(category)] = true;
}

void UIShowInfoWnd::UpdateChangeList()
{
    if (!m_preview) {
        return;
    }
    bool coloringAllowed = true;
    ValidateChangeList(coloringAllowed);
    for (int category = kStylingHeadPalette; category <= kStylingBodyStyle; ++category) {
        // Categories already listed keep their row, so a later change is appended below them even
        // if its category number is lower.
        if (m_listed[std::size_t(category)] || !DiffersFromOwn(category)) {
            continue;
        }
        if (category == kStylingHeadPalette && !coloringAllowed) {
            continue;
        }
        // An accessory whose item id is not in the shop table cannot be bought and is left out of
        // the list, although the preview still draws it.
        if (StylingAccessoryPosition(category) >= 0
            && StylingSeqOfGoods(GetStylingTableName(category), GoodsOf(category)) == 0) {
            continue;
        }
        Append(category);
    }
}

SStylingPayment UIShowInfoWnd::GetPayment(int category) const
{
    return StylingPayment(GetStylingTableName(category), GoodsOf(category));
}

bool UIShowInfoWnd::CheckPayable(int row, std::int64_t amount, int firstCoupon, int secondCoupon)
{
    UICheckBox* box = m_rows[std::size_t(row)];
    const std::int64_t money = g_clientState.m_own.m_money;
    // A nonzero amount is decided by money alone and coupons are not looked at. With 1000 in hand,
    // 500 in the bank and an amount of 1200 the answer is false, and since 1500 would cover it the
    // tooltip is the bank message.
    if (amount != 0) {
        if (money >= amount) {
            box->SetToolTip("");
            return true;
        }
        const bool bankCovers = money + g_clientState.m_own.m_bankBalance >= amount;
        box->SetToolTip(GetMsgString(bankCovers ? kListBankHasMoneyMsg : kListNoMoneyMsg));
        return false;
    }
    // A first coupon decides the answer by itself, so a caller asking about the second one must
    // pass 0 here.
    if (firstCoupon != 0) {
        return HoldsStylingCoupon(firstCoupon);
    }
    if (secondCoupon != 0 && HoldsStylingCoupon(secondCoupon)) {
        box->SetBitmap("유저인터페이스\\styleshop\\check_disable.bmp", kListNotCheck);
        return true;
    }
    return false;
}

void UIShowInfoWnd::DrawPriceIcon(int row, int category, const SStylingPayment& payment, bool payable)
{
    if (!m_showIcons) {
        return;
    }
    std::string icon;
    // Accessories show their own item icon whether they cost money or a coupon; other categories
    // show the currency or the first coupon.
    if (StylingAccessoryPosition(category) >= 0) {
        icon = g_clientState.GetItemIconPath(std::to_string(GoodsOf(category)), true);
    } else if (payment.price != 0) {
        icon = "유저인터페이스\\styleshop\\icon_dazo.bmp";
    } else {
        icon = g_clientState.GetItemIconPath(std::to_string(payment.firstCoupon), true);
    }
    CBitmapRes* bitmap = GetUIBitmap(icon);
    const int y = m_iconYOffset + RowOffset(row);
    if (payable) {
        DrawBitmap(m_iconX, y, bitmap, true);
    } else {
        DrawTintedBitmap(0, m_iconX, y, bitmap, true, false);
    }
}

std::string UIShowInfoWnd::CouponName(int itemId) const
{
    const ITEM_DESC& item = GetItemTableEntry(itemId);
    // An item without an identified name gives a single space.
    return item.m_identifiedName.value_or(" ");
}

void UIShowInfoWnd::DrawRowText(int row, const std::string& text, std::uint32_t color, bool struck)
{
    const int y = TextY(row);
    // The line is drawn before the text and so lies under it. With m_textX 62 and a text 40 wide
    // it runs from 60 for 42 pixels, ending with the text at 102. The top byte is set because the
    // text colours leave it 0.
    if (struck) {
        const int width = GetTextWidth(text, 0, 0, m_textSize);
        DrawBox(m_textX - 2, y + 5, width + 2, 1, 0xFF000000u | color);
    }
    TextOut(m_textX, y, text, 0, 0, m_textSize, color);
}

void UIShowInfoWnd::OnDraw()
{
    ClearDC(0xFFFF00FF);
    if (!m_preview) {
        return;
    }
    if (m_showLines) {
        CBitmapRes* line = GetUIBitmap("유저인터페이스\\styleshop\\line_dotted_1px_light.bmp");
        for (const UICheckBox* box : m_rows) {
            DrawBitmap(box->GetX(), box->GetY() + box->GetWidth(), line, true);
        }
    }
    UpdateChangeList();
    // Starts true and is cleared by the first row that cannot be paid; an empty list clears it
    // further down.
    m_allPayable = true;
    std::int64_t total = 0;
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        const int row = int(i);
        const int category = m_categories[i];
        UICheckBox* box = m_rows[i];
        DrawBitmap(box->GetX(), box->GetY(), GetUIBitmap(m_rowBackground), true);
        std::uint32_t color = kListGreyText;
        const SStylingPayment payment = GetPayment(category);
        // `total` carries the prices of the checked, payable rows above. With 1000 in hand and
        // checked rows of 600, 500 and 300, the first passes, the second needs 1100 and fails, and
        // the third needs 900 and passes. A row without a price passes 0, not the total, so that
        // CheckPayable goes on to the coupons.
        const bool payable = CheckPayable(row, payment.price != 0 ? payment.price + total : 0, payment.firstCoupon, 0);
        if (payable) {
            color = kListPayableText;
            if (box->GetCheck() == 1) {
                total += payment.price;
            }
            box->SetCheckQuiet(1);
        } else {
            m_allPayable = false;
            box->SetCheckQuiet(0);
        }
        if (payment.price != 0) {
            DrawPriceIcon(row, category, payment, payable);
            // The longest number takes 20 characters, the tab and word 5 and the terminator 1, so
            // 26 of the 48 bytes suffice.
            char text[48];
            std::snprintf(text, sizeof text, "%" PRId64 "\tDazo", payment.price);
            DrawRowText(row, text, color, !payable);
        } else if (payment.firstCoupon != 0) {
            DrawPriceIcon(row, category, payment, payable);
            if (payable) {
                DrawRowText(row, CouponName(payment.firstCoupon), color, false);
            } else {
                box->SetToolTip(GetMsgString(kListNoCouponMsg));
                if (payment.secondCoupon == 0) {
                    continue;
                }
                // The first coupon is passed as 0 so that the second is examined. Holding it
                // changes the name, icon and tooltip, but the box stays unchecked and m_allPayable
                // stays false.
                if (CheckPayable(row, 0, 0, payment.secondCoupon)) {
                    // Draws the normal icon over the tinted one drawn above; it is still the first
                    // coupon's picture unless the row is an accessory.
                    DrawPriceIcon(row, category, payment, true);
                    box->SetToolTip(GetMsgString(kListOpenCouponBoxMsg));
                    DrawRowText(row, CouponName(payment.secondCoupon), color, false);
                } else {
                    DrawRowText(row, CouponName(payment.firstCoupon), color, true);
                }
            }
        }
    }
    for (std::size_t row = m_categories.size(); row < m_rows.size(); ++row) {
        m_rows[row]->SetCheckQuiet(0);
    }
    // Without rows the loop above never cleared the flag, so it is done here to keep an empty list
    // from enabling the buy button.
    if (m_categories.empty()) {
        m_allPayable = false;
        if (m_showHint) {
            std::vector<std::string> lines;
            SplitTextToLines(GetMsgString(kListHintMsg), m_width - 20, lines);
            // Each hint line takes the text position of one row, so lines beyond the number of
            // rows are not shown.
            for (std::size_t k = 0; k < lines.size() && k < m_rows.size(); ++k) {
                TextOut(20, TextY(int(k)), lines[k], 0, 0, 11, 0);
            }
        }
    }
    UpdateBuyButton();
}

void UIShowInfoWnd::UpdateBuyButton()
{
    UIStylingShopWnd* shop = UIStylingShopWnd::Find();
    UIBitmapButton* buy = shop ? shop->GetBuyButton() : nullptr;
    if (!buy) {
        return;
    }
    bool enabled = m_allPayable;
    // The shop has one buy button for several lists. While the my-style page is shown, the
    // selected slot's list decides, whichever list is drawing; an empty slot disables the button.
    if (UIMyStyleWnd* myStyle = shop->GetMyStylePage(); myStyle && myStyle->IsShown()) {
        const UISlotOfMyStyleWnd* slot = myStyle->GetSelectedSlot();
        enabled = slot && slot->GetShowInfo() && slot->GetShowInfo()->IsAllPayable();
    }
    if (enabled) {
        buy->SetValue(0);
        buy->SetBitmapName("유저인터페이스\\styleshop\\btn_buy_out.bmp", UIBitmapButton::kNormal);
        buy->SetBitmapName("유저인터페이스\\styleshop\\btn_buy_over.bmp", UIBitmapButton::kOver);
        buy->SetBitmapName("유저인터페이스\\styleshop\\btn_buy_down.bmp", UIBitmapButton::kPressed);
    } else {
        buy->SetValue(1);
        for (const int which : { UIBitmapButton::kNormal, UIBitmapButton::kOver, UIBitmapButton::kPressed }) {
            buy->SetBitmapName("유저인터페이스\\styleshop\\btn_buy_disable.bmp", which);
        }
    }
    shop->Invalidate();
}

std::intptr_t UIShowInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // A click on a row's box only asks for a redraw, in which OnDraw sets the check again from
    // what can be paid.
    if (message == 6 && value1 == kRowCheckId) {
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}

bool UIShowInfoWnd::SendPurchase()
{
    // One entry per category, starting at 0, so categories without a checked row are sent as 0.
    std::array<std::uint16_t, kStylingCategoryCount> seqs {};
    bool any = false;
    for (std::size_t row = 0; row < m_categories.size(); ++row) {
        if (m_rows[row]->GetCheck() != 1) {
            continue;
        }
        const int category = m_categories[row];
        // Category 4, the top accessory, goes to index 3 and so to byte 2 + 2 * 3 = 8 of the
        // packet. Only table sequence numbers are written, no prices.
        seqs[std::size_t(category - 1)]
            = std::uint16_t(StylingSeqOfGoods(GetStylingTableName(category), GoodsOf(category)));
        any = true;
    }
    // With no checked row nothing is sent and the caller gets false.
    if (!any) {
        return false;
    }
    return SendWindowTablePacket(kPurchasePacket, kPurchaseBytes, [&seqs](CPacketWriter& packet) {
        for (std::size_t i = 0; i < seqs.size(); ++i) {
            packet.U16(2 + 2 * i, seqs[i]);
        }
    });
}
