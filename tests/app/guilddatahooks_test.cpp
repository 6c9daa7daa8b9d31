#include "app/guilddatahooks.h"
#include "gamedata/emblemfileindex.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "resource/emblemres.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/bmpwriter.h"
#include "support/tempinstallroot.h"
#include "support/zlibcompressed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

TEST(GuildDataHooks, EmblemsAndClientStateReachTheGuildData)
{
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    SClientStateHooks hooks;
    SetGuildDataHooks(hooks);

    // A name the guild manager marked bad shows blank without a file, whatever its case.
    g_GuildMgr->AddBadEmblemName("W_1_2.ebm");
    CEmblemRes emblem;
    EXPECT_TRUE(emblem.Load("..\\_tmpEmblem\\w_1_2.ebm"));
    EXPECT_FALSE(CEmblemRes().Load("..\\_tmpEmblem\\w_1_3.ebm"));

    g_clientState.m_charId = 1234;
    g_GuildInfo.SetMasterCharId(1234);
    EXPECT_EQ(g_GuildInfo.m_isMaster, 1);

    // Emblem file names carry the chosen world; emblem requests reach the emblem service,
    // and nothing happens while it does not exist.
    g_clientState.m_worldName = "Lumen";
    EXPECT_EQ(GuildWorldName(), "Lumen");
    ASSERT_TRUE(GuildHooks().requestEmblemDownload);
    GuildHooks().requestEmblemDownload(5, 1);
    g_clientState.m_worldName.clear();

    ASSERT_TRUE(hooks.barterMarketItemMgr.create());
    hooks.barterMarketItemMgr.destroy();

    g_GuildInfo.Clear();
    g_clientState.m_charId = 0;
    CEmblemRes::SetGuildHooks({});
    SetGuildHooks({});
    CGuildMgr::DestroyInstance();
}

// Emblems load under the names their folder holds, whatever letter case the resource manager
// asks in (world names have capitals): the folder is listed once, not again for each of the
// thousands of emblems a crowd brings while the writes change it. So an emblem that the folder
// did not hold then, and that this program has not written since, is missing without a look on
// the disk.
TEST(GuildDataHooks, EmblemsLoadAsTheGuildManagerKnowsTheirFolder)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    SClientStateHooks hooks;
    SetGuildDataHooks(hooks);
    g_clientState.m_worldName = "Lumen";
    const std::vector<std::uint8_t> file
        = ZlibCompressed(WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, 0x304050)));
    const auto onDisk = [&](int guildId) {
        root.WriteFile(
            "_tmpEmblem/" + CGuildMgr::MakeEmblemFileName(guildId, 1), std::string(file.begin(), file.end()));
    };
    // The full name as the resource manager hands it to the emblem reader.
    const auto asked = [](int guildId) {
        return "..\\_tmpEmblem\\" + CEmblemFileIndex::FoldName(CGuildMgr::MakeEmblemFileName(guildId, 1));
    };

    onDisk(5); // an earlier session's download
    CEmblemRes earlier;
    ASSERT_TRUE(earlier.Load(asked(5)));
    EXPECT_EQ(earlier.Picture().GetPixel(3, 2) & 0xFFFFFF, 0x304050u);

    onDisk(6);
    EXPECT_FALSE(CEmblemRes().Load(asked(6))) << "put there after the listing, by something else";
    g_GuildMgr->WriteEmblemFile(file, 6, 1);
    CEmblemRes stored;
    ASSERT_TRUE(stored.Load(asked(6)));
    EXPECT_EQ(stored.Picture().GetPixel(3, 2) & 0xFFFFFF, 0x304050u);

    g_clientState.m_worldName.clear();
    CEmblemRes::SetGuildHooks({});
    SetGuildHooks({});
    CGuildMgr::DestroyInstance();
}

} // namespace
