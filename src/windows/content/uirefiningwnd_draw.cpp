/*
 * Paints the refining window and its three picture buttons. The window's OnDraw picks a background
 * from m_state and m_frame, then lays the slots, item, name, headline, button bar and title over
 * it, so the order of the calls decides what covers what. Drawing changes no refining state:
 * choice, counts and frame come from members that the window's other methods maintain. The button
 * setters store a value and invalidate, and the new value shows at the next draw.
 */
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "ui/controls/uiimage.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/content/uirefiningwnd.h"

#include <cstdio>

namespace {

// The low byte is red: 0x12 is 18, 0x1B is 27 and 0x3E is 62.
constexpr std::uint32_t kDarkBlue = 0x3E1B12; // (18,27,62)
constexpr std::uint32_t kSuccessText = 0x0E1C1F; // (31,28,14)

// The format must suit `kind`: with a kind it needs %s before the number, without one only the
// number, or snprintf reads the wrong arguments. "bg_refining%s_ready_%02d.bmp" with "A" and 2
// gives "bg_refiningA_ready_02.bmp".
std::string RefiningPicture(const char* format, const char* kind, int frame)
{
    char name[100];
    if (kind) {
        std::snprintf(name, sizeof name, format, kind, frame);
    } else {
        std::snprintf(name, sizeof name, format, frame);
    }
    return UIRefiningWnd::BitmapName(name);
}

// Builds names such as "bt_refining_again_" + "fail" + "_press.bmp". The resize follows the bitmap
// changes because it takes the size from the new pictures.
void SetLookBitmaps(UIBitmapButton& button, const char* stem, bool success)
{
    const std::string look = success ? "success" : "fail";
    const std::string normal = UIRefiningWnd::BitmapName(std::string(stem) + look + "_normal.bmp");
    button.SetBitmapName(normal, UIBitmapButton::kNormal);
    button.SetBitmapName(normal, UIBitmapButton::kOver);
    button.SetBitmapName(UIRefiningWnd::BitmapName(std::string(stem) + look + "_press.bmp"), UIBitmapButton::kPressed);
    button.Resize(button.GetMaxWidth(), button.GetMaxHeight());
    button.Invalidate();
}

// Captions move one pixel down while pressed.
int PressShift(const UIWindow& button)
{
    return button.GetState() == 2 ? 1 : 0;
}

} // namespace

void UIRefining_BtnRefining::SetEnable(bool enable)
{
    if (!enable) {
        GetUIHost().ReleaseCapture();
    }
    UIButton::SetEnable(enable);
}

void UIRefining_BtnRefining::SetCost(int cost)
{
    m_cost = cost;
    Invalidate();
}

void UIRefining_BtnRefining::OnDraw()
{
    UIBitmapButton::OnDraw();
    const int shift = PressShift(*this);
    const char* caption = GetMsgString(2966);
    const int x = (m_width - GetTextWidth(caption, 0, 0, 13, true)) / 2;
    TextOut(x, 11 + shift, caption, 0, 0, 12, m_disabled ? RgbColour(74, 100, 148) : kDarkBlue, true);
    // The cost shows only while the button can be pressed; greyed, it has just the caption.
    if (!m_disabled) {
        TextOutRightAligned(83, 28 + shift, std::to_string(m_cost), 0, 0, 12, kWhite, true);
    }
}

void UIRefining_BtnReturn::SetSuccessLook(bool success)
{
    m_successLook = success;
    SetLookBitmaps(*this, "bt_refining_return_", success);
}

void UIRefining_BtnReturn::OnDraw()
{
    UIBitmapButton::OnDraw();
    TextOutCentered(
        0, 14 + PressShift(*this), GetMsgString(2973), m_width, 0, 12, m_successLook ? kSuccessText : kDarkBlue, true);
}

void UIRefining_BtnAgain::SetEnable(bool enable)
{
    // The mouse capture is released before the base class disables the button, as for the refine
    // button, so that a press cannot stay captured by a button that no longer reacts.
    if (!enable) {
        GetUIHost().ReleaseCapture();
    }
    UIButton::SetEnable(enable);
}

void UIRefining_BtnAgain::SetSuccessLook(bool success)
{
    m_successLook = success;
    SetLookBitmaps(*this, "bt_refining_again_", success);
}

void UIRefining_BtnAgain::SetCost(int cost)
{
    m_cost = cost;
    Invalidate();
}

void UIRefining_BtnAgain::OnDraw()
{
    UIBitmapButton::OnDraw();
    const int shift = PressShift(*this);
    // Disabled, the caption stands alone at 14. Enabled, it moves up to 9 to make room for the
    // chance at 22 and the cost at 38.
    if (m_disabled) {
        TextOutCentered(0, 14 + shift, GetMsgString(3241), m_width, 0, 12,
            m_successLook ? kSuccessText : RgbColour(51, 67, 111), true);
        return;
    }
    TextOutCentered(0, 9 + shift, GetMsgString(3241), m_width, 0, 12, m_successLook ? kSuccessText : kDarkBlue, true);
    TextOutCentered(0, 22 + shift, FormatMsg(3285, m_chance), m_width, 0, 11, kBlack);
    TextOutCentered(0, 38 + shift, std::to_string(m_cost), m_width, 0, 11, kWhite, true);
}

// The count under a slot 48 pixels wide, centred by the width of what it shows: its colour
// codes take no room, the black one that ends the held part included.
void UIRefiningWnd::DrawSlotCount(int slotLeft, const std::string& text)
{
    std::uint32_t color = kBlack;
    const int width = GetTextWidth(RemoveColorCodes(text), 0, 0, 12, false);
    // The 48-pixel slot is centred on the visible text: "^CA152E0^000000/1" shows as "0/1", and if
    // that is 18 pixels wide it starts (48 - 18) / 2 = 15 pixels into the slot.
    TextOutColored(slotLeft + (48 - width) / 2, 107, text, 0, color, 0, 12, false);
}

void UIRefiningWnd::DrawSlots()
{
    if (m_chosenMaterial >= 0) {
        char name[40];
        std::snprintf(name, sizeof name, "slot_select_blue%d.bmp", m_chosenMaterial);
        if (CBitmapRes* frame = GetUIBitmap(UIRefiningWnd::BitmapName(name))) {
            // The same 49-pixel step and offset of 11 as in SlotFromPoint, so the frame surrounds
            // the area that reacts to clicks: slot 2 starts at 49 * 2 + 11 = 109.
            DrawBitmap(49 * m_chosenMaterial + 11, 55, frame, true);
        }
    }
    if (m_blessingUsed) {
        if (CBitmapRes* frame = GetUIBitmap(UIRefiningWnd::BitmapName("slot_select_red.bmp"))) {
            DrawBitmap(207, 55, frame, true);
        }
    }
    // One scratch item serves for all the icons below; only its id changes before each is drawn.
    SItemInfo icon;
    icon.m_isIdentified = 1;
    // The row has room for kMaxSlots entries, so a longer list is cut here. Slot 1 has x0 = 59 and
    // its icon at 71.
    for (std::size_t i = 0; i < m_materials.size() && i < std::size_t(kMaxSlots); ++i) {
        const int x0 = 10 + 49 * int(i);
        icon.SetItemId(int(m_materials[i].itemId));
        DrawItemIcon(x0 + 12, 69, &icon, true);
        const int held = HeldCount(icon.GetItemId());
        char text[48];
        // A refine takes one piece of the material, hence the fixed "/1". The held count turns red
        // only at 0, the same case in which ChooseSlot refuses the material.
        std::snprintf(text, sizeof text, "%s%d^000000/1", held == 0 ? "^CA152E" : "", held);
        DrawSlotCount(x0, text);
    }
    if (IsChosenValid()) {
        icon.SetItemId(int(m_materials[std::size_t(m_chosenMaterial)].itemId));
        DrawItemIcon(81, 150, &icon, true);
    }
    // The blessing takes the fifth place: 206 is 10 + 49 * 4, and the icon again sits 12 pixels
    // further in.
    if (m_blessingsNeeded > 0) {
        icon.SetItemId(kBlessingItemId);
        DrawItemIcon(218, 69, &icon, true);
        const int held = HeldCount(kBlessingItemId);
        char text[48];
        // Here red means fewer than needed: 2 held of 3 gives "^CA152E2^000000/3", shown as "2/3"
        // with a red 2.
        std::snprintf(
            text, sizeof text, "%s%d^000000/%d", held < m_blessingsNeeded ? "^CA152E" : "", held, m_blessingsNeeded);
        DrawSlotCount(206, text);
        if (m_blessingUsed) {
            DrawItemIcon(161, 150, &icon, true);
        }
    }
}

void UIRefiningWnd::DrawHeadline()
{
    constexpr std::uint32_t kHeadline = 0x422B1F; // (31,43,66)
    // The chance line stays for process frames 0 to 3, so it does not vanish the moment the
    // animation starts.
    if (m_state == kWait || m_state == kReady || (m_state == kProcess && m_frame <= 3)) {
        const int chance = IsChosenValid() ? m_materials[std::size_t(m_chosenMaterial)].chance : 0;
        const std::string label = GetMsgString(2974);
        char number[16];
        std::snprintf(number, sizeof number, "%d%%", chance);
        const std::string whole = label + " " + number;
        // Label and number have different colours and are drawn separately. Measuring them as one
        // string and aligning the number to its right end makes them read as one centred line.
        const int width = GetTextWidth(whole, 0, 0, 12, true);
        const int x = (m_width - width) / 2;
        TextOut(x, 31, label, 0, 0, 12, kHeadline, true);
        TextOutRightAligned(x + width, 31, number, 0, 0, 12, RgbColour(42, 97, 222), true);
    } else if (m_state != kProcess) {
        // The rest of the process animation has no headline: the result is not known yet.
        TextOutCentered(0, 31, GetMsgString(m_state == kSuccess ? 2971 : 2972), m_width, 0, 12, kHeadline, true);
    }
}

void UIRefiningWnd::OnDraw()
{
    ClearDC(kKeyColor);
    DrawBoxLine(0, 17, 264, 302, RgbColour(194, 194, 194));
    std::string background;
    if (m_state == kWait) {
        background = RefiningPicture("bg_refining_wait_%02d.bmp", nullptr, m_frame);
    } else if (m_state == kReady) {
        // In kReady the picture depends on whether a blessing can be used; in the first process
        // frames, 0 to 8, on whether one is used. From frame 9 both cases share one series.
        background = RefiningPicture("bg_refining%s_ready_%02d.bmp", m_blessingsNeeded > 0 ? "A" : "B", m_frame);
    } else if (m_state == kProcess && m_frame <= 8) {
        background = RefiningPicture("bg_refining%s_process_%02d.bmp", m_blessingUsed ? "A" : "B", m_frame);
    } else if (m_state == kProcess) {
        background = RefiningPicture("bg_refining_process_%02d.bmp", nullptr, m_frame);
    } else if (m_state == kSuccess) {
        background = RefiningPicture("bg_refining_success_%02d.bmp", nullptr, m_frame);
    } else {
        background = RefiningPicture("bg_refining_fail_%02d.bmp", nullptr, m_frame);
    }
    if (CBitmapRes* picture = GetUIBitmap(background)) {
        DrawBitmap(1, 17, picture, true);
    }
    // The list and choice can outlive kReady, so the state is tested here to keep the slots off
    // the animation and the result.
    if (m_state == kReady) {
        DrawSlots();
    }
    if (HasItem()) {
        DrawItemIcon(120, 212, &m_item, false);
    }
    constexpr std::uint32_t kNameColor = 0x462117; // (23,33,70)
    if (m_state == kReady) {
        TextOutCentered(0, 246, m_item.GetAuxText(), m_width, 0, 12, kNameColor, true);
    } else if (m_state == kDestroyed) {
        TextOutCentered(0, 249, GetMsgString(3246), m_width, 0, 12, kNameColor, true);
    } else if (m_state >= kSuccess) {
        TextOutCentered(0, 249, m_item.GetAuxText(), m_width, 0, 12, kNameColor, true);
    }
    DrawHeadline();
    DrawButtonBar(2, m_width, 1);
    DrawTitleBar(true, GetMsgString(2966), 0);
}
