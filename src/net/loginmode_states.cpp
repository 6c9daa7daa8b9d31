/*
 * Carries out the entry into each login state: OnChangeState clears the screen, then the branch
 * for the new state builds windows, connects, sends a request or hands over to the game mode.
 * States that ask a server something open a wait window after sending and return without waiting
 * for the answer. Input passes between states in members such as m_accountName, m_password and
 * m_servers, and in g_clientState and LoginSession(). The servers are reached in turn over the one
 * m_connection, and a failed connection ends the entry before anything is sent.
 */
#include "net/loginmode.h"

#include "appbase/clientinfo.h"
#include "appbase/setupsettings.h"
#include "appbase/startupvalues.h"
#include "appmode/modemgr.h"
#include "gamedata/guildinfo.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/renewquestmgr.h"
#include "net/charserverrequests.h"
#include "net/clienttypebyte.h"
#include "net/localaddresstext.h"
#include "net/loginhooks.h"
#include "net/loginrequests.h"
#include "net/loginscreen.h"
#include "net/loginsession.h"
#include "net/mapserverrequests.h"
#include "net/packetidsequence.h"
#include "net/qenconnection.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "net/serverlistline.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/socket.h"
#include "resource/file.h"
#include "resource/xmlnode.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kWarningPicture = "유저인터페이스\\login_interface\\warning.bmp";
constexpr const char* kWarningPictureKorea = "유저인터페이스\\login_interface\\warning2.bmp";
constexpr const char* kCashCategoryKey = "\\Orvent";
constexpr const char* kCashCategoryValue = "CASH_CATEGORY";
// Window messages of the login windows.
constexpr int kSayTextMsg = 26;
constexpr int kShowListMsg = 40;
constexpr int kAnswerIdMsg = 80;
constexpr int kButtonMsg = 85;
constexpr int kShowExitMsg = 89;
constexpr int kStateButtonMsg = 6;
constexpr int kPasswordFormMsg = 275;
constexpr int kStateDisagreeButton = 184;
constexpr int kAgreeButton = 201;
constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 300;
constexpr int kPasswordInputWnd2 = 198;
constexpr int kCharNoticeWnd = 269;
constexpr int kMsgReplayNotFound = 3150;
constexpr int kMsgReplayUnreadable = 1969;
constexpr int kCancelOnlyBox = 4;

// The password-field cipher keys are settings; a missing one makes the enciphered logins fail.
void ReportMissingCipherKey()
{
    std::fprintf(stderr, "quenmark: the password-field cipher key is not configured; the login is not sent\n");
}

// snprintf cuts a text that is too long for its array and still ends it with a zero, so an
// over-long setting is shortened and cannot overrun SServerAddr. Callers with only an address and
// a port leave addressText empty.
SServerAddr AddressOf(const std::string& ipText, int port, const std::string& addressText = {})
{
    SServerAddr address;
    std::snprintf(address.ipText, sizeof address.ipText, "%s", ipText.c_str());
    address.port = port;
    std::snprintf(address.addressText, sizeof address.addressText, "%s", addressText.c_str());
    return address;
}

// Decides between the two direct logins in SendLoginRequest, once the digest login has been ruled
// out: service types 0, 12 and 18 send the login token, the rest send the password field built by
// BuildPlainLogin.
bool UsesTokenLogin(int serviceType)
{
    return serviceType == 0 || serviceType == 12 || serviceType == 18;
}

} // namespace

// The reset at the top runs for every state, even one without a case below, so each entry starts
// with no window of the last state and with its timer counted from now. Anything that must outlive
// a state change therefore cannot be kept in a window.
void CLoginMode::OnChangeState(int subState)
{
    m_stateStartMs = plat::Ms32();
    m_stateExtraMs = 0;
    m_screen.RemoveAllWindows();
    g_clientState.m_mapEntered = false;
    switch (subState) {
    case kWarning:
        SetBackgroundPicture(GetServiceType() == 0 ? kWarningPictureKorea : kWarningPicture);
        m_screen.MakeWindow(kNoticeConfirmWnd);
        m_screen.SendWindowMsg(kNoticeConfirmWnd, kAnswerIdMsg, 10018);
        break;
    case kAgreement:
        EnterAgreement();
        break;
    case kServiceEntry:
        EnterServiceEntry();
        break;
    case kLoginWindow:
        EnterLoginWindow();
        break;
    case kAccountServer:
        EnterAccountServer();
        break;
    case kCharServer:
        EnterCharServer();
        break;
    case kServerList:
        EnterServerList();
        break;
    case kCharSelect:
        EnterCharSelect();
        break;
    case kCharMake:
        SetBackground();
        m_screen.MakeWindow(kCharMakeWnd);
        break;
    case kEnterWorld:
        SetBackground();
        Send(BuildSelectCharacter(static_cast<std::uint8_t>(SelectedSlot())));
        OpenWaitWindow(122);
        break;
    case kCreateRequest:
        SetBackground();
        Send(BuildCreateCharacter(SelectedCharacter()));
        OpenWaitWindow(123);
        break;
    case kDeleteRequest: {
        SetBackground();
        const SCharacterRecord* record = FindCharacterBySlot(SelectedSlot());
        // An empty slot has no record; the request then carries character id 0 instead of reading
        // through a null pointer.
        const std::uint32_t charId = record ? record->Get<std::uint32_t>(SCharacterRecord::kCharacterId) : 0;
        Send(BuildDeleteCharacter(GetServiceType(), charId, m_deleteText));
        OpenWaitWindow(124);
        break;
    }
    case kMapServer:
        EnterMapServer();
        break;
    case kSubConnections:
        EnterSubConnections();
        break;
    case kSecondCharList:
        g_clientState.SetAmmoIndex(0);
        SetBackground();
        m_screen.MakeWindow(kSecondCharListWnd);
        break;
    case kCodeInput:
        m_screen.MakeWindow(kOtpWnd);
        break;
    case kReplayOpen:
        EnterReplayOpen();
        break;
    case kReplayServerList:
        // The server list parked while the replays were shown comes back; then as 27.
        if (g_ReplayFileList) {
            // The list must be back in m_servers before EnterReplaySelect runs, because that
            // method parks m_servers again. In the other order the saved list would be overwritten
            // by whatever m_servers held at that moment.
            m_servers = g_ReplayFileList->ParkedServerList();
        }
        SendMsg(10026);
        EnterReplaySelect();
        break;
    case kReplaySelect:
        EnterReplaySelect();
        break;
    case kReplayStart:
        EnterReplayStart();
        break;
    case kReplayEntry:
        EnterReplayEntry();
        break;
    case kMapStateChoice:
        EnterMapStateChoice();
        break;
    case kMapStateRequest:
        // front() on an empty vector is undefined, so with no map states the request carries index
        // 0.
        Send(BuildMapStateChoice(static_cast<std::uint8_t>(SelectedSlot()),
            static_cast<std::uint8_t>(m_mapStates.empty() ? 0 : m_mapStates.front().index)));
        break;
    case kOtpLogin:
        EnterOtpLogin();
        break;
    default:
        break;
    }
}

void CLoginMode::EnterAgreement()
{
    m_screen.MakeWindow(kDialogWnd);
    // Sized before the buttons come: they line up from the dialog's right edge.
    m_screen.ResizeWindow(kDialogWnd, kDialogWidth, kDialogHeight);
    // The place is laid out for a 640x480 area that is centred on the screen. At 1024x768 the
    // dialog goes to x = 192 + 120 = 312 and y = 144 + 90 = 234.
    m_screen.MoveWindow(kDialogWnd, (m_screen.ScreenWidth() - 640) / 2 + 120, (m_screen.ScreenHeight() - 480) / 2 + 90);
    // Window messages carry integers, so the button names travel as pointers cast to one. String
    // literals last for the whole run, which keeps these pointers valid after the call.
    m_screen.SendWindowMsg(kDialogWnd, kButtonMsg, kStateDisagreeButton, reinterpret_cast<std::intptr_t>("btn_disagree"));
    m_screen.SendWindowMsg(kDialogWnd, kButtonMsg, kAgreeButton, reinterpret_cast<std::intptr_t>("btn_agree"));
    ShowLicenceText();
    m_screen.SendWindowMsg(kDialogWnd, kAnswerIdMsg, 10018);
}

// The install's licence text is the agreement the player accepts. Its name climbs out of the
// data folder, so it sits in the install root; an install without one shows the two buttons only.
void CLoginMode::ShowLicenceText()
{
    CFile licence;
    if (!licence.Open(kLicenceFile, CFile::kModeRead)) {
        return;
    }
    const std::uint32_t sizeBytes = licence.GetSize();
    const std::uint8_t* bytes = licence.Advance(sizeBytes);
    // A null from Advance gives an empty text, not a read of sizeBytes from nowhere. The copy also
    // supplies the ending zero that the file's bytes need not have and that c_str() promises.
    const std::string text(reinterpret_cast<const char*>(bytes), bytes ? sizeBytes : 0);
    const int lineBytes = GetServiceType() == 6 ? 53 : 58;
    // The pointer is good only until this method returns, since text is a local.
    m_screen.SendWindowMsg(kDialogWnd, kSayTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, lineBytes);
}

// Fills the selection window for both the connections and the subconnections; answerMsg, 10019 or
// 10022, is what differs between the two uses besides the entries. The window is made before
// anything is sent to it, and the show message follows the last line. An empty list still opens
// the window.
void CLoginMode::ShowConnectionList(int answerMsg, const std::vector<SConnectionEntry>& entries)
{
    m_screen.MakeWindow(kServerSelectWnd);
    m_screen.SendWindowMsg(kServerSelectWnd, kAnswerIdMsg, answerMsg, reinterpret_cast<std::intptr_t>("NUMACCOUNT"));
    for (const SConnectionEntry& entry : entries) {
        m_screen.AddListLine(kServerSelectWnd, entry.display, entry.desc);
    }
    m_screen.SendWindowMsg(kServerSelectWnd, kShowListMsg);
    m_screen.SendWindowMsg(kServerSelectWnd, kShowExitMsg);
}

void CLoginMode::EnterServiceEntry()
{
    if (!m_connectionsRead) {
        // Set before the reading starts, so the entries are read once even when there is no client
        // info or no connection in it. Without the flag, each return to this state would append
        // the same entries again.
        m_connectionsRead = true;
        XMLNode* root = GetClientInfoRoot();
        for (XMLNode* node = root ? root->FindChild("connection") : nullptr; node;
             node = node->NextSibling("connection")) {
            XMLNode* display = node->FindChild("display");
            XMLNode* desc = node->FindChild("desc");
            // An entry lacking a display or desc node is kept with empty texts, so its place in
            // the list stays the place of its connection node. EnterSubConnections counts
            // connection nodes in this same order.
            m_connections.push_back(
                { display ? display->GetText() : std::string(), desc ? desc->GetText() : std::string() });
        }
    }
    // With the list hidden no window is made and message 28 goes out in its place. The check comes
    // after the reading, so m_connections is filled either way.
    if (GetClientInfo().hideAccountList) {
        SendMsg(28);
        return;
    }
    ShowConnectionList(10019, m_connections);
}

void CLoginMode::EnterSubConnections()
{
    if (!m_subConnectionsRead) {
        m_subConnectionsRead = true;
        XMLNode* root = GetClientInfoRoot();
        XMLNode* connection = root ? root->FindChild("connection") : nullptr;
        // Index 0 stays on the first connection and index 2 takes two steps to the third. Running
        // past the last one leaves a null pointer, and then no subconnection is read.
        for (int i = 0; connection && i < g_clientState.m_login.connectionIndex; ++i) {
            connection = connection->NextSibling("connection");
        }
        for (XMLNode* node = connection ? connection->FindChild("subconnection") : nullptr; node;
             node = node->NextSibling("subconnection")) {
            XMLNode* display = node->FindChild("display");
            XMLNode* desc = node->FindChild("desc");
            m_subConnections.push_back(
                { display ? display->GetText() : std::string(), desc ? desc->GetText() : std::string() });
        }
    }
    if (GetClientInfo().hideAccountList) {
        SendMsg(28);
        return;
    }
    ShowConnectionList(10022, m_subConnections);
}

void CLoginMode::EnterLoginWindow()
{
    LoginHooks().onEnterLoginWindow.Run();
    g_GuildInfo.ClearMembers();
    SetBackground();
    // The first entry skips this block, so a login token that is already there is left for
    // SendLoginRequest. Later entries drop what the previous attempt left behind: the pending
    // account id, the one-time-password flags and the token.
    if (g_clientState.m_loginWndShown) {
        RestartStateTimer();
        LoginSession().rawAccountIdPending = false;
        m_otpResultSeen = false;
        m_otpWaiting = false;
        ClearLoginToken();
    }
    g_clientState.m_loginWndShown = 1;
    if (!m_screen.HasWindow(kLoginWnd)) {
        m_screen.MakeWindow(kLoginWnd);
    }
}

void CLoginMode::EnterAccountServer()
{
    LoginHooks().onAccountServerConnect.Run();
    if (g_PlayerNameDictionary) {
        g_PlayerNameDictionary->Clear();
    }
    SetBackground();
    const SClientInfo& info = GetClientInfo();
    // The connection's domain, a host and a port, names the account server in place of the
    // address and port when it is given.
    SServerAddr address = AddressOf(info.address, std::atoi(info.port.c_str()), info.domain);
    if (!m_connection.Connect(address)) {
        OnConnectFailed();
        return;
    }
    // Advanced after the connection is up and before the first packet is sent. The character
    // server entry passes 2 as well, while the map server entry passes 1.
    if (g_PacketIdSequence) {
        g_PacketIdSequence->Next(2);
    }
    SendLoginRequest();
}

// Sends one of three logins, with the digest login checked first, then the token login, then the
// plain one. The identity is built around a view of m_password, so WipePassword may run only after
// the request bytes have been built.
void CLoginMode::SendLoginRequest()
{
    const SClientInfo& info = GetClientInfo();
    const std::string_view password = m_password.Text();
    const SLoginIdentity identity { static_cast<std::uint32_t>(info.version),
        GetClientTypeByte(info.serviceType, info.serverKind), m_accountName, password };
    // The digest cannot be computed until the server has sent its challenge, so only the key
    // request goes out here. The password stays in m_password on this path; the other two wipe it
    // before they return.
    if (info.passwordEncrypt || info.secondPasswordScheme) {
        Send(BuildPasswordKeyRequest());
        OpenWaitWindow(122);
        return;
    }
    if (UsesTokenLogin(info.serviceType)) {
        Send(BuildTokenLogin(identity, FormatHardwareAddressText(plat::FirstHardwareAddress()), LocalIpv4Text(),
            g_clientState.m_login.loginToken.View()));
        // The token is in the packet by now. Another attempt finds no token unless one has been
        // set again.
        ClearLoginToken();
    } else {
        std::optional<std::vector<std::uint8_t>> request = BuildPlainLogin(identity, info.serviceType);
        // Only service types 4 and 7 encipher the field, so only they can come back empty. The
        // password is wiped on that path too, before the failure is reported.
        if (!request) {
            WipePassword();
            ReportMissingCipherKey();
            OnConnectFailed();
            return;
        }
        Send(std::move(*request));
    }
    WipePassword();
    OpenWaitWindow(122);
}

void CLoginMode::EnterCharServer()
{
    SetBackground();
    LoginHooks().onCharServerConnect.Run();
    // The same m_connection served the account server, so that link is closed before the character
    // server is connected.
    Disconnect();
    if (!m_connection.Connect(LoginSession().charServer)) {
        OnConnectFailed();
        return;
    }
    if (g_PacketIdSequence) {
        g_PacketIdSequence->Next(2);
    }
    // Set before the request is sent, so the flag is already in place when the answer can arrive.
    // EnterLoginWindow takes it back when the player returns there.
    LoginSession().rawAccountIdPending = true;
    const SLoginValues& login = g_clientState.m_login;
    Send(BuildCharServerLogin(static_cast<std::uint32_t>(g_clientState.m_accountId), login.loginCode1, login.loginCode2,
        static_cast<std::uint8_t>(login.accountSex)));
    OpenWaitWindow(122);
}

void CLoginMode::EnterServerList()
{
    if (g_ReplayMgr) {
        g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    }
    SetBackground();
    m_screen.MakeWindow(kServerSelectWnd);
    m_screen.SendWindowMsg(kServerSelectWnd, kAnswerIdMsg, 10003, reinterpret_cast<std::intptr_t>("NUMSERVER"));
    // Lines are added in the order of m_servers, which lets a line's position stand for the
    // record's index.
    for (const SServerRecord& server : m_servers) {
        m_screen.AddListLine(kServerSelectWnd, MakeServerListLine(server), {});
    }
    m_screen.SendWindowMsg(kServerSelectWnd, kShowListMsg);
}

void CLoginMode::EnterReplayOpen()
{
    // Only a result of 1 counts as opened. Any other result, or no file list at all, shows the box
    // and goes back through kReplayServerList, which also restores the parked servers.
    if (g_ReplayFileList && g_ReplayFileList->OpenFile(CReplayMgr::kFileRead) == 1) {
        GoTo(kReplayStart);
        return;
    }
    ShowBox(MsgText(kMsgReplayNotFound), kCancelOnlyBox);
    GoTo(kReplayServerList);
}

void CLoginMode::EnterReplaySelect()
{
    SetBackground();
    m_screen.MakeWindow(kReplaySelectWnd);
    if (g_ReplayFileList) {
        // Refreshed on each entry, so that files added or removed since the last visit show up
        // correctly in the list.
        g_ReplayFileList->Refresh();
        for (const CReplayFileList::SEntry& entry : g_ReplayFileList->Entries()) {
            m_screen.AddListLine(kReplaySelectWnd, entry.fileName, {});
        }
    }
    m_screen.SendWindowMsg(kReplaySelectWnd, kShowListMsg);
    if (g_ReplayFileList) {
        // Gives kReplayServerList a list to bring back.
        g_ReplayFileList->ParkServerList(m_servers);
    }
}

// The replay's map comes from the file: a name that is no plain file name refuses the replay
// as an unreadable one, and the selection comes back.
void CLoginMode::EnterReplayStart()
{
    // A missing replay manager and a refused replay both end as an empty optional, so one branch
    // handles the two. That branch has to test g_ReplayMgr again before closing the file.
    const std::optional<std::string> world
        = g_ReplayMgr ? g_ReplayMgr->StartPlayback(g_clientState) : std::optional<std::string>();
    if (!world) {
        if (g_ReplayMgr) {
            g_ReplayMgr->CloseFile();
        }
        ShowMessage(kMsgReplayUnreadable);
        GoTo(kReplayServerList);
        return;
    }
    g_clientState.m_firstMapAfterLogin = true;
    // Switch is given the next mode and its map, and StopLoop then ends the loop of this one;
    // leaving the login takes both.
    m_modeMgr.Switch(CModeMgr::kGameMode, *world);
    StopLoop();
}

void CLoginMode::EnterReplayEntry()
{
    ApplyServiceNameBalloons();
    if (g_ReplayFileList) {
        g_ReplayFileList->SetReplayMgr(g_ReplayMgr);
    }
    // Uses this picture for every service type, unlike kWarning, which chooses by type. The answer
    // number 10026 is the one kReplayServerList sends by itself.
    SetBackgroundPicture(kWarningPictureKorea);
    m_screen.MakeWindow(kNoticeConfirmWnd);
    m_screen.SendWindowMsg(kNoticeConfirmWnd, kAnswerIdMsg, 10026);
}

// Service types 6, 10 and 12 overwrite the stored name setting with 0, whatever it was; the others
// keep it. Both balloon options then follow that single flag.
void CLoginMode::ApplyServiceNameBalloons()
{
    const int serviceType = GetServiceType();
    if (serviceType == 6 || serviceType == 10 || serviceType == 12) {
        g_clientState.m_cmdShowName = 0;
    }
    const bool showName = g_clientState.m_cmdShowName != 0;
    SetNameBalloonOptions(showName, showName);
}

// Empties what the last character left in the shared client state, so that the next one does not
// inherit its shop, storage or equipment. The security password window is opened last, over the
// finished selection screen.
void CLoginMode::EnterCharSelect()
{
    g_clientState.SetAmmoIndex(0);
    LoginHooks().onEnterCharacterSelection.Run();
    // The next character starts with an empty mailbox, and with no quests until its map
    // server sends them.
    if (g_VamelSystemMgr) {
        g_VamelSystemMgr->Clear();
    }
    if (g_RenewQuestMgr) {
        g_RenewQuestMgr->ClearOngoingQuests();
    }
    SetBackground();
    m_screen.MakeWindow(kCharSelectWnd);
    g_clientState.ResetBuyingStoreList();
    g_clientState.ClearBuyingStoreSelection(1, 1, 1);
    // The items of a mail being written go back first, so that no attachment is left to come
    // back into the next character's inventory.
    g_clientState.ReturnMailAttachments();
    g_clientState.ClearMyShopMakeList();
    g_clientState.ClearEquipSlots();
    g_clientState.ClearCostumeEquipSlots();
    g_clientState.ClearStorageList();
    g_clientState.ClearSwapSetSlots();
    g_clientState.ClearSwapCostumeSlots();
    m_screen.CloseWindow(kPasswordInputWnd2);
    m_screen.CloseWindow(kCharNoticeWnd);
    SLoginValues& login = g_clientState.m_login;
    // The key pad reads the setting flag when it is made: the flag goes first.
    switch (login.securityState) {
    // States 2 and 3 open the input window with the setting flag off; 4 and 5 open the setting
    // window with it on. States 3 and 4 also send kPasswordFormMsg. With any other value only the
    // character selection is shown.
    case 2:
    case 3:
        SetBackground();
        login.settingSecurityPassword = false;
        m_screen.MakeWindow(kPasswordInputWnd);
        if (login.securityState == 3) {
            m_screen.SendWindowMsg(kPasswordInputWnd, kStateButtonMsg, kPasswordFormMsg);
        }
        break;
    case 4:
        SetBackground();
        login.settingSecurityPassword = true;
        m_screen.MakeWindow(kPasswordSetWnd);
        m_screen.SendWindowMsg(kPasswordSetWnd, kStateButtonMsg, kPasswordFormMsg);
        m_screen.SendWindowMsg(kPasswordSetWnd, kStateButtonMsg, kAnswerOk, 1);
        break;
    case 5:
        SetBackground();
        login.settingSecurityPassword = true;
        m_screen.MakeWindow(kPasswordSetWnd);
        break;
    default:
        break;
    }
}

void CLoginMode::EnterMapServer()
{
    LoginHooks().onMapServerConnect.Run();
    SetBackground();
    if (!m_connection.Connect(LoginSession().mapServer)) {
        OnConnectFailed();
        return;
    }
    if (g_PacketIdSequence) {
        g_PacketIdSequence->Next(1);
    }
    plat::RegistryStore& registry = plat::Registry();
    const std::string key = ProgramSubkey(kCashCategoryKey);
    // Creating a key under the machine root can fail for a process without the rights to it. Then
    // only the value is skipped and the login goes on.
    if (registry.CreateKey(plat::RegRoot::Machine, key)) {
        registry.SetNumber32(plat::RegRoot::Machine, key, kCashCategoryValue, 0);
    }
    const SLoginValues& login = g_clientState.m_login;
    // Of the two login codes only the first is sent here. The sex is the character's, where the
    // character server was given the account's.
    Send(BuildMapServerLogin(static_cast<std::uint32_t>(g_clientState.m_accountId),
        static_cast<std::uint32_t>(g_clientState.m_charId), login.loginCode1, plat::Ms32(),
        static_cast<std::uint8_t>(g_clientState.GetCharSex())));
    m_connection.SetHold(true);
    OpenWaitWindow(122);
}

void CLoginMode::EnterMapStateChoice()
{
    m_screen.MakeWindow(kServerSelectWnd);
    m_screen.SendWindowMsg(kServerSelectWnd, kAnswerIdMsg, 10028, reinterpret_cast<std::intptr_t>("NUMZONE"));
    for (const SMapStateEntry& entry : m_mapStates) {
        // The display name is looked up by the rsw name, so the entry's map name is converted
        // first.
        m_screen.AddListLine(
            kServerSelectWnd, CClientState::GetMapDisplayName(CClientState::MakeRswName(entry.mapName)), {});
    }
}

void CLoginMode::EnterOtpLogin()
{
    const SClientInfo& info = GetClientInfo();
    // A failure here does not go through OnConnectFailed: it shows message 1 and returns to the
    // login window, unless the answer was to quit.
    if (!m_connection.Connect(AddressOf(info.secondAddress, info.secondPort))) {
        Disconnect();
        if (ShowMessage(1) != kAnswerQuit) {
            GoTo(kLoginWindow);
        }
        return;
    }
    const std::string_view password = m_password.Text();
    std::optional<std::vector<std::uint8_t>> request = BuildOtpLogin(m_accountName, password, m_accountKind);
    // Wiped before the result is looked at, so neither outcome leaves the password behind. The
    // request, if there is one, holds the enciphered field and no longer needs the view.
    WipePassword();
    if (!request) {
        ReportMissingCipherKey();
        OnConnectFailed();
        return;
    }
    Send(std::move(*request));
    // Connecting may have taken a while; restarting the timer counts the wait from the sending of
    // the request, not from the entry into the state.
    RestartStateTimer();
    OpenWaitWindow(122);
}
