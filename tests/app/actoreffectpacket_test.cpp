// The road of a scripted effect through the program's own wiring: the game mode's set-up,
// a map entered, the map server's actor-effect packet (0x01F3) on the own character, and the
// frames that step the effect until its duration ends it; the caster effect of a skill-damage
// notice; the own character's status-icon effect rebuilt by a status change; the delay the
// server gives the own character; and the registry's thrown items, made by a skill use and by
// the actor-effect packet, as they are drawn.
#include "app/effectmgrsetup.h"
#include "app/windowmgrsetup.h"

#include "3dlib/renderer.h"
#include "3dlib/renderprim.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "actor/gameactor.h"
#include "actor/pc.h"
#include "actor/player.h"
#include "appbase/appstate.h"
#include "appbase/framepacer.h"
#include "appmode/modemgr.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectmgr.h"
#include "effect/primitives/effectprim.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/scripteddurations.h"
#include "effect/support/waverecorder.h"
#include "gamedata/luabridge.h"
#include "mode/game/gamemode.h"
#include "mode/moderesources.h"
#include "mode/recordinggamehost.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "support/bmpwriter.h"
#include "support/bytewriter.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/cooltimermgr.h"
#include "world/mapenvironment.h"
#include "world/pathfinder.h"
#include "world/world.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kOwnAid = 2000001;
constexpr std::uint32_t kStrangerAid = 2000002;
// The default hit ring: no clip; a ring and four sparks on its first step, then it counts its
// logic steps to its duration.
constexpr int kEffectId = 0;

class ActorEffectPacketRoad : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(64, 48));
        PrepareModeResources(m_root);
        WriteSmallModeMap(m_root, { "data/yuno.rsw" });
        g_MapEnvironment = CMapEnvironment {};
        g_clientState.m_accountId = int(kOwnAid);
        g_app = SAppState {};
        g_app.active = true;
        ASSERT_TRUE(CCooltimerMgr::CreateInstance());
        ASSERT_TRUE(CreateWindowMgr());
        SetFrameRate(60);
    }
    void TearDown() override
    {
        m_mode.reset();
        DestroyWindowMgr();
        CCooltimerMgr::DestroyInstance();
        g_PathFinder.SetAttr(nullptr);
        InstanceCResMgr().UnloadAll();
        g_TexMgr.ReleaseAll();
        g_clientState.m_accountId = 0;
        g_app = SAppState {};
        StopHeadlessRenderer();
    }

    // One frame of the game mode, one logic step long.
    void Frame()
    {
        m_clock.AdvanceMs(16);
        m_mode->OnUpdate();
    }

    // The own character's scripted effect of the id; null when it has none.
    CQenEffect* OwnEffect(int effectId) const
    {
        const auto* player = static_cast<const CGameActor*>(m_mode->World()->Player());
        for (const std::uint64_t id : player->m_effects) {
            auto* effect = dynamic_cast<CQenEffect*>(m_mode->World()->FindObject(id));
            if (effect && effect->m_effectId == effectId) {
                return effect;
            }
        }
        return nullptr;
    }

    // A picture of the item folder, so that the quads drawn with it can be told apart.
    void WriteItemPicture(const char8_t* fileName) const
    {
        const std::vector<std::uint8_t> bmp = WriteBmp24(2, 2, std::vector<std::uint32_t>(4, 0x808080));
        m_root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/item") / fileName,
            std::string(bmp.begin(), bmp.end()));
    }

    // What the registry effects queue with the picture when the scene asks them to draw: each
    // quad's colour, blend and the middle of its corners on the screen.
    struct SDrawnQuad {
        std::uint32_t colour = 0;
        std::uint32_t destBlend = 0;
        float x = 0;
        float y = 0;
    };
    static std::vector<SDrawnQuad> DrawRegistryEffects(const std::string& picture)
    {
        g_Renderer->ResetLists();
        g_EffectMgr->RenderEffects();
        std::vector<SDrawnQuad> drawn;
        for (int list = 0; list < int(RenderList::Count); ++list) {
            for (std::size_t i = 0; i < g_Renderer->QueuedCount(RenderList(list)); ++i) {
                const auto& quad = *static_cast<const SQuadPrim*>(g_Renderer->QueuedEntry(RenderList(list), i));
                if (!quad.texture || quad.texture->Name() != picture) {
                    continue;
                }
                SDrawnQuad seen { quad.quad[0].diffuse, quad.destBlend };
                for (const D3DTLVERTEX& corner : quad.quad) {
                    seen.x += corner.x / 4;
                    seen.y += corner.y / 4;
                }
                drawn.push_back(seen);
            }
        }
        g_Renderer->ResetLists();
        return drawn;
    }

    // The registry effects' manager and particles, as the start-up chain makes them, with the
    // effects shown.
    struct SRegistryEffects {
        SRegistryEffects()
        {
            EXPECT_TRUE(CreateEffectMgr());
            EXPECT_TRUE(CEffectMemoryMgr::CreateInstance());
            g_clientState.m_isEffectOn = 1;
        }
        ~SRegistryEffects()
        {
            g_clientState.m_isEffectOn = 0;
            DestroyEffectMgr();
            CEffectMemoryMgr::DestroyInstance();
        }
        SRegistryEffects(const SRegistryEffects&) = delete;
        SRegistryEffects& operator=(const SRegistryEffects&) = delete;
    };

    TempInstallRoot m_root;
    ManualClock m_clock { 5000 };
    ScopedClock m_scopedClock { m_clock };
    RecordingMessageSink m_boxes;
    ScopedMessageSink m_scopedBoxes { m_boxes };
    CRecordingGameHost m_host;
    CModeMgr m_modeMgr;
    std::unique_ptr<CGameMode> m_mode;
};

TEST_F(ActorEffectPacketRoad, ThePacketLeavesAScriptedEffectOnTheActorThatEndsAtItsDuration)
{
    m_mode = std::make_unique<CGameMode>(m_host, m_modeMgr);
    m_mode->OnInit("yuno.rsw");
    ASSERT_FALSE(m_mode->LoadFailed());
    ASSERT_NE(m_mode->World()->Player(), nullptr);
    ASSERT_EQ(OwnEffect(kEffectId), nullptr);

    ASSERT_TRUE(m_host.connection.InjectReceived(ByteWriter().U16(0x01F3).U32(kOwnAid).U32(kEffectId).Data()));
    Frame();
    CQenEffect* effect = OwnEffect(kEffectId);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Master(), m_mode->World()->Player());
    ASSERT_EQ(effect->m_primList.size(), 5u);
    EXPECT_EQ(effect->m_primList[0]->m_kind, 13);
    const std::uint64_t objectId = effect->ObjectId();
    const int duration = GetScriptedEffectDuration(kEffectId);
    ASSERT_EQ(effect->GetDuration(), duration);

    int lastCount = -1;
    int frames = 0;
    while ((effect = OwnEffect(kEffectId)) != nullptr && frames < duration + 10) {
        lastCount = effect->m_frameCount;
        Frame();
        ++frames;
    }
    EXPECT_EQ(OwnEffect(kEffectId), nullptr);
    EXPECT_EQ(m_mode->World()->FindObject(objectId), nullptr);
    EXPECT_EQ(lastCount, duration - 1) << "the last step reached the duration";
    EXPECT_TRUE(m_boxes.Boxes().empty());
    m_mode->OnExit();
}

// The skill-damage notice (0x0114) with the own character as the caster and no target: the
// caster effect of the skill starts on it unless the skill is one whose caster effect is hidden.
TEST_F(ActorEffectPacketRoad, ASkillUseStartsTheCasterEffectOnlyForSkillsThatShowIt)
{
    m_mode = std::make_unique<CGameMode>(m_host, m_modeMgr);
    m_mode->OnInit("yuno.rsw");
    ASSERT_FALSE(m_mode->LoadFailed());
    ASSERT_NE(m_mode->World()->Player(), nullptr);

    struct SCase {
        std::uint16_t skill;
        bool shown;
    };
    for (const SCase& use : { SCase { 11, false }, SCase { 10, true } }) {
        int casterEffect = -1;
        int casterAction = -1;
        g_clientState.GetSkillMotionInfo(use.skill, casterEffect, casterAction);
        ASSERT_EQ(OwnEffect(casterEffect), nullptr) << use.skill;
        // Skill, caster, no target, times and motion, damage 0, level 1, one hit of type 6.
        const std::vector<std::uint8_t> notice = ByteWriter()
                                                     .U16(0x0114)
                                                     .U16(use.skill)
                                                     .U32(kOwnAid)
                                                     .U32(0)
                                                     .U32(0)
                                                     .U32(0)
                                                     .U32(0)
                                                     .I16(0)
                                                     .I16(1)
                                                     .I16(1)
                                                     .U8(6)
                                                     .Data();
        ASSERT_TRUE(m_host.connection.InjectReceived(notice));
        Frame();
        EXPECT_EQ(OwnEffect(casterEffect) != nullptr, use.shown)
            << "skill " << use.skill << ", effect " << casterEffect;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
    m_mode->OnExit();
}

// A status that starts on the own character reaches its kept status-icon effect (164) through
// the game mode's rebuild hook, and the effect builds its icon column anew with the new icon.
TEST_F(ActorEffectPacketRoad, AnOwnStatusChangeRebuildsTheStatusIconsWithTheNewIcon)
{
    std::unique_ptr<CLuaBridge> savedLua = std::move(g_clientState.m_luaBridge);
    g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(g_clientState.m_luaBridge->Open());
    lua_State* lua = g_clientState.m_luaBridge->GetState();
    ASSERT_EQ(luaL_dostring(lua, "function GetEFSTImgFileName(id, pass) "
                                 "if id == 3001 and pass == 0 then return 'new.bmp' end return '' end"),
        0);
    lua_settop(lua, 0);
    g_ownStatusList.Clear();

    m_mode = std::make_unique<CGameMode>(m_host, m_modeMgr);
    m_mode->OnInit("yuno.rsw");
    ASSERT_FALSE(m_mode->LoadFailed());
    const auto* player = dynamic_cast<const CPlayer*>(m_mode->World()->Player());
    ASSERT_NE(player, nullptr);
    Frame();
    auto* icons = dynamic_cast<CQenEffect*>(m_mode->World()->FindObject(player->m_moveEffect));
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->m_effectId, 164);
    EXPECT_TRUE(icons->m_primList.empty()) << "no status, no icon";

    m_mode->ApplyStatusChange(kOwnAid, 1, 3001, SOwnStatusEntry::kLastingMs, 0, 0, 0, 0, 0);
    Frame();
    ASSERT_EQ(m_mode->World()->FindObject(player->m_moveEffect), icons);
    ASSERT_EQ(icons->m_primList.size(), 1u);
    const CEffectPrim& icon = *icons->m_primList[0];
    ASSERT_NE(icon.TextureAt(0), nullptr);
    EXPECT_EQ(icon.TextureAt(0)->Name(), "new.bmp");
    EXPECT_EQ(icon.m_part[0].index, 3001);

    m_mode->OnExit();
    g_ownStatusList.Clear();
    g_clientState.m_luaBridge = std::move(savedLua);
}

// The interface-hiding hotkey through the window manager's hook as the program sets it: the
// second press hides the windows and ends the own status-icon effect (164), the third shows
// them and launches a new one, so there is always at most one icon column.
TEST_F(ActorEffectPacketRoad, HidingTheWindowsEndsTheStatusIconsAndShowingThemLaunchesThemAnew)
{
    std::unique_ptr<CLuaBridge> savedLua = std::move(g_clientState.m_luaBridge);
    g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(g_clientState.m_luaBridge->Open());
    lua_State* lua = g_clientState.m_luaBridge->GetState();
    ASSERT_EQ(luaL_dostring(lua, "function GetBehaviorOfHotKey(set, key, modifier) "
                                 "if key == 122 and modifier == 0 then return 116 end return -1 end"),
        0);
    lua_settop(lua, 0);

    m_mode = std::make_unique<CGameMode>(m_host, m_modeMgr);
    m_mode->OnInit("yuno.rsw");
    ASSERT_FALSE(m_mode->LoadFailed());
    const auto* player = dynamic_cast<const CPlayer*>(m_mode->World()->Player());
    ASSERT_NE(player, nullptr);
    Frame();
    const std::uint64_t first = player->m_moveEffect;
    ASSERT_NE(first, 0u);
    ASSERT_EQ(OwnEffect(164), m_mode->World()->FindObject(first));

    // Hotkeys wait for the map server's answer to the map-loaded notice.
    g_clientState.SetKeyedValue(5, 0);
    const auto pressHidingKey = [] {
        return g_WindowMgr->RunHotkeyBehavior(g_WindowMgr->ReadKeyCombination(122, 0x00570001));
    };
    ASSERT_TRUE(pressHidingKey());
    Frame();
    EXPECT_EQ(g_WindowMgr->GetInterfaceHidingState(), 1);
    EXPECT_EQ(player->m_moveEffect, first) << "the first press only closes task windows";

    ASSERT_TRUE(pressHidingKey());
    Frame();
    EXPECT_EQ(g_WindowMgr->GetInterfaceHidingState(), 2);
    EXPECT_EQ(m_mode->World()->FindObject(first), nullptr);
    EXPECT_EQ(player->m_moveEffect, 0u) << "the ended effect is forgotten";
    EXPECT_EQ(OwnEffect(164), nullptr);

    ASSERT_TRUE(pressHidingKey());
    Frame();
    EXPECT_EQ(g_WindowMgr->GetInterfaceHidingState(), 1);
    const std::uint64_t second = player->m_moveEffect;
    EXPECT_NE(second, 0u);
    EXPECT_NE(second, first);
    ASSERT_NE(OwnEffect(164), nullptr);
    EXPECT_EQ(OwnEffect(164), m_mode->World()->FindObject(second));
    int columns = 0;
    for (const std::uint64_t id : player->m_effects) {
        const auto* effect = dynamic_cast<const CQenEffect*>(m_mode->World()->FindObject(id));
        columns += effect && effect->m_effectId == 164 ? 1 : 0;
    }
    EXPECT_EQ(columns, 1);

    m_mode->OnExit();
    g_clientState.m_luaBridge = std::move(savedLua);
}

// The server's delay for the own character (0x01D2) ends that many milliseconds after it came.
TEST_F(ActorEffectPacketRoad, TheDelayPacketSetsTheOwnCharactersDelayEnd)
{
    m_mode = std::make_unique<CGameMode>(m_host, m_modeMgr);
    m_mode->OnInit("yuno.rsw");
    ASSERT_FALSE(m_mode->LoadFailed());
    const auto* player = dynamic_cast<const CGameActor*>(m_mode->World()->Player());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(m_host.connection.InjectReceived(ByteWriter().U16(0x01D2).U32(kOwnAid).U32(1500).Data()));
    Frame();
    EXPECT_EQ(player->m_delayEnd, m_clock.Ms32() + 1500);
    m_mode->OnExit();
}

// The potion throws of three skills through the skill-use packet (0x011A): the launcher hands
// the throw its level once it is made, and the potion and its three copies are drawn in that
// level's colour and blend.
TEST_F(ActorEffectPacketRoad, AThrownPotionIsDrawnInTheLookOfItsLevel)
{
    const SRegistryEffects effects;
    for (const char8_t* picture : { u8"빈포션병.bmp", u8"버서크포션.bmp", u8"폭탄버섯포자.bmp" }) {
        WriteItemPicture(picture);
    }
    m_mode = std::make_unique<CGameMode>(m_host, m_modeMgr);
    m_mode->OnInit("yuno.rsw");
    ASSERT_FALSE(m_mode->LoadFailed());
    const CGameObject* player = m_mode->World()->Player();
    ASSERT_NE(player, nullptr);
    auto stranger = std::make_unique<CPc>();
    stranger->m_gid = int(kStrangerAid);
    stranger->m_pos = player->Position();
    stranger->m_pos[0] += 20;
    m_mode->World()->AddActor(std::move(stranger));

    struct SCase {
        std::uint16_t skill;
        std::int16_t level;
        const char* picture;
        std::uint32_t colour;
        std::uint32_t destBlend;
    };
    // 231 throws 299 at the skill's level, 446 and 2481 throw 541 and 914 at level 4.
    const char* const potion = "유저인터페이스\\item\\빈포션병.bmp";
    const SCase cases[] = { { 231, 1, potion, 0xFF8787, 6 }, { 231, 3, potion, 0xFFFF87, 6 },
        { 231, 5, potion, 0x8787FF, 6 }, { 231, 6, potion, 0xFFFFFF, 2 }, { 231, 10, potion, 0xFFFFFF, 6 },
        { 446, 1, "유저인터페이스\\item\\버서크포션.bmp", 0xFFFFFF, 6 },
        { 2481, 1, "유저인터페이스\\item\\폭탄버섯포자.bmp", 0xFFFFFF, 6 } };
    for (const SCase& use : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << use.skill << ", level " << use.level);
        ASSERT_TRUE(m_host.connection.InjectReceived(
            ByteWriter().U16(0x011A).U16(use.skill).I16(use.level).U32(kStrangerAid).U32(kOwnAid).U8(1).Data()));
        Frame();
        Frame();
        const std::vector<SDrawnQuad> drawn = DrawRegistryEffects(use.picture);
        ASSERT_EQ(drawn.size(), 4u) << "the potion and its copies";
        for (const SDrawnQuad& quad : drawn) {
            EXPECT_EQ(quad.colour & 0xFFFFFFu, use.colour);
            EXPECT_EQ(quad.destBlend, use.destBlend);
        }
        g_EffectMgr->RemoveAllEffects();
    }
    m_mode->OnExit();
}

// The actor-effect packet (0x01F3) names a thrown knife on the own character: there is no
// target actor, so the knife is drawn where it starts and fades there, nothing flies off to
// the world's origin, and its throwing sound plays once.
TEST_F(ActorEffectPacketRoad, AThrowWithoutATargetPlaysItsSoundAndFadesWhereItStarts)
{
    const SRegistryEffects effects;
    WriteItemPicture(u8"수리검.bmp");
    const WaveRecorder sounds;
    m_mode = std::make_unique<CGameMode>(m_host, m_modeMgr);
    m_mode->OnInit("yuno.rsw");
    ASSERT_FALSE(m_mode->LoadFailed());

    ASSERT_TRUE(m_host.connection.InjectReceived(ByteWriter().U16(0x01F3).U32(kOwnAid).U32(613).Data()));
    Frame();
    // The knife itself is the first of its four quads; one whose alpha reached 0 is still
    // drawn, unseen.
    std::vector<SDrawnQuad> knife;
    for (int frame = 0; frame < 30; ++frame) {
        const std::vector<SDrawnQuad> drawn = DrawRegistryEffects("유저인터페이스\\item\\수리검.bmp");
        if (!drawn.empty() && drawn[0].colour >> 24 != 0) {
            knife.push_back(drawn[0]);
        }
        Frame();
    }
    ASSERT_EQ(sounds.waves.size(), 1u);
    EXPECT_EQ(sounds.waves[0].name, "effect\\닌자_던지기.wav");
    ASSERT_GE(knife.size(), 5u);
    for (std::size_t i = 1; i < knife.size(); ++i) {
        EXPECT_LT(std::hypot(knife[i].x - knife[0].x, knife[i].y - knife[0].y), 1.0f) << "drawn " << i;
        EXPECT_LT(knife[i].colour >> 24, knife[i - 1].colour >> 24) << "fading, drawn " << i;
    }
    EXPECT_LT(knife.size(), 30u) << "faded out";
    EXPECT_NE(g_EffectMgr->FindEffect(int(kOwnAid), 613), nullptr) << "the throw lives on to its end";
    m_mode->OnExit();
}

} // namespace
