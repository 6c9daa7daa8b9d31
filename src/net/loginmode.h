#pragma once

#include "appmode/loginmodeview.h"
#include "appmode/mode.h"
#include "net/charserverreplies.h"
#include "net/handoffreplies.h"
#include "net/loginreplies.h"
#include "net/loginsession.h"
#include "net/serverrecord.h"
#include "nlib/mstimer.h"
#include "nlib/secretbytes.h"
#include "state/characterrecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CModeMgr;
class CQenConnection;
class ILoginScreen;

// The login mode: from the warning screen through the account server, the server list and
// the character server to the map server's accept, after which it asks the mode manager for
// the game mode. It is a sub-state machine: entering a sub-state (OnChangeState) opens its
// windows, connects and sends; every frame (OnUpdate) polls the connection, dispatches the
// login packets, checks the sub-state's time limit and draws. The login windows talk back
// through SendMsg. The mode borrows the screen, the connection and the mode manager, which
// outlive it. Main thread only; a modal box keeps running OnUpdate, so packets are handled
// and limits apply while it is open, and a next sub-state set meanwhile waits for the box.
class CLoginMode final : public CMode, public ILoginModeView {
public:
    // Sub-states.
    static constexpr int kWarning = 0;
    static constexpr int kAgreement = 1;
    static constexpr int kServiceEntry = 2;
    static constexpr int kLoginWindow = 3;
    static constexpr int kAccountServer = 4;
    static constexpr int kCharServer = 5;
    static constexpr int kServerList = 6;
    static constexpr int kCharSelect = 7;
    static constexpr int kCharMake = 8;
    static constexpr int kEnterWorld = 9;
    static constexpr int kCreateRequest = 10;
    static constexpr int kDeleteRequest = 11;
    static constexpr int kMapServer = 12;
    static constexpr int kSubConnections = 13;
    static constexpr int kSecondCharList = 19;
    static constexpr int kCodeInput = 24;
    static constexpr int kReplayOpen = 25;
    static constexpr int kReplayServerList = 26;
    static constexpr int kReplaySelect = 27;
    static constexpr int kReplayStart = 28;
    static constexpr int kReplayEntry = 29;
    static constexpr int kMapStateChoice = 30;
    static constexpr int kMapStateRequest = 31;
    static constexpr int kOtpLogin = 38;

    // Window ids the mode opens or talks to.
    static constexpr int kServerSelectWnd = 2;
    static constexpr int kLoginWnd = 3;
    static constexpr int kWaitWnd = 6;
    static constexpr int kDialogWnd = 16;
    static constexpr int kNoticeMenuWnd = 18;
    static constexpr int kNoticeConfirmWnd = 20;
    static constexpr int kSecondCharListWnd = 127;
    static constexpr int kRenameWnd = 128;
    static constexpr int kOtpWnd = 180;
    static constexpr int kReplaySelectWnd = 186;
    static constexpr int kPasswordInputWnd = 199;
    static constexpr int kPasswordSetWnd = 200;
    static constexpr int kCharSelectWnd = 277;
    static constexpr int kCharMakeWnd = 278;

    // Box answers.
    static constexpr int kAnswerOk = 167;
    static constexpr int kAnswerYes = 170;
    static constexpr int kAnswerQuit = 252;

    // Field sizes of the texts the windows hand over (the last byte is the terminator).
    static constexpr std::size_t kPasswordBytes = 64;
    static constexpr std::size_t kAccountNameBytes = 64;
    static constexpr std::size_t kMakeNameBytes = 64;
    static constexpr std::size_t kDeleteTextBytes = 128;
    static constexpr std::size_t kCodeTextBytes = 12;
    static constexpr std::size_t kAccountKindBytes = 8;

    static constexpr std::uint32_t kKeepAliveMs = 12000;
    static constexpr std::uint32_t kBillingExtensionMs = 90000;

    CLoginMode(ILoginScreen& screen, CQenConnection& connection, CModeMgr& modeMgr);
    ~CLoginMode() override;

    int OnRun() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
    // The frame without the schedules, the background works and the overlay step; `force`
    // pumps the connection first and runs even when the mode is ending.
    void StepFrame(int force) override;
    std::intptr_t SendMsg(int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0, std::intptr_t value3 = 0,
        std::intptr_t value4 = 0) override;
    void OnChangeState(int subState) override;

    int GetSubState() const override { return m_subState; }
    std::uint32_t GetStateStartMs() const override { return m_stateStartMs; }
    SCharacterRecord& SelectedCharacter() override;
    const SCharacterRecord* FindCharacterInSlot(int slot) override { return FindCharacterBySlot(slot); }
    int GetHighestCharSlot() const override { return GetHighestSlot(this); }
    void SetRecordHairStyle(int slot, int hairStyle) override;
    void SetRecordName(int slot, std::string_view name) override;

    // The top of each round of OnRun: when no modal window is open and a next sub-state is
    // pending, it becomes the current one and is entered. True when one was entered.
    bool EnterPendingSubState();
    // The packet pump, once a frame.
    void ProcessPackets();
    void CheckStateTimeout();
    // The highest slot among the characters of the list (up to the first record with
    // character id 0); -1 without one, 0 for a null mode.
    static int GetHighestSlot(const CLoginMode* mode);
    // Messages 825 to 829 by a server's population count.
    static std::string GetPopulationText(int count);
    // Fills and places the character-notice menu (window 18) with the entry of `notice`
    // ('-', '.' or '/'); without `keep` the menu starts afresh. False when no entry shows.
    bool ShowCharNotice(char notice, bool keep) override;
    // The billing text of the character list's billing block (message 10020).
    std::string GetBillingText() const;
    // The server list of the last login (or the one a replay parked).
    const std::vector<SServerRecord>& Servers() const { return m_servers; }

    // The packet handlers.
    void OnPasswordKey(std::span<const std::uint8_t> challenge);
    void OnLoginAccepted(const SLoginAccepted& accepted);
    void OnLoginRefused(int code, std::string_view text);
    void OnDisconnectReason(int code);
    void OnBillingInfo(std::uint32_t first, std::uint32_t second);
    void OnOtpLoginResult(const SOtpLoginResult& result);
    void OnCharacterPage(const SCharacterList& page);
    void OnDeleteResult(int result);
    void OnDeleteReserved(const SDeleteReply& reply);
    void OnSecondPasswordState(const SSecondPasswordState& state);
    void OnRenameResult(int result, bool secondTable);
    void OnZoneServerAddress(const SZoneServerAddress& address);
    void OnMapServerAccepted(const SMapServerAccepted& accepted);

    // The password field as it is now (all zeros once the last request that needs it went).
    std::span<const std::uint8_t> PasswordField() const { return m_password.bytes; }
    // Set from the login to the character server until its 4 raw bytes were taken.
    bool IsRawAccountIdPending() const { return LoginSession().rawAccountIdPending; }

private:
    using PacketHandler = void (*)(CLoginMode& mode, std::span<const std::uint8_t> packet);
    struct SPacketRoute {
        std::uint16_t id;
        PacketHandler handle;
    };
    struct SConnectionEntry {
        std::string display;
        std::string desc;
    };

    static std::span<const SPacketRoute> Routes();
    static bool IsIgnored(std::uint16_t id);
    void Dispatch(std::uint16_t id, std::span<const std::uint8_t> packet);

    // The frame's steps; `outsideLoop` skips the schedules, the works and the overlay.
    void RunFrame(bool outsideLoop);
    void Draw(bool withOverlay);
    void SendKeepAliveWhenDue();
    // Opens the page where the player pays for more play time, after the server ended it.
    void OpenPaymentPage();

    // Sub-state entries.
    void EnterWarning();
    void EnterAgreement();
    void ShowLicenceText();
    void EnterServiceEntry();
    void EnterLoginWindow();
    void EnterAccountServer();
    void EnterCharServer();
    void EnterServerList();
    void EnterCharSelect();
    void EnterMapServer();
    void EnterSubConnections();
    void EnterMapStateChoice();
    void EnterOtpLogin();
    void EnterReplayOpen();
    void EnterReplaySelect();
    void EnterReplayStart();
    void EnterReplayEntry();
    // The name balloons follow the saved name switch; services 6, 10 and 12 turn it off first.
    void ApplyServiceNameBalloons();
    void SendLoginRequest();
    void ShowConnectionList(int answerMsg, const std::vector<SConnectionEntry>& entries);

    // Message entry pieces.
    void OnAction(std::intptr_t action);
    void OnServerChosen(int index);
    void OnConnectionChosen(int index);
    void OnCharacterChosen();
    void OnMapStateChosen(int index);
    void OnNoticeChosen(int index);

    // Packets of the account, character and map servers that need more than one line.
    void OnLoginQuestion();
    void OnOtpServerNotice(int code);
    void OnCharacterList(std::uint16_t id, const SCharacterList& list);
    void OnPagedListHead(const SPagedListHead& head);
    void OnCharacterCreated(const SCharacterRecord& record);
    void OnCharacterDeleted();
    void OnReservationCancelled(const SDeleteReply& reply);
    void OnMapStateList(const SMapStateList& list);
    void OnSecondPasswordReply(std::uint16_t id, const SSecondPasswordReply& reply);
    void OnRenameCheck(int result);
    void OnCharacterUpdated(const SCharacterRecord& record);
    void OnShutdownNotice(const SShutdownNotice& notice);
    void OnZoneAddressPacket(std::span<const std::uint8_t> packet);

    // Common steps.
    int ShowBox(std::string_view text, int buttons = 0, bool lockText = false);
    int ShowMessage(int msgId) { return ShowBox(MsgText(msgId)); }
    static std::string MsgText(int msgId);
    void GoTo(int subState) { SetPendingSubState(subState); }
    void Quit();
    void Disconnect();
    bool Send(std::vector<std::uint8_t> packet);
    void OnConnectFailed();
    void OpenWaitWindow(int msgId);
    void SetBackground();
    void SetBackgroundPicture(std::string_view name);
    void RestartStateTimer();
    void WipePassword() { m_password.Clear(); }
    void ClearLoginToken();
    // The fixed-size copy of a window's text: at most `fieldBytes - 1` bytes up to its zero.
    static std::string CopyText(std::intptr_t text, std::size_t fieldBytes);
    // The slot the character windows chose: the selected record's slot byte.
    int SelectedSlot() { return SelectedCharacter().bytes[SCharacterRecord::kSlot]; }
    SCharacterRecord* FindCharacterBySlot(int slot);
    SCharacterRecord* FindCharacterById(std::uint32_t charId);
    void RewriteMapName(SCharacterRecord& record);
    void SetCharacterCount();
    void ClearCharacterList();
    void StoreBilling(const SBillingBlock& billing);

    ILoginScreen& m_screen;
    CQenConnection& m_connection;
    CModeMgr& m_modeMgr;

    // The last character-creation attempt: six character values, hair colour, hair style.
    std::array<std::int32_t, 8> m_makeSettings {};
    std::string m_makeName; // text A
    std::string m_deleteText; // text B
    SSecretBytes<kPasswordBytes> m_password;
    std::string m_accountName;
    std::string m_codeText; // text C
    std::string m_accountKind;
    std::string m_billingText; // the answer of message 10020
    std::vector<SServerRecord> m_servers;
    std::vector<SCharacterRecord> m_characters;
    std::size_t m_pagedTotal = 0;
    bool m_deletePending = false;
    SBillingBlock m_billing;
    std::uint32_t m_stateStartMs = 0;
    // What the billing notices added to the current sub-state's time limit.
    std::uint32_t m_stateExtraMs = 0;
    std::string m_backgroundName;
    SMsTimer m_keepAlive;
    int m_wrongPasswordCount = 0;
    int m_wrongSecurityCount = 0;
    std::vector<char> m_notices;
    std::uint32_t m_codeRequestValue = 0;
    std::vector<SConnectionEntry> m_connections;
    std::vector<SConnectionEntry> m_subConnections;
    bool m_connectionsRead = false;
    bool m_subConnectionsRead = false;
    int m_subConnectionIndex = 0;
    std::vector<SMapStateEntry> m_mapStates;
    bool m_otpResultSeen = false;
    bool m_otpWaiting = false;
    bool m_otpNoticeShown = false;
    std::uint32_t m_restrictionSeconds = 0;
};
