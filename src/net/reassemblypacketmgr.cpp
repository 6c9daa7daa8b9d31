/*
 * Creates and destroys the packet-id sequence together with the one global manager.
 */
#include "net/reassemblypacketmgr.h"

#include "net/packetidsequence.h"

#include <memory>

CReassemblyPacketMgr* g_ReassemblyPacketMgr = nullptr;

bool CReassemblyPacketMgr::CreateInstance()
{
    if (g_ReassemblyPacketMgr) {
        return false;
    }
    auto manager = std::make_unique<CReassemblyPacketMgr>();
    manager->m_createdSequence = CPacketIdSequence::CreateInstance();
    if (!manager->m_createdSequence) {
        CPacketIdSequence::DestroyInstance();
        return false;
    }
    // The global is set only after the sequence was made, so a manager found there has its
    // sequence; on the failure path the unique_ptr frees the manager.
    g_ReassemblyPacketMgr = manager.release();
    return true;
}

void CReassemblyPacketMgr::DestroyInstance()
{
    if (!g_ReassemblyPacketMgr) {
        return;
    }
    CPacketIdSequence::DestroyInstance();
    delete g_ReassemblyPacketMgr;
    g_ReassemblyPacketMgr = nullptr;
}
