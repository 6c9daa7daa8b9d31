/*
 * Holds two independent gates for NPC conversation input: the time since the last accepted press,
 * and whether the mail window exists.
 */
#include "windows/dialogs/npcpressguard.h"

#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

namespace {

constexpr int kNpcCloseMailMsg = 2730;

} // namespace

bool SNpcPressGuard::TryPress(std::uint32_t nowMs)
{
    // A dropped press leaves the stamp alone, so presses at 0, 200 and 400 ms are accepted,
    // dropped and accepted.
    if (pressed && plat::MsSince(nowMs, stampMs) < kMinGapMs) {
        return false;
    }
    pressed = true;
    stampMs = nowMs;
    return true;
}

SNpcPressGuard& NpcPressGuard()
{
    static SNpcPressGuard guard;
    return guard;
}

bool RefuseWhileComposingMail()
{
    UIHost& host = GetUIHost();
    if (!host.GetMember(EHostMember::MailWindow)) {
        return false;
    }
    host.SendMsg(kChatLineMsg, GetMsgString(kNpcCloseMailMsg), RgbColour(0xFF, 0xFF, 0x64), 0, 0);
    return true;
}
