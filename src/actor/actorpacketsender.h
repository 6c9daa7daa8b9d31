#pragma once

#include <cstdint>
#include <functional>
#include <span>

// Where the actor code sends its server requests (the companion-AI scripts' move, attack and
// skill requests): set at start-up to the connection (SetActorPacketSender). Unset, the
// requests are dropped, as they are without a connection. Main thread only.
using ActorPacketSender = std::function<void(std::span<const std::uint8_t>)>;

void SetActorPacketSender(ActorPacketSender sender);
void SendActorPacket(std::span<const std::uint8_t> packet);
