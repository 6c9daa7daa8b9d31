/*
 * Builds a new character in the record m_preview and draws it as a body and a head until the
 * player creates it or closes the window. The constructor fills the record from the login mode's
 * defaults; the race, hair, colour and sex handlers then change its fields and call
 * RefreshPreview, which derives the file names that OnDraw uses. Buttons of one group share an id,
 * so SendMsg passes the sender on and the handlers find its place in the group by pointer. Make
 * checks the typed name, copies the record over the login mode's selected character and asks for
 * the creation.
 */
#include "windows/character/uinewmakecharwnd.h"

#include "appmode/loginmodeview.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uihairstylebutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uidescriptrace.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/charnamerules.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kDefaultButtonMsg = 0;
constexpr int kMakeCharSelectMsg = 13;
constexpr int kBackToSelection = 10004;
constexpr int kDefaultsModeMsg = 10016;
constexpr const char kMakeCharFolder[] = "유저인터페이스\\make_character_ver2\\";

std::string InFolder(std::string_view name)
{
    return std::string(kMakeCharFolder) + std::string(name);
}

// The three names come back in the order normal, over, press: "bt_make" with "_normal" gives the
// folder followed by "bt_make_normal.bmp".
std::array<std::string, 3> FolderNames(std::string_view stem, const char* normal, const char* over, const char* press)
{
    const std::string base = InFolder(stem);
    return { base + normal + ".bmp", base + over + ".bmp", base + press + ".bmp" };
}

UIBmpTextButton* AddCaptionButton(UIWindow& parent, int id, int x, int y, int captionMsg)
{
    auto* button
        = AddStateButton<UIBmpTextButton>(parent, id, x, y, FolderNames("bt_make", "_normal", "_over", "_press"));
    button->SetText(GetMsgString(captionMsg));
    SetCaptionStyle(*button, 14, kCaptionTextColor, 1, 1);
    return button;
}

UIStaticText* AddLabel(UIWindow& parent, int x, int y, int captionMsg)
{
    auto* label = new UIStaticText;
    label->Create(100, 15);
    label->Move(x, y);
    label->SetFont(0, 11, true, false);
    label->SetColor(64, 64, 64);
    label->SetText(GetMsgString(captionMsg), 0);
    parent.AddChild(label);
    return label;
}

} // namespace

UINewMakeCharWnd::UINewMakeCharWnd()
{
    // Stays all zero when the mode answers with no block. Entries 0 to 5 are the stats and 7 is
    // the hair style, the same layout that Settings writes; entry 6, the hair colour, is not taken
    // over here.
    std::array<std::int32_t, 8> defaults {};
    if (const std::intptr_t block = GetUIHost().SendModeMsg(kDefaultsModeMsg, 0, 0, 0, 0)) {
        // Copies 32 bytes, so the block behind the returned address must hold at least eight
        // 32-bit values.
        std::memcpy(defaults.data(), reinterpret_cast<const void*>(block), sizeof defaults);
    }
    using R = SCharacterRecord;
    for (std::size_t i = 0; i < 6; ++i) {
        // Each stat is cut to one byte in the record, so a default above 255 would lose its upper
        // bits.
        m_preview.bytes[R::kStats + i] = std::uint8_t(defaults[i]);
    }
    int hairStyle = defaults[7];
    const int sex = g_clientState.m_login.accountSex;
    m_preview.Set<std::int16_t>(R::kJob, 0);
    m_preview.Set<std::int16_t>(R::kBaseLevel, 1);
    m_preview.Set<std::int16_t>(R::kSkillPoints, 1); // the job level
    m_preview.Set<std::int32_t>(R::kHp, 100);
    m_preview.Set<std::int32_t>(R::kMaxHp, 100);
    m_preview.Set<std::int16_t>(R::kSp, 100);
    m_preview.Set<std::int16_t>(R::kMaxSp, 100);
    if (ILoginModeView* view = GetLoginModeView()) {
        // The slot has to be carried over because Make later replaces the whole selected record
        // with m_preview.
        m_preview.Set<std::uint8_t>(R::kSlot, view->SelectedCharacter().Get<std::uint8_t>(R::kSlot));
    }
    m_preview.Set<std::uint8_t>(R::kSex, std::uint8_t(sex));
    // For sex 1 a default style of 13 becomes 14; every other combination keeps its style.
    if (sex == 1 && hairStyle == 13) {
        hairStyle = 14;
    }
    m_preview.Set<std::int16_t>(R::kLook1, std::int16_t(hairStyle));
    RefreshPreview();
}

// Must run after a change of job, sex, hair style or either colour, since OnDraw reads the stored
// names and not the record.
void UINewMakeCharWnd::RefreshPreview()
{
    using R = SCharacterRecord;
    const int job = m_preview.Get<std::int16_t>(R::kJob);
    const int sex = m_preview.Get<std::uint8_t>(R::kSex);
    int hairStyle = m_preview.Get<std::int16_t>(R::kLook1);
    const int hairColor = m_preview.Get<std::int16_t>(R::kLook8);
    const int clothesColor = m_preview.Get<std::int16_t>(R::kLook9);
    SCharPreviewLayer& body = m_layers[0];
    SCharPreviewLayer& head = m_layers[1];
    body.actName = g_clientState.GetBodyActName(job, sex, 0, 0);
    body.sprName = g_clientState.GetBodySprName(job, sex, 0, 0);
    // The head lookups get the hair style by address and may change it. The result is written back
    // to the record, and the palette and m_imfName lookups below use that same value, so these
    // calls have to come first.
    head.actName = g_clientState.GetHeadActName(job, sex, &hairStyle);
    head.sprName = g_clientState.GetHeadSprName(job, sex, &hairStyle);
    m_preview.Set<std::int16_t>(R::kLook1, std::int16_t(hairStyle));
    // Colour 0 means the sprite's own colours: the palette name stays empty, and a lookup is made
    // from 1 upwards.
    body.paletteName = clothesColor > 0 ? g_clientState.GetBodyPaletteName(job, sex, clothesColor, 0, 0) : "";
    head.paletteName = hairColor > 0 ? g_clientState.GetHeadPaletteName(hairStyle, job, sex, hairColor) : "";
    m_imfName = g_clientState.GetImfName(job, sex, hairStyle);
}

void UINewMakeCharWnd::OnCreate(int /*width*/, int /*height*/)
{
    CreateChildren();
    // Message 0 is turned by SendMsg into a press of this button.
    m_defaultButtonId = kMakeButton;
}

void UINewMakeCharWnd::CreateChildren()
{
    AddStateButton<UIBitmapButton>(*this, kCloseButton, 768, 9, FolderNames("bt_close", "_normal", "_over", "_press"));
    AddCaptionButton(*this, kMakeButton, 616, 379, 3345);

    m_nameEdit = new UIEditCtrl2;
    m_nameEdit->Create(130, 13);
    m_nameEdit->Move(435, 268);
    m_nameEdit->SetMaxLength(kMaxTypedBytes);
    AddChild(m_nameEdit);
    GetUIHost().SetFocusEdit(m_nameEdit);

    AddCaptionButton(*this, kCloseButton, 25, 379, 3351);

    // While the second race is closed, all three of its states show the same picture, so hovering
    // or pressing changes nothing on screen.
    const bool doramOpen = g_clientState.m_isDoramMakeable != 0;
    const std::array<std::array<std::string, 3>, 2> raceNames { {
        { InFolder("img_human_off.bmp"), InFolder("img_human_on.bmp"), InFolder("img_human_on.bmp") },
        doramOpen ? std::array<std::string, 3> { InFolder("img_doram_off.bmp"), InFolder("img_doram_on.bmp"),
            InFolder("img_doram_on.bmp") }
                  : std::array<std::string, 3> { InFolder("img_doram_comingSoon.bmp"),
                      InFolder("img_doram_comingSoon.bmp"), InFolder("img_doram_comingSoon.bmp") },
    } };
    for (int race = 0; race < 2; ++race) {
        auto* button = new UIDescriptRace(race);
        const auto& names = raceNames[std::size_t(race)];
        for (int state = 0; state <= 2; ++state) {
            button->SetBitmapName(names[std::size_t(state)], state);
        }
        // The size is asked from the button after its pictures are set, so this has to follow the
        // loop above.
        button->Create(button->GetMaxWidth(), button->GetMaxHeight());
        button->Move(21, race == 0 ? 36 : 202);
        button->SetId(kRaceButton);
        AddChild(button);
        m_raceButtons[std::size_t(race)] = button;
    }

    // The array index is the sex value itself, 1 for male and 0 for female; OnSexPressed relies on
    // this.
    m_sexButtons[1]
        = AddStateButton<UIBitmapButton>(*this, kSexButton, 437, 59, FolderNames("bt_male", "_off", "_over", "_press"));
    m_sexButtons[0] = AddStateButton<UIBitmapButton>(
        *this, kSexButton, 500, 59, FolderNames("bt_female", "_off", "_over", "_press"));
    // Uses both sex buttons without a null check, so it can run only once they exist.
    SetSexLooks();

    auto* turnLeft = AddStateButton<UIBitmapButton>(
        *this, kTurnLeft, 426, 179, FolderNames("bt_leftTurn", "_normal", "_over", "_press"));
    turnLeft->SetToolTip(GetMsgString(2174));
    auto* turnRight = AddStateButton<UIBitmapButton>(
        *this, kTurnRight, 551, 179, FolderNames("bt_rightTurn", "_normal", "_over", "_press"));
    turnRight->SetToolTip(GetMsgString(2175));

    AddLabel(*this, 609, 46, 3346);
    const int sex = GetSex();
    for (int i = 0; i < kHairStyles; ++i) {
        auto* button = new UIHairStyleButton(i, sex);
        button->SetBitmapName(InFolder("bt_hairStyle_normal.bmp"), UIBitmapButton::kNormal);
        button->SetBitmapName(InFolder("bt_hairStyle_over.bmp"), UIBitmapButton::kOver);
        button->SetBitmapName(InFolder("bt_hairStyle_select.bmp"), UIBitmapButton::kPressed);
        button->Create(36, 37);
        // Four columns, 38 pixels apart across and 37 down: button 5 is in column 1 of row 1, at
        // 644, 96.
        button->Move((i % 4) * 38 + 606, (i / 4) * 37 + 59);
        button->SetId(kHairStyleButton);
        AddChild(button);
        m_hairButtons.push_back(button);
    }
    m_hairButtons[0]->SendMsg(this, kMakeCharSelectMsg, 1, 0, 0, 0);

    AddLabel(*this, 609, 287, 3347);
    for (int k = 0; k < kHairColors; ++k) {
        auto* button = new UIBmpRadioBtn;
        char name[32];
        for (const auto& [state, format] : { std::pair { UIBmpRadioBtn::kNormal, "color%02d_off.bmp" },
                 std::pair { UIBmpRadioBtn::kOver, "color%02d_over.bmp" },
                 std::pair { UIBmpRadioBtn::kChosen, "color%02d_on.bmp" } }) {
            // File numbers start at 1 while the index starts at 0, so button 0 loads
            // "color01_off.bmp" for its normal state.
            std::snprintf(name, sizeof name, format, k + 1);
            button->SetBitmap(InFolder(name), state);
        }
        // Five columns, 27 pixels apart across and 24 down: button 6 is in column 1 of row 1, at
        // 646, 330.
        button->Move((k % 5) * 27 + 619, (k / 5) * 24 + 306);
        button->SetId(kColorButton);
        button->SetValue(kColorGroup);
        AddChild(button);
        m_colorButtons.push_back(button);
    }
    m_colorButtons[0]->SendMsg(this, kMakeCharSelectMsg, 1, 0, 0, 0);
}

// Marks the current sex by swapping only the normal pictures of the two buttons; their over and
// press pictures stay as created.
void UINewMakeCharWnd::SetSexLooks()
{
    const bool male = GetSex() == 1;
    m_sexButtons[1]->SetBitmapName(InFolder(male ? "bt_male_on.bmp" : "bt_male_off.bmp"), UIBitmapButton::kNormal);
    m_sexButtons[0]->SetBitmapName(InFolder(male ? "bt_female_off.bmp" : "bt_female_on.bmp"), UIBitmapButton::kNormal);
    m_sexButtons[0]->Invalidate();
    m_sexButtons[1]->Invalidate();
}

void UINewMakeCharWnd::OnProcess()
{
    if (UIDescriptRace* current = m_raceButtons[std::size_t(m_race)]) {
        current->Invalidate();
    }
}

void UINewMakeCharWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(InFolder("bg_makeBg.bmp")), false);
    TextOut(44, 17, GetMsgString(3355), 0, 0, 12, 0x5F5F5F, true);
    // The body is drawn first because it hands out its motion, which the head's call then takes as
    // an input.
    const CMotion* bodyMotion = nullptr;
    DrawCharPreviewLayer(
        *this, 0, m_layers[0], m_imfName, m_action, m_motion, kPreviewX, kPreviewY, nullptr, &bodyMotion);
    DrawCharPreviewLayer(
        *this, 1, m_layers[1], m_imfName, m_action, m_motion, kPreviewX, kPreviewY, bodyMotion, nullptr);
}

std::intptr_t UINewMakeCharWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kDefaultButtonMsg:
        // Sent again with this window as the sender, so the race button test below does not hold
        // it back and Make runs.
        return SendMsg(this, kButtonMsg, m_defaultButtonId, 0, 0, 0);
    case kMakeCharSelectMsg:
        if (value1 == 0 || value1 == 1) {
            m_race = int(value1);
        }
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    case kButtonMsg:
        break;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kMakeButton: {
        // A make message coming from the first race button, or from the second while that race is
        // open, creates nothing.
        const bool fromRace = sender
            && (sender == m_raceButtons[0] || (sender == m_raceButtons[1] && g_clientState.m_isDoramMakeable != 0));
        if (!fromRace) {
            Make();
        }
        break;
    }
    case kCloseButton:
        GetUIHost().PostDelete(this);
        GetUIHost().SendModeMsg(kActionModeMsg, kBackToSelection, 0, 0, 0);
        break;
    case kRaceButton:
        OnRacePressed(sender);
        break;
    case kColorButton:
        if (value2 == kColorGroup) {
            OnColorPressed(sender);
        }
        break;
    case kTurnRight:
        if (value2 == 0) {
            // Wraps within the kDirections actions that start at m_baseAction: one step below the
            // first lands on m_baseAction + kDirections - 1. The left turn wraps the other way.
            m_action = m_action - 1 < m_baseAction ? m_baseAction + kDirections - 1 : m_action - 1;
            Invalidate();
        }
        break;
    case kTurnLeft:
        if (value2 == 0) {
            m_action = m_action + 1 >= m_baseAction + kDirections ? m_baseAction : m_action + 1;
            Invalidate();
        }
        break;
    case kHairStyleButton:
        OnHairStylePressed(sender);
        break;
    case kSexButton:
        OnSexPressed(sender);
        break;
    default:
        break;
    }
    return 0;
}

void UINewMakeCharWnd::OnRacePressed(UIWindow* sender)
{
    const auto found = std::find(m_raceButtons.begin(), m_raceButtons.end(), sender);
    if (found == m_raceButtons.end()) {
        return;
    }
    const int race = int(found - m_raceButtons.begin());
    // A press on the closed race leaves the choice, the hair and the job as they were.
    if (race == 1 && g_clientState.m_isDoramMakeable == 0) {
        return;
    }
    m_race = race;
    for (int other = 0; other < 2; ++other) {
        m_raceButtons[std::size_t(other)]->SendMsg(this, kMakeCharSelectMsg, other == race ? 1 : 0, 0, 0, 0);
        m_raceButtons[std::size_t(other)]->Invalidate();
    }
    // The races differ in their number of hair styles, so a change of race goes back to style 1,
    // which is button 0.
    m_preview.Set<std::int16_t>(SCharacterRecord::kLook1, 1);
    SelectHairStyleButton(0);
    for (UIHairStyleButton* button : m_hairButtons) {
        // The race is set before the message so that the button refreshes its picture for the new
        // race.
        button->SetRace(race);
        button->SendMsg(this, UIHairStyleButton::kRefreshPictureMsg, 0, 0, 0, 0);
    }
    m_preview.Set<std::int16_t>(SCharacterRecord::kJob, std::int16_t(race == 0 ? 0 : kDoramJob));
    RefreshPreview();
}

// Sends 1 to the button at the index and 0 to all the others, which clears the earlier mark
// without having to remember it.
void UINewMakeCharWnd::SelectHairStyleButton(int index)
{
    for (int i = 0; i < kHairStyles; ++i) {
        m_hairButtons[std::size_t(i)]->SendMsg(this, kMakeCharSelectMsg, i == index ? 1 : 0, 0, 0, 0);
    }
}

void UINewMakeCharWnd::OnColorPressed(UIWindow* sender)
{
    const auto found = std::find(m_colorButtons.begin(), m_colorButtons.end(), sender);
    if (found == m_colorButtons.end()) {
        return;
    }
    const int color = int(found - m_colorButtons.begin());
    for (int k = 0; k < kHairColors; ++k) {
        m_colorButtons[std::size_t(k)]->SendMsg(this, kMakeCharSelectMsg, k == color ? 1 : 0, 0, 0, 0);
    }
    // Stored from 0, unlike the hair style: the first button, with picture "color01", stores 0 and
    // so gives the head no palette.
    m_preview.Set<std::int16_t>(SCharacterRecord::kLook8, std::int16_t(color));
    RefreshPreview();
}

void UINewMakeCharWnd::OnHairStylePressed(UIWindow* sender)
{
    const auto found = std::find(m_hairButtons.begin(), m_hairButtons.end(), sender);
    if (found == m_hairButtons.end()) {
        return;
    }
    const int index = int(found - m_hairButtons.begin());
    const int styles = m_race == 0 ? UIHairStyleButton::kHumanStyles : UIHairStyleButton::kDoramStyles;
    // The grid keeps its kHairStyles buttons for both races; those past the current race's count
    // do nothing when pressed.
    if (index >= styles) {
        return;
    }
    SelectHairStyleButton(index);
    // Styles are counted from 1 in the record, so button 4 stores style 5.
    m_preview.Set<std::int16_t>(SCharacterRecord::kLook1, std::int16_t(index + 1));
    RefreshPreview();
}

void UINewMakeCharWnd::OnSexPressed(UIWindow* sender)
{
    // Any sender other than the two sex buttons gives -1 and is ignored, as is a press on the sex
    // already chosen.
    const int sex = sender == m_sexButtons[0] ? 0 : sender == m_sexButtons[1] ? 1 : -1;
    if (sex < 0 || sex == GetSex()) {
        return;
    }
    m_preview.Set<std::uint8_t>(SCharacterRecord::kSex, std::uint8_t(sex));
    SetSexLooks();
    for (UIHairStyleButton* button : m_hairButtons) {
        button->SetSex(sex);
        button->SendMsg(this, UIHairStyleButton::kRefreshPictureMsg, 0, 0, 0, 0);
    }
    RefreshPreview();
}

// Packs the choices as the constructor unpacks its defaults: colour 3 with style 5 gives block[6]
// = 3 and block[7] = 5 after the six stats.
std::array<std::int32_t, 8> UINewMakeCharWnd::Settings() const
{
    std::array<std::int32_t, 8> block {};
    for (std::size_t i = 0; i < 6; ++i) {
        block[i] = m_preview.bytes[SCharacterRecord::kStats + i];
    }
    block[6] = m_preview.Get<std::int16_t>(SCharacterRecord::kLook8);
    block[7] = m_preview.Get<std::int16_t>(SCharacterRecord::kLook1);
    return block;
}

void UINewMakeCharWnd::Make()
{
    m_typedName = m_nameEdit ? m_nameEdit->GetText() : std::string();
    // Length is counted in bytes, not characters. This return and the next one leave before the
    // name and settings are sent to the login mode.
    if (m_typedName.size() < kMinNameBytes) {
        AskPlayer(GetMsgString(21), kMsgBoxKindOk, false);
        return;
    }
    if (HasItemLinkMarker(m_typedName)) {
        AskPlayer(GetMsgString(2812), kMsgBoxKindOk, false);
        return;
    }
    const SCharNameVerdict verdict = CheckCharName(m_typedName);
    if (verdict.Passed()) {
        // A name of exactly kNameBytes bytes is already too long; the edit is emptied and the
        // window stays open.
        if (m_typedName.size() >= SCharacterRecord::kNameBytes) {
            AskPlayer(GetMsgString(531), kMsgBoxKindOk, false);
            m_nameEdit->SetText("");
            return;
        }
        m_preview.SetName(m_typedName);
        if (ILoginModeView* view = GetLoginModeView()) {
            view->SelectedCharacter() = m_preview;
        }
        // A reserved name ends here without a message box: the selected record is already
        // overwritten, but no creation is requested and the window stays.
        if (IsReservedCharName(m_typedName)) {
            return;
        }
        GetUIHost().SendModeMsg(kCreateModeMsg, 0, 0, 0, 0);
        // Members are still read below, so this call must only queue the deletion and not carry it
        // out at once.
        GetUIHost().PostDelete(this);
    } else {
        // The boxes run frames in which the login mode may remove this window.
        const std::uint32_t serial = GetSerial();
        // Each failed check shows its own box, in this order: a name that is neither clean nor
        // ascii brings up message 20 and then 190.
        for (const auto& [failed, msgId] : { std::pair { !verdict.clean, 20 }, std::pair { !verdict.ascii, 190 },
                 std::pair { verdict.edgeBlank, 199 } }) {
            if (failed) {
                AskPlayer(GetMsgString(msgId), kMsgBoxKindOk, false);
                // The serial was read before the first box, because afterwards this object may be
                // gone. The lookup compares only the pointer, and no member is used until it
                // matches.
                if (GetUIHost().FindWindowBySerial(serial) != this) {
                    return;
                }
            }
        }
    }
    // The login mode keeps the name and the settings for the next creation window, also when
    // the name was refused.
    const std::array<std::int32_t, 8> settings = Settings();
    // Both messages pass plain addresses. The settings array ends with this method and the name
    // with the window, so the receiver has to copy what it keeps.
    GetUIHost().SendModeMsg(kNameModeMsg, reinterpret_cast<std::intptr_t>(m_typedName.c_str()), 0, 0, 0);
    GetUIHost().SendModeMsg(kSettingsModeMsg, reinterpret_cast<std::intptr_t>(settings.data()), 0, 0, 0);
}
