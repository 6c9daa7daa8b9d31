#pragma once

#include "actorworldpacketfixture.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/registry.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The packet fixture of the shop and booking handlers: a world with three actors, a message
// table whose texts name their number ("m57"; the texts these handlers fill take their values
// after the number), a registry store in a temporary folder, and the shop lists, cash tabs,
// memorial dungeon block and shop values emptied before and after each test.
class ShopBookingFixture : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        const std::map<int, std::string> formats = { { 231, " %s %d" }, { 1611, " %s" }, { 1742, " %d" },
            { 1746, " %s %d %d" }, { 1747, " %s" }, { 2525, " %s" }, { 2526, " %s" } };
        std::string text;
        for (int id = 0; id < kMsgStringCount; ++id) {
            const auto format = formats.find(id);
            text += "m" + std::to_string(id) + (format != formats.end() ? format->second : "") + "#";
        }
        root.emplace();
        root->WriteFile("data/msgStringTable.txt", text);
        registryFile = plat::Registry().File();
        plat::UseRegistryFile(root->Path() / "registry.json");
        SGameDataHooks hooks;
        hooks.serviceType = [] { return 1; };
        SetGameDataHooks(hooks);
        LoadMsgStringTable();
        SetGameDataHooks({});
        ResetShopState();
    }
    void TearDown() override
    {
        ResetShopState();
        plat::UseRegistryFile(registryFile);
        root.reset();
        LoadMsgStringTable();
        ActorWorldPacketFixture::TearDown();
    }
    static void ResetShopState()
    {
        CClientState& state = g_clientState;
        state.m_itemList.clear();
        state.ClearShopItemLists();
        state.ClearMerchantLists();
        state.ClearMyShopList();
        state.ClearMyShopMakeList();
        state.ClearCashShopTabs();
        state.m_memorialDungeon = SMemorialDungeonValues {};
        state.m_isMemorialDunWndOpen = 0;
        state.m_own = SOwnStatusValues {};
        state.m_ammoIndex = 0;
        state.m_bBlockPrivateTab = 0;
        state.m_noSoundEffectInItemSellWnd = 1;
        state.m_pointBalance = 0;
        state.m_secondBalance = 0;
        state.m_isPortalAccount = 0;
    }

    void DeliverPacket(const ByteWriter& packet) { Deliver(packet.Data()); }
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
    static SItemInfo Item(int index, int itemId, int type, int count)
    {
        SItemInfo item;
        item.m_index = index;
        item.SetItemId(itemId);
        item.m_itemType = type;
        item.m_count = count;
        return item;
    }
    // Runs one packet and gives the host's log of it.
    std::vector<std::string> Run(const ByteWriter& packet)
    {
        host.log.clear();
        DeliverPacket(packet);
        return host.log;
    }

    std::optional<TempInstallRoot> root;
    std::filesystem::path registryFile;
};
