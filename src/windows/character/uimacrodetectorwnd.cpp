/*
 * Runs a timed captcha prompt: picture bytes are collected and shown, a challenge starts a
 * countdown, and the typed answer goes back as a packet. The picture and the challenge arrive
 * through separate calls, and neither waits for the other here. SetChallenge fills the timer, the
 * attempts and the notice; OnDraw reads them through the time-left helpers, while OnProcess clears
 * an old notice and asks for the next repaint. Running out of time only changes what is drawn: the
 * window stays open and nothing is sent.
 */
#include "windows/character/uimacrodetectorwnd.h"

#include "appbase/language.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicaptchaimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "ui/window/uitext.h"
#include "windows/character/uicaptchapreviewwnd.h"
#include "windows/windowsupport.h"

#include <cstdio>

namespace {

constexpr std::uint32_t kDetectorAlpha = 187;
constexpr int kGreetingMsgs[] = { 2883, 2884, 2885 };
constexpr int kRepeatedChallengeMsg = 2875;
constexpr int kAttemptsLeftMsg = 2886;
constexpr std::uint32_t kFrameGrey = 0xC6C6C6;

} // namespace

void UIMacroDetectorWnd::OnCreate(int /*width*/, int /*height*/)
{
    SetAlpha(kDetectorAlpha);
    StartFade(kDetectorAlpha);
    m_image = new UICaptchaImage;
    m_image->Create(220, 90);
    m_image->Move(60, 159);
    AddChild(m_image);
    m_answer = new UIEditCtrl;
    m_answer->Create(200, 16);
    m_answer->Move(45, 262);
    m_answer->SetMaxLength(int(kAnswerBytes));
    m_answer->SetFillColor(255, 255, 255);
    m_answer->SetBorderColor(125, 125, 125);
    m_answer->SetTextColor(0, 0, 0, -1);
    AddChild(m_answer);
    GetUIHost().SetFocusEdit(m_answer);
    m_getButton
        = AddStateButton<UIBitmapButton>(*this, kGetButtonId, 253, 261, PlainABNames("유저인터페이스\\btn_get"));
}

void UIMacroDetectorWnd::OnProcess()
{
    // The notice has no timer of its own: it is measured from the start of the challenge that set
    // it.
    if (m_challenged && plat::MsSince(plat::Ms32(), m_challenge.startMs) > kNoticeMs) {
        m_notice.clear();
    }
    Invalidate();
}

std::optional<std::int64_t> UIMacroDetectorWnd::GetTimeLeftMs() const
{
    if (!m_challenged) {
        return std::nullopt;
    }
    // Signed 64-bit values let an overrun go negative instead of wrapping: a 5000 ms limit after
    // 7000 ms gives -2000, reported as no time left.
    const std::int64_t left
        = std::int64_t(m_challenge.lengthMs) - std::int64_t(plat::MsSince(plat::Ms32(), m_challenge.startMs));
    if (left <= 0) {
        return std::nullopt;
    }
    return left;
}

int UIMacroDetectorWnd::GetBarWidth() const
{
    const std::optional<std::int64_t> left = GetTimeLeftMs();
    if (!left || m_fullTimeMs == 0) {
        return 0;
    }
    // With 15000 of 60000 ms left the bar is 0.25 * 220 = 55 pixels wide.
    return int(float(*left) / float(m_fullTimeMs) * float(kBarWidth));
}

std::string UIMacroDetectorWnd::GetCountdownText() const
{
    // Part seconds are dropped: 65400 ms gives 65 seconds, shown as " 1 :  5".
    const std::int64_t seconds = GetTimeLeftMs().value_or(0) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%2d : %2d", int(seconds / 60), int(seconds % 60));
    return text;
}

void UIMacroDetectorWnd::OnDraw()
{
    DrawTitleBar(true, "", 0);
    DrawButtonBar(0, 0, 0);
    DrawBox(0, 16, m_width, m_height - 36, 0xFFFFFFFF);
    DrawBoxLine(0, 16, m_width, m_height - 36, kFrameGrey);
    for (int k = 0; k < 3; ++k) {
        TextOut(25, 28 + 17 * k, GetMsgString(kGreetingMsgs[k]), 0, 0, 12, 0, true);
    }
    TextOut(25, 82, m_notice, 0, 0, 12, 0x2323FF, true);
    DrawBox(59, 158, 222, 92, kFrameGrey);
    DrawBox(60, 97, kBarWidth, 30, kFrameGrey);
    // Before the first challenge and after the time ran out, only the empty bar track is shown,
    // without countdown or attempts.
    if (!GetTimeLeftMs()) {
        return;
    }
    if (const int bar = GetBarWidth(); bar > 0) {
        DrawBox(60, 97, bar, 30, 0xFF);
    }
    TextOutRightAligned(280, 138, GetCountdownText(), 0, 0, 13, 0xFF2323, true);
    TextOut(60, 138, FormatMsg(kAttemptsLeftMsg, int(m_attempts)), 0, 0, 13, 0x2323FF, true);
}

void UIMacroDetectorWnd::AddImageData(std::span<const std::uint8_t> data)
{
    if (!m_picture.Add(data)) {
        return;
    }
    if (ShowCaptchaPicture(m_picture, *m_image)) {
        Invalidate();
    }
    // Packet data starts at offset 2 here, so a length of 2 carries no data.
    SendWindowTablePacket(kPictureReceivedId, 2, [](CPacketWriter&) {});
}

void UIMacroDetectorWnd::SetChallenge(std::uint8_t attempts, std::int32_t limitMs)
{
    if (m_challenged) {
        m_notice = FormatMsg(kRepeatedChallengeMsg, int(attempts));
    }
    m_attempts = attempts;
    // A negative limit would turn into a huge unsigned length; as 0 it counts as run out at once.
    const std::uint32_t length = limitMs > 0 ? std::uint32_t(limitMs) : 0;
    m_challenge.Start(plat::Ms32(), length);
    m_challenged = true;
    // The first length above 0 stays the full bar: after 60000 ms, a second challenge of 30000 ms
    // starts at 110 pixels.
    if (m_fullTimeMs == 0) {
        m_fullTimeMs = length;
    }
    Invalidate();
}

void UIMacroDetectorWnd::Answer()
{
    const std::string answer = m_answer->GetText();
    if (answer.empty() || answer == m_lastAnswer) {
        return;
    }
    const std::string field = TruncateToBytes(answer, kAnswerBytes);
    SendWindowTablePacket(
        kAnswerId, 2 + kAnswerBytes, [&field](CPacketWriter& packet) { packet.Text(2, field, kAnswerBytes); });
    // Kept untruncated, because the check above compares it with the whole text of the edit.
    m_lastAnswer = answer;
    m_answer->SetText("");
    if (g_Language) {
        g_Language->ClearInput();
    }
}

std::intptr_t UIMacroDetectorWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if ((message == kEnterMsg && sender == m_answer) || (message == kButtonMsg && value1 == kGetButtonId)) {
        Answer();
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
