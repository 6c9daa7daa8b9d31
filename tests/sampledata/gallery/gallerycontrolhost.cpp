/*
 * Makes the window a gallery control stands on, with the margin on all four sides: a 100 x 20
 * control gets a 124 x 44 host.
 */
#include "gallerycontrolhost.h"

#include "ui/manager/uiwindowmgr.h"

CGalleryControlHost* MakeGalleryControlHost(int controlWidth, int controlHeight)
{
    auto* host = new CGalleryControlHost;
    host->Create(controlWidth + 2 * CGalleryControlHost::kMargin, controlHeight + 2 * CGalleryControlHost::kMargin);
    host->Move(CGalleryControlHost::kScreenX, CGalleryControlHost::kScreenY);
    g_WindowMgr->AddWindow(host);
    return host;
}
