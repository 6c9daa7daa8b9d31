/*
 * Checks that the client's options survive a trip through SaveData\OptionInfo.lua, a Lua file that
 * the client writes and later runs. On a save, a script function first writes the switch lines and
 * SaveOptionInfo then appends the OptionInfoList lines; on a load, LoadOptionInfo asks the scripts
 * for the values and stores them in the state, the setting globals or owners behind hooks.
 * MakeState runs the scripts, a test's extra lines and the saved file, in that order. Globals,
 * hooks, switch list and switch target outlive a test, so the fixture resets them.
 */
#include "gamedata/luabridge.h"
#include "gamedata/luaquote.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/cmdswitches.h"
#include "state/displaysettings.h"
#include "state/viewsettings.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace {

// The option scripts as the data ship them, in small: the options table, its reader, and the
// two switch functions, which keep the switches in a table of their own format.
std::string OptionScripts(const std::filesystem::path& optionFile)
{
    // A missing key answers -1, so the loader can tell an absent option from a stored 0. The save
    // function opens its file with "wb" before it looks at WriteSwitches, so a false flag still
    // leaves an empty file behind. A switch saved as 0 is still handed back by SetCmdOnOffList,
    // because 0 counts as true in Lua.
    return "OptionInfoList = {}\n"
           "SavedSwitches = {}\n"
           "WriteSwitches = true\n"
           "function l_GetOptionValue(key)\n"
           "  local value = OptionInfoList[key]\n"
           "  if value == nil then return -1 end\n"
           "  return value\n"
           "end\n"
           "function SetCmdOnOffList()\n"
           "  for _, word in ipairs({ \"/fog\", \"/noctrl\", \"/aura\" }) do\n"
           "    if SavedSwitches[word] then c_SetCmdOnOffList(word, SavedSwitches[word]) end\n"
           "  end\n"
           "end\n"
           "function SaveToFileCmdOnOffValueEx(n)\n"
           "  local file = io.open("
        + LuaQuote(optionFile.string())
        + ", \"wb\")\n"
          "  if WriteSwitches then\n"
          "    file:write(\"SavedSwitches = {}\\r\\n\")\n"
          "    for _, word in ipairs({ \"/fog\", \"/noctrl\", \"/aura\" }) do\n"
          "      file:write(string.format(\"SavedSwitches[%q] = %d\\r\\n\", word, c_GetCmdOnOffValue(word)))\n"
          "    end\n"
          "  end\n"
          "  file:close()\n"
          "end\n";
}

// Puts the display and view globals back to fixed starting values, many of them equal to the
// loader's defaults. A load writes straight into these globals, so a test that loads twice has to
// call this in between, or the first result could pass for the second.
void ResetSettingGlobals()
{
    g_isFullScreenMode = 0;
    g_screenWidth = 1024;
    g_screenHeight = 768;
    g_oldScreenWidth = 0;
    g_oldScreenHeight = 0;
    g_bitPerPixel = 16;
    g_deviceCount = 0;
    g_modeCount = 0;
    g_spriteMode = 2;
    g_textureMode = 2;
    g_trilinearFilter = 0;
    g_spriteHalfWidth = 0;
    g_spriteHalfHeight = 0;
    g_textureDetailDivisor = 1;
    g_outdoorViewLatitude = -45.0f;
    g_outdoorViewDistance = 300.0f;
    g_indoorViewLatitude = -45.0f;
    g_indoorViewDistance = 300.0f;
    g_maxOutdoorViewDistance = 400.0f;
    g_isFixedCamera = 0;
}

class OptionFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadMsgStringTable();
        ResetSettingGlobals();
        CLuaBridge::SetRegisteredFunctions(kCmdSwitchLuaFunctions);
        root.MakeFolder("SaveData");
        // The script gets the file's full path, while the client names the same file relative to
        // the install root.
        root.WriteFile("OptionScripts.lua", OptionScripts(root.Path() / "SaveData" / "OptionInfo.lua"));
    }
    void TearDown() override
    {
        CLuaBridge::SetRegisteredFunctions({});
        // By now the test body has destroyed the state it made, so the raw pointer kept as the
        // switch target would dangle.
        SetCmdSwitchTarget(nullptr);
        CmdSwitchList().clear();
        SetClientStateHooks({});
        ResetSettingGlobals();
    }

    // A client state whose main Lua state ran the option scripts, then `extra` and the options
    // file when they exist.
    std::unique_ptr<CClientState> MakeState(const std::string& extra = {})
    {
        auto state = std::make_unique<CClientState>();
        state->BuildChatCommandTable(); // the switches are named by their command words
        state->m_luaBridge = std::make_unique<CLuaBridge>();
        EXPECT_TRUE(state->m_luaBridge->Open());
        EXPECT_TRUE(state->m_luaBridge->LoadFile("OptionScripts", false, true));
        if (!extra.empty()) {
            // The extra lines run after the option scripts, so they can redefine functions or
            // preset OptionInfoList, and before the saved file, whose lines win when both set one
            // option.
            root.WriteFile("Extra.lua", extra);
            EXPECT_TRUE(state->m_luaBridge->LoadFile("Extra", false, true));
        }
        // The result is not checked, since many tests have no options file yet. Running the file
        // only fills the Lua tables; the client's settings change when LoadOptionInfo is called.
        state->m_luaBridge->LoadFile("SaveData\\OptionInfo", false, true);
        // The target moves to the newest state, so a test with two states must finish saving the
        // first before it makes the second.
        SetCmdSwitchTarget(state.get());
        return state;
    }

    // An absent file gives "<missing>", which keeps it apart from a file that exists but is empty.
    std::string SavedFile() const
    {
        const auto bytes = plat::ReadWholeFile("SaveData\\OptionInfo.lua");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }

    // Two options are keyed by the text of a message, 3513 and 3526, so their expected key has to
    // come from the loaded message table.
    static std::string Key(int messageId) { return LuaQuote(GetMsgStringRaw(messageId)); }

    TempInstallRoot root;
    RecordingMessageSink boxes;
    // Declared after boxes because members are destroyed in reverse order: the scope ends while
    // its sink still exists.
    ScopedMessageSink scopedBoxes { boxes };
};

TEST_F(OptionFile, SaveWritesTheSwitchesThenEveryOptionInItsOrder)
{
    auto state = MakeState();
    state->m_isFogOn = 1;
    state->m_cmdAura = 1;
    g_trilinearFilter = 1;
    // The file's Bgm_Volume is taken from the target volume, here 80. With no hook set for the
    // music, the state holds the value itself.
    state->m_heldOptions.bgmTargetVolume = 80;
    state->m_heldOptions.effectVolume = 90;
    state->m_isShowWhisperWnd = 1;
    g_outdoorViewLatitude = -50.5f;
    g_indoorViewDistance = 250.25f;
    state->m_channelCopId = 7;
    state->m_bLockMouse = 1;
    state->m_bShowBattleFieldIcon = 1;
    g_screenWidth = 1280;
    g_screenHeight = 1024;
    g_bitPerPixel = 32;
    // Two members hold the negation of their saved option: this 0 becomes bWarningPriceCheck = 1,
    // and the 1 on the next line becomes bSoundEffectInItemSellWnd = 0.
    state->m_noWarningPriceCheck = 0;
    state->m_noSoundEffectInItemSellWnd = 1;
    state->m_bShowMenuIcon = 1;
    state->m_isFarOutdoorView = 1;
    state->m_msg3526Option = 3;
    state->m_bShowMapName = 1;
    SClientStateHooks hooks;
    // The two window position lines are written because this hook returns true; a save without the
    // hook leaves them out.
    hooks.windowPosition = [](int& x, int& y) {
        x = 10;
        y = -20;
        return true;
    };
    SetClientStateHooks(hooks);

    state->SaveOptionInfo();

    // The whole file is compared, so order, line endings and number format all count. Reals get
    // six decimals, so -50.5 becomes -50.500000. OLD_WIDTH and OLD_HEIGHT carry the current 1280
    // by 1024, although the old-size globals are still 0 here. The far outdoor view is stored
    // under the text of message 3513.
    const std::string expected = "SavedSwitches = {}\r\n"
                                 "SavedSwitches[\"/fog\"] = 1\r\n"
                                 "SavedSwitches[\"/noctrl\"] = 0\r\n"
                                 "SavedSwitches[\"/aura\"] = 1\r\n"
                                 "OptionInfoList[\"Trilinear\"] = 1\r\n"
                                 "OptionInfoList[\"Bgm_Volume\"] = 80\r\n"
                                 "OptionInfoList[\"Effect_Volume\"] = 90\r\n"
                                 "OptionInfoList[\"AutoOpen1to1Window\"] = 1\r\n"
                                 "OptionInfoList[\"AutoOpen1to1Window_Friend\"] = 0\r\n"
                                 "OptionInfoList[\"PlaySound_Open1to1Window\"] = 0\r\n"
                                 "OptionInfoList[\"Outdoor_ViewLatitude\"] = -50.500000\r\n"
                                 "OptionInfoList[\"Outdoor_ViewDistance\"] = 300.000000\r\n"
                                 "OptionInfoList[\"Indoor_ViewLatitude\"] = -45.000000\r\n"
                                 "OptionInfoList[\"Indoor_ViewDistance\"] = 250.250000\r\n"
                                 "OptionInfoList[\"SkinName\"] = \"<Basic Skin>\"\r\n"
                                 "OptionInfoList[\"ChannelCopID\"] = 7\r\n"
                                 "OptionInfoList[\"Window_XPos\"] = 10\r\n"
                                 "OptionInfoList[\"Window_YPos\"] = -20\r\n"
                                 "OptionInfoList[\"Simplicity_SkillList\"] = 0\r\n"
                                 "OptionInfoList[\"Show_SkillDescript\"] = 0\r\n"
                                 "OptionInfoList[\"ChangeChatMode\"] = 1\r\n"
                                 "OptionInfoList[\"LockMouse\"] = 1\r\n"
                                 "OptionInfoList[\"ShowBattleFieldIcon\"] = 1\r\n"
                                 "OptionInfoList[\"MouseExclusive\"] = 0\r\n"
                                 "OptionInfoList[\"ISFULLSCREENMODE\"] = 0\r\n"
                                 "OptionInfoList[\"WIDTH\"] = 1280\r\n"
                                 "OptionInfoList[\"HEIGHT\"] = 1024\r\n"
                                 "OptionInfoList[\"OLD_WIDTH\"] = 1280\r\n"
                                 "OptionInfoList[\"OLD_HEIGHT\"] = 1024\r\n"
                                 "OptionInfoList[\"BITPERPIXEL\"] = 32\r\n"
                                 "OptionInfoList[\"DEVICECNT\"] = 0\r\n"
                                 "OptionInfoList[\"MODECNT\"] = 0\r\n"
                                 "OptionInfoList[\"SPRITEMODE\"] = 2\r\n"
                                 "OptionInfoList[\"TEXTUREMODE\"] = 2\r\n"
                                 "OptionInfoList[\"bLockItemDropFromItemWnd\"] = 0\r\n"
                                 "OptionInfoList[\"bWarningPriceCheck\"] = 1\r\n"
                                 "OptionInfoList[\"bSoundEffectInItemSellWnd\"] = 0\r\n"
                                 "OptionInfoList[\"bGuildMemberListSort\"] = 0\r\n"
                                 "OptionInfoList[\"bBlockPrivateTab\"] = 0\r\n"
                                 "OptionInfoList[\"bShowMenuIcon\"] = 1\r\n"
                                 "OptionInfoList[\"bItemDefaultSort\"] = 0\r\n"
                                 "OptionInfoList[\"bItemAscendingOrder\"] = 0\r\n"
                                 "OptionInfoList[\"bItemDescendingOrder\"] = 0\r\n"
                                 "OptionInfoList["
        + Key(3513) + "] = 1\r\nOptionInfoList[" + Key(3526)
        + "] = 3\r\n"
          "OptionInfoList[\"bExtendDamage\"] = 0\r\n"
          "OptionInfoList[\"bShowMapName\"] = 1\r\n";
    EXPECT_EQ(SavedFile(), expected);
}

TEST_F(OptionFile, EveryValueRoundTripsThroughTheFile)
{
    auto saved = MakeState();
    saved->m_isFogOn = 1;
    saved->m_isNoCtrl = 1;
    g_trilinearFilter = 1;
    saved->m_heldOptions.bgmTargetVolume = 33;
    saved->m_heldOptions.effectVolume = 44;
    saved->m_heldOptions.canSetChatMode = false;
    saved->m_isShowWhisperWnd = 0;
    saved->m_isShowWhisperWnd_Friend = 0;
    saved->m_isSimpleSkillWnd = 1;
    g_outdoorViewLatitude = -30.0f;
    g_outdoorViewDistance = 450.0f;
    g_indoorViewLatitude = -50.0f;
    g_indoorViewDistance = 280.0f;
    saved->m_isFarOutdoorView = 1;
    saved->m_msg3526Option = 1;
    g_isFullScreenMode = 1;
    g_screenWidth = 1280;
    g_screenHeight = 960;
    g_spriteMode = 1;
    g_textureMode = 0;
    saved->m_noWarningPriceCheck = 0;
    saved->m_bItemAscendingOrder = 1;
    saved->m_bExtendDamage = 1;
    saved->SaveOptionInfo();
    // The globals still hold what was just saved, so without this reset the checks below could
    // pass even if the file were never read.
    ResetSettingGlobals();

    auto loaded = MakeState();
    loaded->LoadOptionInfo();
    EXPECT_EQ(loaded->m_isFogOn, 1);
    EXPECT_EQ(loaded->m_isNoCtrl, 1);
    EXPECT_EQ(CmdSwitchList().size(), 3u);
    EXPECT_EQ(g_trilinearFilter, 1);
    // Only the target volume is saved, and a load sets both the current and the target volume from
    // it.
    EXPECT_EQ(loaded->m_heldOptions.bgmVolume, 33);
    EXPECT_EQ(loaded->m_heldOptions.bgmTargetVolume, 33);
    EXPECT_EQ(loaded->m_heldOptions.effectVolume, 44);
    EXPECT_FALSE(loaded->m_heldOptions.canSetChatMode);
    EXPECT_EQ(loaded->m_isShowWhisperWnd, 0);
    EXPECT_EQ(loaded->m_isShowWhisperWnd_Friend, 0);
    EXPECT_EQ(loaded->m_isSimpleSkillWnd, 1);
    EXPECT_EQ(g_outdoorViewLatitude, -30.0f);
    EXPECT_EQ(g_outdoorViewDistance, 450.0f); // allowed by the far outdoor view
    // The far outdoor view raises the limit from 400 to 480, which is why the saved 450 comes back
    // uncut.
    EXPECT_EQ(g_maxOutdoorViewDistance, 480.0f);
    EXPECT_EQ(g_indoorViewLatitude, -50.0f);
    EXPECT_EQ(g_indoorViewDistance, 280.0f);
    EXPECT_EQ(loaded->m_isFarOutdoorView, 1);
    EXPECT_EQ(loaded->m_msg3526Option, 1);
    EXPECT_EQ(g_isFullScreenMode, 1);
    EXPECT_EQ(g_screenWidth, 1280);
    EXPECT_EQ(g_windowHeight, 960);
    EXPECT_EQ(g_oldScreenWidth, 1280);
    EXPECT_EQ(g_oldScreenHeight, 960);
    // The half flags and the divisor are derived from the loaded modes. Sprite mode 2 sets neither
    // flag, 1 only the height flag and 0 both; texture modes 2, 1 and 0 give divisors 1, 2 and 4.
    // Sprite mode 1 and texture mode 0 were saved here.
    EXPECT_EQ(g_spriteHalfWidth, 0);
    EXPECT_EQ(g_spriteHalfHeight, 1);
    EXPECT_EQ(g_textureDetailDivisor, 4);
    EXPECT_EQ(loaded->m_noWarningPriceCheck, 0);
    EXPECT_EQ(loaded->m_bItemAscendingOrder, 1);
    EXPECT_EQ(loaded->m_bExtendDamage, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(OptionFile, AHostileSkinNameIsDataAndRunsNoCode)
{
    // The text tries to close the quoted key, assign INJECTED and comment out the rest. The
    // newline, the backslashes, the carriage return and the bytes above 0x7F are further places
    // where incomplete quoting would end or change the literal.
    std::string hostile = "x\"] = 1 INJECTED = 7 --\n\\\r";
    // Appended on its own because a string built from a literal stops at the first null byte.
    hostile += '\0';
    hostile += "\xB0\xA1\\]] os.exit() --[[";
    auto saved = MakeState();
    saved->m_heldOptions.skinName = hostile;
    saved->SaveOptionInfo();

    auto loaded = MakeState();
    // MakeState has already run the saved file, so an assignment that slipped out of the quotes
    // would show here as 7; -1 is the answer for a global that does not exist.
    EXPECT_EQ(loaded->m_luaBridge->GetGlobalNumber("INJECTED"), -1);
    loaded->LoadOptionInfo();
    EXPECT_EQ(loaded->m_heldOptions.skinName, hostile);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(OptionFile, WithoutAFileEveryOptionTakesItsDefault)
{
    // The second pass has no Lua bridge at all, and the loader has to give the same defaults as
    // when the scripts answer -1 for each key.
    for (const bool withBridge : { true, false }) {
        ResetSettingGlobals();
        // These two start away from their defaults, so the checks show that the load writes the
        // derived values anew instead of leaving them alone.
        g_textureDetailDivisor = 4;
        g_spriteHalfWidth = 1;
        auto state = withBridge ? MakeState() : std::make_unique<CClientState>();
        state->m_noWarningPriceCheck = 0;
        state->LoadOptionInfo();
        EXPECT_EQ(state->m_heldOptions.bgmVolume, 100);
        EXPECT_EQ(state->m_heldOptions.effectVolume, 100);
        EXPECT_EQ(state->m_heldOptions.skinName, "<Basic Skin>");
        EXPECT_EQ(g_screenWidth, 1024);
        EXPECT_EQ(g_screenHeight, 768);
        EXPECT_EQ(g_bitPerPixel, 16);
        EXPECT_EQ(g_spriteMode, 2);
        EXPECT_EQ(g_textureMode, 2);
        EXPECT_EQ(g_textureDetailDivisor, 1);
        EXPECT_EQ(g_spriteHalfWidth, 0);
        EXPECT_EQ(g_spriteHalfHeight, 0);
        EXPECT_EQ(g_outdoorViewLatitude, -45.0f);
        EXPECT_EQ(g_indoorViewDistance, 300.0f);
        EXPECT_EQ(state->m_isShowWhisperWnd, 1);
        EXPECT_EQ(state->m_bShowBattleFieldIcon, 1);
        EXPECT_EQ(state->m_noWarningPriceCheck, 1);
        // The load's default differs from what a fresh state holds: in the save test a state that
        // was never loaded writes bExtendDamage as 0, while a load without the option gives 1.
        EXPECT_EQ(state->m_bExtendDamage, 1);
    }
}

TEST_F(OptionFile, OutOfRangeValuesAreClampedOrFallBack)
{
    struct SCase {
        const char* values;
        float outdoorLatitude;
        float outdoorDistance;
        float indoorLatitude;
        float indoorDistance;
        int width;
        int height;
    };
    const std::string far = "OptionInfoList[" + Key(3513) + "] = 1\n";
    // Angles and distances are clamped: indoor latitude -80 becomes -55 and -20 becomes -35, and
    // indoor distance 100 becomes 230. Sizes are not: 1600 by 600 and the other pairs that match
    // no listed mode fall back to 1024 by 768 as a pair, even where one side, such as 1280, would
    // do.
    const SCase cases[] = {
        { "OptionInfoList['Indoor_ViewLatitude'] = -80 OptionInfoList['Outdoor_ViewLatitude'] = -10", -25.0f, 300.0f,
            -55.0f, 300.0f, 1024, 768 },
        { "OptionInfoList['Outdoor_ViewDistance'] = 450 OptionInfoList['Indoor_ViewDistance'] = 100", -45.0f, 400.0f,
            -45.0f, 230.0f, 1024, 768 },
        { "OptionInfoList['Outdoor_ViewDistance'] = 500 OptionInfoList['Indoor_ViewLatitude'] = -20", -45.0f, 400.0f,
            -35.0f, 300.0f, 1024, 768 },
        { "OptionInfoList['WIDTH'] = 1600 OptionInfoList['HEIGHT'] = 600", -45.0f, 300.0f, -45.0f, 300.0f, 1024, 768 },
        { "OptionInfoList['WIDTH'] = 1280 OptionInfoList['HEIGHT'] = -5", -45.0f, 300.0f, -45.0f, 300.0f, 1024, 768 },
        { "OptionInfoList['WIDTH'] = 100000 OptionInfoList['HEIGHT'] = 800", -45.0f, 300.0f, -45.0f, 300.0f, 1024,
            768 },
        { "OptionInfoList['WIDTH'] = 1280 OptionInfoList['HEIGHT'] = 1024", -45.0f, 300.0f, -45.0f, 300.0f, 1280,
            1024 },
    };
    for (const SCase& c : cases) {
        ResetSettingGlobals();
        auto state = MakeState(c.values);
        // The stored size is matched against this list, which holds 1280 by 1024. The round-trip
        // test sets no modes, and its 1280 by 960 loads as saved.
        state->m_displayModes = { { 1920, 1080, 32 }, { 1280, 1024, 32 } };
        state->LoadOptionInfo();
        EXPECT_EQ(g_outdoorViewLatitude, c.outdoorLatitude) << c.values;
        EXPECT_EQ(g_outdoorViewDistance, c.outdoorDistance) << c.values;
        EXPECT_EQ(g_indoorViewLatitude, c.indoorLatitude) << c.values;
        EXPECT_EQ(g_indoorViewDistance, c.indoorDistance) << c.values;
        EXPECT_EQ(g_screenWidth, c.width) << c.values;
        EXPECT_EQ(g_screenHeight, c.height) << c.values;
    }

    ResetSettingGlobals();
    // The same 450 was cut to 400 above. With this option on the limit is 480, so the loader has
    // to take the option into account before it limits the distance.
    auto farView = MakeState(far + "OptionInfoList['Outdoor_ViewDistance'] = 450");
    farView->LoadOptionInfo();
    EXPECT_EQ(g_outdoorViewDistance, 450.0f);
}

TEST_F(OptionFile, InvertedFlagsSkinFallbackAndDetailModes)
{
    // The skin name '-1' is the text form of the script's answer for a missing key, so it counts
    // as no name, and the fallback replaces even a name already held.
    auto state = MakeState("OptionInfoList['bWarningPriceCheck'] = 1 OptionInfoList['SkinName'] = '-1' "
                           "OptionInfoList['SPRITEMODE'] = 0 OptionInfoList['TEXTUREMODE'] = 1");
    state->m_heldOptions.skinName = "Old";
    state->LoadOptionInfo();
    // The stored 1 loads as 0, and the save below turns it back into 1, so a load followed by a
    // save keeps the option.
    EXPECT_EQ(state->m_noWarningPriceCheck, 0);
    EXPECT_EQ(state->m_heldOptions.skinName, "<Basic Skin>");
    EXPECT_EQ(g_spriteHalfWidth, 1);
    EXPECT_EQ(g_spriteHalfHeight, 1);
    EXPECT_EQ(g_textureDetailDivisor, 2);
    state->SaveOptionInfo();
    EXPECT_NE(SavedFile().find("OptionInfoList[\"bWarningPriceCheck\"] = 1\r\n"), std::string::npos);

    // A skin name the scripts answer with a table, or a name too long for a folder, is none.
    auto table = MakeState("OptionInfoList['SkinName'] = {} ");
    table->LoadOptionInfo();
    EXPECT_EQ(table->m_heldOptions.skinName, "<Basic Skin>");
    auto longName = MakeState("OptionInfoList['SkinName'] = string.rep('a', 300)");
    longName->LoadOptionInfo();
    EXPECT_EQ(longName->m_heldOptions.skinName, "<Basic Skin>");
}

TEST_F(OptionFile, NothingIsWrittenWhenTheScriptsLeaveNoFile)
{
    // The script creates the file but writes nothing into it, and SaveOptionInfo then adds no
    // option lines to the empty file.
    auto state = MakeState("WriteSwitches = false");
    state->SaveOptionInfo();
    EXPECT_EQ(SavedFile(), "");

    auto noScripts = std::make_unique<CClientState>();
    // The empty file from the step above is removed, so that "<missing>" proves the save without a
    // bridge created nothing.
    plat::DeleteFile("SaveData\\OptionInfo.lua");
    noScripts->SaveOptionInfo();
    EXPECT_EQ(SavedFile(), "<missing>");
}

// A switch script that fails writes nothing anew: the last run's file, options included, stays
// as it is instead of getting every option line a second time.
TEST_F(OptionFile, AFailingSwitchScriptLeavesTheLastFileAlone)
{
    {
        auto state = MakeState();
        state->SaveOptionInfo();
    }
    const std::string saved = SavedFile();
    ASSERT_NE(saved.find("OptionInfoList[\"Trilinear\"]"), std::string::npos);
    // The extra line replaces the function that the option scripts defined. Its error comes before
    // any io.open, so the old file is not truncated, and comparing the whole text would catch
    // options appended a second time.
    auto state = MakeState("function SaveToFileCmdOnOffValueEx(n) error(\"broken\") end");
    state->SaveOptionInfo();
    EXPECT_EQ(SavedFile(), saved);
}

TEST_F(OptionFile, TheOwnersOfOptionsGetAndGiveTheirValues)
{
    // Statics, because the hook lambdas capture nothing and so cannot reach ordinary locals of the
    // test.
    static int bgm = 0;
    static int target = 0;
    static int effect3d = 0;
    static std::string skin;
    SClientStateHooks hooks;
    hooks.setBgmVolume = [](int volume) { bgm = std::min(volume, 127); };
    hooks.bgmVolume = [] { return bgm; };
    hooks.setBgmTargetVolume = [](int volume) { target = volume; };
    hooks.bgmTargetVolume = [] { return target; };
    hooks.setEffect3dVolume = [](int volume) { effect3d = volume; };
    hooks.setSkinName = [](std::string_view name) { skin = name; };
    hooks.skinName = [] { return skin; };
    SetClientStateHooks(hooks);
    auto state = MakeState("OptionInfoList['Bgm_Volume'] = 200 OptionInfoList['Effect_Volume'] = 20 "
                           "OptionInfoList['SkinName'] = 'Blue'");
    state->LoadOptionInfo();
    EXPECT_EQ(bgm, 127);
    // The target hook stores what it gets without a limit, so 127 here means the loader passed on
    // a limited volume and not the file's 200.
    EXPECT_EQ(target, 127);
    EXPECT_EQ(effect3d, 20);
    EXPECT_EQ(skin, "Blue");
    // Changing the owner's value after the load shows that a save asks the owner again instead of
    // writing what was loaded.
    skin = "Green";
    state->SaveOptionInfo();
    EXPECT_NE(SavedFile().find("OptionInfoList[\"Bgm_Volume\"] = 127\r\n"), std::string::npos);
    EXPECT_NE(SavedFile().find("OptionInfoList[\"SkinName\"] = \"Green\"\r\n"), std::string::npos);
    EXPECT_EQ(SavedFile().find("Window_XPos"), std::string::npos);
}

TEST(OptionLines, RealsKeepTheirPointUnderACommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string behind the pointer.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        GTEST_SKIP() << "no de_DE.UTF-8 locale on this machine";
    }
    std::string line;
    // Both calls append to the one string. With a decimal comma the line would end in -45,000000,
    // which Lua reads as two values and keeps only the first, so a setting of -50.5 would come
    // back as -50.
    CClientState::WriteOptionFloat(line, "Outdoor_ViewLatitude", -45.0f);
    CClientState::WriteOptionInt(line, "WIDTH", 1280);
    // Restored before the check, so later tests run under the old locale whatever the result.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(line, "OptionInfoList[\"Outdoor_ViewLatitude\"] = -45.000000\r\nOptionInfoList[\"WIDTH\"] = 1280\r\n");
}

} // namespace

// The bridge is open but no script has defined l_GetOptionValue, so each look-up during the load
// fails. That must give one box rather than one per option, and the options still get their
// defaults, such as volume 100.
TEST_F(OptionFile, WithoutTheOptionScriptOneBoxSaysSo)
{
    auto state = std::make_unique<CClientState>();
    state->m_luaBridge = std::make_unique<CLuaBridge>();
    ASSERT_TRUE(state->m_luaBridge->Open());
    state->LoadOptionInfo();
    int optionBoxes = 0;
    for (const auto& box : boxes.Boxes()) {
        optionBoxes += box.caption == "l_GetOptionValue" ? 1 : 0;
    }
    EXPECT_EQ(optionBoxes, 1);
    EXPECT_EQ(state->m_heldOptions.bgmVolume, 100);
    // Outside the loader the look-up is direct again; the bridge boxed this function's
    // failure already, so the next one is only logged.
    const std::size_t before = boxes.Boxes().size();
    // The second argument is the value returned when the look-up fails.
    EXPECT_EQ(state->GetOptionValue("Bgm_Volume", 7), 7);
    EXPECT_EQ(boxes.Boxes().size(), before);
}
