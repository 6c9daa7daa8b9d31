/*
 * Asks the player to accept or decline an offered queue and counts the time down. Init builds the
 * controls, OnProcess advances the count, and both the buttons and the timeout reach Answer
 * through SendMsg with message 6. Answer lets one reply through, then closes the stand-by window
 * and this one.
 */
#include "windows/social/uientryqueuerequestwnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uimessagebox.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "windows/social/entryqueuemgr.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kRequestTitleMsg = 2133;
constexpr int kRequestCountdownMsg = 2134;
constexpr int kRequestEnteredMsg = 2132;
constexpr int kRequestOfferMsg = 2126;
// A 0 stands for a blank line between the messages, which Init adds as an empty string.
constexpr int kRequestBodyMsgs[] = { 2127, 0, 2128, 2129, 2130, 2131 };
constexpr std::uint32_t kRequestEnteredColor = 0x64FFFF;

} // namespace

void UIEntryQueueRequestWnd::Init()
{
    Create(300, 250);
    MakeBaseButton();
    MakeCloseButton("", 0);
    UIMessageBox::PlaceOnScreen(*this);
    UITextViewer* viewer = UIMessageBox::MakeViewer(*this, 10, 22, 280, 305);
    const SEntryQueueInfo* queue = g_EntryQueueMgr ? g_EntryQueueMgr->CurrentQueue() : nullptr;
    // Without a current queue an empty line is added, so the body texts keep their places.
    AppendEntryQueueLine(*viewer, queue ? FormatMsg(kRequestOfferMsg, queue->displayName.c_str()) : std::string());
    for (const int msgId : kRequestBodyMsgs) {
        AppendEntryQueueLine(*viewer, msgId ? std::string(GetMsgString(msgId)) : std::string());
    }
    AddStateButton<UIBitmapButton>(*this, kOkButton, 209, 226, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kCancelButton, 254, 226, PlainABNames("유저인터페이스\\btn_cancel"));
    m_countdown = new UIStaticText;
    m_countdown->Create(150, 20);
    m_countdown->Move(10, m_height - 20);
    AddChild(m_countdown);
}

void UIEntryQueueRequestWnd::OnProcess()
{
    const std::uint32_t now = plat::Ms32();
    // The unsigned difference stays right when the millisecond clock wraps round to 0. m_ticked
    // lets the first call through, when m_lastTickMs holds no real time yet.
    if (m_ticked && now - m_lastTickMs <= std::uint32_t(kTickMs)) {
        return;
    }
    m_ticked = true;
    // Adds one fixed step however late the call comes: a gap of 5 seconds between frames still
    // counts as one second, so the count can run slower than the clock.
    m_elapsedMs += kTickMs;
    m_lastTickMs = now;
    if (m_countdown) {
        // The first tick makes m_elapsedMs 1000 and shows 19; the twentieth makes it 20000 and
        // shows 0.
        const int seconds = (m_elapsedMs / 1000) % 60;
        m_countdown->SetText(FormatMsg(kRequestCountdownMsg, 20 - seconds), 0);
    }
    Invalidate();
    if ((m_elapsedMs / 1000) % 60 > kDeclineAfterSeconds) {
        // 20 is the first count past 19, so the decline comes on the twentieth tick. It goes
        // through SendMsg to share the cancel button's path, and comes last because it asks for
        // this window's deletion.
        SendMsg(this, 6, kCancelButton, 0, 0, 0);
    }
}

void UIEntryQueueRequestWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kRequestTitleMsg), 0);
    DrawBackground(17, 0, "");
}

void UIEntryQueueRequestWnd::Answer(int answer)
{
    // The countdown and a button may both answer within one frame: only the first counts.
    if (m_answered) {
        return;
    }
    m_answered = true;
    // Without a queue manager no answer is sent, but the windows below are still closed.
    if (g_EntryQueueMgr) {
        g_EntryQueueMgr->SendAnswer(answer);
    }
    UIHost& host = GetUIHost();
    host.DeleteWindow(CEntryQueueMgr::kStandByWindow);
    if (answer == CEntryQueueMgr::kAnswerEnter) {
        host.SendMsg(1, GetMsgString(kRequestEnteredMsg), kRequestEnteredColor, 0, 0);
    }
    host.DeleteWindow(kWindowId);
}

std::intptr_t UIEntryQueueRequestWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != 6) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
    if (value1 == kOkButton) {
        Answer(CEntryQueueMgr::kAnswerEnter);
    } else if (value1 == kCancelButton) {
        Answer(CEntryQueueMgr::kAnswerDecline);
    }
    return 0;
}
