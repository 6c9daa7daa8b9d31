#pragma once

class CReassemblyPacketMgr;
extern CReassemblyPacketMgr* g_ReassemblyPacketMgr;

// CReassemblyPacketMgr is the start-up chain's manager of the packet-id sequence: creating it
// creates the sequence, destroying it destroys the sequence. Main thread only.
class CReassemblyPacketMgr {
public:
    // False when the manager exists already (the sequence is left as it is) or the sequence
    // cannot be made.
    static bool CreateInstance();
    // Destroys the sequence and the manager; nothing when there is no manager.
    static void DestroyInstance();

    bool CreatedSequence() const { return m_createdSequence; }

private:
    bool m_createdSequence = false;
};
