/*
 * Creates and destroys the packet manager and checks the two global pointers that follow it.
 * Creating the manager also creates the sequence, and destroying it resets both pointers to null,
 * so each test must end with DestroyInstance or the next creation fails.
 */
#include "net/packetidsequence.h"
#include "net/reassemblypacketmgr.h"

#include <gtest/gtest.h>

namespace {

TEST(PacketIdSequence, EveryValueIsZero)
{
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    ASSERT_NE(g_PacketIdSequence, nullptr);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(g_PacketIdSequence->Next(0), 0);
    }
    // Other kinds must not disturb kind 0, so the calls alternate.
    for (const int kind : { 1, 2, -5, 99 }) {
        EXPECT_EQ(g_PacketIdSequence->Next(kind), 0);
        EXPECT_EQ(g_PacketIdSequence->Next(0), 0);
    }
    CReassemblyPacketMgr::DestroyInstance();
    EXPECT_EQ(g_PacketIdSequence, nullptr);
    EXPECT_EQ(g_ReassemblyPacketMgr, nullptr);
}

TEST(PacketIdSequence, SecondCreationFailsAndLeavesTheSequence)
{
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    CPacketIdSequence* sequence = g_PacketIdSequence;
    CReassemblyPacketMgr* manager = g_ReassemblyPacketMgr;
    EXPECT_TRUE(manager->CreatedSequence());
    EXPECT_FALSE(CReassemblyPacketMgr::CreateInstance());
    EXPECT_EQ(g_PacketIdSequence, sequence);
    EXPECT_EQ(g_ReassemblyPacketMgr, manager);
    // The sequence also refuses a second instance when created directly.
    EXPECT_FALSE(CPacketIdSequence::CreateInstance());
    CReassemblyPacketMgr::DestroyInstance();
    CReassemblyPacketMgr::DestroyInstance(); // no manager: nothing happens
    EXPECT_EQ(g_PacketIdSequence, nullptr);
}

} // namespace
