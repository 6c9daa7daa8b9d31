/*
 * Runs the login as a state machine: each loop pass first enters a requested sub-state, then runs
 * one frame that handles window messages, packets, keep-alives, screen input, time limits and
 * drawing. A message box runs frames of its own while it waits for an answer, so packets and
 * timers go on beneath the code that opened it. That code must expect the running flag, the lists
 * and the pending sub-state to have changed when the box returns. The character list belongs to
 * the mode, while its count is copied to the client state.
 */
#include "net/loginmode.h"

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "appbase/appstate.h"
#include "appbase/clientinfo.h"
#include "appbase/framepacer.h"
#include "appbase/mouse.h"
#include "appbase/soundmgr.h"
#include "appbase/startupvalues.h"
#include "appbase/timescheduler.h"
#include "appmode/modehooks.h"
#include "appmode/modemgr.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "net/charserverrequests.h"
#include "net/loginhooks.h"
#include "net/loginscreen.h"
#include "net/loginsession.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Has to be at least CConnection::kPacketBufferBytes, the size ReadPacket demands of its buffer.
constexpr std::size_t kPacketBufferBytes = 65536;
constexpr std::size_t kRawAccountIdBytes = 4;
constexpr std::uint16_t kMapServerAccepted = 0x0073;
constexpr std::uint16_t kMapServerAcceptedExtended = 0x02EB;
constexpr const char* kLoginMusic = "bgm\\01.mp3";
constexpr const char* kMsgBoxCaption = "메시지";
constexpr int kMsgBoxWidth = 280;
constexpr int kMsgBoxHeight = 120;
constexpr std::uint32_t kAccountServerLimitMs = 15000;
constexpr std::uint32_t kAccountServerLongLimitMs = 120000;
constexpr std::uint32_t kCharServerLimitMs = 80000;
constexpr std::uint32_t kServerListLimitMs = 15000;
constexpr std::uint32_t kMapServerLimitMs = 15000;
constexpr std::uint32_t kOtpCodeLimitMs = 60000;
constexpr std::uint32_t kOtpLoginLimitMs = 80000;
constexpr int kWaitWndCloseMsg = 88;
constexpr int kNoticeMenuEntries = 3;

// The services that draw the tiled login background.
bool DrawsLoginBackground(int serviceType)
{
    switch (serviceType) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 14:
    case 20:
        return true;
    default:
        return false;
    }
}

bool HasLongAccountWait(int serviceType)
{
    return serviceType == 5 || serviceType == 7;
}

} // namespace

CLoginMode::CLoginMode(ILoginScreen& screen, CQenConnection& connection, CModeMgr& modeMgr)
    : m_screen(screen)
    , m_connection(connection)
    , m_modeMgr(modeMgr)
{
    m_keepAlive.Start(plat::Ms32(), kKeepAliveMs);
    // Up to this many records can be appended without a reallocation, which would leave pointers
    // from the Find functions dangling.
    m_characters.reserve(kMaxCharacterRecords);
}

CLoginMode::~CLoginMode()
{
    WipePassword();
    // Cleared only while it still points here, so a mode that has since taken over the view keeps
    // it.
    if (GetLoginModeView() == this) {
        SetLoginModeView(nullptr);
    }
}

SCharacterRecord& CLoginMode::SelectedCharacter()
{
    return LoginSession().selectedCharacter;
}

// A slot without a record changes nothing; the style is narrowed to the record's 16-bit field.
void CLoginMode::SetRecordHairStyle(int slot, int hairStyle)
{
    if (SCharacterRecord* record = FindCharacterBySlot(slot)) {
        record->Set<std::int16_t>(SCharacterRecord::kLook1, static_cast<std::int16_t>(hairStyle));
    }
}

void CLoginMode::SetRecordName(int slot, std::string_view name)
{
    if (SCharacterRecord* record = FindCharacterBySlot(slot)) {
        record->SetName(name);
    }
}

void CLoginMode::OnInit(const char* /*worldName*/)
{
    if (g_SoundMgr) {
        g_SoundMgr->StopBgm();
    }
    m_makeSettings = { 5, 5, 5, 5, 5, 5, 0, 1 };
    m_makeName.clear();
    m_deleteText.clear();
    m_backgroundName.clear();
    m_running = true;
    // -1 means that no change of sub-state is waiting.
    m_pendingSubState = -1;
    m_subState = g_startup.loginFirstSubState;
    m_subStateFrames = 0;
    // The screen fades in from black, and the music from the silence the last mode's fade-out
    // left.
    StartFadeIn();
    SetLoginModeView(this);
    OnChangeState(m_subState);
    // The configured first sub-state serves one start only; the next start of the mode opens at
    // the login window unless the value is set again.
    g_startup.loginFirstSubState = kLoginWindow;
    LoginHooks().onLoginInit.Run();
    // The character played last must leave nothing behind: its party, friends, shop, trade and
    // storage lists go, as the guild record and the cash shop's tabs do.
    g_clientState.ResetPlayLists();
    g_GuildInfo.Clear();
    g_clientState.PreloadCommonSprites();
    g_clientState.ClearCashShopTabs();
    g_clientState.ClearShortcutSlots();
    g_clientState.ClearShortcutData();
    g_clientState.m_favoritesSorted = 0;
    g_clientState.m_inventoryExpansion = 0;
    if (g_SoundMgr && g_SoundMgr->IsMusicOn()) {
        g_SoundMgr->PlayBgm(kLoginMusic, 1);
    }
    m_billing = {};
    m_servers.clear();
    m_characters.clear();
    g_clientState.m_charCount = 0;
    m_otpResultSeen = m_otpWaiting = m_otpNoticeShown = false;
    m_restrictionSeconds = 0;
}

int CLoginMode::OnRun()
{
    while (m_running && m_modeMgr.IsRunning() && !g_app.quitRequested) {
        EnterPendingSubState();
        OnUpdate();
        // Counted after the update, so the first loop frame of a sub-state sees 0. StepFrame does
        // not add to it.
        ++m_subStateFrames;
    }
    FadeOut(false);
    return 1;
}

bool CLoginMode::EnterPendingSubState()
{
    // A request made under a modal box is kept, not dropped; the first pass after the box closes
    // takes it.
    if (m_screen.IsModalOpen() || m_pendingSubState == -1) {
        return false;
    }
    m_subState = m_pendingSubState;
    m_subStateFrames = 0;
    // Emptied before OnChangeState, so a request made while entering the sub-state survives for
    // the next pass.
    m_pendingSubState = -1;
    OnChangeState(m_subState);
    return true;
}

void CLoginMode::OnExit()
{
    if (g_SoundMgr) {
        g_SoundMgr->StopAllEffects();
    }
    InstanceCResMgr().UnloadUnreferenced();
    if (g_Renderer) {
        g_Renderer->ResetLists();
        // The cache knows an image by its address: a sprite loaded later at a freed one's
        // address would otherwise show the old picture.
        g_Renderer->FlushSpriteCache();
    }
    WipePassword();
    LoginHooks().onLoginExit.Run();
    if (GetLoginModeView() == this) {
        SetLoginModeView(nullptr);
    }
}

void CLoginMode::OnUpdate()
{
    RunFrame(false);
}

// Runs one frame for code that waits outside the loop. A forced step also pumps the connection and
// goes ahead after the mode has stopped; an unforced one then does nothing.
void CLoginMode::StepFrame(int force)
{
    if (force) {
        m_connection.Pump();
    } else if (!m_running || !m_modeMgr.IsRunning()) {
        return;
    }
    RunFrame(true);
}

void CLoginMode::RunFrame(bool outsideLoop)
{
    PumpWindowMessages();
    ProcessPackets();
    SendKeepAliveWhenDue();
    g_mouse.Update();
    m_screen.OnProcess();
    // The packet and window handling above may have ended the mode, so the flag is read again
    // before a time limit can open a box.
    if (m_running) {
        CheckStateTimeout();
        UpdateBalloonText();
    }
    // Scheduled work and frame hooks run only in the loop's own frames, so a step that itself
    // waits in nested frames is not entered again.
    if (!outsideLoop) {
        if (g_TimeScheduler) {
            g_TimeScheduler->Process();
        }
        LoginHooks().onFrame.Run();
    }
    // Restored surfaces come back without their contents, so the windows are redrawn and the
    // wallpaper is set again from the remembered name.
    if (g_app.restoreNeeded) {
        g_app.restoreNeeded = false;
        g_3dDevice.RestoreAllSurfaces();
        m_screen.InvalidateAll();
        m_screen.SetWallpaper(m_backgroundName);
    }
    // An inactive full-screen program skips only drawing and the screenshot; packets, keep-alives
    // and time limits have already been handled.
    if (!g_app.active && g_3dDevice.IsFullScreen()) {
        return;
    }
    if (IsFrameDue()) {
        Draw(!outsideLoop);
    }
    SaveScreenShot();
}

void CLoginMode::Draw(bool withOverlay)
{
    if (g_Renderer) {
        g_Renderer->Clear(true);
    }
    m_screen.ProcessWindows();
    // With the tiled background the wallpaper is centred only on the warning screen; the other
    // services centre it in every sub-state.
    if (DrawsLoginBackground(GetServiceType())) {
        m_screen.DrawLoginBackground();
        if (m_subState == kWarning) {
            m_screen.CenterWallpaper();
        }
    } else {
        m_screen.CenterWallpaper();
    }
    m_screen.RenderWallpaper();
    DrawMouseCursor();
    DrawFadeIn();
    if (g_Renderer && g_Renderer->DrawScene()) {
        // The overlay comes after the scene and before the flip, so it lies on top in the picture
        // being shown.
        if (withOverlay) {
            m_screen.RunOverlayStep();
        }
        g_Renderer->Flip(false);
    }
}

void CLoginMode::SendKeepAliveWhenDue()
{
    // Outside these four sub-states the timer is left alone and may run out; entering one of them
    // then sends a keep-alive at once.
    if (m_subState != kCharSelect && m_subState != kCharMake && m_subState != kDeleteRequest
        && m_subState != kSecondCharList) {
        return;
    }
    const std::uint32_t now = plat::Ms32();
    if (!m_keepAlive.IsDue(now)) {
        return;
    }
    // Counted from now, not from the missed due time, so a long stall gives one keep-alive and not
    // a burst.
    m_keepAlive.Start(now, kKeepAliveMs);
    Send(BuildKeepAlive(static_cast<std::uint32_t>(g_clientState.m_accountId)));
}

void CLoginMode::CheckStateTimeout()
{
    const std::uint32_t elapsed = plat::MsSince(plat::Ms32(), m_stateStartMs);
    const auto passed = [&](std::uint32_t limitMs) {
        // Added in 64 bits because a large extra could wrap a 32-bit sum: 15000 + 4294960000 would
        // become 7704 and end the wait far too early.
        return static_cast<std::uint64_t>(elapsed) >= static_cast<std::uint64_t>(limitMs) + m_stateExtraMs;
    };
    switch (m_subState) {
    case kAccountServer: {
        // A long wait has two stages: after 15 s the wait window closes, and only after 120 s is
        // the timeout message sent. The HasWindow test keeps the close from repeating on later
        // frames.
        const bool longWait = HasLongAccountWait(GetServiceType());
        if (longWait && passed(kAccountServerLimitMs) && m_screen.HasWindow(kWaitWnd)) {
            m_screen.SendWindowMsg(kWaitWnd, kWaitWndCloseMsg);
            m_screen.CloseWindow(kWaitWnd);
        }
        // This case does not restart the timer, so the handling of 10021 has to do that or leave
        // the sub-state; otherwise the message is sent again on the next frame.
        if (passed(longWait ? kAccountServerLongLimitMs : kAccountServerLimitMs)) {
            SendMsg(10021);
        }
        break;
    }
    case kCharServer:
    case kMapServer:
        if (passed(m_subState == kCharServer ? kCharServerLimitMs : kMapServerLimitMs)) {
            Disconnect();
            // Restarted before the box: the box's own frames must not run out the limit again.
            RestartStateTimer();
            if (ShowMessage(1) != kAnswerQuit) {
                // Left set, the flag would make ProcessPackets take the first four bytes of the
                // next link as a raw account id.
                LoginSession().rawAccountIdPending = false;
                GoTo(kLoginWindow);
            }
        }
        break;
    case kServerList:
        if (passed(kServerListLimitMs)) {
            Disconnect();
            RestartStateTimer();
            // Here an answer other than quit ends the login; there is no return to the login
            // window as in the cases above.
            if (ShowMessage(1) != kAnswerQuit) {
                Quit();
            }
        }
        break;
    case kOtpLogin:
        if (m_otpWaiting) {
            if (!passed(kOtpCodeLimitMs)) {
                break;
            }
            Disconnect();
            // With a result seen, the player must confirm a box before the login window returns;
            // without one the return is silent.
            if (m_otpResultSeen && m_otpWaiting) {
                m_otpNoticeShown = true;
                // The modal test comes first because the box's own frames pass through here with
                // the limit still exceeded, and each would open another box. Any answer but OK
                // leaves the timer expired, so the next frame asks again.
                if (m_screen.IsModalOpen() || ShowMessage(3350) != kAnswerOk) {
                    break;
                }
                m_otpWaiting = false;
                m_otpNoticeShown = false;
            }
        } else {
            if (!passed(kOtpLoginLimitMs)) {
                break;
            }
            Disconnect();
            if (!m_otpResultSeen && ShowMessage(3440) != kAnswerOk) {
                break;
            }
        }
        m_otpResultSeen = false;
        RestartStateTimer();
        GoTo(kLoginWindow);
        break;
    default:
        break;
    }
}

void CLoginMode::ProcessPackets()
{
    if (g_startup.replay) {
        return;
    }
    // Local to the call, because a handler may open a box whose frames read further packets here
    // while the outer packet is still in use; a shared buffer would be overwritten under it.
    std::vector<std::uint8_t> buffer(kPacketBufferBytes);
    // A broken link reads as broken until the next connect; the mode reports the break its
    // own poll finds, once, and waits on a closed link by its sub-states' timers.
    if (m_connection.IsConnected() && !m_connection.Poll()) {
        SendMsg(1);
    }
    if (LoginSession().rawAccountIdPending) {
        // These four bytes come without a packet head and must be gone before framing starts, or
        // they would be read as an id and a length. They are taken all at once or not at all, and
        // their value is not used. Even after a successful read, the packets behind them wait for
        // the next call.
        std::array<std::uint8_t, kRawAccountIdBytes> accountId {};
        if (m_connection.ReadRaw(accountId, true) == accountId.size()) {
            LoginSession().rawAccountIdPending = false;
        }
        return;
    }
    std::uint16_t length = 0;
    // A packet handled while a box of an earlier one was open may have ended the mode: what
    // follows belongs to the next mode.
    while (m_running && m_connection.ReadPacket(buffer, &length)) {
        const std::span<const std::uint8_t> packet(buffer.data(), length);
        const std::uint16_t id = CConnection::GetPacketId(packet);
        Dispatch(id, packet);
        // What follows the acceptance stays in the receive queue for the next reader; this table
        // would treat an id it does not know as an error and drop it.
        if (id == kMapServerAccepted || id == kMapServerAcceptedExtended) {
            return;
        }
    }
}

void CLoginMode::Dispatch(std::uint16_t id, std::span<const std::uint8_t> packet)
{
    // The route table is asked first, so an id that is both routed and ignored is handled; the
    // first matching row wins.
    for (const SPacketRoute& route : Routes()) {
        if (route.id == id) {
            route.handle(*this, packet);
            return;
        }
    }
    if (IsIgnored(id)) {
        return;
    }
    std::fprintf(stderr, "quenmark: the login does not handle packet 0x%04X; the received bytes are dropped\n", id);
    // Empties the send and held queues along with the received bytes, so login packets still
    // waiting to go out are lost too.
    m_connection.ResetQueues();
}

int CLoginMode::GetHighestSlot(const CLoginMode* mode)
{
    // No mode gives 0, whereas an empty list gives -1.
    if (!mode) {
        return 0;
    }
    int highest = -1;
    for (const SCharacterRecord& record : mode->m_characters) {
        // A character id of 0 ends the list: slots 2, 0 and 5 followed by such a record give 5,
        // whatever comes after.
        if (record.Get<std::uint32_t>(SCharacterRecord::kCharacterId) == 0) {
            break;
        }
        highest = std::max(highest, static_cast<int>(record.bytes[SCharacterRecord::kSlot]));
    }
    return highest;
}

std::string CLoginMode::GetPopulationText(int count)
{
    // The upper bounds are inclusive: 1000 gives message 825, 1001 gives 826, and anything above
    // 10000 gives 829.
    const int msgId = count <= 1000 ? 825 : count <= 3000 ? 826 : count <= 6000 ? 827 : count <= 10000 ? 828 : 829;
    return MsgText(msgId);
}

// Without keep the menu is rebuilt empty; with it the notice joins the lines of a menu that must
// already be open. An unknown notice adds no line, and the result is false while there are no
// lines.
bool CLoginMode::ShowCharNotice(char notice, bool keep)
{
    if (!keep) {
        m_notices.clear();
        m_screen.CloseWindow(kNoticeMenuWnd);
        m_screen.MakeWindow(kNoticeMenuWnd);
    }
    if (!m_screen.HasWindow(kNoticeMenuWnd)) {
        return false;
    }
    constexpr char kNotices[kNoticeMenuEntries] = { '-', '.', '/' };
    const char* found = std::find(std::begin(kNotices), std::end(kNotices), notice);
    if (found != std::end(kNotices)) {
        // The table position picks the text: '-' gives 2163, '.' 2164 and '/' 2165. The notice is
        // stored in step with its line, so a line's index also finds its notice.
        m_screen.AddListLine(kNoticeMenuWnd, MsgText(2163 + static_cast<int>(found - kNotices)), {});
        m_notices.push_back(notice);
    }
    if (m_notices.empty()) {
        return false;
    }
    int width = 0;
    int height = 0;
    m_screen.GetWindowSize(kNoticeMenuWnd, width, height);
    const int mouseX = std::max(g_mouse.GetX(), 0);
    const int mouseY = std::max(g_mouse.GetY(), 0);
    // Sits one pixel right of and below the mouse, pulled back at the screen edge: a menu 200 wide
    // on an 800 screen with the mouse at 700 goes to min(600, 701) = 600.
    m_screen.MoveWindow(kNoticeMenuWnd, std::min(m_screen.ScreenWidth() - width, mouseX + 1),
        std::min(m_screen.ScreenHeight() - height, mouseY + 1));
    return true;
}

int CLoginMode::ShowBox(std::string_view text, int buttons, bool lockText)
{
    return m_screen.ShowMsgBox(text, buttons, kMsgBoxCaption, kMsgBoxWidth, kMsgBoxHeight, lockText);
}

std::string CLoginMode::MsgText(int msgId)
{
    return GetMsgString(msgId);
}

void CLoginMode::Quit()
{
    m_modeMgr.Quit();
    StopLoop();
}

void CLoginMode::Disconnect()
{
    m_connection.Disconnect();
}

// Takes its own copy because a packet may carry a password, and wipes it whether or not the send
// worked. A caller that passes a named vector without moving it still holds the bytes.
bool CLoginMode::Send(std::vector<std::uint8_t> packet)
{
    const bool sent = m_connection.Send(packet);
    WipeSecret(packet);
    return sent;
}

void CLoginMode::OnConnectFailed()
{
    Disconnect();
    if (ShowMessage(1) != kAnswerQuit) {
        LoginSession().rawAccountIdPending = false;
        GoTo(kLoginWindow);
    }
}

void CLoginMode::OpenWaitWindow(int msgId)
{
    m_screen.OpenWaitWindow(MsgText(msgId));
}

void CLoginMode::SetBackground()
{
    // The login screens have no picture of their own: the empty name clears the wallpaper.
    SetBackgroundPicture({});
}

void CLoginMode::SetBackgroundPicture(std::string_view name)
{
    m_backgroundName = name;
    m_screen.SetWallpaper(m_backgroundName);
}

void CLoginMode::RestartStateTimer()
{
    m_stateStartMs = plat::Ms32();
    // Extra time granted to the previous wait does not carry over to the new one.
    m_stateExtraMs = 0;
}

void CLoginMode::ClearLoginToken()
{
    g_clientState.m_login.loginToken.Clear();
}

// The integer carries a pointer, with 0 meaning no text. fieldBytes counts the terminating zero,
// so a field of 24 yields at most 23 characters, and a text without a zero is cut there. It must
// be at least 1, since 0 would wrap and remove the bound.
std::string CLoginMode::CopyText(std::intptr_t text, std::size_t fieldBytes)
{
    if (text == 0) {
        return {};
    }
    const char* bytes = reinterpret_cast<const char*>(text);
    return std::string(bytes, strnlen(bytes, fieldBytes - 1));
}

// The result points into m_characters, so it must not be kept across a clear or a refill of the
// list. With duplicate slots the first record wins.
SCharacterRecord* CLoginMode::FindCharacterBySlot(int slot)
{
    for (SCharacterRecord& record : m_characters) {
        if (record.bytes[SCharacterRecord::kSlot] == slot) {
            return &record;
        }
    }
    return nullptr;
}

SCharacterRecord* CLoginMode::FindCharacterById(std::uint32_t charId)
{
    for (SCharacterRecord& record : m_characters) {
        if (record.Get<std::uint32_t>(SCharacterRecord::kCharacterId) == charId) {
            return &record;
        }
    }
    return nullptr;
}

// The client state holds a copy of the count, so this has to follow each change in the number of
// records.
void CLoginMode::SetCharacterCount()
{
    g_clientState.m_charCount = static_cast<int>(m_characters.size());
}

// The list's records, its page count and the deletion answer it waits for go together: a new
// list forgets an answer the old one waited for.
void CLoginMode::ClearCharacterList()
{
    m_characters.clear();
    m_pagedTotal = 0;
    m_deletePending = false;
    SetCharacterCount();
}
