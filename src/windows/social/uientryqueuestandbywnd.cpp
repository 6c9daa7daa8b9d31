/*
 * Shows the state of a running wait for a queue and offers to cancel it. Init must run before
 * SetInfo for the lines to appear, because Init makes the viewer they are written to. SetInfo can
 * be called again whenever the values change and replaces the earlier lines.
 */
#include "windows/social/uientryqueuestandbywnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uimessagebox.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "ui/window/uitext.h"
#include "windows/social/entryqueuemgr.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kStandByTitleMsg = 2135;
constexpr int kStandByLineMsgs[3] = { 2136, 2137, 2138 };
constexpr std::size_t kStandByLineBytes = 259;

} // namespace

void UIEntryQueueStandByWnd::Init()
{
    Create(280, 120);
    MakeBaseButton();
    UIMessageBox::PlaceOnScreen(*this);
    m_viewer = UIMessageBox::MakeViewer(*this, 10, 22, 260, 65);
    AddStateButton<UIBitmapButton>(
        *this, kCancelWaitingButton, 159, 96, PlainABNames("유저인터페이스\\cancel_waiting"));
    AddStateButton<UIBitmapButton>(*this, kCloseButton, 234, 96, PlainABNames("유저인터페이스\\btn_close"));
}

void UIEntryQueueStandByWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kStandByTitleMsg), 0);
    DrawBackground(17, 0, "");
}

void UIEntryQueueStandByWnd::SetInfo(std::string_view queueName, int first, int second)
{
    m_queueName = queueName;
    m_first = first;
    m_second = second;
    // Formatted from the stored copy, as a string_view need not end in a null and c_str() does.
    m_lines[0] = TruncateToBytes(FormatMsg(kStandByLineMsgs[0], m_queueName.c_str()), kStandByLineBytes);
    m_lines[1] = TruncateToBytes(FormatMsg(kStandByLineMsgs[1], first), kStandByLineBytes);
    m_lines[2] = TruncateToBytes(FormatMsg(kStandByLineMsgs[2], second), kStandByLineBytes);
    // Before Init there is no viewer: the values and lines are kept, but Init does not add them
    // later.
    if (m_viewer) {
        // Clearing first keeps a repeated update from piling new lines under the old ones.
        m_viewer->ResetContent();
        for (const std::string& line : m_lines) {
            AppendEntryQueueLine(*m_viewer, line);
        }
    }
    Invalidate();
}

std::intptr_t UIEntryQueueStandByWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != 6) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
    if (value1 == kCancelWaitingButton) {
        if (g_EntryQueueMgr) {
            // Only the request goes out here; the window is not deleted in this branch.
            g_EntryQueueMgr->SendCancel();
        }
    } else if (value1 == kCloseButton) {
        // Nothing is sent to the queue manager, so closing the window does not cancel the wait.
        GetUIHost().DeleteWindow(kWindowId);
    }
    return 0;
}
