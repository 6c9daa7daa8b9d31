/*
 * Handles the account server's replies for the login mode: it answers the password challenge,
 * takes over an accepted login, and turns refusals, disconnect reasons, billing notices and
 * one-time-password results into boxes. An accepted login leaves its values in the global client
 * state, where later sub-states can read them, and moves on to the server list. The failure paths
 * mostly close the connection, show a message found by code, and then set the login window as next
 * sub-state or quit. Boxes are modal and frames keep running under them, so the order of
 * disconnecting, showing and changing state matters throughout.
 */
#include "net/loginmode.h"

#include "appbase/clientinfo.h"
#include "appbase/errormsg.h"
#include "appbase/startupvalues.h"
#include "gamedata/formatmsg.h"
#include "net/clienttypebyte.h"
#include "net/loginrequests.h"
#include "net/loginscreen.h"
#include "platform/clock.h"
#include "platform/shell.h"
#include "state/awayautoreply.h"
#include "state/clientstate.h"

#include <algorithm>
#include <string>

namespace {

// The refusal that brings the count to this value gets the special text; with 3, the first two
// show message 267.
constexpr int kMaxWrongPasswords = 3;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kOkLinkButtons = 5;
constexpr int kYesNoButtons = 2;
constexpr int kPaymentPageMsg = 528;
constexpr int kPortalPaymentPageMsg = 1308;
constexpr int kLockTextOtpResult = 800;
// Shown instead of message 267 at the third wrong password of the Korean service.
constexpr const char* kThirdWrongPasswordText
    = "비밀번호를 3회 잘못입력하였습니다. 비밀번호를 확인해주세요.              클라이언트 실행을 종료합니다.";
constexpr const char* kChangePasswordText = "비밀 번호 변경 후, 다시 접속 해주시기 바랍니다.";

// One row maps an inclusive range of codes to a message; a single code has firstCode equal to
// lastCode. The row { 22, 27, 3440, false } therefore answers code 25 with message 3440.
struct SCodeMessage {
    int firstCode;
    int lastCode;
    int msgId;
    bool fillsText; // the message is a format whose "%s" takes the packet's text
};

// The refusal codes of the account server and their messages; codes 1, 16, 36 and 110 have
// their own steps.
constexpr SCodeMessage kRefusalMessages[] = {
    { 0, 0, 6, false },
    { 2, 2, 8, false },
    { 4, 4, 266, false },
    { 5062, 5062, 266, false },
    { 5, 5, 310, false },
    { 6, 6, 449, true },
    { 7, 7, 439, false },
    { 8, 8, 681, false },
    { 9, 9, 703, false },
    { 10, 10, 704, false },
    { 11, 11, 705, false },
    { 12, 12, 706, false },
    { 13, 13, 707, false },
    { 14, 14, 708, false },
    { 15, 15, 709, false },
    { 19, 19, 1751, false },
    { 20, 20, 1752, false },
    { 21, 21, 1786, false },
    { 5018, 5018, 1786, false },
    { 22, 27, 3440, false },
    { 30, 30, 3440, false },
    { 28, 28, 2731, false },
    { 29, 29, 2732, false },
    { 33, 33, 2682, false },
    { 99, 99, 368, false },
    { 100, 100, 809, true },
    { 101, 101, 810, true },
    { 102, 102, 811, false },
    { 103, 103, 859, false },
    { 104, 104, 860, false },
    { 105, 105, 1372, false },
    { 106, 106, 1293, false },
    { 108, 108, 1393, false },
    { 109, 109, 1394, false },
    { 112, 112, 2410, false },
    { 242, 242, 3439, false },
    { 243, 243, 3687, false },
    { 5011, 5011, 1839, false },
    { 5012, 5012, 823, true },
    { 5013, 5013, 1789, false },
    { 5054, 5054, 1789, false },
    { 5015, 5015, 1840, false },
    { 5017, 5017, 1841, false },
    { 5050, 5050, 1830, false },
    { 5051, 5051, 5, false },
    { 5063, 5063, 1793, false },
    { 5064, 5064, 1794, false },
    { 5014, 5014, 1838, false },
    { 5016, 5016, 1838, false },
    { 5019, 5019, 1838, false },
    { 5021, 5021, 1838, false },
    { 5052, 5053, 1838, false },
    { 5055, 5061, 1838, false },
    { 5300, 5300, 3534, false },
    { 5301, 5301, 3539, false },
};

// The disconnect reasons and their messages; 6 and 107 have their own steps.
constexpr SCodeMessage kDisconnectMessages[] = {
    { 1, 1, 4, false },
    { 2, 2, 5, false },
    { 3, 3, 241, false },
    { 4, 4, 264, false },
    { 5, 5, 305, false },
    { 7, 7, 439, false },
    { 8, 8, 440, false },
    { 9, 9, 529, false },
    { 10, 10, 530, false },
    { 11, 11, 575, false },
    { 12, 12, 576, false },
    { 13, 13, 577, false },
    { 14, 14, 578, false },
    { 16, 16, 606, false },
    { 17, 17, 607, false },
    { 18, 18, 678, false },
    { 100, 100, 1123, false },
    { 101, 101, 1178, false },
    { 102, 102, 1179, false },
    { 103, 103, 1309, false },
    { 104, 104, 1310, false },
    { 105, 105, 1311, false },
    { 108, 108, 1582, false },
    { 109, 109, 1583, false },
    { 110, 110, 1589, false },
    { 113, 113, 2021, false },
    { 114, 114, 2344, false },
    { 116, 116, 3635, false },
};

// Scans in table order and returns the first row whose range holds the code, so overlapping rows
// would be decided by their position. Null means the code has no row, and callers then fall back
// to a general message.
const SCodeMessage* FindCode(std::span<const SCodeMessage> table, int code)
{
    const auto found = std::find_if(table.begin(), table.end(),
        [code](const SCodeMessage& row) { return code >= row.firstCode && code <= row.lastCode; });
    return found != table.end() ? &*found : nullptr;
}

// Appends the number in brackets without a space, so "Refused" with code 12 becomes "Refused(12)".
std::string WithCode(std::string_view text, int code)
{
    return std::string(text) + "(" + std::to_string(code) + ")";
}

// The operator's pages that the login points the player to (help, password change) are its
// home page; without one set, none opens.
void OpenOperatorHomePage()
{
    if (!GetClientInfo().homePage.empty()) {
        plat::OpenUrl(GetClientInfo().homePage);
    }
}

} // namespace

// Answers the server's challenge with a login request built from the typed name and password, then
// drops the password and shows the wait window.
void CLoginMode::OnPasswordKey(std::span<const std::uint8_t> challenge)
{
    const SClientInfo& info = GetClientInfo();
    const std::string_view password = m_password.Text();
    // The identity holds only a view of the password, so m_password must stay intact until the
    // request has been built below.
    const SLoginIdentity identity { static_cast<std::uint32_t>(info.version),
        GetClientTypeByte(info.serviceType, info.serverKind), m_accountName, password };
    // The chosen connection lives in the client state, which outlives this mode (a return to
    // the login window makes the mode anew); without a choice (a hidden account list) the
    // server is told the first connection, as it always was.
    Send(BuildDigestLogin(identity, info.serviceType, challenge, info.secondPasswordScheme,
        std::max(g_clientState.m_login.connectionIndex, 0), g_startup.pcFlag));
    // Must come after the request is built: the view taken above reads this buffer, and wiping
    // earlier would digest a cleared password.
    WipePassword();
    OpenWaitWindow(122);
}

// Copies the login codes, account id and sex into the client state, then leaves the account server
// for the server list.
void CLoginMode::OnLoginAccepted(const SLoginAccepted& accepted)
{
    SLoginValues& login = g_clientState.m_login;
    login.acceptTimeMs = plat::Ms32();
    g_autoReplyText = MsgText(940);
    login.loginCode1 = accepted.loginCode1;
    login.loginCode2 = accepted.loginCode2;
    g_clientState.m_accountId = static_cast<int>(accepted.accountId);
    // The reader has already taken the 10 off a sex byte of 10 or more.
    g_clientState.SetCharSex(accepted.sex);
    login.accountSex = accepted.sex;
    ApplyServiceNameBalloons();
    login.lastLoginAddress = accepted.lastLoginAddress;
    login.lastLoginTime = accepted.lastLoginTime;
    // The token and its flag are replaced only when the packet carries them; otherwise the client
    // state keeps its earlier values.
    if (accepted.hasWebToken) {
        std::copy_n(accepted.webToken.bytes.begin(), login.webToken.size(), login.webToken.begin());
        login.socialNetworkFlag = accepted.snsFlag;
    }
    // A reply without a list leaves the servers already held in place, and the server list
    // sub-state works with those.
    if (accepted.hasServerList) {
        m_servers = accepted.servers;
    }
    Disconnect();
    m_wrongPasswordCount = 0;
    GoTo(kServerList);
}

// Chooses between two ways of telling the player: a branch either shows its own box and leaves
// `shown` empty, or fills `shown` for the common box at the end. Adding a branch that does both
// would show two boxes.
void CLoginMode::OnLoginRefused(int code, std::string_view text)
{
    // Comes before any box, because a modal box keeps running frames that poll the connection.
    Disconnect();
    const bool korea = GetServiceType() == 0;
    std::string shown;
    if (code == 1) {
        if (korea) {
            // Counted before the comparison below, and only for service type 0; the other services
            // get message 267 at each wrong password.
            ++m_wrongPasswordCount;
        }
        if (!korea || m_wrongPasswordCount < kMaxWrongPasswords) {
            shown = MsgText(267);
        } else if (ShowBox(kThirdWrongPasswordText) == kAnswerOk) {
            OpenOperatorHomePage();
        }
    } else if (code == 16) {
        if (korea && ShowBox(kChangePasswordText) == kAnswerOk) {
            OpenOperatorHomePage();
        }
    } else if (code == 36) {
        const std::uint32_t seconds = m_restrictionSeconds;
        // Rounds the part below a full hour up to whole minutes, so a short remainder doesn't show
        // as zero. With 3661 seconds, 61 are left after the hour, and (61 + 59) / 60 gives 2: the
        // text says 1 hour and 2 minutes.
        const std::uint32_t minutes = (seconds % kSecondsPerHour + kSecondsPerMinute - 1) / kSecondsPerMinute;
        shown = FormatMsg(3453, seconds / kSecondsPerHour, minutes);
    } else if (code == 110) {
        if (ShowMessage(2345) == kAnswerOk) {
            plat::OpenUrl(MsgText(2346));
        }
    } else if (const SCodeMessage* row = FindCode(kRefusalMessages, code)) {
        shown = row->fillsText ? FormatMsg(row->msgId, text) : MsgText(row->msgId);
    } else {
        // A code without a row still reaches the player, as message 9 with the number attached, so
        // it can be reported.
        shown = WithCode(MsgText(9), code);
    }
    if (!shown.empty()) {
        ShowBox(shown);
        if (code == 5 || code == 99) {
            SendMsg(MM_QUIT);
        }
    }
    // Returns to the login window only if this client shows one; without it there is nowhere to
    // try again, so the client quits.
    if (g_clientState.m_loginWndShown) {
        GoTo(kLoginWindow);
    } else {
        Quit();
    }
}

void CLoginMode::OpenPaymentPage()
{
    // The Korean service keeps the page in its messages, a portal account's apart; the services
    // that sell their time on the sign-up site send the player there.
    const int service = GetServiceType();
    // Service types other than 0, 1 and 3 open no page.
    if (service == 0) {
        plat::OpenUrl(MsgText(g_clientState.m_isPortalAccount != 0 ? kPortalPaymentPageMsg : kPaymentPageMsg));
    } else if (service == 1 || service == 3) {
        plat::OpenUrl(GetClientInfo().registrationPage);
    }
}

// Reports why the server ended the connection. Unlike the refusals, every text shown through the
// common box carries its code: reason 2 shows message 5 followed by "(2)". Reason 6 asks its own
// question, and reason 107 is silent outside service type 0; both then leave `shown` empty and
// skip the box.
void CLoginMode::OnDisconnectReason(int code)
{
    Disconnect();
    std::string shown;
    if (code == 6) {
        if (ShowBox(MsgText(438), kYesNoButtons) == kAnswerYes) {
            Quit();
            OpenPaymentPage();
        }
    } else if (code == 107) {
        if (GetServiceType() == 0) {
            shown = FormatMsg(1429, 9);
        }
    } else if (const SCodeMessage* row = FindCode(kDisconnectMessages, code)) {
        shown = MsgText(row->msgId);
    } else {
        shown = MsgText(3);
    }
    if (!shown.empty()) {
        ShowBox(WithCode(shown, code));
    }
    if (g_clientState.m_loginWndShown) {
        GoTo(kLoginWindow);
    } else {
        SendMsg(MM_QUIT);
    }
}

// Shows the play time left and then extends the current sub-state's time limit. `first` counts
// minutes and is split into days, hours and minutes: 1501 gives 1501 / 1440 = 1, 1501 / 60 % 24 =
// 1 and 1501 % 60 = 1. `second` is split by 60, so 90 gives 1 and 30.
void CLoginMode::OnBillingInfo(std::uint32_t first, std::uint32_t second)
{
    constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;
    constexpr std::uint32_t kMinusTwo = 0xFFFFFFFEu;
    constexpr std::uint32_t kMinusThree = 0xFFFFFFFDu;
    std::string text;
    // The three top values are markers, not times, and count as such only when both numbers carry
    // the same one. This test must come first, or they would be split up as huge durations.
    if (second == first && (first == kMinusOne || first == kMinusTwo || first == kMinusThree)) {
        text = MsgText(first == kMinusTwo ? 680 : first == kMinusThree ? 1052 : 725) + "\n";
    } else if (first == 0) {
        text = second != 0 ? MsgText(541) + "\n" + FormatMsg(679, second / 60, second % 60) : std::string("\n");
    } else if (second != 0) {
        text = FormatMsg(726, first / 1440, first / 60 % 24, first % 60, second / 60, second % 60);
    } else {
        text = MsgText(533) + "\n" + FormatMsg(677, first / 1440, first / 60 % 24, first % 60);
    }
    ShowBox(text);
    // Restarted after the box has closed, so the time the player spent reading isn't charged to
    // the sub-state.
    m_stateStartMs = plat::Ms32();
    // Assigned rather than added, so several notices in one sub-state still grant 90 seconds,
    // counted from the latest.
    m_stateExtraMs = kBillingExtensionMs;
}

// Result 0 keeps the token and goes on through message 10000, and 400 asks for the one-time
// password. The remaining results show a box, after which 500 allows another try and the others
// return to the login window.
void CLoginMode::OnOtpLoginResult(const SOtpLoginResult& result)
{
    m_otpResultSeen = true;
    const bool secondForm = result.hasText;
    switch (result.result) {
    case 0:
        g_clientState.m_login.loginToken = result.token;
        Disconnect();
        SendMsg(10000);
        return;
    case 400:
        m_screen.CloseWindow(kWaitWnd);
        m_screen.MakeWindow(kOtpWnd);
        m_otpWaiting = true;
        // The player now has to type, so the time limit starts again when the window opens.
        RestartStateTimer();
        return;
    // Only the form with text ends the client here; without text, 900 drops through to the general
    // box with message 1816.
    case 900:
        if (secondForm) {
            ErrorMsg(MsgText(3462));
            OpenOperatorHomePage();
            SendMsg(MM_QUIT);
            return;
        }
        break;
    default:
        break;
    }
    // Result 800 is special only without text: it shows message 3440 with no code. With text it
    // becomes message 1816, "(800)" and the text in square brackets.
    const bool locked = result.result == kLockTextOtpResult && !secondForm;
    int msgId = 1816;
    switch (result.result) {
    case 500:
        msgId = 1752;
        break;
    case 600:
        msgId = 7;
        break;
    case 700:
        msgId = 3252;
        break;
    default:
        msgId = locked ? 3440 : 1816;
        break;
    }
    std::string text = locked ? MsgText(msgId) : WithCode(MsgText(msgId), result.result);
    if (secondForm) {
        text += " [" + result.text + "]";
    }
    if (locked) {
        m_screen.ShowMsgBox(text, kOkLinkButtons, "메세지", 280, 120, true);
    } else {
        ShowBox(text, kOkLinkButtons);
    }
    // With this flag set, the result only informs: windows, connection and sub-state stay as they
    // are.
    if (m_otpNoticeShown) {
        return;
    }
    m_screen.CloseWindow(kWaitWnd);
    // The connection stays open for a new attempt, so only the input window and the time limit are
    // renewed.
    if (result.result == 500) {
        RestartStateTimer();
        m_screen.MakeWindow(kOtpWnd);
        return;
    }
    m_otpResultSeen = false;
    Disconnect();
    RestartStateTimer();
    GoTo(kLoginWindow);
}

void CLoginMode::OnLoginQuestion()
{
    if (ShowBox(MsgText(691), kYesNoButtons) == kAnswerYes) {
        Send(BuildLoginQuestionYes());
        return;
    }
    Disconnect();
    // The flag lives in the login session, not in this connection, so it has to be cleared by hand
    // or it would still be set at the next one.
    LoginSession().rawAccountIdPending = false;
    GoTo(kLoginWindow);
}

void CLoginMode::OnOtpServerNotice(int code)
{
    constexpr int kMessages[] = { 3196, 3197, 3198, 3199, 3200, 3201, 3214 };
    Disconnect();
    // Codes 1 to 7 index the table from zero, and the range check guards that access: code 3 reads
    // entry 2, message 3198. Any other code, zero and negatives included, gives 3202.
    const int msgId = code >= 1 && code <= 7 ? kMessages[code - 1] : 3202;
    ShowBox(WithCode(MsgText(msgId), code));
    LoginSession().rawAccountIdPending = false;
    GoTo(kLoginWindow);
}
