// A replay played back through the program's own wiring: the game mode that the mode manager
// starts on the replay's map restores the ground items, the ground skill units and the NPC
// dialog flag that were there when the recording began.
#include "app/replaysetup.h"
#include "app/windowmgrsetup.h"

#include "actor/item.h"
#include "appbase/appstate.h"
#include "appmode/modemgr.h"
#include "gamedata/replayflag.h"
#include "mode/game/gamemode.h"
#include "mode/moderesources.h"
#include "mode/recordinggamehost.h"
#include "net/replaymgr.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

namespace {

// What the world held once the mode had entered the map.
struct SReplayEntryResult {
    bool ran = false;
    bool loadFailed = false;
    std::set<int> itemIds;
    std::size_t skillCount = 0;
    std::int32_t dialogOpen = 0;
};

SReplayEntryResult g_replayEntryResult;
CRecordingGameHost* g_replayEntryHost = nullptr;

// The game mode as the manager runs it: its run notes what the entry left and asks to quit, which
// ends the manager's loop.
class CReplayEntryProbe final : public CGameMode {
public:
    using CGameMode::CGameMode;

    int OnRun() override
    {
        g_replayEntryResult.ran = true;
        g_replayEntryResult.loadFailed = LoadFailed();
        if (World()) {
            for (CGameObject* object : World()->Items()) {
                if (const auto* item = dynamic_cast<const CItem*>(object)) {
                    g_replayEntryResult.itemIds.insert(item->m_itemId);
                }
            }
            g_replayEntryResult.skillCount = World()->Skills().size();
        }
        g_replayEntryResult.dialogOpen = npcDialogOpen;
        g_app.quitRequested = true;
        return 0;
    }
};

std::unique_ptr<CMode> MakeReplayEntryProbe()
{
    return std::make_unique<CReplayEntryProbe>(*g_replayEntryHost, g_modeMgr);
}

std::vector<std::uint8_t> Block(
    std::uint16_t startTag, const std::vector<std::pair<std::uint16_t, ByteWriter>>& records)
{
    std::vector<std::uint8_t> block;
    MakeReplayBlock(block, startTag, {});
    for (const auto& [tag, record] : records) {
        MakeReplayBlock(block, tag, record.Data());
    }
    MakeReplayBlock(block, std::uint16_t(startTag + 1), {});
    return block;
}

ByteWriter GroundItem(std::uint32_t objectId, std::uint32_t itemId, std::uint16_t x, std::uint16_t y)
{
    return ByteWriter().U16(0x009D).U32(objectId).U32(itemId).U8(1).U16(x).U16(y).U16(1).U8(0).U8(0);
}

// A replay on the disk whose map is the small map, with the three blocks of what lay there.
void WriteGroundReplay()
{
    CReplayMgr recorder;
    ASSERT_TRUE(recorder.OpenFile("Replay\\ground.rrf", CReplayMgr::kFileWrite));
    std::array<std::uint8_t, kReplayMapRecordBytes> map {};
    std::copy_n("yuno", 4, map.begin());
    ASSERT_TRUE(recorder.SetHeaderInfo(1, 2, "Watcher", map, 1, 3, 3, 0, 0, 2, 1));
    const std::vector<std::uint8_t> items
        = Block(15000, { { 207, GroundItem(901, 501, 2, 3) }, { 207, GroundItem(902, 502, 5, 5) } });
    const std::vector<std::uint8_t> skills = Block(17000,
        { { 205, ByteWriter().U16(0x011F).U32(801).U32(7).I16(4).I16(4).U8(126).U8(1) },
            { 206, ByteWriter().U16(0x01C9).U32(802).U32(7).I16(6).I16(2).U8(127).U8(1).U8(0).Zeros(80) } });
    const std::vector<std::uint8_t> dialog = Block(14000, { { 14011, ByteWriter().U32(1) } });
    ASSERT_TRUE(recorder.WriteIndexBlock(15, items, CReplayMgr::kAppend));
    ASSERT_TRUE(recorder.WriteIndexBlock(16, skills, CReplayMgr::kAppend));
    ASSERT_TRUE(recorder.WriteIndexBlock(22, dialog, CReplayMgr::kAppend));
    recorder.FlushHeader(CReplayMgr::kFlushStart);
    recorder.MarkDataStart();
    recorder.CloseFile();
}

TEST(ReplayEntrySetup, APlayedBackReplayShowsWhatLayOnTheGroundAndTheOpenDialog)
{
    const SSmallMapInstall install;
    install.root.MakeFolder("Replay");
    WriteGroundReplay();
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    ASSERT_TRUE(CreateWindowMgr());
    ASSERT_TRUE(CreateReplayMgr());
    CRecordingGameHost host;
    g_replayEntryHost = &host;
    g_replayEntryResult = {};
    g_modeMgr.SetFactory(CModeMgr::kGameMode, &MakeReplayEntryProbe);
    g_clientState.m_posX = g_clientState.m_posY = 3;

    ASSERT_TRUE(g_ReplayMgr->OpenFile("Replay\\ground.rrf", CReplayMgr::kFileRead));
    g_ReplayMgr->SetMode(CReplayMgr::kLoaded);
    EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kGameMode, "yuno.rsw"));
    g_app = SAppState {};

    ASSERT_TRUE(g_replayEntryResult.ran);
    EXPECT_FALSE(g_replayEntryResult.loadFailed);
    EXPECT_EQ(g_replayEntryResult.itemIds, (std::set<int> { 501, 502 }));
    EXPECT_EQ(g_replayEntryResult.skillCount, 2u) << "the unit and the older record's unit with a text";
    EXPECT_EQ(g_replayEntryResult.dialogOpen, 1);

    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    g_ReplayMgr->CloseFile();
    g_ReplayPlaying = false;
    g_clientState.m_posX = g_clientState.m_posY = 0;
    g_replayEntryHost = nullptr;
    DestroyReplayMgr();
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
}

} // namespace
