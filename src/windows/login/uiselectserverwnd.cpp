/*
 * Runs a one-list choice whose meaning the opener sets. Message 80 names the mode message to
 * answer with and the registry value holding the last choice; kSelectMsg passes that choice to the
 * list, so it belongs after 80. Choosing, cancelling, confirming the exit and opening the replays
 * each send one mode message and post the window's deletion, so the login mode carries on from the
 * message alone.
 */
#include "windows/login/uiselectserverwnd.h"

#include "appbase/clientinfo.h"
#include "appbase/setupsettings.h"
#include "appmode/loginmodeview.h"
#include "gamedata/msgstringtable.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "platform/registry.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uiserverlistbox.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kSetupMsg = 80;
constexpr int kServerCancelModeMsg = 10006;
constexpr int kReplaysModeMsg = 10026;

} // namespace

void UISelectServerWnd::OnCreate(int width, int height)
{
    m_list = new UIServerListBox;
    m_list->Create(12, 22, width - 24, height - 55, 0);
    m_list->SetBackgroundColor(240, 240, 240);
    m_list->SetId(kChooseButton); // a double click reports like the OK button
    AddChild(m_list);

    AddStateButton<UIBitmapButton>(*this, kChooseButton, 189, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kCancelButton, 234, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    // Outside the window until the login mode asks for it.
    m_exitButton = AddStateButton<UIBitmapButton>(
        *this, kExitButton, 434, height - 24, PlainABNames("유저인터페이스\\login_interface\\btn_exit"));
    AddStateButton<UIBitmapButton>(
        *this, kReplayButton, -100, -100, PlainABNames("유저인터페이스\\replay_interface\\btn_replay"));
    m_defaultButtonId = kChooseButton;
}

void UISelectServerWnd::OnDraw()
{
    // Without a login mode view the ordinary title, 2082, is used.
    const ILoginModeView* login = GetLoginModeView();
    const bool escape = login && login->GetSubState() == kEscapeSubState;
    DrawTitleBar(true, GetMsgString(escape ? 2083 : 2082), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(0, 0, 2);
}

std::intptr_t UISelectServerWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kChooseButton) {
            Choose();
        } else if (value1 == kCancelButton) {
            GetUIHost().PostDelete(this);
            GetUIHost().SendModeMsg(kServerCancelModeMsg, 0, 0, 0, 0);
        } else if (value1 == kExitButton) {
            AskExit();
        } else if (value1 == kReplayButton) {
            OpenReplays();
        }
        return 0;
    case kUpMsg:
    case kDownMsg:
        if (m_list) {
            m_list->SendMsg(this, message, 0, 0, 0, 0);
        }
        return 0;
    case kSelectMsg:
        if (m_list) {
            m_list->SendMsg(this, kSelectMsg, m_savedChoice, 0, 0, 0);
        }
        return 0;
    case kSetupMsg:
        Setup(int(value1), reinterpret_cast<const char*>(value2));
        return 0;
    case kShowExitMsg:
        if (m_exitButton) {
            // Only x changes; the button has had its row since OnCreate.
            m_exitButton->Move(kExitButtonX, m_exitButton->GetY());
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UISelectServerWnd::Setup(int choiceMsgId, const char* valueName)
{
    m_choiceMsgId = choiceMsgId;
    // Copied, so the caller's text need not outlive the message; null becomes an empty name.
    m_valueName = valueName ? valueName : "";
    // The service type is the fallback when the registry gives no number for this value.
    m_savedChoice = GetServiceType();
    if (const auto saved = plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, m_valueName)) {
        m_savedChoice = int(*saved);
    }
}

void UISelectServerWnd::Choose()
{
    // With no row selected nothing is sent and the window stays open.
    if (!m_list || m_list->GetSelected() == -1) {
        return;
    }
    const int selected = m_list->GetSelected();
    // Members are still used after this, so the delete has to be a posted one. The mode gets its
    // answer before the registry is touched, so a choice that cannot be saved still counts.
    GetUIHost().PostDelete(this);
    GetUIHost().SendModeMsg(m_choiceMsgId, selected, 0, 0, 0);
    PlayButtonSound();
    m_savedChoice = selected;
    plat::RegistryStore& registry = plat::Registry();
    // The row is stored unsigned and Setup casts it back to int; -1 never gets this far.
    if (registry.CreateKey(plat::RegRoot::Machine, kProgramKey)) {
        registry.SetNumber32(plat::RegRoot::Machine, kProgramKey, m_valueName, std::uint32_t(selected));
    }
}

void UISelectServerWnd::AskExit()
{
    // Any answer but yes leaves the window as it was.
    if (AskPlayer(GetMsgString(17), kMsgBoxKindYesNo, true) == kMsgBoxAnswerYes) {
        GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
        GetUIHost().PostDelete(this);
    }
}

void UISelectServerWnd::OpenReplays()
{
    // The list gets its manager before the mode is told to open the replays; without a list the
    // message is still sent.
    if (g_ReplayFileList) {
        g_ReplayFileList->SetReplayMgr(g_ReplayMgr);
    }
    GetUIHost().SendModeMsg(kReplaysModeMsg, 0, 0, 0, 0);
    GetUIHost().PostDelete(this);
}
