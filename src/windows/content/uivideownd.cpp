/*
 * Plays a video file through a player into a texture and shows that texture in a full-size window
 * with a skip button. Message 150 opens the file and creates the texture, OnProcess then advances
 * the player and copies frames, and OnDraw shows them only while the player is playing. The end of
 * the video, the skip button and a yes to the Escape question all close the window through the
 * host's DeleteWindow. OnDestroy puts back the music volume that message 159 saved.
 */
#include "windows/content/uivideownd.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "appbase/soundmgr.h"
#include "gamedata/msgstringtable.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/uihost.h"

#include <algorithm>

namespace {

constexpr int kVideoSkipWidth = 127;
constexpr int kVideoSkipHeight = 43;
constexpr std::uint32_t kVideoSkipHover = 0x4EC7FF;
constexpr std::uint32_t kVideoSkipText = 0xFFFFFF;
constexpr std::uint32_t kVideoBlack = 0xFF000000;
constexpr int kVideoEscapeKey = 27;
constexpr int kVideoStopBoxKind = 2;
constexpr int kVideoStopYes = 170;

} // namespace

void UISkipButton::OnDraw()
{
    constexpr const char* kText = "SKIP>";
    constexpr int kFontSize = 30;
    ClearDC(kVideoBlack);
    const int textWidth = GetTextWidth(kText, 0, 0, kFontSize, true);
    const int textHeight = GetTextHeight(kText, 0, 0, kFontSize, true);
    // Centres the text and shifts it 5 pixels right: a text 100 wide in the 127 wide button starts
    // at 13 + 5 = 18.
    const int x = int(float(m_width - textWidth) * 0.5f) + 5;
    const int y = int(float(m_height - textHeight) * 0.5f);
    TextOut(x, y, kText, 0, 0, kFontSize, GetState() == 1 ? kVideoSkipHover : kVideoSkipText, true);
}

UIVideoWnd::UIVideoWnd()
    : UIWindow(true)
{
}

UIVideoWnd::~UIVideoWnd()
{
    m_texture.reset();
    m_player.Close();
}

void UIVideoWnd::OnDestroy()
{
    // The value -1 means message 159 never silenced the music, so its volume is left alone.
    if (m_savedMusicVolume != -1 && g_SoundMgr) {
        g_SoundMgr->SetBgmVolume(m_savedMusicVolume);
    }
}

void UIVideoWnd::OnCreate(int width, int height)
{
    auto* skip = new UISkipButton;
    skip->Create(kVideoSkipWidth, kVideoSkipHeight);
    // Anchored to the bottom right corner: in a 1024 by 768 window the button lands at 864, 615.
    skip->Move(width - kVideoSkipWidth - 33, height - kVideoSkipHeight - 110);
    skip->SetId(kSkipButtonId);
    AddChild(skip);
}

void UIVideoWnd::OnProcess()
{
    // A redraw is requested only when the player advanced and the frame reached the texture.
    if (m_player.Advance() && m_player.CopyToTexture(m_texture.get())) {
        Invalidate();
    }
    if (m_player.GetState() == CVideoPlayer::kEnded) {
        GetUIHost().DeleteWindow(kWindowId);
    }
}

void UIVideoWnd::OnDraw()
{
    SetColorQuad(m_width, m_height, kVideoBlack);
    const plat::VideoStream* stream = m_player.Stream();
    // The black quad alone stays on screen until a video plays. The zero width test also protects
    // the division below.
    if (m_player.GetState() != CVideoPlayer::kPlaying || !stream || !m_texture || stream->Width() == 0) {
        return;
    }
    // Scales the height to the full window width: a 1920 by 1080 video in a 1024 by 768 window
    // gets 1024 * 1080 / 1920 = 576 rows, starting at y 96. A video that would come out taller is
    // held to the window height while its width stays full.
    const std::int64_t shown = std::int64_t(m_width) * stream->Height() / stream->Width();
    const int height = int(std::min<std::int64_t>(shown, m_height));
    AddTextureQuad(0, int(float(m_height - height) * 0.5f), m_texture.get(), 0xFFFFFFFF, m_width, height);
}

void UIVideoWnd::Open(const char* path)
{
    // A null path or a failed open leaves the current texture in place.
    if (!path || !m_player.Open(path, CVideoPlayer::kPlayOnce, false)) {
        return;
    }
    const plat::VideoStream* stream = m_player.Stream();
    m_texture.reset();
    m_texture = g_TexMgr.CreateTexture(stream->Width(), stream->Height(), kTexFormat8888);
}

bool UIVideoWnd::AskToStop()
{
    UIHost& host = GetUIHost();
    // Taken before the box opens, so that the lookup afterwards can tell whether this window is
    // still registered with the host.
    const std::uint32_t serial = GetSerial();
    const int answer = host.ShowMsgBox(GetMsgString(kStopQuestionMsg), kVideoStopBoxKind, "메시지", 280, 120);
    if (host.FindWindowBySerial(serial) != this) {
        return false;
    }
    if (answer == kVideoStopYes) {
        host.DeleteWindow(kWindowId);
        return false;
    }
    return true;
}

std::intptr_t UIVideoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 0:
        if (value1 == kVideoEscapeKey) {
            // Escape is turned into message 5, so a close request from elsewhere asks the same
            // question. The key itself goes no further, whatever the answer.
            SendMsg(this, 5, 0, 0, 0, 0);
            return 0;
        }
        break;
    case 5: {
        // The game keeps running frames under the box: the video may end and delete this window,
        // or the answer does; the scope keeps it alive until the handler has returned.
        UIDispatchScope keepAlive;
        // Only an answer other than yes, with the window still there, lets message 5 go on to
        // UIWindow.
        if (!AskToStop()) {
            return 0;
        }
        break;
    }
    case 6:
        if (value1 == kSkipButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        break;
    case 150:
        Open(reinterpret_cast<const char*>(value1));
        break;
    case 151:
        if (plat::VideoStream* stream = m_player.Stream()) {
            stream->Pause(!stream->IsPaused());
        }
        break;
    case 159:
        if (plat::VideoStream* stream = m_player.Stream()) {
            // Scales 0-127 to the stream's range: 64 becomes 16384, and anything above 127 is held
            // at 32512.
            stream->SetVolume(0, std::clamp(int(value1), 0, 127) * 256);
        }
        if (value2 == 0 && g_SoundMgr) {
            m_savedMusicVolume = CSoundMgr::GetBgmVolume();
            g_SoundMgr->SetBgmVolume(0);
        }
        break;
    default:
        break;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
