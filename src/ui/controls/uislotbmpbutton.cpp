/*
 * Draws one character slot in layers and reports presses on it to the parent. SetCharacter stores
 * an index, and the record behind it is asked from the current mode again whenever it is needed,
 * so no record pointer is held between calls. OnProcess drives the counter that picks the
 * selection frame, and OnDraw paints button, frame, hint and marks in that order. The selected
 * flag and the slot kind arrive from outside through SendMsg; a press only tells the parent and
 * does not set the flag itself.
 */
#include "ui/controls/uislotbmpbutton.h"

#include "gamedata/formatmsg.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "resource/timestamp.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/textwrap.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kJobIconFolder = "유저인터페이스\\renewalparty\\";
constexpr const char* kSlotFolder = "유저인터페이스\\select_character_ver3\\";
constexpr const char* kAddOnMark = "유저인터페이스\\Add_Ons.bmp";
constexpr int kJobIconX = 118;
constexpr int kJobIconY = 14;
constexpr int kSetSelectedMsg = 13;
constexpr int kSetSlotKindMsg = 414;
constexpr int kCharacterEntryModeMsg = 8;
constexpr int kDoubleClickValue = 167;
constexpr int kRightClickValue = 209;
constexpr int kNoCharacterHintMsg = 2797;
constexpr int kDeleteDateMsg = 3104;
constexpr int kDeleteClockMsg = 3349;
constexpr int kHintBytesPerLine = 20;
constexpr int kHintWidth = 92;
constexpr int kSmallFontSize = 11;
constexpr int kTimeCentreX = 79;
constexpr std::uint32_t kPassedColor = 0x00FF0000;
constexpr std::uint32_t kPendingColor = 0x000000FF;

// A file in one of the folders above. Built by appending: g++ 12 warns falsely about the
// bounds of `std::string(folder) + name` where it can see the folder's length.
std::string InFolder(const char* folder, std::string_view name)
{
    std::string path(folder);
    path += name;
    return path;
}

std::string JobIconName(int job)
{
    return InFolder(kJobIconFolder, "icon_jobs_" + std::to_string(job) + ".bmp");
}

std::string SlotImage(std::string_view name)
{
    return InFolder(kSlotFolder, name);
}

} // namespace

UISlotBmpButton::UISlotBmpButton(int slotIndex)
    : m_slotIndex(slotIndex)
{
}

UISlotBmpButton::UISlotBmpButton(int slotIndex, int)
    : UISlotBmpButton(slotIndex)
{
}

const SCharacterRecord* UISlotBmpButton::CharacterEntry() const
{
    if (m_characterIndex < 0) {
        return nullptr;
    }
    // The mode's answer is a pointer carried in an integer, so an answer of 0 becomes null; both
    // callers test for that.
    return reinterpret_cast<const SCharacterRecord*>(
        GetUIHost().SendModeMsg(kCharacterEntryModeMsg, m_characterIndex, 0, 0, 0));
}

void UISlotBmpButton::SetCharacter(int characterIndex)
{
    m_characterIndex = characterIndex;
    // Before OnCreate there is no icon and only the index is kept. The icon made later shows job 0
    // until SetCharacter is called again.
    if (!m_jobIcon) {
        return;
    }
    const SCharacterRecord* entry = CharacterEntry();
    if (!entry) {
        m_jobIcon->SetShow(0);
        return;
    }
    m_jobIcon->SetBitmap(JobIconName(entry->Get<std::int16_t>(SCharacterRecord::kJob)));
    m_jobIcon->SetShow(1);
}

void UISlotBmpButton::OnCreate(int, int)
{
    m_jobIcon = new UIStaticBitmap;
    // The bitmap has to be set before Create, because Create is given the size that SetBitmap took
    // from the picture.
    m_jobIcon->SetBitmap(JobIconName(0));
    m_jobIcon->Create(m_jobIcon->GetWidth(), m_jobIcon->GetHeight());
    m_jobIcon->Move(kJobIconX, kJobIconY);
    AddChild(m_jobIcon);
}

void UISlotBmpButton::OnProcess()
{
    ++m_animationCounter;
    // With 8 frames of 5 ticks the counter runs from 0 to 39: at 40 the division gives 8, which is
    // above 7, and it starts again. This keeps GetFrame within 0 to 7, the numbers used in the
    // frame file names.
    if (m_animationCounter / m_ticksPerFrame > kFrames - 1) {
        m_animationCounter = 0;
    }
}

void UISlotBmpButton::OnDraw()
{
    ClearDC(kKeyColor);
    UIBitmapButton::OnDraw();
    if (!m_disabled && m_selected) {
        // Kind 0 has a single still picture. The other kinds take a numbered one, so counter
        // values 15 to 19 draw img_slot_select3.bmp.
        const std::string frame = SlotImage(
            m_slotKind == 0 ? "img_slot2_select.bmp" : "img_slot_select" + std::to_string(GetFrame()) + ".bmp");
        DrawBitmap(0, 0, GetUIBitmap(frame), false);
    }
    if (m_slotIndex == 0 && g_clientState.m_charCount == 0) {
        DrawNoCharacterHint();
    }
    if (const SCharacterRecord* entry = CharacterEntry()) {
        DrawCharacterMarks(*entry);
    }
}

void UISlotBmpButton::DrawNoCharacterHint()
{
    // The balloon follows the slot's width, but the text below starts at a fixed 33. The two line
    // up in a slot 158 wide: 79 - 46 = 33.
    DrawBitmap(m_width / 2 - kHintWidth / 2, 26, GetUIBitmap(SlotImage("balloon.bmp")), false);
    std::vector<std::string> lines;
    WrapText(GetMsgString(kNoCharacterHintMsg), lines, kHintBytesPerLine);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TextOutCentered(33, 34 + 13 * int(i), lines[i], kHintWidth, 0, kSmallFontSize, kWhite);
    }
}

void UISlotBmpButton::DrawCharacterMarks(const SCharacterRecord& entry)
{
    // One mark stands for both rights; either a slot move or a rename left is enough to show it.
    if (entry.Get<std::int32_t>(SCharacterRecord::kSlotMovesLeft) > 0
        || entry.Get<std::int32_t>(SCharacterRecord::kRenamesLeft) > 0) {
        DrawBitmap(19, 25, InstanceCResMgr().GetAs<CBitmapRes>(kAddOnMark), false);
    }
    const auto deleteTime = entry.Get<std::int32_t>(SCharacterRecord::kDeleteTime);
    // Zero means that no deletion is set, so neither line is drawn.
    if (deleteTime == 0) {
        return;
    }
    CTimeStamp time;
    time.Set(deleteTime);
    // With red in the low byte, as UIStaticText packs its colours, a time already past is drawn
    // blue and one still to come red.
    const std::uint32_t color = time.IsPast() ? kPassedColor : kPendingColor;
    const std::string date = FormatMsg(kDeleteDateMsg, time.GetMonth(), time.GetDay());
    const std::string clock = FormatMsg(kDeleteClockMsg, time.GetHour(), time.GetMinute(), time.GetSecond());
    for (const auto& [text, y] : { std::pair { &date, 40 }, std::pair { &clock, 52 } }) {
        // Each line is centred on x 79 by its own measured width: a text 40 wide starts at 59.
        const int width = GetTextWidth(*text, 0, 0, kSmallFontSize);
        TextOut(kTimeCentreX - width / 2, y, *text, 0, 0, kSmallFontSize, color);
    }
}

void UISlotBmpButton::OnLBtnDown(int, int)
{
    if (m_disabled || !m_parent) {
        return;
    }
    // Selection goes out before the click, so the parent already knows the slot when it handles
    // the click. The parent must not delete this slot while handling the first message, since
    // m_parent and m_id are read again for the second.
    m_parent->SendMsg(this, kSetSelectedMsg, 0, 0, 0, 0);
    m_parent->SendMsg(this, kClickMsg, m_id, 0, 0, 0);
}

void UISlotBmpButton::OnLBtnDblClk(int, int)
{
    if (!m_disabled && m_parent) {
        // The double click value takes the place of the control id here, so the parent has to
        // identify the slot by the sender. A right click keeps the id and puts its mark in the
        // second value.
        m_parent->SendMsg(this, kClickMsg, kDoubleClickValue, 0, 0, 0);
    }
}

void UISlotBmpButton::OnRBtnDown(int, int)
{
    if (!m_disabled && m_parent) {
        m_parent->SendMsg(this, kClickMsg, m_id, kRightClickValue, 0, 0);
    }
}

std::intptr_t UISlotBmpButton::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kSetSelectedMsg) {
        m_selected = value1 != 0;
    } else if (message == kSetSlotKindMsg) {
        m_slotKind = int(value1);
        const char* const prefix = m_slotKind == 0 ? "img_slot2_" : "img_slot_";
        // Any other kind is still stored, but the state bitmaps stay those set before; only the
        // selection frame changes, to the animated set.
        if (m_slotKind == 0 || m_slotKind == 1) {
            static constexpr const char* kStates[] = { "normal.bmp", "over.bmp", "press.bmp" };
            for (int state = 0; state < 3; ++state) {
                // The position in kStates is the state number given to SetBitmapName, so the order
                // of the names matters.
                SetBitmapName(std::string(kSlotFolder) + prefix + kStates[state], state);
            }
        }
    } else {
        UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    return 0;
}
