/*
 * Writes the chosen screen rectangle to a picture file, reads it back through the resource manager
 * for its size, and hands that size to the virtual Resize, so that a derived window can lay itself
 * out around it.
 */
#include "windows/character/uiconnectsnswnd.h"

#include "3dlib/renderer.h"
#include "appmode/screenshotfile.h"
#include "platform/fs.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/character/connectsnsmgr.h"

void UIConnectSnsWnd::TakeCapture()
{
    if (m_captureRect.right - m_captureRect.left < 1 || m_captureRect.bottom - m_captureRect.top < 1) {
        SetShow(1);
        Invalidate();
        return;
    }
    if (!plat::CreateFolderPath(ScreenShotFolder())) {
        return;
    }
    const std::string name = g_ConnectSnsMgr ? g_ConnectSnsMgr->NextCaptureFile() : std::string();
    // The tests run left to right, so an empty name or a missing renderer ends in the failure
    // branch without a write.
    if (!name.empty() && g_Renderer && g_Renderer->WriteScreenRectJpeg(name, m_captureRect)) {
        m_pictureName = name;
        GetUIHost().SendMsg(kChatLineMsg, name + " is Saved.", kCaptureLineColor, 0, 0);
        if (const CBitmapRes* picture = InstanceCResMgr().GetAs<CBitmapRes>(name)) {
            Resize(picture->Width(), picture->Height());
        }
    } else {
        GetUIHost().SendMsg(kChatLineMsg, name + " failed to save", kCaptureLineColor, 0, 0);
        m_pictureName.clear();
        Resize(kNoPictureWidth, kNoPictureHeight);
    }
    SetShow(1);
    Invalidate();
}
