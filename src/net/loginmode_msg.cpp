/*
 * Receives what the login windows send and turns it into stored input, requests to the server and
 * changes of state. SendMsg is the entrance, and message 0 passes a second set of numbers on to
 * OnAction. Texts such as the name, the password and the codes are stored by one message and used
 * by a later one, so the storing message has to come first. Choices from lists arrive as an index
 * and are checked against the list before use.
 */
#include "net/loginmode.h"

#include "appbase/appstate.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "net/charserverrequests.h"
#include "net/loginrequests.h"
#include "net/loginscreen.h"
#include "net/loginsession.h"
#include "net/qenconnection.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"

#include <cstring>

namespace {

constexpr int kDisagreeButton = 184;
constexpr int kWindowButtonMsg = 6;
constexpr std::size_t kMakeSettingsBytes = 32;
constexpr std::uint16_t kArabicLanguageId = 1;
constexpr std::uint16_t kEnglishLanguageId = 9;

} // namespace

// Some messages return a pointer into a member as an integer. The mode keeps ownership, and the
// pointer holds only until that member is changed.
std::intptr_t CLoginMode::SendMsg(
    int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    // Here value1 is the action. The numbers are a set of their own: 10006 as an action and 10006
    // as a message do different things.
    case 0:
        OnAction(value1);
        return 0;
    case 1:
        Disconnect();
        // The flag is cleared before the login window opens, as on the other ways back to it in
        // this switch.
        if (ShowMessage(2) != kAnswerQuit) {
            LoginSession().rawAccountIdPending = false;
            GoTo(kLoginWindow);
        }
        return 0;
    case MM_QUIT:
        // The saves must run before the quit.
        RunQuitSaves(false);
        Quit();
        return 0;
    case 8:
        return reinterpret_cast<std::intptr_t>(FindCharacterBySlot(static_cast<int>(value1)));
    case 23:
        // Returns the value that came with the server's code request, together with the text
        // stored by message 10024.
        Send(BuildCodeAnswer(m_codeRequestValue, m_codeText));
        OpenWaitWindow(122);
        return 0;
    case 24:
        OnNoticeChosen(static_cast<int>(value1));
        return 0;
    case 28:
        LoginSession().rawAccountIdPending = false;
        GoTo(kLoginWindow);
        return 0;
    case 39:
        Send(BuildOneTimeCode(m_codeText));
        OpenWaitWindow(122);
        return 0;
    case 258:
        // The newest entry, or 0 for an empty list. Adding or removing characters can make the
        // pointer invalid.
        return m_characters.empty() ? 0 : reinterpret_cast<std::intptr_t>(&m_characters.back());
    case 10000:
        GoTo(kAccountServer);
        return 0;
    case 10003:
        OnServerChosen(static_cast<int>(value1));
        return 0;
    case 10005:
        GoTo(kCreateRequest);
        return 0;
    case 10006:
        // Going back depends on the state: from the server list it drops the connection, from the
        // map choice it keeps it, and in any other state nothing happens.
        if (m_subState == kServerList || m_subState == 27) {
            Disconnect();
            LoginSession().rawAccountIdPending = false;
            GoTo(kLoginWindow);
        } else if (m_subState == kMapStateChoice) {
            GoTo(kCharSelect);
        }
        return 0;
    case 10007: {
        // Copied straight into the field: no other copy of the password is made.
        const auto* text = reinterpret_cast<const char*>(value1);
        // Reads at most kPasswordBytes, so a text that fills the field needs no terminator. A null
        // pointer sets an empty password.
        m_password.AssignText(text ? std::string_view(text, strnlen(text, kPasswordBytes)) : std::string_view());
        return 0;
    }
    case 10008:
        m_accountName = CopyText(value1, kAccountNameBytes);
        g_clientState.m_accountName = m_accountName;
        return 0;
    case 10009:
        OnCharacterChosen();
        return 0;
    case 10011:
        Disconnect();
        LoginSession().rawAccountIdPending = false;
        GoTo(kLoginWindow);
        return 0;
    case 10012:
        m_screen.InvalidateAll();
        m_deleteText = CopyText(value1, kDeleteTextBytes);
        return 0;
    case 10013:
        return reinterpret_cast<std::intptr_t>(m_deleteText.c_str());
    case 10014:
        return reinterpret_cast<std::intptr_t>(m_makeName.c_str());
    case 10015:
        m_makeName = CopyText(value1, kMakeNameBytes);
        return 0;
    case 10016:
        return reinterpret_cast<std::intptr_t>(m_makeSettings.data());
    case 10017:
        if (value1 != 0) {
            static_assert(sizeof m_makeSettings == kMakeSettingsBytes);
            // Copies exactly 32 bytes, so the sender must provide that many; a null pointer keeps
            // the old settings.
            std::memcpy(m_makeSettings.data(), reinterpret_cast<const void*>(value1), kMakeSettingsBytes);
        }
        return 0;
    case 10018:
        if (value2 == kDisagreeButton) {
            SendMsg(MM_QUIT);
        } else {
            GoTo(kServiceEntry);
        }
        return 0;
    case 10019:
        OnConnectionChosen(static_cast<int>(value1));
        return 0;
    case 10020:
        // Kept in a member because the caller gets a pointer, and a local string would be gone on
        // return.
        m_billingText = GetBillingText();
        return reinterpret_cast<std::intptr_t>(m_billingText.c_str());
    case 10021:
        Disconnect();
        // Restarted before the box: the box's own frames must not run out the limit again.
        RestartStateTimer();
        if (ShowMessage(1) != kAnswerQuit) {
            LoginSession().rawAccountIdPending = false;
            GoTo(kLoginWindow);
        }
        return 0;
    case 10022:
        m_subConnectionIndex = static_cast<int>(value1);
        // The list and its read flag are reset together, so the flag never claims entries that
        // were cleared.
        m_subConnections.clear();
        m_subConnectionsRead = false;
        SelectSubConnection(g_clientState.m_login.connectionIndex, m_subConnectionIndex);
        GoTo(kLoginWindow);
        return 0;
    case 10024:
        m_codeText = CopyText(value1, kCodeTextBytes);
        return 0;
    case 10025:
        return 0;
    case 10026:
        // Sending is turned off before the replay states begin.
        m_connection.DisableSending();
        GoTo(kReplaySelect);
        return 0;
    case 10027:
        if (g_ReplayMgr) {
            // The sex comes from the head of the replay and is set before the start state is
            // entered.
            g_clientState.SetCharSex(g_ReplayMgr->Head().sex);
        }
        GoTo(kReplayStart);
        return 0;
    case 10028:
        OnMapStateChosen(static_cast<int>(value1));
        return 0;
    case 10037:
        GoTo(static_cast<int>(value1));
        return reinterpret_cast<std::intptr_t>(m_deleteText.c_str());
    case 10038:
        m_accountKind = CopyText(value1, kAccountKindBytes);
        return 0;
    default:
        return CMode::SendMsg(message, value1, value2, value3, value4);
    }
}

void CLoginMode::OnAction(std::intptr_t action)
{
    switch (action) {
    case 10001:
        GoTo(kCharMake);
        break;
    case 10002:
        GoTo(kEnterWorld);
        break;
    case 10004:
        GoTo(kCharSelect);
        break;
    case 10006:
        // Only the selection goes back to the server list; in other states the action does
        // nothing.
        if (m_subState == kCharSelect) {
            m_screen.RemoveAllWindows();
            Disconnect();
            GoTo(kServerList);
        }
        break;
    case 10010:
        GoTo(kDeleteRequest);
        break;
    default:
        break;
    }
}

void CLoginMode::OnServerChosen(int index)
{
    // An index outside the list is ignored and the state is kept.
    if (index < 0 || index >= static_cast<int>(m_servers.size())) {
        return;
    }
    const SServerRecord& server = m_servers[static_cast<std::size_t>(index)];
    if (server.kind == SServerRecord::kKindPaidOnly) {
        ShowMessage(764);
        GoTo(kServerList);
        return;
    }
    g_clientState.m_worldName = server.name;
    SLoginSession& session = LoginSession();
    // The address has to be in the session before the character server state is entered.
    session.charServer = server.ToServerAddr();
    session.charServerIp = server.AddressNetworkOrder();
    GoTo(kCharServer);
}

void CLoginMode::OnConnectionChosen(int index)
{
    g_clientState.m_login.connectionIndex = index;
    SelectConnection(index);
    const int serviceType = GetServiceType();
    if (serviceType == 19) {
        // Entry 1 is the Arabic one; every other entry is English.
        const bool arabic = index == 1;
        m_screen.SetScriptDirection(arabic);
        if (g_Language) {
            g_Language->ChooseUserLanguage(
                arabic ? kArabicLanguageId : kEnglishLanguageId, arabic ? "uae\\" : "english\\");
        }
        // Reloaded after the language was chosen, so that the tables follow the new choice.
        g_clientState.ReloadLanguageTables();
    }
    // Service types 5 and 7 have a second list to choose from before the login window.
    GoTo(serviceType == 5 || serviceType == 7 ? kSubConnections : kLoginWindow);
}

void CLoginMode::OnCharacterChosen()
{
    // The slot comes from the current selection, not from a value of the message.
    const int slot = SelectedSlot();
    g_clientState.m_login.selectedSlot = slot;
    m_screen.LoadShortcutBar();
    if (const SCharacterRecord* record = FindCharacterBySlot(slot)) {
        g_clientState.ApplyCharacterRecord(*record);
    }
}

void CLoginMode::OnMapStateChosen(int index)
{
    if (index < 0 || index >= static_cast<int>(m_mapStates.size())) {
        return;
    }
    // A copy is needed: assign must not be given a reference to an element of the same vector.
    const SMapStateEntry chosen = m_mapStates[static_cast<std::size_t>(index)];
    // The list shrinks to the chosen entry, so the request state finds that one alone.
    m_mapStates.assign(1, chosen);
    GoTo(kMapStateRequest);
}

void CLoginMode::OnNoticeChosen(int index)
{
    if (index < 0 || index >= static_cast<int>(m_notices.size())) {
        return;
    }
    const char notice = m_notices[static_cast<std::size_t>(index)];
    // The notice's character picks the button: '-' gives 415, '.' gives 416 and any other gives
    // 334.
    const int button = notice == '-' ? 415 : notice == '.' ? 416 : 334;
    m_screen.SendWindowMsg(kCharSelectWnd, kWindowButtonMsg, button);
}

std::string CLoginMode::GetBillingText() const
{
    const std::uint32_t kind = m_billing.values[0];
    const std::uint32_t s = m_billing.values[1];
    const std::uint32_t e = m_billing.values[2];
    // Splits seconds into hours, minutes and seconds: 3725 becomes 1, 2 and 5.
    const auto hms = [](int msgId, std::uint32_t seconds) {
        return FormatMsg(msgId, seconds / 3600, seconds / 60 % 60, seconds % 60);
    };
    switch (kind) {
    case 100:
        // Whole minutes, rounded down: 150 seconds show as 2.
        return FormatMsg(533, s / 60);
    case 200:
        return hms(534, s);
    case 300:
        return MsgText(535);
    case 400:
        // Shows the difference of the two values: 600 and 4200 give 3600 seconds, or one hour.
        return hms(536, e - s);
    case 500:
        // The first value counts when it is not zero; otherwise the second is shown with its own
        // message.
        return s != 0 ? hms(537, s) : hms(538, e);
    case 600:
        return MsgText(539);
    case 700:
        return MsgText(540);
    case 800:
        return MsgText(541);
    default:
        return MsgText(100);
    }
}
