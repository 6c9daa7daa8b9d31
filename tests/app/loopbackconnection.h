#pragma once

#include "net/qenconnection.h"
#include "net/serveraddr.h"
#include "support/loopbackpeer.h"

#include <cstdio>

// Connects the program's connection to a loopback peer; false when either side failed.
inline bool ConnectToLoopbackPeer(CQenConnection& connection, LoopbackPeer& peer)
{
    SServerAddr address;
    std::snprintf(address.ipText, sizeof address.ipText, "127.0.0.1");
    address.port = peer.Port();
    return connection.Connect(address) && peer.Accept();
}
