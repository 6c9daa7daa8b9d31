#include "galleryscenesupport.h"

#include "support/bytewriter.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <memory>
#include <utility>

void Receive(CGalleryStage& stage, const ByteWriter& packet)
{
    stage.Receive(packet.Data());
}

void ReceiveVariable(CGalleryStage& stage, const ByteWriter& packet)
{
    stage.Receive(WithPacketLength(packet));
}

void Tell(int windowId, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4)
{
    if (UIWindow* window = g_WindowMgr->GetWindow(windowId)) {
        window->SendMsg(nullptr, message, v1, v2, v3, v4);
    }
}

void AfterPicture(CGalleryStage& stage, std::function<void()> restore)
{
    stage.Keep(std::shared_ptr<void>(nullptr, [restore = std::move(restore)](void*) { restore(); }));
}

UIWindow* Made(UIWindow* window, std::string& why, const char* what)
{
    if (!window) {
        why = what;
    }
    return window;
}

UIWindow* Opened(int windowId, std::string& why)
{
    UIWindow* window = g_WindowMgr->GetWindow(windowId);
    if (!window) {
        why = "window " + std::to_string(windowId) + " was not opened";
    }
    return window;
}
