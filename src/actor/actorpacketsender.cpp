/*
 * Keeps the one callback that carries actor requests out; packets are dropped while it is empty.
 */
#include "actor/actorpacketsender.h"

#include <utility>

namespace {

ActorPacketSender s_sender;

} // namespace

void SetActorPacketSender(ActorPacketSender sender)
{
    s_sender = std::move(sender);
}

void SendActorPacket(std::span<const std::uint8_t> packet)
{
    if (s_sender) {
        s_sender(packet);
    }
}
