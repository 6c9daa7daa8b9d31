/*
 * Collects the account name, password and account kind, checks their lengths and hands them to the
 * login mode one message at a time. OnCreate builds the controls, then fills them from the
 * registry. OnProcess swaps the placeholder words in and out as the focus moves, and the two
 * placeholder flags decide whether TypedName and TypedPassword report the edit's text or nothing.
 * SendMsg routes the buttons to Login, SignUp, AskExit or SaveLogin. m_saveName, set by the
 * registry or the check box, decides whether SaveLogin writes the name or an empty one.
 */
#include "windows/login/uiloginwnd.h"

#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appbase/setupsettings.h"
#include "appmode/modemgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicomboboxdef2wnd.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl_custom.h"
#include "ui/uihost.h"
#include "windows/social/uirpimagewnd2.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kAccountKindMsg = 39;
constexpr int kLoginIgnoredMsg = 88;
constexpr int kLoginSoonModeMsg = 10037;
constexpr int kPasswordModeMsg = 10007;
constexpr int kLoginNameModeMsg = 10008;
constexpr int kAccountKindModeMsg = 10038;
constexpr int kBackModeMsg = 10018;
constexpr int kBackgroundRepeat = 5;
constexpr const char* kFolder = "유저인터페이스\\login_interface\\";
constexpr const char* kNamePlaceholder = "ID";
constexpr const char* kPasswordPlaceholder = "PASSWORD";
// The client state's account name is a 24-byte field with its terminator.
constexpr std::size_t kAccountNameBytes = 23;

std::string Folder(std::string_view name)
{
    return std::string(kFolder) + std::string(name);
}

UIEditCtrl_Custom* MakeLoginEdit(UIWindow& parent, int x, int y)
{
    auto* edit = new UIEditCtrl_Custom;
    edit->Create(153, 16);
    edit->Move(x, y);
    edit->SetAlignment(UIEditCtrl_Custom::kAlignCentre);
    edit->SetFillColor(255, 255, 255);
    edit->SetTextColor(156, 156, 156, -1);
    parent.AddChild(edit);
    return edit;
}

void MakeCaptionButton(UIWindow& parent, int id, int x, std::string_view stem, int captionMsg)
{
    auto* button = AddStateButton<UIBmpTextButton>(parent, id, x, 104, NormalOverPressNames(Folder(stem)));
    button->Resize(button->GetWidth(), button->GetHeight() + 2);
    button->SetText(GetMsgString(captionMsg));
    SetCaptionStyle(*button, 12, kCaptionTextColor, 0, 0);
}

// Cuts at the first NUL and then at 50 bytes, so stored data that carries its terminator, such as
// "abc" plus NUL, gives "abc". Without a NUL, find returns npos and the whole text goes on to the
// length cut.
std::string CutName(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    return std::string(text.substr(0, UILoginWnd::kMaxSavedNameBytes));
}

void Wipe(std::string& secret)
{
    // clear() alone only resets the length and leaves the characters in the buffer, so they are
    // overwritten first.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

} // namespace

void UILoginWnd::OnCreate(int /*width*/, int /*height*/)
{
    // The login background picture is a window of its own.
    if (auto* background = dynamic_cast<UIRPImageWnd2*>(GetUIHost().MakeWindow(UIRPImageWnd2::kWindowId))) {
        background->SetImage(Folder("bg_login.tga"), kBackgroundRepeat);
    }
    m_passwordPlaceholder = 1;

    auto* label = new UIStaticText;
    label->Create(72, 22);
    label->Move(73, 87);
    label->SetFont(0, 11, false, false);
    label->SetColor(51, 51, 51);
    label->SetText(GetMsgString(3411), 0);
    AddChild(label);

    MakeCaptionButton(*this, kOpeningButton, 13, "bt_close", 3431);
    MakeCaptionButton(*this, kSignUpButton, 87, "bt_join", 3414);
    AddStateButton<UIBitmapButton>(*this, kLoginButton, 192, 32, NormalOverPressNames(Folder("bt_start")));
    AddStateButton<UIBitmapButton>(*this, kExitButton, 273, 15, NormalOverPressNames(Folder("bt_close2")));
    m_defaultButtonId = kLoginButton;

    m_passwordEdit = MakeLoginEdit(*this, 15, 64);
    m_passwordEdit->SetText(kPasswordPlaceholder);
    m_passwordEdit->SetPasswordChar('*');
    m_nameEdit = MakeLoginEdit(*this, 15, 40);

    m_saveCheck = new UICheckBox;
    m_saveCheck->SetBitmap(Folder("checkbox_on.bmp"), Folder("checkbox_off.bmp"));
    m_saveCheck->Create(m_saveCheck->GetWidth(), m_saveCheck->GetHeight());
    m_saveCheck->Move(56, 85);
    AddChild(m_saveCheck);

    m_kindBox = new UIComboBoxDef2Wnd;
    m_kindBox->SetSkinSet(UIComboBoxDef2Wnd::kLogin);
    m_kindBox->SetTextAlignment(UIComboBoxDef2Wnd::kAlignCentre);
    m_kindBox->SetTextYOffset(3);
    m_kindBox->SetListHeight(18);
    m_kindBox->Create(160, 22);
    m_kindBox->Move(13, 10);
    AddChild(m_kindBox);

    // The name and password edits must exist by now, since loading writes to both. It also sets
    // m_saveName, which the check box copies on the next line.
    LoadSavedLogin();
    m_saveCheck->SetCheckQuiet(m_saveName == 1 ? 1 : 0);

    m_kindBox->AddItem(GetMsgString(3250), 0);
    m_kindBox->AddItem(GetMsgString(3251), 0);
    m_kindBox->ResetContent();
    m_kindBox->AddItem(GetMsgString(3250), 0);
    m_kindBox->SetCurSel(0);
    // Runs the selection handler for index 0 directly, which sets the account kind to "G000". The
    // sender has to be m_kindBox, or the handler ignores the message.
    SendMsg(m_kindBox, kAccountKindMsg, 0, 0, 0, 0);
    m_nameEdit->SetMaxLength(kMaxTyped);
    m_passwordEdit->SetMaxLength(kMaxTyped);

    // With a real name already filled in, the player only has to type the password, so the focus
    // starts there; otherwise it starts in the name edit.
    const std::string& name = m_nameEdit->GetText();
    GetUIHost().SetFocusEdit(!name.empty() && name != kNamePlaceholder ? m_passwordEdit : m_nameEdit);
}

void UILoginWnd::OnDestroy()
{
    WipePassword();
}

void UILoginWnd::WipePassword()
{
    if (m_passwordEdit) {
        m_passwordEdit->WipeText();
    }
}

void UILoginWnd::OnDraw()
{
    ClearDC(0xFFFF00FF);
}

std::string UILoginWnd::TypedName()
{
    return m_namePlaceholder ? std::string() : m_nameEdit->GetText();
}

std::string UILoginWnd::TypedPassword()
{
    return m_passwordPlaceholder ? std::string() : m_passwordEdit->GetText();
}

void UILoginWnd::OnProcess()
{
    // The placeholder handlers below use both edits without checking them, so nothing runs until
    // OnCreate has made them.
    if (!m_nameEdit || !m_passwordEdit) {
        return;
    }
    const UIWindow* focus = GetUIHost().GetFocusEdit();
    ProcessNamePlaceholder(focus == m_nameEdit);
    ProcessPasswordPlaceholder(focus == m_passwordEdit);
}

void UILoginWnd::ProcessNamePlaceholder(bool focused)
{
    // Removing the placeholder takes two passes. The first focused pass finds "ID" and empties the
    // edit but leaves the flag set; the next finds other text, even an empty one, and clears the
    // flag. From then on a typed "ID" is a real name and is no longer erased.
    if (focused) {
        m_nameEdit->SetTextColor(0, 0, 0, -1);
        if (m_namePlaceholder == 1) {
            if (m_nameEdit->GetText() == kNamePlaceholder) {
                m_nameEdit->SetText("");
            } else {
                m_namePlaceholder = 0;
            }
        }
        return;
    }
    // An edit left empty gets the grey word back, and the flag is set with it so that TypedName
    // still reports an empty name.
    if (m_nameEdit->GetText().empty()) {
        m_nameEdit->SetTextColor(156, 156, 156, -1);
        m_namePlaceholder = 1;
        m_nameEdit->SetText(kNamePlaceholder);
    }
    if (m_namePlaceholder == 0) {
        m_nameEdit->SetTextColor(0, 0, 0, -1);
    }
}

void UILoginWnd::ProcessPasswordPlaceholder(bool focused)
{
    if (focused) {
        // The system input method must never compose the password in a pre-edit window.
        if (g_Language) {
            g_Language->SetPasswordMode(true);
        }
        m_passwordEdit->SetTextColor(0, 0, 0, -1);
        // The same two passes as for the name. The early return keeps the flag set on the pass
        // that empties the edit; the next pass clears it and turns the mask on. Because the flag
        // is tested too, a player whose password really is "PASSWORD" does not lose it here.
        if (m_passwordPlaceholder == 1 && m_passwordEdit->GetText() == kPasswordPlaceholder) {
            m_passwordEdit->SetText("");
            m_passwordEdit->SetPasswordChar(0);
            return;
        }
        m_passwordPlaceholder = 0;
        m_passwordEdit->SetPasswordChar('*');
        return;
    }
    // The mask is switched off together with the placeholder, so the word can be read instead of
    // showing as asterisks.
    if (m_passwordEdit->GetText().empty()) {
        m_passwordPlaceholder = 1;
        m_passwordEdit->SetTextColor(156, 156, 156, -1);
        m_passwordEdit->SetText(kPasswordPlaceholder);
        m_passwordEdit->SetPasswordChar(0);
    }
    // A typed password left without focus stays black and masked; this is skipped when the
    // placeholder was put back just above.
    if (m_passwordPlaceholder == 0) {
        m_passwordEdit->SetTextColor(0, 0, 0, -1);
        m_passwordEdit->SetPasswordChar('*');
    }
}

std::intptr_t UILoginWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kQuitButton:
            GetUIHost().SendModeMsg(kBackModeMsg, 0, 0, 0, 0);
            break;
        case kLoginButton:
            Login();
            break;
        case kSaveNameCheck:
            // value2 carries the new check state. Saving at once means that clearing the box also
            // empties the stored name right away, without waiting for a login.
            m_saveName = int(value2);
            SaveLogin();
            break;
        case kExitButton:
            AskExit();
            break;
        case kSignUpButton:
            SignUp();
            break;
        case kChannelCop0Button:
        case kChannelCop2Button:
            g_clientState.m_channelCopId = value1 == kChannelCop0Button ? 0 : 2;
            Invalidate();
            break;
        default:
            break;
        }
        return 0;
    case kAccountKindMsg:
        if (sender != m_kindBox) {
            return 0;
        }
        // Index 0 selects "G000" and index 1 "G007". Any other index shows a message, asks the
        // mode to quit and posts this window for deletion.
        if (value1 == 0 || value1 == 1) {
            m_accountKind = value1 == 0 ? "G000" : "G007";
            return 0;
        }
        AskPlayer("unknown account class found!", kMsgBoxKindOk, false);
        GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
        GetUIHost().PostDelete(this);
        return 0;
    case kLoginIgnoredMsg:
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

// Validates first, then sends the login in steps: message 10037, the password, the name and the
// account kind. The password exists here only as a local copy and in the edit, and both are wiped
// before the name is sent.
void UILoginWnd::Login()
{
    PlayButtonSound();
    const std::string name = TypedName();
    std::string password = TypedPassword();
    // The lengths are counted in bytes. A field that shows its placeholder counts as empty and
    // fails here.
    if (password.size() < kMinPasswordBytes || name.size() < kMinNameBytes) {
        Wipe(password);
        // When both fields are too short only the name is reported: "abc" with an empty password
        // gives message 3029 with the number 4.
        const std::string text = name.size() < kMinNameBytes ? FormatMsg(3029, int(kMinNameBytes))
                                                             : FormatMsg(3030, int(kMinPasswordBytes));
        AskPlayer(text, kMsgBoxKindOk, true);
        return;
    }
    UIHost& host = GetUIHost();
    host.SendModeMsg(kLoginSoonModeMsg, 38, 0, 0, 0);
    // Cut to 23 bytes to leave room for the terminator; the name sent to the mode below is not
    // cut.
    g_clientState.m_accountName = name.substr(0, kAccountNameBytes);
    // The mode copies the texts while it handles the message.
    host.SendModeMsg(kPasswordModeMsg, reinterpret_cast<std::intptr_t>(password.c_str()), 0, 0, 0);
    Wipe(password);
    WipePassword();
    host.SendModeMsg(kLoginNameModeMsg, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
    // m_accountKind points at a string literal, so this pointer stays valid after the call, unlike
    // those to the local name and password.
    host.SendModeMsg(kAccountKindModeMsg, reinterpret_cast<std::intptr_t>(m_accountKind), 0, 0, 0);
    host.DeleteWindow(kWindowId);
    SaveLogin();
}

void UILoginWnd::AskExit()
{
    // Saving comes before the question, so the name and the flag are stored even when the player
    // answers no.
    SaveLogin();
    if (AskPlayer(GetMsgString(17), kMsgBoxKindYesNo, true) == kMsgBoxAnswerYes) {
        GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
        GetUIHost().PostDelete(this);
    }
}

void UILoginWnd::SignUp()
{
    // The operator's portal and the default sign-up page are both the configured
    // "registrationweb" address; no other address is configured.
    const std::string& page = GetClientInfo().registrationPage;
    // The question is asked only for service type 0 with a channel id other than 1; in all other
    // cases the page opens directly. Any answer but yes leaves the login window as it was.
    if (GetServiceType() == 0 && g_clientState.m_channelCopId != 1
        && AskPlayer(GetMsgString(3336), kMsgBoxKindYesNo, true) != kMsgBoxAnswerYes) {
        return;
    }
    OpenPage(page);
}

void UILoginWnd::OpenPage(const std::string& url)
{
    // Quitting first would leave the player with neither the client nor the page.
    if (!plat::IsWebUrl(url)) {
        AskPlayer("The sign-up page is not configured.", kMsgBoxKindOk, true);
        return;
    }
    g_modeMgr.Quit();
    plat::OpenUrl(url);
}

// Fills the edits from the registry and leaves m_saveName at 1 only when CHECKSAVE is exactly 1.
// With the flag off it returns before it touches the edits, so the password placeholder from
// OnCreate stays, and the name edit gets its own from OnProcess once it lacks the focus.
void UILoginWnd::LoadSavedLogin()
{
    const plat::RegistryStore& registry = plat::Registry();
    if (!registry.KeyExists(plat::RegRoot::Machine, kProgramKey)) {
        m_nameEdit->SetText("");
        m_passwordEdit->SetText("");
        return;
    }
    m_saveName = registry.QueryNumber32(plat::RegRoot::Machine, kProgramKey, "CHECKSAVE") == 1u ? 1 : 0;
    const std::optional<plat::RegValue> saved = registry.QueryValue(plat::RegRoot::Machine, kProgramKey, "ID");
    const std::string name = saved ? CutName(saved->data) : std::string();
    if (m_saveName != 1) {
        return;
    }
    // SaveLogin stores the edit's text as it stands, so an untouched field can have been saved as
    // "ID". Such a value is taken as no name here.
    if (!name.empty() && name != kNamePlaceholder) {
        m_namePlaceholder = 0;
        m_nameEdit->SetTextColor(0, 0, 0, -1);
    } else {
        m_namePlaceholder = 1;
        m_nameEdit->SetText(kNamePlaceholder);
        m_nameEdit->SetTextColor(156, 156, 156, -1);
    }
    m_nameEdit->SetText(name);
    m_passwordEdit->SetText("");
}

// Writes the name and the flag together. When the flag is off the name is overwritten with an
// empty text, so an earlier one does not remain in the registry. Before OnCreate there is no edit
// to read, and nothing is written.
void UILoginWnd::SaveLogin()
{
    if (!m_nameEdit) {
        return;
    }
    plat::RegistryStore& registry = plat::Registry();
    if (!registry.CreateKey(plat::RegRoot::Machine, kProgramKey)) {
        return;
    }
    const std::string name = m_saveName == 1 ? CutName(m_nameEdit->GetText()) : std::string();
    registry.SetValue(plat::RegRoot::Machine, kProgramKey, "ID", plat::RegType::Text, name);
    registry.SetNumber32(plat::RegRoot::Machine, kProgramKey, "CHECKSAVE", m_saveName == 1 ? 1 : 0);
    registry.SetNumber32(plat::RegRoot::Machine, kProgramKey, "BITWISE", 1);
}
