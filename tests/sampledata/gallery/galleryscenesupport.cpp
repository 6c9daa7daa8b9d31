/*
 * Each packet is built field by field in a byte writer and handed to the stage, which takes it as
 * received. Replies and window messages then change the window manager's windows, and a scene ends
 * by looking up its window by id, with a reason in place of a missing one.
 */
#include "galleryscenesupport.h"

#include "mode/packets/wireencodings.h"
#include "support/bytewriter.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <memory>
#include <utility>

std::vector<std::uint8_t> PlayerStanding(
    std::uint32_t accountId, std::int16_t job, std::int16_t head, std::uint8_t sex, int x, int y)
{
    ByteWriter packet;
    packet.U16(0x0078).U8(0).U32(accountId).I16(150).I16(0).I16(0).I16(0).I16(job).I16(head).Zeros(16);
    packet.I32(0).I16(0).I16(0).I16(0).U8(0).U8(sex);
    for (const std::uint8_t byte : EncodePosDir(x, y, 0)) {
        packet.U8(byte);
    }
    packet.U8(5).U8(5).U8(0).I16(40);
    return packet.Data();
}

std::vector<std::uint8_t> Vanishing(std::uint32_t id)
{
    return ByteWriter().U16(0x0080).U32(id).U8(0).Data();
}

void Receive(CGalleryStage& stage, const ByteWriter& packet)
{
    stage.Receive(packet.Data());
}

void ReceiveVariable(CGalleryStage& stage, const ByteWriter& packet)
{
    // The finished byte count goes in only here, so a caller may leave a placeholder at offset 2
    // while it still appends fields.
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
    // A shared pointer runs its deleter even when it holds null, so the restore runs when the
    // stage lets go of its last copy.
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
