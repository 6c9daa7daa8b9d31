// The map's effect-tool script: names, loading, the readers by data version and the six
// native functions that write the steered effects' parameters.
#include "effecttestscene.h"

#include "effect/classes/ez2streffect.h"
#include "effect/classes/ez2strparticle.h"
#include "effect/effecttool.h"
#include "gamedata/mainlua.h"

#include "support/mainluascope.h"

#include <span>
#include <string>
#include <vector>

namespace {

// A steered effect that records the parameters the class-specific natives hand it.
class ToolRecordingEffect final : public CEffect {
public:
    // Leaves a mark in the log, so the test can see that a native called with parameter number 0
    // ended in a reset.
    void Reset() override { calls.push_back("reset"); }
    // Flattens one call into a line of text that can be compared whole: function, parameter
    // number, the values cut to integers, then the text in quotes. A call with four numbers reads
    // "SetEmitterInfo 6 300 10 -5 255 '300'".
    void ApplyToolParam(
        std::string_view function, int number, std::span<const double> values, std::string_view text) override
    {
        std::string call = std::string(function) + " " + std::to_string(number);
        for (double value : values) {
            call += " " + std::to_string(int(value));
        }
        calls.push_back(call + " '" + std::string(text) + "'");
    }
    std::vector<std::string> calls;
};

// A small registry in place of the program's own. Id 1412 stays a real CEZ2STREffect because the
// test reads the fields of its particle; the other ids create recorders.
std::vector<SEffectRegistryRow> ToolRows()
{
    // The unary plus turns the lambda into a plain function pointer. The return type is spelled
    // out because make_unique alone would give a pointer to the derived class.
    auto recording = +[]() -> std::unique_ptr<CEffect> { return std::make_unique<ToolRecordingEffect>(); };
    auto clip = +[]() -> std::unique_ptr<CEffect> { return std::make_unique<CEZ2STREffect>(); };
    return { { 974, recording }, { 1025, recording }, { 1039, recording }, { 1412, clip }, { 10, recording } };
}

constexpr const char* kNatives[]
    = { "SetEmitterInfo", "SetAnimatedEmitterInfo", "SetMagicFloorInfo", "SetEvilsPawInfo", "SetOtherEffectInfo",
          "SetEZ2STRInfo" };

class EffectToolTest : public EffectTestScene {
protected:
    // The base runs first because it points g_EffectMgr at its own manager; the assignment below
    // then puts this fixture's manager in its place.
    void SetUp() override
    {
        EffectTestScene::SetUp();
        RegisterEffectToolLuaFunctions();
        lua = std::make_unique<MainLuaScope>();
        ASSERT_TRUE(lua->IsOpen());
        ASSERT_TRUE(tool.RegisterEffects(ToolRows()));
        g_EffectMgr = &tool;
        // Stands in for the Lua reader scripts. Each reader appends its short name and the table
        // name it was given to the global calls, so a test can check which readers ran, in what
        // order and for which table.
        ASSERT_EQ(lua->Run("calls = {} "
                           "function IsExistValue(name) return _G[name] ~= nil end "
                           "function GetValue(name) return _G[name] or 0 end "
                           "local function reader(name) return function(t) calls[#calls + 1] = name .. ' ' .. t end end "
                           "ReadEmitterInfoz_ver_1_0 = reader('emitter1') ReadEffectInfoz = reader('effect1') "
                           "ReadEmitterInfoz = reader('emitter') ReadMagicFloorInfoz = reader('floor') "
                           "ReadEvilsPawInfoz = reader('paw') ReadAnimatedEmitterInfoz = reader('animated') "
                           "ReadEZ2STRInfoz = reader('clip')"),
            "");
    }
    // The effects go first, while the particle pools that the base tears down still exist, so the
    // clip effect can give its particle back.
    void TearDown() override
    {
        tool.RemoveAllEffects();
        lua.reset();
        for (const char* name : kNatives) {
            SetMainLuaFunction(name, nullptr);
        }
        EffectTestScene::TearDown();
    }
    // Collects calls[1], calls[2] and so on up to the first empty entry, which marks the end of
    // the list.
    std::vector<std::string> ReaderCalls()
    {
        std::vector<std::string> calls;
        CLuaBridge& bridge = lua->Bridge();
        for (int i = 1;; ++i) {
            std::string call = bridge.GetTableString("calls", i);
            if (call.empty()) {
                return calls;
            }
            calls.push_back(call);
        }
    }
    // The cast holds for the ids that ToolRows maps to the recorder. Id 1412 creates another class
    // and must not be asked for here.
    ToolRecordingEffect* Steered(int effectId)
    {
        return static_cast<ToolRecordingEffect*>(tool.CreateEffect(0, effectId, 0, 0, 0));
    }

    std::unique_ptr<MainLuaScope> lua;
    CEffectMgr tool;
};

TEST_F(EffectToolTest, MapNamesGiveTheScriptAndTableNamesAndUnsafeNamesGiveNone)
{
    struct Case {
        const char* world;
        const char* base;
    };
    const Case cases[] = { { "1234@gef.rsw", "4@gef" }, { "prontera.rsw", "prontera" }, { "ab@c.rsw", "ab@c" },
        { "..\\x.rsw", "" }, { "a\\b.rsw", "" }, { "a/b.rsw", "" }, { "x..y", "x" }, { "", "" } };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMapBaseName(c.world), c.base) << c.world;
    }
    // The '@' drops out and an underscore leads, which leaves a name that Lua accepts as a global.
    EXPECT_EQ(MakeEffectToolName("4@gef", "magicfloorInfo"), "_4gef_magicfloorInfo");
    EXPECT_EQ(MakeEmitterTableName("abc"), "_abc_emitterInfo");
    EXPECT_EQ(MakeEffectTableName("4@gef"), "_4gef_Effect");
}

TEST_F(EffectToolTest, TheDataVersionPicksTheReadersAndALoadedScriptIsNotLoadedAgain)
{
    host.mapFileName = "1234@gef.rsw";
    root.WriteFile("data/LuaFiles514/Lua Files/EffectTool/4@gef.lua", "loads = (loads or 0) + 1");
    tool.LoadEffectTool();
    EXPECT_TRUE(ReaderCalls().empty()) << "no steered effect on the map";
    // The bridge answers -1 for a global that does not exist; one run of the script would have
    // made it 1.
    EXPECT_EQ(lua->Bridge().GetGlobalNumber("loads"), -1) << "not run";

    // One steered effect is enough: version 2 below calls the readers for the other kinds too.
    Steered(974);
    struct Case {
        const char* version;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        { "0", { "emitter1 _4gef_emitterInfo", "effect1 _4gef_Effect" } },
        { "1", { "emitter1 _4gef_emitterInfo", "effect1 _4gef_Effect" } },
        { "2",
            { "emitter _4gef_emitterInfo", "floor _4gef_magicfloorInfo", "paw _4gef_evilsPawInfo",
                "animated _4gef_animatedEmitterInfo", "clip _4gef_ez2strInfo" } },
        { "3", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The readers look up calls when they run, so a fresh table here separates the cases.
        ASSERT_EQ(lua->Run(std::string("calls = {} _4gef_effect_version = ") + c.version), "");
        tool.LoadEffectTool();
        EXPECT_EQ(ReaderCalls(), c.calls);
    }
    EXPECT_EQ(lua->Bridge().GetGlobalNumber("loads"), -1) << "the version global says the data is there";

    ASSERT_EQ(lua->Run("calls = {} _4gef_effect_version = nil"), "");
    tool.LoadEffectTool();
    // The script does not set the version global, so the second load finds it missing again and
    // runs the file once more: loads goes from 1 to 2.
    tool.LoadEffectTool();
    EXPECT_EQ(lua->Bridge().GetGlobalNumber("loads"), 2) << "without data the script runs each time";

    // A name that keeps a folder after the '@' rule loads nothing, even where such a file exists.
    root.WriteFile("data/LuaFiles514/Lua Files/EffectTool/sub/gef.lua", "loads = loads + 100");
    for (const char* unsafe : { "sub/gef.rsw", "sub\\gef.rsw", "..\\..\\gef.rsw" }) {
        host.mapFileName = unsafe;
        tool.LoadEffectTool();
    }
    // Running sub/gef.lua even once would have made this 102.
    EXPECT_EQ(lua->Bridge().GetGlobalNumber("loads"), 2);
}

TEST_F(EffectToolTest, TheNativesWriteTheAddressedEffectsParameters)
{
    WriteClip("other.str", StrWriter().Header(60, 10));
    // The natives address an effect by its place among those of the same id, so the order of
    // creation makes this floor 0 and the next floor 1.
    ToolRecordingEffect* floor0 = Steered(1025);
    ToolRecordingEffect* floor1 = Steered(1025);
    ToolRecordingEffect* emitter = Steered(974);
    auto* clip = static_cast<CEZ2STREffect*>(tool.CreateEffect(5, 1412, 0, 0, 0));
    // Some calls address nothing and must pass without an error: floor 2 and emitter 1 do not
    // exist, and 99 matches no parameter.
    ASSERT_EQ(lua->Run("SetOtherEffectInfo(1025, 0, 19, 128.9) "
                       "SetOtherEffectInfo(1025, 1, 18, 7.9) "
                       "SetOtherEffectInfo(1025, 1, 16, 2.5) "
                       "SetMagicFloorInfo(1, 42, 0.25) "
                       "SetMagicFloorInfo(1, 17, 'x') "
                       "SetMagicFloorInfo(2, 19, 5) "
                       "SetOtherEffectInfo(1025, 0, 99, 5) "
                       "SetMagicFloorInfo(0, 0) "
                       "SetEmitterInfo(0, 6, 300, 10, -5, 255) "
                       "SetEmitterInfo(0, 10, 'spark.bmp') "
                       "SetEmitterInfo(0, 0) "
                       "SetEmitterInfo(1, 6, 1) "
                       "SetEZ2STRInfo(0, 50, 1.7) "
                       "SetEZ2STRInfo(0, 49, 2) "
                       "SetEZ2STRInfo(0, 48, 13)"),
        "");
    EXPECT_EQ(floor0->m_toolInts[4], 128);
    // Parameter 18 lands in a float slot but is still cut to a whole number, 7.9 to 7; parameter
    // 16 keeps its fraction.
    EXPECT_EQ(floor1->m_toolFloats[3], 7.0f);
    EXPECT_EQ(floor1->m_toolFloats[0], 2.5f);
    EXPECT_EQ(floor1->m_toolFloats[1], 0.25f);
    EXPECT_EQ(floor1->m_toolInts[2], 0) << "a text where a number belongs reads 0";
    // Numbered floor parameters go straight into the tool fields, so the log holds nothing but the
    // reset.
    EXPECT_EQ(floor0->calls, (std::vector<std::string> { "reset" }));
    // Four values are handed over each time, with 0 for a missing or non-numeric one. The text is
    // the first value as written, hence '300' beside the number 300.
    EXPECT_EQ(emitter->calls,
        (std::vector<std::string> {
            "SetEmitterInfo 6 300 10 -5 255 '300'", "SetEmitterInfo 10 0 0 0 0 'spark.bmp'", "reset" }));
    // The factor is clamped to 0..1: 1.7 becomes 1 here, and -0.5 becomes 0 below.
    EXPECT_EQ(clip->Particle()->m_alphaFactor, 1.0f);
    EXPECT_EQ(clip->Particle()->m_clipScale, 2.0f);
    EXPECT_EQ(clip->Particle()->m_renderFlags, 13);
    ASSERT_EQ(lua->Run("SetEZ2STRInfo(0, 50, -0.5)"), "");
    EXPECT_EQ(clip->Particle()->m_alphaFactor, 0.0f);
    // Parameter 47 gives the effect a new particle, so Particle() is asked for again afterwards
    // and no earlier pointer is kept.
    ASSERT_EQ(lua->Run("SetEZ2STRInfo(0, 47, 'other.str')"), "");
    EXPECT_EQ(clip->Particle()->FileName(), "other.str");
    EXPECT_NE(clip->Particle()->Clip(), nullptr);

    // Without a manager (the utility scripts run before it exists) nothing happens.
    g_EffectMgr = nullptr;
    ASSERT_EQ(lua->Run("SetOtherEffectInfo(1025, 0, 19, 1) SetEZ2STRInfo(0, 49, 5)"), "");
    g_EffectMgr = &tool;
    // Still the value from the first script; the 1 sent without a manager went nowhere.
    EXPECT_EQ(floor0->m_toolInts[4], 128);
    EXPECT_EQ(clip->Particle()->m_clipScale, 1.0f) << "the new particle of 47 keeps its own scale";
}

} // namespace
