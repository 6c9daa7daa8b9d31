#pragma once

#include "gamemodepacketfixture.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The packet fixture for the item handlers: empty item lists, worn sets, exchange offers and
// pet block before and after each test, and packets built with a ByteWriter.
class ItemPacketFixture : public GameModePacketFixture {
protected:
    void SetUp() override
    {
        GameModePacketFixture::SetUp();
        ResetItemState();
    }
    void TearDown() override
    {
        SetClientStateHooks({});
        ResetItemState();
        GameModePacketFixture::TearDown();
    }
    static void ResetItemState()
    {
        CClientState& state = g_clientState;
        state.m_itemList.clear();
        state.m_cartList.clear();
        state.m_storageList.clear();
        state.ClearEquipSlots();
        state.ClearCostumeEquipSlots();
        state.ClearViewEquipSlots();
        state.ClearViewedEquipSlots();
        state.m_tradeMySlots = {};
        state.m_tradeYourSlots = {};
        state.m_tradeMyDazo = 0;
        state.m_tradeYourDazo = 0;
        state.m_own = SOwnStatusValues {};
        state.m_petInfo = SPetInfo {};
        state.m_petAutoFeed = 0;
        state.m_equipOpenSwitch = 0;
        state.m_secondSettingSwitch = 0;
        state.m_homunAutoFeed = 0;
        state.m_viewedChar = SViewedCharacter {};
    }

    // One packet (its id already written) through the pump.
    void DeliverPacket(const ByteWriter& packet)
    {
        ASSERT_TRUE(host.connection.InjectReceived(packet.Data()));
        mode->ProcessPackets();
        EXPECT_EQ(host.connection.ReceiveQueue().GetSize(), 0u);
    }
    // A variable-length packet: id, total length, then the body.
    static ByteWriter ListPacket(std::uint16_t id, const ByteWriter& body)
    {
        ByteWriter packet;
        packet.U16(id).U16(static_cast<std::uint16_t>(4 + body.Size()));
        for (const std::uint8_t b : body.Data()) {
            packet.U8(b);
        }
        return packet;
    }
    // The host's log lines that start with `prefix`.
    std::vector<std::string> LogLines(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : host.log) {
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    static SItemInfo Item(int index, int itemId, int type, int count)
    {
        SItemInfo item;
        item.m_index = index;
        item.SetItemId(itemId);
        item.m_itemType = type;
        item.m_count = count;
        return item;
    }
};
