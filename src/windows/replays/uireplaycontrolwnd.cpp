/*
 * Builds the playback panel and links it to the replay manager and the game mode. A button press
 * arrives in SendMsg and goes on to the mode as a message; the manager's state comes back only
 * through RefreshTexts, which writes the text lines and the two time members that the progress bar
 * reads. The swap of play and pause is a separate message and depends only on m_playing. OnCreate
 * has to run before any message that touches the buttons or texts.
 */
#include "windows/replays/uireplaycontrolwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "ui/controls/uibargraph4.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/replays/uireplaybutton.h"
#include "windows/windowsupport.h"

#include "resource/bitmapres.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kControlPlayModeMsg = 274;
constexpr int kPauseModeMsg = 275;
constexpr int kRewindModeMsg = 276;
constexpr int kFasterModeMsg = 277;
constexpr int kSlowerModeMsg = 278;
constexpr int kEndModeMsg = 279;
constexpr int kHotKeyPage = 1;
constexpr std::string_view kReplayFolder = "유저인터페이스\\replay_interface\\";

// The first two states share picture "a" and the third takes "b", so the stem "replay_stop_" needs
// just replay_stop_a.bmp and replay_stop_b.bmp.
template <class Button> Button* AddReplayButton(UIWindow& parent, int id, std::string_view stem, int x, int y)
{
    const std::string base = std::string(kReplayFolder).append(stem);
    return AddStateButton<Button>(parent, id, x, y, { base + "a.bmp", base + "a.bmp", base + "b.bmp" });
}

void SetHotKeyTip(UIButton& button, int entry)
{
    button.SetToolTip(g_clientState.GetHotKey(kHotKeyPage, entry).m_firstText.c_str());
}

// The bar reads signed 32-bit values, so a time of -5 becomes 0 and one of 3000000000 ms becomes
// 2147483647 instead of turning negative.
std::int32_t ClampToInt32(std::int64_t value)
{
    return std::int32_t(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

} // namespace

int UIReplayControlWnd::SpeedMsg(float speed)
{
    // The exact comparison works because these powers of two have exact float values. A speed of
    // 2.0 is found at index 3 and gives 1959; 3.0 matches nothing and gives 1963. The order must
    // stay that of the message texts.
    static constexpr float kSpeeds[] = { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f };
    for (int i = 0; i < int(std::size(kSpeeds)); ++i) {
        if (speed == kSpeeds[i]) {
            return 1956 + i;
        }
    }
    return 1963;
}

void UIReplayControlWnd::OnCreate(int /*width*/, int /*height*/)
{
    AddReplayButton<UIBitmapButton>(*this, kStop, "replay_stop_", 101, 89);
    AddReplayButton<UIBitmapButton>(*this, kEnd, "replay_end_", 149, 89);
    SetHotKeyTip(*AddReplayButton<UIBitmapButton>(*this, kFaster, "replay_speedadd_", 53, 89), 40);
    SetHotKeyTip(*AddReplayButton<UIBitmapButton>(*this, kSlower, "replay_speedmin_", 53, 111), 41);
    m_start = AddReplayButton<UIReplayButton>(*this, kStart, "replay_start_", 5, 89);
    // Pause starts out of sight because m_playing starts false; the two buttons take turns at 5,
    // 89 and share the tip of hot key entry 39.
    m_pause = AddReplayButton<UIReplayButton>(*this, kPause, "replay_pause_", kOutOfSight, kOutOfSight);
    SetHotKeyTip(*m_start, 39);
    SetHotKeyTip(*m_pause, 39);

    auto* bar = new UIBarGraph4;
    bar->Create(188, 11);
    bar->Move(5, 72);
    // The bar gets the addresses of the members, so RefreshTexts moves it just by writing them.
    bar->SetValuePointers(&m_playTimeMs, &m_totalTimeMs);
    AddChild(bar);

    // The places follow the text indexes. The spare text (2) is created like the others but lies
    // out of sight, so m_texts has no null entry after this loop.
    static constexpr std::pair<int, int> kTextPlaces[]
        = { { 8, 26 }, { 8, 40 }, { kOutOfSight, kOutOfSight }, { 8, 54 } };
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        auto* text = new UIStaticText;
        text->Create(188, 14);
        text->Move(kTextPlaces[i].first, kTextPlaces[i].second);
        text->SetColor(100, 100, 200);
        AddChild(text);
        m_texts[i] = text;
    }
    RefreshTexts();
}

void UIReplayControlWnd::OnDraw()
{
    std::string path(kReplayFolder);
    path += "replay_base.bmp";
    if (CBitmapRes* background = GetUIBitmap(path)) {
        DrawBitmap(0, 0, background, false);
    }
}

const std::string& UIReplayControlWnd::Text(int index) const
{
    // An index outside 0 to 3 throws, and the text controls exist only after OnCreate.
    return m_texts.at(std::size_t(index))->GetFullText();
}

// Stop and end both come here, so a faster or slower speed does not stay set in the manager. The
// speed line follows at the next refresh.
void UIReplayControlWnd::SetNormalSpeed()
{
    if (g_ReplayMgr) {
        g_ReplayMgr->SetSpeed(1.0f);
    }
}

std::intptr_t UIReplayControlWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kStart:
            host.SendModeMsg(kControlPlayModeMsg, 0, 0, 0, 0);
            break;
        case kPause:
            host.SendModeMsg(kPauseModeMsg, 0, 0, 0, 0);
            break;
        case kStop:
            host.SendModeMsg(kRewindModeMsg, 0, 0, 0, 0);
            SetNormalSpeed();
            break;
        case kEnd:
            // The window is still used below, by SetNormalSpeed, so this relies on the deletion
            // being put off.
            host.PostDelete(this);
            host.SendModeMsg(kEndModeMsg, 0, 0, 0, 0);
            SetNormalSpeed();
            break;
        case kFaster:
            host.SendModeMsg(kFasterModeMsg, 0, 0, 0, 0);
            // The refresh follows the mode message so that the speed line shows what the mode has
            // left in the manager.
            SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
            break;
        case kSlower:
            host.SendModeMsg(kSlowerModeMsg, 0, 0, 0, 0);
            SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
            break;
        default:
            break;
        }
        return 0;
    case UIReplayButton::kPressedMsg:
        // The flag counts presses and is not read back from the manager, so each kPressedMsg must
        // stand for one real press of the visible button.
        m_playing = !m_playing;
        if (m_playing) {
            m_pause->Move(5, 89);
            m_start->Move(kOutOfSight, kOutOfSight);
        } else {
            m_start->Move(5, 89);
            m_pause->Move(kOutOfSight, kOutOfSight);
        }
        Invalidate();
        return 0;
    case kRefreshMsg:
        RefreshTexts();
        return 0;
    case kIgnoredMsg:
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIReplayControlWnd::RefreshTexts()
{
    if (!g_ReplayMgr) {
        return;
    }
    const std::uint32_t totalMs = g_ReplayMgr->Head().totalTimeMs;
    m_playTimeMs = ClampToInt32(g_ReplayMgr->GetPlayTimeMs());
    m_totalTimeMs = ClampToInt32(totalMs);
    // The clamped play time is not negative, so the cast keeps its value. For 3725000 ms the
    // seconds are 3725, which the message gets as 1, 2 and 5 (hours, minutes, seconds).
    const std::uint32_t played = std::uint32_t(m_playTimeMs) / 1000;
    const std::uint32_t total = totalMs / 1000;
    m_texts[kTimeText]->SetText(
        FormatMsg(1955, played / 3600, played / 60 % 60, played % 60, total / 3600, total / 60 % 60, total % 60), 0);
    m_texts[kSpeedText]->SetText(GetMsgString(SpeedMsg(g_ReplayMgr->GetSpeed())), 0);
    // Without a game mode view the location line keeps its last text.
    if (IGameModeView* view = GetGameModeView()) {
        m_texts[kLocationText]->SetText(view->GetLocationText(), 0);
    }
}
