#pragma once

#include "net/qenconnection.h"
#include "net/serveraddr.h"
#include "support/loopbackpeer.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <span>
#include <unistd.h>
#include <vector>

// A connection linked to a loopback peer, with the waits the tests share.
struct ConnectedPeer {
    LoopbackPeer peer;
    CQenConnection connection;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(CConnection::kPacketBufferBytes);

    static SServerAddr Address(std::uint16_t port)
    {
        SServerAddr address;
        std::snprintf(address.ipText, sizeof address.ipText, "127.0.0.1");
        address.port = port;
        return address;
    }

    bool Link() { return connection.Connect(Address(peer.Port())) && peer.Accept(); }

    // Polls until the receive queue holds `count` bytes; false when they did not come.
    bool PollUntilReceived(std::size_t count)
    {
        for (int attempt = 0; attempt < 2000 && connection.ReceiveQueue().GetSize() < count; ++attempt) {
            if (!connection.Poll()) {
                break;
            }
            if (connection.ReceiveQueue().GetSize() < count) {
                usleep(500);
            }
        }
        return connection.ReceiveQueue().GetSize() >= count;
    }

    // Polls until the peer reports the end of the link; false when it never did.
    bool PollUntilLost()
    {
        for (int attempt = 0; attempt < 2000; ++attempt) {
            if (!connection.Poll()) {
                return true;
            }
            usleep(500);
        }
        return false;
    }

    std::vector<std::uint8_t> Packet() const { return { buffer.begin(), buffer.begin() + lastLength }; }

    bool Read()
    {
        return connection.ReadPacket(buffer, &lastLength);
    }

    std::uint16_t lastLength = 0;
};
