// The party marker through the program's own wiring: the game mode that the mode manager runs
// gets the party list (0x00FB) while a member's actor is in view, which starts the marker effect
// on that actor, and the member's leaving (0x0105) ends it again; the own character's marker
// ends when the own character leaves.
#include "app/windowmgrsetup.h"

#include "actor/gameactor.h"
#include "appbase/appstate.h"
#include "appmode/modemgr.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/gamemode.h"
#include "mode/moderesources.h"
#include "mode/recordinggamehost.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"
#include "support/manualclock.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kMemberAid = 3000001;
constexpr std::uint32_t kOwnAid = 3000002;

// Whether the member's actor and the own player carried the marker after the list came and
// after each left.
struct SPartyMarkerResult {
    bool ran = false;
    bool markedAfterList = false;
    bool markedAfterLeave = true;
    bool ownMarked = false;
    bool ownMarkedAfterLeave = true;
};

SPartyMarkerResult g_partyMarkerResult;
CRecordingGameHost* g_partyMarkerHost = nullptr;

class CPartyBystander final : public CGameActor {
public:
    CPartyBystander() { m_gid = static_cast<std::int32_t>(kMemberAid); }
    bool OnProcess() override { return true; }
};

bool MemberMarked()
{
    return ClientStateHooks().anyActorHasEffect(static_cast<int>(kMemberAid), CClientState::kPartyMarkerEffect);
}

// The game mode as the manager runs it: its run hands it the two packets with the member in view
// and asks to quit, which ends the manager's loop.
class CPartyMarkerProbe final : public CGameMode {
public:
    using CGameMode::CGameMode;

    int OnRun() override
    {
        const auto ownMarked = [this] {
            auto* player = dynamic_cast<CGameActor*>(World()->Player());
            return player && IsEffectRunning(*player, CClientState::kPartyMarkerEffect);
        };
        g_partyMarkerResult.ran = true;
        if (World()) {
            World()->AddActor(std::make_unique<CPartyBystander>());
            // The party's name, then two members: id, name, map, role 1, online.
            const std::vector<std::uint8_t> list = ByteWriter()
                                                       .U16(0x00FB)
                                                       .U16(28 + 2 * 46)
                                                       .Fixed("Crew", 24)
                                                       .U32(kMemberAid)
                                                       .Fixed("Ally", 24)
                                                       .Fixed("yuno.gat", 16)
                                                       .U8(1)
                                                       .U8(0)
                                                       .U32(kOwnAid)
                                                       .Fixed("Self", 24)
                                                       .Fixed("yuno.gat", 16)
                                                       .U8(1)
                                                       .U8(0)
                                                       .Data();
            g_partyMarkerHost->connection.InjectReceived(list);
            // The marker effect on the own character.
            g_partyMarkerHost->connection.InjectReceived(ByteWriter().U16(0x01F3).U32(kOwnAid).U32(160).Data());
            ProcessPackets();
            g_partyMarkerResult.markedAfterList = MemberMarked();
            g_partyMarkerResult.ownMarked = ownMarked();
            g_partyMarkerHost->connection.InjectReceived(
                ByteWriter().U16(0x0105).U32(kMemberAid).Fixed("Ally", 24).U8(0).Data());
            ProcessPackets();
            g_partyMarkerResult.markedAfterLeave = MemberMarked();
            g_partyMarkerHost->connection.InjectReceived(
                ByteWriter().U16(0x0105).U32(kOwnAid).Fixed("Self", 24).U8(0).Data());
            ProcessPackets();
            g_partyMarkerResult.ownMarkedAfterLeave = ownMarked();
        }
        g_app.quitRequested = true;
        return 0;
    }
};

std::unique_ptr<CMode> MakePartyMarkerProbe()
{
    return std::make_unique<CPartyMarkerProbe>(*g_partyMarkerHost, g_modeMgr);
}

TEST(PartyMarkerRoad, AMemberWhoLeavesLosesTheMarkerOverTheirActorAndTheOwnCharacterToo)
{
    const SSmallMapInstall install;
    ManualClock clock { 5000 };
    const ScopedClock scopedClock { clock };
    ASSERT_TRUE(CreateWindowMgr());
    CRecordingGameHost host;
    g_partyMarkerHost = &host;
    g_partyMarkerResult = {};
    g_clientState.m_accountId = static_cast<int>(kOwnAid);
    g_modeMgr.SetFactory(CModeMgr::kGameMode, &MakePartyMarkerProbe);

    EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kGameMode, "yuno.rsw"));
    g_app = SAppState {};

    ASSERT_TRUE(g_partyMarkerResult.ran);
    EXPECT_TRUE(g_partyMarkerResult.markedAfterList);
    EXPECT_FALSE(g_partyMarkerResult.markedAfterLeave);
    EXPECT_TRUE(g_partyMarkerResult.ownMarked);
    EXPECT_FALSE(g_partyMarkerResult.ownMarkedAfterLeave);
    EXPECT_EQ(g_clientState.GetPartyMemberCount(), 0);

    g_clientState.ClearPartyList();
    g_clientState.m_accountId = 0;
    g_partyMarkerHost = nullptr;
    DestroyWindowMgr();
    InstanceCResMgr().UnloadAll();
}

} // namespace
