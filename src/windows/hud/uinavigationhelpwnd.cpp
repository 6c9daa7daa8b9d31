/*
 * Fills a text viewer once, at creation, with a fixed list of message texts and deletes the window
 * when its close button is pressed. Drawing paints only the title and background, as the viewer is
 * a child window.
 */
#include "windows/hud/uinavigationhelpwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

namespace {

// The help lines as message ids in order; 0 stands for a blank line.
constexpr int kHelpLines[] = { 2241, 0, 2242, 2243, 2244, 0, 2245, 2246, 2247, 0, 2248, 0, 2249, 0, 2250, 0, 2251,
    0, 2252, 0, 2253, 2254, 0, 2255, 2256, 0, 3216, 0, 3217, 3218 };
constexpr int kHelpWrapBytes = 48;
constexpr int kHelpTitleMsgId = 2240;
constexpr int kCloseTipMsgId = 2202;

} // namespace

void UINavigationHelpWnd::OnCreate(int width, int height)
{
    m_helpViewer = new UITextViewer;
    // Leaves 5 pixels at the left, right and bottom and 22 at the top for the title: width - 2 * 5
    // and height - 22 - 5.
    m_helpViewer->Create(5, 22, width - 10, height - 27, 0);
    m_helpViewer->SetViewerColor(0xFF000000u | RgbColour(210, 210, 210));
    AddChild(m_helpViewer);
    for (const int msgId : kHelpLines) {
        // A blank line is sent as one space, since 0 is a mark in the list and not a message id to
        // look up.
        const char* line = msgId != 0 ? GetMsgString(msgId) : " ";
        m_helpViewer->SendMsg(nullptr, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line),
            kHelpWrapBytes, 0, 0);
    }
    MakeCloseButton(GetMsgString(kCloseTipMsgId), 0);
}

void UINavigationHelpWnd::OnDraw()
{
    DrawTitleBar(true, GetMsgString(kHelpTitleMsgId), 0);
    DrawBackground(17, 0, "");
}

std::intptr_t UINavigationHelpWnd::SendMsg(UIWindow* /*sender*/, int message, std::intptr_t value1,
    std::intptr_t /*value2*/, std::intptr_t /*value3*/, std::intptr_t /*value4*/)
{
    if (message == kButtonMsg && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
    }
    return 0;
}
