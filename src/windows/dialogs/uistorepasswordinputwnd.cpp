/*
 * Draws the second-password key pad and steps through its entry. SetupKeyPad rebuilds the controls
 * and a digit permutation from a seed; a digit press then goes from SendMsg to PressDigit, which
 * stores the digit's slot in that permutation, not the digit, in the field of the current stage.
 * Stage 0 takes a PIN, 1 the old PIN before a change, 2 the new one and 3 its repeat. PressOk
 * checks the length and either moves the stage on or calls SendRequest, which writes the fields
 * into a packet, wipes them and marks the buttons disabled until UnlockButtons or a new setup.
 */
#include "windows/dialogs/uistorepasswordinputwnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/login/keypadshuffle.h"
#include "windows/windowsupport.h"

#include <cstdio>
#include <string>

namespace {

// Shown for a PIN that is too short as well: RefuseLength and PressStopUsing use it for any length
// other than four.
constexpr int kPadTooManyDigitsMsg = 1887;
constexpr int kPadMismatchMsg = 1016;
constexpr int kPadQuitQuestionMsg = 17;
constexpr int kPadLoginInfoMsg = 2566;
constexpr int kPadInfoMsg = 1905;
constexpr int kPadInfo2Msg = 1906;
constexpr int kPadTitleMsg = 1899;
constexpr int kPadField1Msg = 1012;
constexpr int kPadField2Msg = 1013;
constexpr int kPadField3Msg = 1014;
// One text row per field, set inside the white boxes that OnDraw paints at y 90, 128 and 167; rows
// and boxes have to move together.
constexpr std::array<int, 3> kPadRowY = { 91, 130, 168 };
constexpr int kPadPinDigits = 4;

constexpr std::uint16_t kEnterPinPacket = 0x08B8;
constexpr std::uint16_t kCreatePinPacket = 0x08BA;
constexpr std::uint16_t kDeletePinPacket = 0x08BC;
constexpr std::uint16_t kChangePinPacket = 0x08BE;
constexpr std::uint16_t kStopUsingPinPacket = 0x08C3;

struct SPadCell {
    int x;
    int y;
};
// The digit buttons' places by slot; Reset sits in the cell after them.
constexpr std::array<SPadCell, 10> kPadCells = { { { 219, 78 }, { 279, 78 }, { 339, 78 }, { 219, 138 },
    { 279, 138 }, { 339, 138 }, { 219, 198 }, { 279, 198 }, { 339, 198 }, { 219, 258 } } };

void SetDisabledMark(UIBitmapButton* button, bool disabled)
{
    if (button) {
        button->SetDisabledMark(disabled);
    }
}

UIBitmapButton* AddPadButton(UIWindow& pad, int id, int x, int y, const std::array<std::string, 4>& names)
{
    auto* button = new UIBitmapButton;
    // An empty name leaves its state without a bitmap, as the digit and Reset buttons do for state
    // 3.
    for (int state = 0; state < 4; ++state) {
        if (!names[std::size_t(state)].empty()) {
            button->SetBitmapName(names[std::size_t(state)], state);
        }
    }
    // The size comes from the bitmaps, so they have to be set before this.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(x, y);
    button->SetId(id);
    pad.AddChild(button);
    return button;
}

UIStaticText* AddPadText(UIWindow& pad, int width, int x, int y, int msgId)
{
    auto* text = new UIStaticText;
    text->Create(width, 15);
    text->Move(x, y);
    text->SetText(GetMsgString(msgId), 0);
    pad.AddChild(text);
    return text;
}

void ReportPadNotConfigured()
{
    // SetupKeyPad can run many times; the static flag keeps the report to one per run of the
    // program.
    static bool reported = false;
    if (!reported) {
        std::fprintf(stderr,
            "quenmark: <secondpwdmultiplier> and <secondpwdincrement> are not configured; the key pad sends "
            "nothing\n");
        reported = true;
    }
}

} // namespace

UIStorePasswordInputWnd::UIStorePasswordInputWnd()
    : m_isCreate(g_clientState.m_login.settingSecurityPassword)
{
    if (m_isCreate) {
        // A first PIN has no old one to ask for, so the entry starts at the new PIN, in the second
        // row.
        m_stage = 2;
        m_cursorY = m_rowY[1];
    }
}

UIStorePasswordInputWnd::~UIStorePasswordInputWnd()
{
    // Clears the entered PINs before the window's memory is given back.
    WipeFields();
}

void UIStorePasswordInputWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
    DrawEchoes();
}

void UIStorePasswordInputWnd::DrawEchoes()
{
    for (std::size_t field = 0; field < m_fields.size(); ++field) {
        // One star per stored character: only the length of a field reaches the screen.
        for (std::size_t i = 0; i < m_fields[field].length; ++i) {
            TextOut(kEchoX + kEchoStep * int(i), m_rowY[field], "*", 1, 0, 12, 0);
        }
    }
}

void UIStorePasswordInputWnd::SetInputState(
    int stage, int cursorY, int digitCount, int echoOffset, bool clearField1, bool clearField2, bool clearField3)
{
    m_stage = stage;
    m_cursorY = cursorY;
    m_digitCount = digitCount;
    m_echoOffset = echoOffset;
    // The flags let a step keep what later steps need: going from stage 2 to 3 clears only the
    // third field, so the new PIN is still there to compare with its repeat.
    const std::array<bool, 3> clear = { clearField1, clearField2, clearField3 };
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (clear[i]) {
            m_fields[i].Clear();
        }
    }
}

void UIStorePasswordInputWnd::WipeFields()
{
    for (SPinField& field : m_fields) {
        field.Clear();
    }
}

UISecondPasswordInputWnd::~UISecondPasswordInputWnd() = default;

UISecondPasswordEditWnd::~UISecondPasswordEditWnd() = default;

// Searches the six named buttons only, so the id of a digit button gives null, as does any id
// after RemoveControls.
UIBitmapButton* UISecondPasswordInputWnd::GetButton(int buttonId) const
{
    for (UIBitmapButton* button :
        { m_okButton, m_changeButton, m_stopButton, m_nextButton, m_cancelButton, m_resetButton }) {
        if (button && button->GetId() == buttonId) {
            return button;
        }
    }
    return nullptr;
}

void UISecondPasswordInputWnd::RemoveControls()
{
    // The casts give the list one element type, as it mixes buttons and texts.
    for (UIWindow* control : { static_cast<UIWindow*>(m_okButton), static_cast<UIWindow*>(m_changeButton),
             static_cast<UIWindow*>(m_stopButton), static_cast<UIWindow*>(m_nextButton),
             static_cast<UIWindow*>(m_cancelButton), static_cast<UIWindow*>(m_resetButton),
             static_cast<UIWindow*>(m_infoText), static_cast<UIWindow*>(m_infoText2) }) {
        RemoveChild(control, true);
    }
    for (UIBitmapButton*& button : m_digitButtons) {
        RemoveChild(button, true);
        button = nullptr;
    }
    // GetButton, ShowOk and SetMode test these pointers for null, so clearing them keeps those
    // methods away from removed controls.
    m_okButton = m_changeButton = m_stopButton = m_nextButton = m_cancelButton = m_resetButton = nullptr;
    m_infoText = m_infoText2 = nullptr;
}

void UISecondPasswordInputWnd::SetupKeyPad(std::uint32_t seed)
{
    RemoveControls();
    m_rowY = kPadRowY;
    m_cursorY = m_rowY[m_stage >= 2 ? 1 : 0];

    const SClientInfo& info = GetClientInfo();
    // Both constants are optional values and are dereferenced below, so one alone does not count
    // as configured.
    m_configured = info.secondPwdMultiplier && info.secondPwdIncrement;
    for (std::size_t i = 0; i < m_permutation.size(); ++i) {
        // Starts with each digit in its own slot; without the constants it stays that way.
        m_permutation[i] = std::uint8_t(i);
    }
    if (m_configured) {
        // The same seed and constants give the same permutation, which is what lets a slot number
        // stand for a digit outside this window.
        CSecondPwdRandom generator(seed, *info.secondPwdMultiplier, *info.secondPwdIncrement);
        ShuffleKeyPad(m_permutation.data(), m_permutation.data() + m_permutation.size(), generator);
    }

    const std::string folder = "유저인터페이스\\";
    // The last argument ends the name of the fourth picture, the disabled one; OK, Next and Cancel
    // use their own _b picture again for it.
    const auto bigButton = [&](int id, int y, const std::string& stem, const char* disabled) {
        return AddPadButton(*this, id, 414, y,
            { folder + stem + ".bmp", folder + stem + "_a.bmp", folder + stem + "_b.bmp", folder + stem + disabled });
    };
    // OK and Next share one place, at y 192. ShowOk therefore enables one and disables the other
    // in the same call.
    m_okButton = bigButton(kOkButton, 192, "btn_big_ok", "_b.bmp");
    m_changeButton = bigButton(kChangeButton, 220, "btn_big_change", "_c.bmp");
    m_stopButton = bigButton(kStopUsingButton, 248, "btn_big_unused", "_c.bmp");
    m_nextButton = bigButton(kNextButton, 192, "btn_big_next", "_b.bmp");
    m_cancelButton = bigButton(kCancelButton, 276, "btn_big_cancel", "_b.bmp");

    const std::string digits = folder + "basic_interface\\";
    for (std::size_t slot = 0; slot < m_digitButtons.size(); ++slot) {
        const std::string digit = std::to_string(m_permutation[slot]);
        // The id and the picture follow the digit, the place follows the slot. With
        // m_permutation[0] = 7, the button showing 7 has the id kFirstDigitButton + 7, stands in
        // the first cell, and a press of it stores slot 0.
        m_digitButtons[slot] = AddPadButton(*this, kFirstDigitButton + m_permutation[slot], kPadCells[slot].x,
            kPadCells[slot].y, { digits + digit + "-a.bmp", digits + digit + "-b.bmp", digits + digit + "-c.bmp", "" });
    }
    m_resetButton = AddPadButton(*this, kResetButton, 279, 258,
        { digits + "reset-a.bmp", digits + "reset-b.bmp", digits + "reset-c.bmp", "" });

    const int state = g_clientState.m_login.securityState;
    // State 2 opens with OK in place of Next; any other state opens with Next. Both buttons lead
    // to PressOk.
    m_okButton->SetEnable(false);
    if (state == 2) {
        m_okButton->SetEnable(true);
        m_nextButton->SetEnable(false);
    }
    if (state == 4 || state == 5) {
        SetDisabledMark(m_changeButton, true);
        SetDisabledMark(m_stopButton, true);
    }
    m_stopButton->SetEnable(false);

    m_infoText = AddPadText(*this, 300, 200, 30, kPadInfoMsg);
    m_infoText2 = AddPadText(*this, 320, 200, 50, kPadInfo2Msg);

    if (!m_configured) {
        ReportPadNotConfigured();
        // Marks every button and then frees Cancel, which matches SendMsg: it lets no other button
        // through while the pad is not configured.
        LockButtons();
        SetDisabledMark(m_cancelButton, false);
        if (!m_unconfiguredShown) {
            // Set before the question is asked, so that a setup arriving while the box is open
            // would not ask again.
            m_unconfiguredShown = true;
            AskPlayer("The second-password key pad is not configured (secondpwdmultiplier, secondpwdincrement).",
                kMsgBoxKindOk, false);
        }
    }
    Invalidate();
}

void UISecondPasswordInputWnd::SetMode(int mode)
{
    m_mode = mode;
    // The text exists only after SetupKeyPad, and a later setup puts the standard text back, so
    // mode 0 has to be set again after each setup to keep its own text.
    if (mode == 0 && m_infoText) {
        m_infoText->SetText(GetMsgString(kPadLoginInfoMsg), 0);
    }
}

// Searches the permutation backwards, from digit to slot: if it begins 3, 0, then digit 0 gives
// slot 1. A digit that is not in it gives -1.
int UISecondPasswordInputWnd::GetKeySlot(int digit) const
{
    for (std::size_t slot = 0; slot < m_permutation.size(); ++slot) {
        if (m_permutation[slot] == digit) {
            return int(slot);
        }
    }
    return -1;
}

void UISecondPasswordInputWnd::ShuffleKeyPositions()
{
    // Moves the buttons only and leaves m_permutation alone, so a digit still stores the same slot
    // wherever its button now stands. With cells[0] = 4 the button of slot 0 goes to (279, 138).
    std::array<std::uint8_t, 10> cells { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    CSecondPwdRandom generator = MakeKeyPadGenerator();
    ShuffleKeyPad(cells.data(), cells.data() + cells.size(), generator);
    for (std::size_t slot = 0; slot < m_digitButtons.size(); ++slot) {
        if (m_digitButtons[slot]) {
            m_digitButtons[slot]->Move(kPadCells[cells[slot]].x, kPadCells[cells[slot]].y);
        }
    }
    Invalidate();
}

void UISecondPasswordInputWnd::LockButtons()
{
    // Uses the disabled mark and not SetEnable, so the choice between OK and Next made by ShowOk
    // is not touched by a lock.
    for (UIBitmapButton* button : m_digitButtons) {
        SetDisabledMark(button, true);
    }
    for (UIBitmapButton* button :
        { m_resetButton, m_okButton, m_changeButton, m_stopButton, m_nextButton, m_cancelButton }) {
        SetDisabledMark(button, true);
    }
}

void UISecondPasswordInputWnd::UnlockButtons()
{
    for (UIBitmapButton* button : m_digitButtons) {
        SetDisabledMark(button, false);
    }
    for (UIBitmapButton* button :
        { m_resetButton, m_okButton, m_changeButton, m_stopButton, m_nextButton, m_cancelButton }) {
        SetDisabledMark(button, false);
    }
    // The loops above cleared every mark, so the rule of SetupKeyPad for states 4 and 5 has to be
    // applied again.
    const int state = g_clientState.m_login.securityState;
    if (state == 4 || state == 5) {
        SetDisabledMark(m_changeButton, true);
        SetDisabledMark(m_stopButton, true);
    }
}

std::intptr_t UISecondPasswordInputWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    // Without the server's generator constants only Cancel does anything.
    if (message == kButtonMsg && (m_configured || value1 == kCancelButton)) {
        const int id = int(value1);
        if (id >= kFirstDigitButton && id < kFirstDigitButton + 10) {
            PressDigit(id - kFirstDigitButton);
        } else if (id == kOkButton || id == kNextButton || id == kOkAliasButton) {
            // Three ids take the same path; the stage, not the button, decides what the press
            // does.
            PressOk();
        } else if (id == kResetButton) {
            PressReset();
        } else if (id == kChangeButton) {
            PressChange();
        } else if (id == kStopUsingButton) {
            PressStopUsing();
        } else if (id == kCancelButton) {
            PressCancel();
            // A confirmed cancel has handed this window to PostDelete, so the press does not go on
            // to the base class as the other buttons' presses do.
            return 0;
        }
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UISecondPasswordInputWnd::PressDigit(int digit)
{
    // Counts presses, not stored characters. Past the limit each further press brings the message
    // and stores nothing, until a change of stage or Reset sets the count back to 0.
    ++m_digitCount;
    if (m_digitCount > kDigitLimit) {
        AskPlayer(GetMsgString(kPadTooManyDigitsMsg), kMsgBoxKindOk, false);
        return;
    }
    // Stages 0 and 1 both fill the first field, stage 2 the second and stage 3 the third.
    SPinField& field = m_fields[std::size_t(m_stage <= 1 ? 0 : m_stage - 1)];
    const int slot = GetKeySlot(digit);
    // The + 1 keeps the last byte of the field free. A digit without a slot is dropped.
    if (slot < 0 || field.length + 1 >= kFieldBytes) {
        return;
    }
    // Stored as a character: digit 7 standing in slot 2 is kept as '2'.
    field.bytes[field.length++] = std::uint8_t('0' + slot);
    m_echoOffset += kEchoStep;
    Invalidate();
}

void UISecondPasswordInputWnd::ResetTo(int stage, bool clearField1, bool clearField2, bool clearField3)
{
    // The row follows the same rule as the field in PressDigit: stages 0 and 1 use row 0, stage 3
    // uses row 2.
    SetInputState(stage, m_rowY[stage <= 1 ? 0 : std::size_t(stage - 1)], 0, 0, clearField1, clearField2, clearField3);
}

void UISecondPasswordInputWnd::ShowOk(bool ok)
{
    if (m_okButton && m_nextButton) {
        m_okButton->SetEnable(ok);
        m_nextButton->SetEnable(!ok);
    }
}

void UISecondPasswordInputWnd::RefuseLength(int stage, bool clearField1, bool clearField2, bool clearField3)
{
    AskPlayer(GetMsgString(kPadTooManyDigitsMsg), kMsgBoxKindOk, false);
    ResetTo(stage, clearField1, clearField2, clearField3);
    Invalidate();
}

// A change runs through stages 1, 2 and 3 and sends the old PIN and the repeat of the new one; a
// creation starts at 2 and sends the repeat alone. A field that is not exactly four long keeps the
// player at the same stage and is emptied.
void UISecondPasswordInputWnd::PressOk()
{
    const bool pad = IsCreateDeletePad();
    // Fields are numbered from 1 here, as in the lists given to SendRequest.
    const auto full = [this](int field) { return m_fields[std::size_t(field - 1)].length == kPadPinDigits; };
    switch (m_stage) {
    case 0:
        if (full(1)) {
            SendRequest(pad ? kDeletePinPacket : kEnterPinPacket, { 1 });
        } else {
            RefuseLength(0, true, true, true);
            ShowOk(false);
        }
        break;
    case 1:
        // A create or delete pad moves on without looking at the old PIN.
        if (pad || full(1)) {
            ResetTo(2, false, true, true);
            Invalidate();
        } else {
            RefuseLength(1, true, true, true);
        }
        break;
    case 2:
        if (full(2)) {
            ResetTo(3, false, false, true);
            ShowOk(true);
            Invalidate();
        } else {
            RefuseLength(2, false, true, true);
        }
        break;
    case 3:
        if (!full(3)) {
            RefuseLength(3, false, false, true);
        } else if (m_fields[1].Text() == m_fields[2].Text()) {
            // The two entries are equal here, so field 3 can stand for the new PIN.
            if (pad) {
                SendRequest(kCreatePinPacket, { 3 });
            } else {
                SendRequest(kChangePinPacket, { 1, 3 });
            }
        } else {
            AskPlayer(GetMsgString(kPadMismatchMsg), kMsgBoxKindOk, false);
            // Both entries of the new PIN go, but the old PIN in the first field stays, so a
            // change need not start over.
            ResetTo(2, false, true, true);
            ShowOk(false);
            Invalidate();
        }
        break;
    default:
        break;
    }
}

void UISecondPasswordInputWnd::PressReset()
{
    m_digitCount = 0;
    m_echoOffset = 0;
    WipeFields();
    // Goes back to the first stage of the task at hand: 0 for a plain entry, 2 for a creation, 1
    // for a change.
    if (m_stage == 0) {
        m_cursorY = m_rowY[0];
        ShowOk(true);
    } else if (m_isCreate) {
        m_stage = 2;
        m_cursorY = m_rowY[1];
        ShowOk(true);
    } else {
        m_stage = 1;
        m_cursorY = m_rowY[0];
        ShowOk(false);
    }
    ShuffleKeyPositions();
}

void UISecondPasswordInputWnd::PressChange()
{
    // Only lights up the new PIN rows in OnDraw; the stage is what steers the entry.
    m_changeRequested = true;
    ResetTo(1, true, true, true);
    ShowOk(false);
    SetDisabledMark(m_changeButton, true);
    SetDisabledMark(m_stopButton, true);
    Invalidate();
}

void UISecondPasswordInputWnd::PressStopUsing()
{
    // The present PIN has to be in the first field, because the request carries it.
    if (m_fields[0].length == kPadPinDigits) {
        SendRequest(kStopUsingPinPacket, { 1 });
        return;
    }
    AskPlayer(GetMsgString(kPadTooManyDigitsMsg), kMsgBoxKindOk, false);
    ResetTo(0, true, true, true);
}

void UISecondPasswordInputWnd::PressCancel()
{
    if (AskPlayer(GetMsgString(kPadQuitQuestionMsg), kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
        return;
    }
    GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
    GetUIHost().PostDelete(this);
}

void UISecondPasswordInputWnd::SendRequest(std::uint16_t id, std::initializer_list<int> fields)
{
    // The id takes 2 bytes and the security value 4, then each field takes 4. A change with fields
    // 1 and 3 makes 14 bytes, the old PIN at offset 6 and the new one at 10.
    SendWindowTablePacket(id, 6 + 4 * fields.size(), [&](CPacketWriter& packet) {
        packet.U32(2, g_clientState.m_login.securityValue2);
        std::size_t offset = 6;
        for (const int field : fields) {
            packet.Bytes(offset, m_fields[std::size_t(field - 1)].View(), kPadPinDigits);
            offset += kPadPinDigits;
        }
    });
    // Has to follow the packet, which reads its digits from these fields.
    WipeFields();
    LockButtons();
}

void UISecondPasswordInputWnd::OnDraw()
{
    const int titleHeight = DrawTitleBar(true, GetMsgString(kPadTitleMsg), 0);
    DrawBackground(titleHeight, 540, "유저인터페이스\\basic_interface\\2ndpassword_bg.bmp");
    DrawButtonBar(2, GetWidth(), 1);

    const std::uint32_t faded1 = RgbColour(0xF0, 0xF0, 0xF0);
    const std::uint32_t faded2 = RgbColour(0xE6, 0xE6, 0xE6);
    const std::uint32_t white = RgbColour(0xFF, 0xFF, 0xFF);
    const std::uint32_t active = RgbColour(0xC8, 0xE6, 0xFA);
    TextOutDoubled(414, 76, GetMsgString(kPadField1Msg), m_isCreate ? faded1 : faded2, m_isCreate ? faded2 : 0, -1, 0, 12);
    DrawBox(414, 89, 100, 16, m_isCreate ? faded2 : RgbColour(0xAA, 0xC8, 0xFA));
    DrawBox(415, 90, 98, 14, white);

    // The two lower rows look active during a creation or after PressChange and faded otherwise.
    const bool newFields = m_isCreate || m_changeRequested;
    TextOutDoubled(414, 112, GetMsgString(kPadField2Msg), newFields ? faded2 : faded1, newFields ? 0 : faded2, -1, 0, 12);
    TextOutDoubled(414, 152, GetMsgString(kPadField3Msg), newFields ? faded2 : faded1, newFields ? 0 : faded2, -1, 0, 12);
    DrawBox(414, 127, 100, 16, newFields ? active : faded2);
    DrawBox(414, 166, 100, 16, newFields ? active : faded2);
    // White inside a box shows how far the entry has come: the second box turns white from stage 2
    // on, the third at stage 3 only.
    if (m_isCreate || m_stage >= 2) {
        DrawBox(415, 128, 98, 14, white);
    }
    if (m_stage == 3) {
        DrawBox(415, 167, 98, 14, white);
    }
    // Last, since the white boxes would otherwise cover the stars.
    DrawEchoes();
}
