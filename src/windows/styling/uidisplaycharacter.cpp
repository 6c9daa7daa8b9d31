/*
 * Shows a character in a look that can be changed without touching the real one. The look is
 * copied from the client state at creation and on refresh; after that the arrows, the shop pages
 * and CopyLook edit m_look, and OnDraw hands its values to the character drawer. The hair and
 * cloth arrows walk the script tables by sequence number, while the look itself stores the goods
 * value found there. Button clicks arrive in SendMsg, which redraws the whole shop because other
 * windows hold a pointer to this preview.
 */
#include "windows/styling/uidisplaycharacter.h"

#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/window/funcdrawwndchar.h"
#include "windows/styling/stylingshopscript.h"
#include "windows/styling/uistylingshopwnd.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kPreviewSavedMsg = 2819;
constexpr int kPreviewSlotsFullMsg = 2817;

std::string PreviewImage(std::string_view file)
{
    return "유저인터페이스\\styleshop\\" + std::string(file);
}

} // namespace

void UIDisplayCharacter::OnCreate(int width, int height)
{
    Resize(width, height);
    // Every draw passes this start time to the character drawer, so redraws continue the same
    // animation.
    m_animStartMs = plat::Ms32();
    // The flag must be set before creation. A preview without buttons has no favorite button
    // either, which SaveIntoMyStyle checks for.
    if (!m_noButtons) {
        CreateButtons();
    }
    LoadCurrentLook();
    SetShadowPosition(32, 76);
}

void UIDisplayCharacter::CreateButtons()
{
    const std::string leftOut = PreviewImage("arrow_chr_l_upper_out.bmp");
    const std::string leftOver = PreviewImage("arrow_chr_l_upper_over.bmp");
    const std::string rightOut = PreviewImage("arrow_chr_r_upper_out.bmp");
    const std::string rightOver = PreviewImage("arrow_chr_r_upper_over.bmp");
    // The arrows have no separate pressed image, so the over image fills both states.
    AddStateButton<UIBitmapButton>(*this, kPrevHairButton, 15, 30, { leftOut, leftOver, leftOver });
    AddStateButton<UIBitmapButton>(*this, kNextHairButton, 95, 30, { rightOut, rightOver, rightOver });
    AddStateButton<UIBitmapButton>(*this, kPrevClothButton, 15, 59, { leftOut, leftOver, leftOver });
    AddStateButton<UIBitmapButton>(*this, kNextClothButton, 95, 59, { rightOut, rightOver, rightOver });
    // The only button whose pointer is kept, as SaveIntoMyStyle reads its value and sets its
    // tooltip.
    m_favoriteButton = AddStateButton<UIBitmapButton>(*this, kFavoriteButton, 7, 83,
        { PreviewImage("btn_favorite_off.bmp"), PreviewImage("btn_favorite_off_over.bmp"),
            PreviewImage("btn_favorite_on.bmp") });
    AddStateButton<UIBitmapButton>(*this, kRefreshButton, 7, 101,
        { PreviewImage("btn_refresh_out.bmp"), PreviewImage("btn_refresh_over.bmp"),
            PreviewImage("btn_refresh_press.bmp") });
    AddStateButton<UIBitmapButton>(*this, kTurnButton, 39, 108,
        { PreviewImage("btn_rotatearrow_l_out.bmp"), PreviewImage("btn_rotatearrow_l_over.bmp"),
            PreviewImage("btn_rotatearrow_l_press.bmp") });
    AddStateButton<UIBitmapButton>(*this, kTurnBackButton, 60, 108,
        { PreviewImage("btn_rotatearrow_r_out.bmp"), PreviewImage("btn_rotatearrow_r_over.bmp"),
            PreviewImage("btn_rotatearrow_r_press.bmp") });
}

// The client state supplies accessory view numbers but no item ids here, so the goods of the
// returned look stay at their defaults.
UIDisplayCharacter::SLook UIDisplayCharacter::OwnLook()
{
    const CClientState& state = g_clientState;
    SLook look;
    look.robe = state.m_robe;
    look.headStyle = state.m_head;
    look.bodyStyle = state.m_own.m_lookType13;
    look.headPalette = state.m_headPalette;
    look.bodyPalette = state.m_bodyPalette;
    look.accessory = { state.m_accessoryTop, state.m_accessoryMid, state.m_accessoryBottom };
    return look;
}

void UIDisplayCharacter::LoadCurrentLook()
{
    const SLook own = OwnLook();
    // Assigning the whole look would replace the goods with the defaults from OwnLook, so they are
    // set aside and put back.
    const std::array<int, 3> goods = m_look.goods;
    m_look = own;
    m_look.goods = goods;
}

// Takes over slot, direction and look. The animation start and the shadow stay this window's own.
void UIDisplayCharacter::CopyLook(const UIDisplayCharacter& other)
{
    m_slotNum = other.m_slotNum;
    m_direction = other.m_direction;
    m_look = other.m_look;
    Invalidate();
}

// Moves the value to the next entry of the table and wraps at the end: in a table of 5, entry 5
// leads to 6 and so back to 1. A value with sequence number 0 goes to entry 1. An empty table
// leaves the value as it is.
void UIDisplayCharacter::StepNext(std::string_view table, int& value)
{
    const int size = StylingSizeInTable(table);
    if (size == 0) {
        return;
    }
    int next = StylingSeqOfGoods(table, value) + 1;
    if (next > size) {
        next = 1;
    }
    value = StylingGoods(table, next);
}

void UIDisplayCharacter::StepPrev(std::string_view table, int& value)
{
    const int size = StylingSizeInTable(table);
    if (size == 0) {
        return;
    }
    // Entry 1 leads to 0, which wraps to the last entry. A value with sequence number 0 gives -1
    // and also ends up on the last entry.
    int prev = StylingSeqOfGoods(table, value) - 1;
    if (prev < 1) {
        prev = size;
    }
    if (prev <= 0) {
        prev = 1;
    }
    value = StylingGoods(table, prev);
}

// Only the value 1 selects the lit shadow; other values select the unlit one.
void UIDisplayCharacter::SetShadow(int on)
{
    m_shadowBitmap = on == 1 ? kShadowOn : kShadowOff;
    Invalidate();
}

// Robe, direction, slot and accessory item ids are left out, so two previews that differ only in
// those count as the same.
bool UIDisplayCharacter::IsSameLook(const UIDisplayCharacter& other) const
{
    const SLook& a = m_look;
    const SLook& b = other.m_look;
    return a.headStyle == b.headStyle && a.headPalette == b.headPalette && a.bodyPalette == b.bodyPalette
        && a.accessory == b.accessory && a.bodyStyle == b.bodyStyle;
}

UIDisplayCharacter::SDrawValues UIDisplayCharacter::DrawValues() const
{
    SDrawValues v;
    // Places the character just right of the centre and 33 above the bottom edge: a window of 120
    // by 150 gives x = 61 and y = 117.
    v.x = m_width / 2 + 1;
    v.y = m_height - 33;
    v.sex = g_clientState.GetCharSex();
    v.job = std::int16_t(g_clientState.m_job);
    v.bodyStyle = std::int16_t(m_look.bodyStyle);
    v.headStyle = std::int16_t(m_look.headStyle);
    // The look stores accessories as top, middle, bottom, while the drawer takes bottom, top,
    // middle; hence the indexes 2, 0, 1.
    v.bottom = std::int16_t(m_look.accessory[2]);
    v.top = std::int16_t(m_look.accessory[0]);
    v.mid = std::int16_t(m_look.accessory[1]);
    v.robe = m_look.robe;
    v.bodyPalette = m_look.bodyPalette;
    v.headPalette = m_look.headPalette;
    v.direction = m_direction;
    v.startMs = m_animStartMs;
    return v;
}

void UIDisplayCharacter::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    // A shadow image that cannot be had is skipped, and the character is still drawn.
    if (CBitmapRes* shadow = GetUIBitmap(m_shadowBitmap)) {
        DrawBitmap(m_shadowX, m_shadowY, shadow, true);
    }
    const SDrawValues v = DrawValues();
    FuncDrawWNDChar draw(this, v.x, v.y, v.sex, v.job, v.bodyStyle, v.headStyle, v.bottom, v.top, v.mid, v.robe, 0, 0,
        v.bodyPalette, v.headPalette, v.direction, 0, int(v.startMs));
    draw.Draw(0);
}

std::intptr_t UIDisplayCharacter::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != 6) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kRefreshButton:
        LoadCurrentLook();
        break;
    case kTurnBackButton:
        // The two turn buttons step in opposite ways through 0 to kDirections - 1 and wrap at both
        // ends, so the direction stays in that range.
        m_direction = m_direction > 0 ? m_direction - 1 : kDirections - 1;
        break;
    case kTurnButton:
        m_direction = m_direction < kDirections - 1 ? m_direction + 1 : 0;
        break;
    case kPrevHairButton:
        // The field is passed by reference and changed in place. The table name is fetched per
        // click, so it follows the current display job.
        StepPrev(GetStylingTableName(kStylingHeadStyle), m_look.headStyle);
        break;
    case kNextHairButton:
        StepNext(GetStylingTableName(kStylingHeadStyle), m_look.headStyle);
        break;
    case kPrevClothButton:
        StepPrev(GetStylingTableName(kStylingBodyPalette), m_look.bodyPalette);
        break;
    case kNextClothButton:
        StepNext(GetStylingTableName(kStylingBodyPalette), m_look.bodyPalette);
        break;
    case kFavoriteButton:
        SaveIntoMyStyle();
        break;
    // An unknown button id changes nothing in the look but still causes the redraw below.
    default:
        break;
    }
    Invalidate();
    if (UIStylingShopWnd* shop = UIStylingShopWnd::Find()) {
        shop->InvalidateAll();
    }
    return 0;
}

// Leaves the saving to the shop window and reports the outcome: a message box on success, only a
// new tooltip on the button when AddToMyStyle returns false. Without a shop window nothing
// happens, and a favorite button with a value other than 0 blocks the save.
void UIDisplayCharacter::SaveIntoMyStyle()
{
    if (!m_favoriteButton || m_favoriteButton->GetValue() != 0) {
        return;
    }
    UIStylingShopWnd* shop = UIStylingShopWnd::Find();
    if (shop && shop->AddToMyStyle()) {
        AskPlayer(GetMsgString(kPreviewSavedMsg), kMsgBoxKindOk, true);
    } else if (shop) {
        m_favoriteButton->SetToolTip(GetMsgString(kPreviewSlotsFullMsg));
    }
}
