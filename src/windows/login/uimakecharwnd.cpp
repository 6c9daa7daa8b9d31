/*
 * Lets the player name a new character, choose its hair style and colour and turn a preview of it.
 * The constructor fills m_record, the character record, with starting values and the settings of
 * the last attempt; OnCreate adds the controls. SendMsg turns the preview, moves the hair bars
 * through MoveBar or starts Confirm. Style and colour live in a bar index, in a member used for
 * resource names and in the record, and MoveBar keeps the three in step. Confirm checks the name,
 * copies the record into the login mode's selected character and asks for the creation.
 */
#include "windows/login/uimakecharwnd.h"

#include "appmode/loginmodeview.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/charnamerules.h"
#include "windows/charpreview.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kNameMsg = 0;
constexpr int kBarDownMsg = 11;
constexpr int kBarUpMsg = 12;
constexpr int kCancelModeMsg = 0;
constexpr int kLastAttemptModeMsg = 10016;

} // namespace

UIMakeCharWnd::UIMakeCharWnd()
{
    m_sex = g_clientState.GetCharSex();
    std::array<std::int32_t, 8> last {};
    // The mode answers with the address of eight 32-bit values, or 0 when it has none; then the
    // zeros stay, and both the stats and the hair style start at 0. Entries 0 to 5 and 7 are read
    // from the same places where Settings() writes them.
    const std::intptr_t block = GetUIHost().SendModeMsg(kLastAttemptModeMsg, 0, 0, 0, 0);
    if (block != 0) {
        std::memcpy(last.data(), reinterpret_cast<const void*>(block), sizeof last);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        // Each stat is one byte in the record, so only the low 8 bits of the value are kept.
        m_record.bytes[SCharacterRecord::kStats + i] = std::uint8_t(last[i]);
    }
    m_hairStyle = last[7];

    m_record.Set<std::int64_t>(SCharacterRecord::kBaseExp, 0);
    m_record.Set<std::int16_t>(SCharacterRecord::kStatusPoints, 0);
    m_record.Set<std::int32_t>(SCharacterRecord::kHp, 100);
    m_record.Set<std::int32_t>(SCharacterRecord::kMaxHp, 100);
    m_record.Set<std::int16_t>(SCharacterRecord::kSp, 100);
    m_record.Set<std::int16_t>(SCharacterRecord::kMaxSp, 100);
    m_record.Set<std::int16_t>(SCharacterRecord::kJob, std::int16_t(m_job));
    m_record.Set<std::int16_t>(SCharacterRecord::kBaseLevel, 1);
    m_record.Set<std::int16_t>(SCharacterRecord::kSkillPoints, 1);
    m_record.Set<std::int16_t>(SCharacterRecord::kLook5, 0);
    m_record.Set<std::int16_t>(SCharacterRecord::kLook6, 0);
    m_record.Set<std::int16_t>(SCharacterRecord::kLook7, 0);
    m_record.Set<std::int16_t>(SCharacterRecord::kLook8, 0);
    m_record.Set<std::int16_t>(SCharacterRecord::kLook9, 0);
    m_record.SetName("");
    m_record.Set<std::uint8_t>(SCharacterRecord::kSex, std::uint8_t(m_sex));
    // Confirm later overwrites the mode's whole selected character with m_record, so the slot has
    // to be taken over here or it would be lost.
    if (ILoginModeView* login = GetLoginModeView()) {
        m_record.Set<std::uint8_t>(
            SCharacterRecord::kSlot, login->SelectedCharacter().Get<std::uint8_t>(SCharacterRecord::kSlot));
    }

    m_bodyActName = g_clientState.GetBodyActName(0, m_sex, 0, 0);
    m_bodySprName = g_clientState.GetBodySprName(m_job, m_sex, 0, 0);
    // The style is replaced before RebuildHeadNames, so the resource names and the record's kLook1
    // are both made from 14.
    if (m_sex == 1 && m_hairStyle == 13) {
        m_hairStyle = 14;
    }
    RebuildHeadNames();
    m_bodyPalette = m_record.Get<std::int16_t>(SCharacterRecord::kLook9);
    if (m_bodyPalette != 0) {
        m_bodyPaletteName = g_clientState.GetBodyPaletteName(m_job, m_sex, m_bodyPalette, 0, 0);
    }
    m_headPalette = m_record.Get<std::int16_t>(SCharacterRecord::kLook8);
    SetAlpha(128);
    StartFade(255);
}

// Refreshes everything that depends on the hair style: the head's act and sprite names, kLook1,
// the imf name and, when a colour is chosen, the head palette name. Call it after each change of
// m_hairStyle.
void UIMakeCharWnd::RebuildHeadNames()
{
    // Both calls get the style's address and so may change it. The record and the names below
    // therefore have to be made after them.
    m_headActName = g_clientState.GetHeadActName(m_job, m_sex, &m_hairStyle);
    m_headSprName = g_clientState.GetHeadSprName(m_job, m_sex, &m_hairStyle);
    m_record.Set<std::int16_t>(SCharacterRecord::kLook1, std::int16_t(m_hairStyle));
    m_imfName = g_clientState.GetImfName(m_job, m_sex, m_hairStyle);
    if (m_headPalette != 0) {
        m_headPaletteName = g_clientState.GetHeadPaletteName(m_hairStyle, m_job, m_sex, m_headPalette);
    }
}

void UIMakeCharWnd::OnCreate(int /*width*/, int height)
{
    m_nameEdit = new UIBitmapEditCtrl;
    m_nameEdit->SetBitmap("유저인터페이스\\login_interface\\name-edit.bmp");
    m_nameEdit->Create(m_nameEdit->GetWidth(), m_nameEdit->GetHeight());
    m_nameEdit->Move(40, 142);
    m_nameEdit->SetMaxLength(kMaxTyped);
    m_nameEdit->SetId(kOkButton);
    AddChild(m_nameEdit);

    auto* ok = AddStateButton<UIBitmapButton>(*this, kOkButton, 57, 0, PlainABNames("유저인터페이스\\btn_ok"));
    // The button's height is known only once its pictures are loaded, so it is created at y = 0
    // and then moved to end 5 pixels above the bottom: 20 high in a window of 300 gives y = 275.
    ok->Move(57, height - ok->GetHeight() - 5);
    auto* cancel
        = AddStateButton<UIBitmapButton>(*this, kCancelButton, 104, 0, PlainABNames("유저인터페이스\\btn_cancel"));
    cancel->Move(104, height - cancel->GetHeight() - 5);
    const std::string left = "유저인터페이스\\scroll1left.bmp";
    const std::string right = "유저인터페이스\\scroll1right.bmp";
    auto* rotateLeft = AddStateButton<UIBitmapButton>(*this, kRotateLeft, 20, 80, { left, left, left });
    rotateLeft->SetToolTip(GetMsgString(2174));
    auto* rotateRight = AddStateButton<UIBitmapButton>(*this, kRotateRight, 110, 80, { right, right, right });
    rotateRight->Resize(rotateLeft->GetWidth(), rotateLeft->GetHeight());
    rotateRight->SetToolTip(GetMsgString(2175));

    // Hair styles count from 1 and bar positions from 0: style 5 sits at index 4. Style 0, the
    // value without a last attempt, is held at index 0.
    m_styleIndex = std::max(m_hairStyle - 1, 0);
    m_colorIndex = std::max(m_headPalette, 0);
    m_styleBar = new UIScrollBar;
    m_styleBar->Setup(10, 190, UIScrollBar::kHorizontal, 130);
    m_styleBar->SetRange(kMaxHairStyleIndex, 1, kMaxHairStyleIndex + 1);
    m_styleBar->SetPos(m_styleIndex);
    AddChild(m_styleBar);
    m_colorBar = new UIScrollBar;
    m_colorBar->Setup(10, 230, UIScrollBar::kHorizontal, 130);
    m_colorBar->SetRange(kMaxHairColorIndex, 1, kMaxHairColorIndex + 1);
    m_colorBar->SetPos(m_colorIndex);
    AddChild(m_colorBar);

    GetUIHost().SetFocusEdit(m_nameEdit);
    m_defaultButtonId = kOkButton;
}

std::intptr_t UIMakeCharWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    // Stores the edit's text in the record and then acts as the default button. OnCreate made that
    // kOkButton, so this ends in Confirm.
    case kNameMsg:
        if (m_nameEdit) {
            m_record.SetName(m_nameEdit->GetText());
        }
        return SendMsg(this, kButtonMsg, m_defaultButtonId, 0, 0, 0);
    case kButtonMsg:
        switch (value1) {
        case kOkButton:
            Confirm();
            break;
        case kCancelButton:
            GetUIHost().PostDelete(this);
            GetUIHost().SendModeMsg(kCancelModeMsg, 10004, 0, 0, 0);
            break;
        case kRotateRight:
            // Steps down and wraps: from m_directionBase it goes to m_directionBase + kDirections
            // - 1, so the direction stays within kDirections values. The left button does the
            // reverse.
            m_direction = m_direction - 1 < m_directionBase ? m_directionBase + kDirections - 1 : m_direction - 1;
            Invalidate();
            break;
        case kRotateLeft:
            m_direction = m_direction + 1 >= m_directionBase + kDirections ? m_directionBase : m_direction + 1;
            Invalidate();
            break;
        default:
            break;
        }
        return 0;
    case kBarStepMsg:
    case kBarDownMsg:
    case kBarUpMsg:
        return MoveBar(sender, message, value1);
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Handles both bars with the same steps: pick the index by sender, move it within its limits, then
// update the bar, the preview and the record. Returns how far the index really moved, which is 0
// at an end of the bar or for an unknown sender.
std::intptr_t UIMakeCharWnd::MoveBar(UIWindow* sender, int message, std::intptr_t step)
{
    const bool style = sender && sender == m_styleBar;
    // The null test matters: before OnCreate a bar pointer can be null as well, and a null sender
    // must not match it.
    if (!style && (!sender || sender != m_colorBar)) {
        return 0;
    }
    int& index = style ? m_styleIndex : m_colorIndex;
    const int old = index;
    // Down and up are fixed steps of -1 and 1; with kBarStepMsg the distance comes from the
    // message.
    const std::intptr_t delta = message == kBarDownMsg ? -1 : message == kBarUpMsg ? 1 : step;
    const int limit = style ? kMaxHairStyleIndex : kMaxHairColorIndex;
    // The sum is clamped at pointer width before the cast to int, so a large step ends at the
    // limit: index 3 with a step of -10 becomes 0, and -3 is returned.
    index = int(std::clamp<std::intptr_t>(index + delta, 0, limit));
    UIScrollBar* bar = style ? m_styleBar : m_colorBar;
    bar->SetPos(index);
    bar->Invalidate();
    Invalidate();
    if (style) {
        // A new style changes the head files and also the palette name, which is built from the
        // style, so everything is rebuilt. A new colour needs only the palette name and kLook8.
        m_hairStyle = index + 1;
        RebuildHeadNames();
    } else {
        m_headPalette = index;
        // Colour 0 means no palette. The old name may stay in the member, because OnDraw passes an
        // empty one while the palette is 0.
        if (m_headPalette != 0) {
            m_headPaletteName = g_clientState.GetHeadPaletteName(m_hairStyle, m_job, m_sex, m_headPalette);
        }
        m_record.Set<std::int16_t>(SCharacterRecord::kLook8, std::int16_t(index));
    }
    return index - old;
}

// Packs the choices into the eight values sent to the mode: the stats in 0 to 5, the hair colour
// in 6 and the style in 7. The constructor reads the stats and the style back from these places.
std::array<std::int32_t, 8> UIMakeCharWnd::Settings() const
{
    std::array<std::int32_t, 8> block {};
    for (std::size_t i = 0; i < 6; ++i) {
        block[i] = m_record.bytes[SCharacterRecord::kStats + i];
    }
    block[6] = m_record.Get<std::int16_t>(SCharacterRecord::kLook8);
    block[7] = m_record.Get<std::int16_t>(SCharacterRecord::kLook1);
    return block;
}

void UIMakeCharWnd::Confirm()
{
    const std::string text = m_nameEdit ? m_nameEdit->GetText() : std::string();
    // This refusal empties the edit and returns at once, so the mode is not sent the name or the
    // settings. The same holds for a name over kMaxNameBytes below.
    if (HasItemLinkMarker(text)) {
        AskPlayer(GetMsgString(2812), kMsgBoxKindOk, false);
        m_nameEdit->SetText("");
        return;
    }
    bool accepted = false;
    if (text.size() < kMinNameBytes) {
        AskPlayer(GetMsgString(21), kMsgBoxKindOk, false);
    } else {
        const SCharNameVerdict verdict = CheckCharName(text);
        const bool clean = verdict.clean;
        const bool ascii = verdict.ascii;
        const bool blank = verdict.edgeBlank;
        // The three findings are reported one after another, not only the first: a name that is
        // neither clean nor ASCII brings up message 20 and then 190. The typed text stays in the
        // edit for correction.
        if (!clean) {
            AskPlayer(GetMsgString(20), kMsgBoxKindOk, false);
        }
        if (!clean || !ascii || blank) {
            if (!ascii) {
                AskPlayer(GetMsgString(190), kMsgBoxKindOk, false);
            }
            if (blank) {
                AskPlayer(GetMsgString(199), kMsgBoxKindOk, false);
            }
        } else if (text.size() > kMaxNameBytes) {
            AskPlayer(GetMsgString(531), kMsgBoxKindOk, false);
            m_nameEdit->SetText("");
            return;
        } else {
            accepted = true;
        }
    }
    if (accepted) {
        m_record.SetName(text);
        if (ILoginModeView* login = GetLoginModeView()) {
            // Copies the whole record, including the slot taken over in the constructor, the stats
            // and the chosen looks.
            login->SelectedCharacter() = m_record;
        }
        // A reserved name is refused silently: nothing is created and the window stays.
        if (!IsReservedCharName(text)) {
            GetUIHost().SendModeMsg(kCreateModeMsg, 0, 0, 0, 0);
            GetUIHost().PostDelete(this);
        }
    }
    // The login mode learns the name and the settings also when a check above refused the name.
    const std::array<std::int32_t, 8> settings = Settings();
    // Both messages carry pointers to locals of this function, which are valid only until it
    // returns.
    GetUIHost().SendModeMsg(kNameModeMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    GetUIHost().SendModeMsg(kSettingsModeMsg, reinterpret_cast<std::intptr_t>(settings.data()), 0, 0, 0);
}

void UIMakeCharWnd::OnDraw()
{
    DrawBitmap(0, 17, GetUIBitmap("유저인터페이스\\login_interface\\win_make2.bmp"), false);
    DrawTitleBar(true, GetMsgString(2368), 0);
    DrawButtonBar(0, 0, 2);
    const SCharPreviewLayer body { m_bodyActName, m_bodySprName, m_bodyPalette != 0 ? m_bodyPaletteName : "" };
    const SCharPreviewLayer head { m_headActName, m_headSprName, m_headPalette != 0 ? m_headPaletteName : "" };
    const CMotion* bodyMotion = nullptr;
    // The body goes first because its call fills bodyMotion, which the head's call takes as input.
    // In the opposite order the head would be drawn with a null motion.
    DrawCharPreviewLayer(
        *this, 0, body, m_imfName, m_direction, m_motion, m_previewX, m_previewY, nullptr, &bodyMotion);
    DrawCharPreviewLayer(*this, 1, head, m_imfName, m_direction, m_motion, m_previewX, m_previewY, bodyMotion, nullptr);
}
