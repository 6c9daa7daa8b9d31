/*
 * Shows a fixed run of help messages in a text viewer. The content is built once in OnCreate and
 * does not change afterwards; SendMsg handles only the close button and leaves the rest to the
 * frame window.
 */
#include "windows/social/uientryqueuehelpwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uimessagebox.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "ui/window/uitext.h"
#include "windows/social/entryqueuemgr.h"
#include "windows/windowsupport.h"

#include <string>

void UIEntryQueueHelpWnd::OnCreate(int /*width*/, int /*height*/)
{
    Resize(280, 280);
    UITextViewer* viewer = UIMessageBox::MakeViewer(*this, 10, 22, 270, 225);
    // The message ids must stay consecutive, as the loop appends 2116 to 2124 in order, both ends
    // included. Each line is cut to at most 259 bytes before it is added.
    for (int msgId = 2116; msgId <= 2124; ++msgId) {
        AppendEntryQueueLine(*viewer, TruncateToBytes(GetMsgString(msgId), 259));
    }
    AddStateButton<UIBitmapButton>(
        *this, kCloseButton, 234, 256, PlainABNames("유저인터페이스\\btn_close"));
}

void UIEntryQueueHelpWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(2125), 0);
    DrawBackground(17, 0, "");
}

std::intptr_t UIEntryQueueHelpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6 && value1 == kCloseButton) {
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
