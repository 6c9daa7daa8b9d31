/*
 * Draws the item window and handles its mouse input, also for the comparison and card windows that
 * share the class. OnDraw stacks the parts downwards: main box, one box per random option, then
 * the card row. HitCardSlot finds that row again by measuring up from the bottom edge, so drawing
 * and clicking agree only while m_optionsHeight matches the boxes drawn. Hovering over a filled
 * slot shows the card's name in a balloon; a right click sends a temporary card record to window
 * 82 and may have the comparison window show its card from the same slot.
 */
#include "windows/dialogs/uiitemcollectionwnd.h"

#include "platform/clock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uiitemmoveinfo.h"
#include "ui/controls/uispritebutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

#include <algorithm>

namespace {

constexpr int kCraftedMarkA = 254;
constexpr int kCraftedMarkB = 255;
constexpr std::uint32_t kGrey = 0x808080;
constexpr std::uint32_t kDefaultBalloonColor = 0xFFFFFFFF;

// Zero means an empty slot, while 254 and 255 mark a crafted item instead of naming a card, so
// none of the three may be turned into a card record.
bool HoldsCard(int value)
{
    return value != 0 && value != kCraftedMarkA && value != kCraftedMarkB;
}

} // namespace

// Window 250 gets the ordinary pieces here, although OnDraw gives its main box the comparison
// look; the test is for 234 alone.
void UIItemCollectionWnd::DrawFramedBox(int x, int y, int width, int height)
{
    DrawSkinBox(m_windowId == kComparisonId ? "유저인터페이스\\basic_interface\\sysbox_comparison_"
                                            : "유저인터페이스\\sysbox_",
        x, y, width, height, true);
}

void UIItemCollectionWnd::OnDraw()
{
    // The main box ends where the options begin. With height 300, options of 44 and the card row
    // shown, a is 256 and c is 227; the option box then fills 227 to 271, leaving the card row the
    // last 29 pixels.
    const int a = m_item.m_isIdentified && m_optionCount != 0 ? m_height - m_optionsHeight : m_height;
    const int c = m_cardRowShown ? a - kCardRowHeight : a;
    const bool comparisonLook = UsesComparisonLook();
    DrawSkinBox(comparisonLook ? "유저인터페이스\\basic_interface\\sysbox_comparison_" : "유저인터페이스\\sysbox_", 0, 0,
        m_width, c, true);
    DrawBitmap(0, 0,
        GetUIBitmap(comparisonLook ? "유저인터페이스\\basic_interface\\collection_Comparison_bg.bmp"
                                   : "유저인터페이스\\basic_interface\\collection_bg.bmp"),
        true);
    if (!m_pictureName.empty()) {
        DrawBitmap(10, 11, GetUIBitmap(m_pictureName), true);
    }
    DrawItemName(90, 10, m_item, m_item.m_isIdentified ? kBlack : kGrey, true);
    if (m_cardRowShown) {
        DrawOptionsAndCards(c);
    }
    // The notice sits under the text, wherever the last height change left the viewer.
    if (m_moveNotice && m_viewer) {
        if (HasMoveRestriction()) {
            m_moveNotice->Move(m_viewer->GetX(), m_viewer->GetY() + m_viewer->GetHeight());
        } else {
            m_moveNotice->Move(kNoticeOffPlace, kNoticeOffPlace);
        }
    }
}

// Each option box takes 8 pixels above its lines, 15 per line and 6 below. The 8 and 6 must add up
// to kOptionBoxExtra, or boxes drift apart: two lines give 44 both as box height and as the
// advance of d.
void UIItemCollectionWnd::DrawOptionsAndCards(int c)
{
    int d = 0;
    if (m_item.m_isIdentified && m_optionCount > 0) {
        for (const auto& [index, lines] : m_optionLines) {
            const int boxHeight = int(lines.size()) * kOptionLineHeight + kOptionBoxExtra;
            DrawFramedBox(0, c + d, m_width, boxHeight);
            d += 8;
            for (const std::string& line : lines) {
                TextOut(12, c + d, line, 0, kFontIndex, kFontSize, kBlack);
                d += kOptionLineHeight;
            }
            d += 6;
        }
    }
    if (m_item.IsCrafted()) {
        return;
    }
    DrawFramedBox(0, c + d, m_width, kCardRowHeight);
    const int slots = m_item.GetSlotCount();
    for (int i = 0; i < 4; ++i) {
        const int x = 4 + kCardSlotStep * i;
        const int y = c + d + 2;
        const int card = m_item.m_cards[std::size_t(i)];
        if (card >= 1) {
            DrawItemIconByName(x, y, std::to_string(card), false);
            continue;
        }
        // Slots from the item's slot count up to the fourth are still drawn, with the disabled
        // picture.
        const bool usable = i < slots;
        const char* image = m_windowId == kComparisonId
            ? (usable ? "유저인터페이스\\basic_interface\\comparison_empty_card_slot.bmp"
                      : "유저인터페이스\\basic_interface\\comparison_disable_card_slot.bmp")
            : (usable ? "유저인터페이스\\empty_card_slot.bmp" : "유저인터페이스\\disable_card_slot.bmp");
        DrawBitmap(x, y, GetUIBitmap(image), true);
    }
}

// The balloon place is set even when -1 is returned. For x = 60, 57 / 25 gives slot 2 and balloon
// x 54, the left edge at which that slot's icon is drawn.
int UIItemCollectionWnd::HitCardSlot(int x, int y, int& balloonX, int& balloonY) const
{
    balloonX = (x - 3) / kCardSlotStep * kCardSlotStep + 4;
    balloonY = m_height - 50;
    GetGlobalCoor(balloonX, balloonY);
    if (y <= m_height - 26) {
        return -1;
    }
    // For these items all four places are tested, so a card lying beyond the slot count can still
    // be hit.
    const bool allSlots = m_item.IsSlottedType() && !m_item.IsPetItemId() && !m_item.IsCrafted();
    const int slots = allSlots ? 4 : std::min(m_item.GetSlotCount(), 4);
    for (int i = 0; i < slots; ++i) {
        // Both bounds are exclusive: x = 28 lies between slots 0 and 1 and hits neither.
        if (kCardSlotStep * i < x - 3 && x - 3 < kCardSlotStep * i + kCardSlotStep) {
            return m_item.m_cards[std::size_t(i)] != 0 ? i : -1;
        }
    }
    return -1;
}

SItemInfo UIItemCollectionWnd::CardRecord(int cardId) const
{
    SItemInfo card;
    card.SetItemId(cardId);
    card.m_itemType = 6;
    card.m_isIdentified = 1;
    return card;
}

void UIItemCollectionWnd::OnMouseHover(int x, int y)
{
    int balloonX = 0;
    int balloonY = 0;
    const int slot = HitCardSlot(x, y, balloonX, balloonY);
    if (slot < 0 || !m_cardRowShown) {
        return;
    }
    const SItemInfo card = CardRecord(m_item.m_cards[std::size_t(slot)]);
    const std::uint32_t rgb = m_item.GetEnchantColor();
    // A card beyond the item's own slots gets the enchant colour in its balloon, which sets it
    // apart from one in a normal slot.
    const std::uint32_t color
        = slot < m_item.GetSlotCount() ? kDefaultBalloonColor : RgbColour(int(rgb >> 16), int(rgb >> 8), int(rgb));
    GetUIHost().ShowBalloonText(card.GetFullName(), balloonX, balloonY, color, false);
}

void UIItemCollectionWnd::OnRBtnDown(int x, int y)
{
    int balloonX = 0;
    int balloonY = 0;
    const int slot = HitCardSlot(x, y, balloonX, balloonY);
    if (slot < 0) {
        return;
    }
    UIHost& host = GetUIHost();
    const SItemInfo card = CardRecord(m_item.m_cards[std::size_t(slot)]);
    if (UIWindow* cardWindow = host.MakeWindow(kCardId)) {
        // The record is a local, so its pointer is valid only during this call. The browse flag is
        // set for a card beyond the slot count.
        cardWindow->SendMsg(
            this, kShowItemMsg, reinterpret_cast<std::intptr_t>(&card), slot >= m_item.GetSlotCount() ? 1 : 0, 0, 0);
    }
    if (m_windowId != kComparisonId) {
        if (auto* comparison = dynamic_cast<UIItemCollectionWnd*>(host.GetWindow(kComparisonId));
            comparison && HoldsCard(comparison->GetShownItem().m_cards[std::size_t(slot)])) {
            comparison->ShowCardInComparison(slot);
        }
    }
}

void UIItemCollectionWnd::ShowCardInComparison(int slot)
{
    if (slot < 0 || slot > 3 || !HoldsCard(m_item.m_cards[std::size_t(slot)])) {
        return;
    }
    const SItemInfo card = CardRecord(m_item.m_cards[std::size_t(slot)]);
    if (UIWindow* window = GetUIHost().MakeWindow(kCardComparisonId)) {
        window->SendMsg(this, kShowItemMsg, reinterpret_cast<std::intptr_t>(&card), 1, 0, 0);
    }
}

void UIItemCollectionWnd::DisableCloseButton()
{
    if (m_closeButton) {
        m_closeButton->SetEnable(false);
    }
}

// Presses reach the frame only in the top 17 pixels and right of x = 60. The fade state is then
// copied to the window that hangs beside this one.
void UIItemCollectionWnd::OnLBtnDown(int x, int y)
{
    if (x <= 60 || y >= 17) {
        return;
    }
    UIFrameWnd::OnLBtnDown(x, y);
    if (m_windowId == kWindowId) {
        CopyFadeTo(kComparisonId);
    } else if (m_windowId == kCardId) {
        CopyFadeTo(kCardComparisonId);
    }
}

void UIItemCollectionWnd::OnLBtnUp(int x, int y)
{
    UIFrameWnd::OnLBtnUp(x, y);
    CopyFadeTo(kComparisonId);
}

void UIItemCollectionWnd::OnProcess()
{
    // While reading aloud runs, the second book button is redrawn once more than 100 ms have
    // passed since the last redraw.
    if (m_autoReading && plat::Ms32() - m_autoReadMs > kAutoReadFrameMs) {
        if (m_bookButtons[1]) {
            m_bookButtons[1]->Invalidate();
        }
        m_autoReadMs = plat::Ms32();
    }
}
