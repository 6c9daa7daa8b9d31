#include "sampledataset.h"
#include "samplefiles.h"
#include "samplemonster.h"
#include "sampleskills.h"
#include "samplevideo.h"

#include "3dlib/actres.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/ezeffectres.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "3dlib/textureconvert.h"
#include "3dlib/uiresourcemgr.h"
#include "app/resourcetypes.h"
#include "app/tabledatahooks.h"
#include "appbase/clientinfo.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/iteminfomgr.h"
#include "gamedata/luabridge.h"
#include "gamedata/tablescript.h"
#include "gamedata/tipboxmgr.h"
#include "platform/fs.h"
#include "platform/registry.h"
#include "resource/attrfile.h"
#include "resource/bitmapres.h"
#include "resource/file.h"
#include "resource/filemgr.h"
#include "resource/gndfile.h"
#include "resource/resmgr.h"
#include "resource/worldfile.h"
#include "state/clientstate.h"
#include "state/userkeysfile.h"
#include "support/recordingmessagesink.h"
#include "windows/login/keypadshuffle.h"
#include "world/navidataloader.h"
#include "world/navigraph.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kDataPrefix = "data\\";

std::string Extension(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string WithoutExtension(std::string_view name)
{
    return std::string(name.substr(0, name.rfind('.')));
}

std::span<const std::uint8_t> Span(const CSampleFiles::Bytes& bytes)
{
    return { bytes.data(), bytes.size() };
}

// A row function of a table script that takes every row.
int TakeAnyRow(lua_State* state)
{
    return PushRowResult(state, true, kRowGood);
}

// The set is written once into a folder of its own, which is the install root of every test
// here; each test opens the archive and restores what it changes.
class SampleDataOnDisk : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_previousRoot = plat::InstallRoot();
        s_root = std::filesystem::temp_directory_path() / ("quen-sampledata-" + std::to_string(getpid()));
        std::filesystem::remove_all(s_root);
        s_files = std::make_unique<CSampleFiles>();
        std::string error;
        ASSERT_TRUE(BuildSampleDataSet(s_manifest, *s_files, error)) << error;
        ASSERT_TRUE(s_files->WriteTo(s_root, error)) << error;
    }
    static void TearDownTestSuite()
    {
        s_files.reset();
        plat::SetInstallRoot(s_previousRoot);
        std::filesystem::remove_all(s_root);
    }

    void SetUp() override
    {
        ASSERT_TRUE(plat::SetInstallRoot(s_root));
        plat::UseRegistryFile(s_root / "registry.json");
        ASSERT_TRUE(CFileMgr::AddArchive(CSampleFiles::kArchiveName));
        RegisterResourceTypes(InstanceCResMgr());
    }
    void TearDown() override
    {
        InstanceCResMgr().UnloadAll();
        CFileMgr::RemoveArchives();
    }

    // Every archive entry of these extensions.
    static std::vector<std::string> EntriesOf(std::initializer_list<std::string_view> extensions)
    {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : s_files->Archive()) {
            for (const std::string_view extension : extensions) {
                if (Extension(name) == extension) {
                    names.push_back(name);
                }
            }
        }
        return names;
    }

    // The player's body and head layers of a sex, with the manifest's first hair style.
    struct SPlayerLayers {
        const CSprRes* bodySpr;
        const CActRes* bodyAct;
        const CSprRes* headSpr;
        const CActRes* headAct;
    };
    static SPlayerLayers PlayerLayers(int sex)
    {
        CClientState state;
        state.LoadJobNameTableKr();
        const CUIResourceMgr names(
            state, [](std::string_view name) { return InstanceCResMgr().IsExistFromString(name); });
        CResMgr& resources = InstanceCResMgr();
        int hairStyle = s_manifest.hairStyles.front();
        return { resources.GetAs<CSprRes>(names.GetBodyName(1, s_manifest.job, sex, 0)),
            resources.GetAs<CActRes>(names.GetBodyName(0, s_manifest.job, sex, 0)),
            resources.GetAs<CSprRes>(names.GetHeadName(1, s_manifest.job, sex, &hairStyle)),
            resources.GetAs<CActRes>(names.GetHeadName(0, s_manifest.job, sex, &hairStyle)) };
    }

    // Where the program draws the body's and the head's pictures in a frame of an action,
    // against the actor's point (the head moved by the body's anchor minus its own), and which
    // pictures; null pictures where a clip names none.
    struct SDrawnRect {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    struct SFigure {
        const CSprImg* body = nullptr;
        const CSprImg* head = nullptr;
        SDrawnRect bodyRect;
        SDrawnRect headRect;
    };
    static SFigure FigureOf(const SPlayerLayers& layers, int action, int motion)
    {
        const CMotion& bodyMotion = layers.bodyAct->GetMotion(action, motion);
        const CMotion& headMotion = layers.headAct->GetMotion(action, motion);
        const CSprClip& bodyClip = bodyMotion.GetClip(0);
        const CSprClip& headClip = headMotion.GetClip(1);
        SFigure figure;
        figure.body = layers.bodySpr->GetImage(bodyClip.kind, bodyClip.imageIndex);
        figure.head = layers.headSpr->GetImage(headClip.kind, headClip.imageIndex);
        int dx = 0;
        int dy = 0;
        if (!figure.body || !figure.head || !AttachOffset(bodyMotion, headMotion, dx, dy)) {
            return {};
        }
        figure.bodyRect
            = { bodyClip.x, bodyClip.y, bodyClip.x + figure.body->FullWidth(), bodyClip.y + figure.body->FullHeight() };
        figure.headRect = { headClip.x + dx, headClip.y + dy, headClip.x + dx + figure.head->FullWidth(),
            headClip.y + dy + figure.head->FullHeight() };
        return figure;
    }

    static inline SSampleManifest s_manifest;
    static inline std::unique_ptr<CSampleFiles> s_files;
    static inline std::filesystem::path s_root;
    static inline std::filesystem::path s_previousRoot;
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink { sink };
};

TEST_F(SampleDataOnDisk, EveryArchiveEntryReadsBackThroughTheFileManager)
{
    ASSERT_FALSE(s_files->Archive().empty());
    for (const auto& [name, bytes] : s_files->Archive()) {
        std::uint32_t size = 0;
        std::uint8_t* block = CFileMgr::LoadFromArchives(name, size);
        ASSERT_NE(block, nullptr) << name;
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), block, block + size)) << name;
        CFileMgr::FreeFile(block);
    }
}

// The world's video screens open "video\" and the texture name under the data folder.
TEST_F(SampleDataOnDisk, VideoScreensFindTheSampleClipUnderItsTextureName)
{
    CFile file;
    ASSERT_TRUE(file.Open(std::string("video\\") + kSampleClipName, CFile::kModeRead));
    const std::vector<std::uint8_t> clip = MakeSampleClip();
    ASSERT_EQ(file.GetSize(), clip.size());
    const std::uint8_t* bytes = file.Advance(file.GetSize());
    EXPECT_TRUE(std::equal(clip.begin(), clip.end(), bytes));
}

TEST_F(SampleDataOnDisk, EveryPictureSpriteMapAndModelLoadsAsAResource)
{
    const auto names
        = EntriesOf({ "spr", "act", "pal", "imf", "gat", "gnd", "rsw", "rsm", "bmp", "tga", "jpg", "wav" });
    ASSERT_GT(names.size(), 50u);
    for (const std::string& name : names) {
        EXPECT_NE(InstanceCResMgr().GetFromString(std::string_view(name).substr(kDataPrefix.size())), nullptr) << name;
    }
    // The alias table's one pair leads to the minimap.
    InstanceCResMgr().ReadResNameTable("resNameTable.txt");
    EXPECT_NE(InstanceCResMgr().GetFromString("유저인터페이스\\map\\" + s_manifest.mapName + "_alias.bmp"), nullptr);
    EXPECT_TRUE(sink.Boxes().empty());
}

// The sample skills' pictures are flat in their signature colour so that screenshots can be
// checked for it; a picture in the colour key, or a clip whose picture is never drawn, would
// load and show nothing at all.
TEST_F(SampleDataOnDisk, SampleSkillPicturesKeepTheirSignatureColourOnTheScreen)
{
    for (const SSampleSkill& skill : SampleSkills()) {
        std::vector<std::string> names = { "유저인터페이스\\item\\" + skill.iconName + ".bmp" };
        for (const std::string& texture : skill.textures) {
            names.push_back("effect\\" + texture);
        }
        for (const std::string& name : names) {
            const auto* picture = InstanceCResMgr().GetAs<CBitmapRes>(name);
            ASSERT_NE(picture, nullptr) << name;
            ASSERT_NE(picture->Pixels(), nullptr) << name;
            const std::span pixels(picture->Pixels(), std::size_t(picture->Width()) * std::size_t(picture->Height()));
            const std::uint32_t flat = 0xFF000000u | skill.signature;
            EXPECT_EQ(std::size_t(std::ranges::count(pixels, flat)), pixels.size())
                << name << " is not flat and opaque";
            // The texels the texture manager uploads for it (no colour keying asked).
            std::vector<std::uint16_t> texels(pixels.size());
            ConvertTexelRow(picture->HasAlpha() ? kTexFormat4444 : kTexFormat1555, false, pixels.data(), 1,
                texels.data(), texels.size());
            EXPECT_EQ(std::ranges::count(texels, 0), 0) << name << " uploads transparent texels";
        }
        // Each clip draws the skill's last texture as a square: layer 0 is never drawn, so the
        // picture is layer 1, its corners going round the quad (not a bow tie).
        for (const std::string& clip : skill.clips) {
            const auto* res = InstanceCResMgr().GetAs<CEZeffectRes>(clip);
            ASSERT_NE(res, nullptr) << clip;
            ASSERT_EQ(res->GetLayerCount(), 2) << clip;
            EXPECT_TRUE(res->GetLayer(0)->keyFrames.empty()) << clip;
            EXPECT_EQ(res->GetTextureName(1, 0), skill.textures.back()) << clip;
            for (const SStrKeyFrame& key : res->GetLayer(1)->keyFrames) {
                float twiceArea = 0;
                for (std::size_t i = 0; i < 4; ++i) {
                    const std::size_t next = (i + 1) % 4;
                    twiceArea += key.cornerX[i] * key.cornerY[next] - key.cornerX[next] * key.cornerY[i];
                }
                const float width = *std::ranges::max_element(key.cornerX) - *std::ranges::min_element(key.cornerX);
                const float height = *std::ranges::max_element(key.cornerY) - *std::ranges::min_element(key.cornerY);
                EXPECT_FLOAT_EQ(std::abs(twiceArea), 2 * width * height) << clip << " frame " << key.frame;
            }
        }
    }
}

// The pieces that windows lay side by side (along a row) or one under another (down a column),
// below the interface folder. A piece joins its neighbours without a seam when the lines at both
// ends of its direction are the same as each other and as the line inside them: a frame drawn
// round a piece would show as a double line at every join.
TEST_F(SampleDataOnDisk, PiecesThatWindowsLayInARowOrColumnJoinWithoutSeams)
{
    struct STiledPiece {
        const char* name;
        bool alongRow;
    };
    constexpr STiledPiece kPieces[] = {
        { "basic_interface\\titlebar_mid.bmp", true },
        { "basic_interface\\btnbar_mid.bmp", true },
        { "basic_interface\\btnbar_mid1.bmp", true },
        { "basic_interface\\btnbar_mid2.bmp", true },
        { "basic_interface\\btnbar_mid3.bmp", true },
        { "basic_interface\\btn_out_mid.bmp", true },
        { "basic_interface\\btn_over_mid.bmp", true },
        { "basic_interface\\btn_press_mid.bmp", true },
        { "basic_interface\\btn_disable_mid.bmp", true },
        { "basic_interface\\mesbtn_mid.bmp", true },
        { "basic_interface\\skill_upbar_mid.bmp", true },
        { "basic_interface\\skill_botbar_mid.bmp", true },
        { "basic_interface\\gzeblue_mid.bmp", true },
        { "basic_interface\\gzered_mid.bmp", true },
        { "basic_interface\\gze_bg_mid.bmp", true },
        { "sysbox_mu.bmp", true },
        { "sysbox_md.bmp", true },
        { "basic_interface\\sysbox_comparison_mu.bmp", true },
        { "basic_interface\\sysbox_comparison_md.bmp", true },
        { "scroll1mid.bmp", true },
        { "scroll1bar_mid.bmp", true },
        { "basic_interface\\itemwin_left.bmp", false },
        { "basic_interface\\itemwin_right.bmp", false },
        { "sysbox_lm.bmp", false },
        { "sysbox_rm.bmp", false },
        { "basic_interface\\sysbox_comparison_lm.bmp", false },
        { "basic_interface\\sysbox_comparison_rm.bmp", false },
        { "scroll0mid.bmp", false },
        { "scroll0bar_mid.bmp", false },
        { "navigation_interface3\\navi_scroll_mid.bmp", false },
        { "navigation_interface3\\navi_bar_down.bmp", false },
        { "cashshop\\shop_bar_mid.bmp", false },
    };
    for (const auto& [name, alongRow] : kPieces) {
        const auto* piece = InstanceCResMgr().GetAs<CBitmapRes>(std::string("유저인터페이스\\") + name);
        ASSERT_NE(piece, nullptr) << name;
        // Lines across the direction the piece is laid in: columns of a row's piece, rows of a
        // column's piece.
        const int lines = alongRow ? piece->Width() : piece->Height();
        const int length = alongRow ? piece->Height() : piece->Width();
        ASSERT_GE(lines, 2) << name;
        const auto line = [&](int at) {
            std::vector<std::uint32_t> pixels;
            for (int i = 0; i < length; ++i) {
                pixels.push_back(alongRow ? piece->GetPixel(at, i) : piece->GetPixel(i, at));
            }
            return pixels;
        };
        EXPECT_EQ(line(0), line(lines - 1)) << name;
        EXPECT_EQ(line(0), line(1)) << name;
        EXPECT_EQ(line(lines - 1), line(lines - 2)) << name;
    }
}

TEST_F(SampleDataOnDisk, ConfigurationNamesTheLocalServerOfTheManifest)
{
    // Named by "/account:", the file's own connection is used.
    ResetClientInfo();
    LoadClientInfo(kDefaultClientInfoFile, true);
    const SClientInfo& info = GetClientInfo();
    EXPECT_EQ(GetServiceType(), 0);
    EXPECT_EQ(GetServerKind(), 0);
    EXPECT_EQ(info.address, s_manifest.address);
    EXPECT_EQ(info.port, std::to_string(s_manifest.port));
    EXPECT_EQ(info.version, 14);
    EXPECT_EQ(info.secondPwdMultiplier, CSecondPwdRandom::kMultiplier);
    EXPECT_EQ(info.secondPwdIncrement, CSecondPwdRandom::kIncrement);
    EXPECT_TRUE(sink.Boxes().empty());

    // Read as the default configuration, the built-in loopback connection with the
    // one-time-password address that the login window's road takes, and the set's keys.
    ResetClientInfo();
    LoadClientInfo(kDefaultClientInfoFile, false);
    EXPECT_EQ(info.address, "127.0.0.1");
    EXPECT_EQ(info.port, "6900");
    EXPECT_EQ(info.secondAddress, "127.0.0.1");
    EXPECT_GE(info.secondPort, 6951);
    EXPECT_LE(info.secondPort, 6953);
    EXPECT_TRUE(sink.Boxes().empty());
    ResetClientInfo();
}

TEST_F(SampleDataOnDisk, EveryScriptRunsAloneAndDefinesWhatStartUpCalls)
{
    struct Case {
        std::string name; // as the program asks for it
        bool dataScript;
        std::vector<const char*> functions;
    };
    const Case cases[] = {
        { "Lua Files\\DataInfo\\jobName", true, { "ReqJobName" } },
        { "Lua Files\\DataInfo\\accName", true, { "ReqAccName" } },
        { "Lua Files\\DataInfo\\WeaponTable", true, { "ReqWeaponName", "ReqWeaponHitWaveName", "IsItemUsingArrow" } },
        { "Lua Files\\DataInfo\\ShadowTable", true, { "ReqshadowFactor" } },
        { "Lua Files\\transparentItem\\transparentItem", true, { "querytransparentiteminfo" } },
        { "Lua Files\\HotKey_v2", true,
            { "GetHotKey", "GetBehaviorOfHotKey", "GetOriginalHotKeyListSize", "GetKeyDes", "GetUserHotKeyInfo",
                "GetOriginalHotKeyInfo", "ChangeUserHotKey", "SaveUserHotKeys", "ClearUserHotKeys" } },
        { "Lua Files\\wndInfo", true, { "GetWindowInfo" } },
        { "Lua Files\\SkillInfoz\\jobinheritlist", true, { "GetInheritJob" } },
        { "Lua Files\\DataInfo\\NpcLocationRadius_F", true, { "GetNpcLocationRadius" } },
        { "Lua Files\\SprEditInfo\\_New_2DLayerDir_F", true, { "_New_DrawOnTop" } },
        { "Lua Files\\service_korea\\ExternalSettings_kr", true,
            { "GetTableIntValueForC", "GetTableBoolValueForC" } },
        { "Lua Files\\DataInfo\\QuestInfo_f", true,
            { "RecommendedQuestInfoLoad", "RecommendedQuestActiveLoad", "GetOngoingQuestInfoByID",
                "GetOngoingDescription", "GetOngoingRewardInfo" } },
        { "Lua Files\\EffectTool\\ForceRenderEffect", true, { "IsForceRenderEffect" } },
        { "Lua Files\\EffectTool\\effectfunc", true,
            { "IsExistValue", "GetValue", "ReadEmitterInfoz_ver_1_0", "ReadEffectInfoz", "ReadEmitterInfoz",
                "ReadMagicFloorInfoz", "ReadEvilsPawInfoz", "ReadAnimatedEmitterInfoz", "ReadEZ2STRInfoz" } },
        { "Lua Files\\HatEffectInfo\\HatEffectInfo", true,
            { "GetTableSizeForC", "GetHatEfResName", "GetHatEfPos", "GetHatEfPosX", "IsAdjustSizeWhenShrinkState",
                "IsAdjustPositionWhenShrinkState", "IsIgnoredRidingState", "IsRenderBeforeCharacter" } },
        { "System\\LuaFiles514\\OptionInfo", false,
            { "l_GetOptionValue", "SetCmdOnOffList", "SaveToFileCmdOnOffValueEx" } },
    };
    for (const Case& c : cases) {
        CLuaBridge bridge;
        ASSERT_TRUE(bridge.Open());
        EXPECT_TRUE(bridge.LoadFile(c.name, c.dataScript, !c.dataScript)) << c.name;
        for (const char* function : c.functions) {
            EXPECT_TRUE(bridge.IsFunction(function)) << c.name << ": " << function;
        }
    }
    // Every other script of the set runs without an error too.
    for (const std::string& name : EntriesOf({ "lua" })) {
        CLuaBridge bridge;
        ASSERT_TRUE(bridge.Open());
        const std::string script = WithoutExtension(name).substr(std::string_view("data\\LuaFiles514\\").size());
        EXPECT_TRUE(bridge.LoadFile(script, true, false)) << name;
    }
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(SampleDataOnDisk, ScriptsAnswerTheStartUpLookUps)
{
    CLuaBridge bridge;
    ASSERT_TRUE(bridge.Open());
    for (const std::string& name : EntriesOf({ "lua" })) {
        bridge.LoadFile(WithoutExtension(name).substr(std::string_view("data\\LuaFiles514\\").size()), true, false);
    }
    ASSERT_TRUE(bridge.LoadFile("System\\LuaFiles514\\OptionInfo", false, true));

    std::string jobName;
    EXPECT_TRUE(bridge.Call("ReqJobName", "d>s", 0, &jobName));
    EXPECT_EQ(jobName, "Novice");
    double shadow = 0;
    EXPECT_TRUE(bridge.Call("ReqshadowFactor", "d>l", 0, &shadow));
    EXPECT_EQ(shadow, 1.0);
    EXPECT_TRUE(bridge.Call("ReqshadowFactor", "d>l", 7, &shadow));
    EXPECT_LT(shadow, 0.0); // no factor: the program keeps none for the job
    int itemId = -1, first = -1, second = -1, period = -1;
    EXPECT_TRUE(bridge.Call("querytransparentiteminfo", "d>dddd", 1, &itemId, &first, &second, &period));
    EXPECT_EQ(itemId, 0); // the list ends at once
    int level = 0;
    EXPECT_TRUE(bridge.Call("GetTableIntValueForC", "ss>d", "MaxLevelTable", "JobLevelDoram", &level));
    EXPECT_GT(level, 0);
    EXPECT_TRUE(bridge.Call("GetTableIntValueForC", "ss>d", "MaxLevelTable", "NoSuchKey", &level));
    EXPECT_EQ(level, -1);
    bool doram = true;
    EXPECT_TRUE(bridge.Call("GetTableBoolValueForC", "ss>b", "MakeableRace", "Doram", &doram));
    EXPECT_FALSE(doram);
    int option = 0;
    EXPECT_TRUE(bridge.Call("l_GetOptionValue", "s>d", "Trilinear", &option));
    EXPECT_EQ(option, -1);
    int key = -1, modifier = -1;
    std::string text1 = "x", text2 = "x";
    EXPECT_TRUE(bridge.Call("GetHotKey", "dd>ddss", 2, 0, &key, &modifier, &text1, &text2));
    EXPECT_EQ(key, 0);
    bool helm = true;
    EXPECT_TRUE(bridge.CallTableFunc("TB_Layer_Priority", "IsHelmRobe", "d>b", 0, &helm));
    EXPECT_FALSE(helm);
    int steps = 7;
    EXPECT_TRUE(bridge.Call("GetInheritJob", "d>d", 0, &steps));
    EXPECT_EQ(steps, 1); // the Novice's one step is itself: its skill tree has its own tab
    // Every window the script describes fits a 1024 x 768 frame, listed or not.
    for (const int window : { 156, 159, 181, 182, 191 }) {
        int width = 0, height = 0, x = -1, y = -1;
        EXPECT_TRUE(bridge.Call("GetWindowInfo", "d>dddd", window, &width, &height, &x, &y));
        EXPECT_TRUE(width > 0 && height > 0 && x >= 0 && y >= 0 && x + width <= 1024 && y + height <= 768) << window;
    }
    // The job names the program asks for before any actor's own: the stand-in figure and the
    // warp portal, each with its sprite.
    for (const int job : { 45, 46 }) {
        std::string name;
        EXPECT_TRUE(bridge.Call("ReqJobName", "d>s", job, &name));
        EXPECT_TRUE(s_files->Archive().contains("data\\sprite\\npc\\" + name + ".spr")) << name;
    }
    EXPECT_TRUE(sink.Boxes().empty());
}

// The hotkey window lists what the keys do: every listed key runs a behaviour, and a key the
// player binds instead is written to the player's file, which the next start runs after the
// script.
TEST_F(SampleDataOnDisk, HotkeyListsNameKeysThatWorkAndKeepThePlayersOwn)
{
    CLuaBridge bridge;
    ASSERT_TRUE(bridge.Open());
    ASSERT_TRUE(bridge.LoadFile("Lua Files\\HotKey_v2", true, false));
    int listed = 0;
    for (int list = 1; list <= 4; ++list) {
        int size = -1;
        ASSERT_TRUE(bridge.Call("GetOriginalHotKeyListSize", "d>d", list, &size));
        for (int index = 0; index < size; ++index) {
            int key = 0, modifier = 0, behaviour = -1;
            std::string keyText, description;
            ASSERT_TRUE(bridge.Call("GetHotKey", "dd>ddss", list, index, &key, &modifier, &keyText, &description));
            EXPECT_FALSE(keyText.empty()) << description;
            EXPECT_FALSE(description.empty()) << list << " " << index;
            EXPECT_TRUE(bridge.Call("GetBehaviorOfHotKey", "ddd>d", list == 2 ? 1 : 0, key, modifier, &behaviour));
            EXPECT_NE(behaviour, -1) << description;
            ++listed;
        }
    }
    EXPECT_GE(listed, 10);

    // The minimap (the second entry of the interface list) moves from Alt+M to Alt+N.
    constexpr int kAlt = 18, kM = 77, kN = 78, kMinimap = 150;
    EXPECT_TRUE(bridge.Call("ChangeUserHotKey", "ddsdd", 3, 1, std::string("Minimap"), kN, kAlt));
    // The program makes the folder at start, as the hotkey window does before it saves.
    ASSERT_TRUE(plat::CreateFolderPath("SaveData"));
    const std::string path = UserKeysFilePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(bridge.Call("SaveUserHotKeys", "s", path));
    CLuaBridge next;
    ASSERT_TRUE(next.Open());
    ASSERT_TRUE(next.LoadFile("Lua Files\\HotKey_v2", true, false));
    ASSERT_TRUE(next.LoadFile(kUserKeysFile, false, true));
    for (const auto& [key, expected] : { std::pair { kN, kMinimap }, std::pair { kM, -1 } }) {
        int behaviour = 0;
        EXPECT_TRUE(next.Call("GetBehaviorOfHotKey", "ddd>d", 0, key, kAlt, &behaviour));
        EXPECT_EQ(behaviour, expected) << key;
    }
    int key = 0, modifier = 0;
    std::string keyText, description;
    EXPECT_TRUE(next.Call("GetOriginalHotKeyInfo", "dd>ddss", 3, 1, &key, &modifier, &keyText, &description));
    EXPECT_EQ(keyText, "Alt+M") << "the reset goes back to the list's own key";
    std::filesystem::remove(path);
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(SampleDataOnDisk, NavigationScriptsLinkBothMapsByTheirWarps)
{
    CLuaBridge bridge;
    ASSERT_TRUE(bridge.Open());
    for (const std::string& name : EntriesOf({ "lua" })) {
        bridge.LoadFile(WithoutExtension(name).substr(std::string_view("data\\LuaFiles514\\").size()), true, false);
    }
    NaviGraph graph;
    NaviDataLoader(bridge, graph).Load();
    ASSERT_EQ(graph.Maps().size(), 2u);
    for (const auto& [from, to] : { std::pair { s_manifest.mapName, s_manifest.hallName }, { s_manifest.hallName, s_manifest.mapName } }) {
        const NaviMapEntry* map = graph.FindMap(from);
        ASSERT_NE(map, nullptr) << from;
        ASSERT_EQ(map->Links().size(), 1u) << from;
        const CNavi_Link& warp = *map->Links().front();
        EXPECT_EQ(warp.GetDestMap(), graph.FindMap(to)) << from;
        // From the arrival, the walk to the way back is known.
        ASSERT_EQ(warp.Exits().size(), 1u) << from;
        EXPECT_EQ(warp.Exits().front().target, graph.FindMap(to)->Links().front().get()) << from;
    }
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(SampleDataOnDisk, TableScriptsOfTheDiskLoadWithTheirRows)
{
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
    EXPECT_TRUE(g_ItemInfoMgr->Init());
    EXPECT_EQ(g_ItemInfoMgr->Records().count(501), 1u);
    CItemInfoMgr::DestroyInstance();

    const SLuaFunction mapRows[] = { { "AddMapDisplayName", &TakeAnyRow }, { "AddMapSignName", &TakeAnyRow },
        { "AddMapBackgroundBmp", &TakeAnyRow } };
    const SLuaFunction noRows[] = { { "Unused", &TakeAnyRow } };
    struct Case {
        const char* file;
        std::span<const SLuaFunction> rows;
    };
    const Case cases[] = {
        { "System/Towninfo.lub", noRows },
        { "System/monster_size_effect_new.lub", noRows },
        { "system\\mapInfo_true.lub", mapRows },
    };
    int owner = 0;
    for (const Case& c : cases) {
        EXPECT_TRUE(LoadTableScript(STableScript { c.file, "SampleData", c.rows }, &owner)) << c.file;
    }
    EXPECT_TRUE(sink.Boxes().empty());
}

// The tip box opens on the first entry with a tip picked at random: every tip has a title and
// pages to read, and its picture (a bitmap or a sprite) lays out inside the box's picture area,
// as do the dots of its marks.
TEST_F(SampleDataOnDisk, TipsGreetTheFirstEntryWithTextAndPictures)
{
    const SGameDataHooks previousHooks = GameDataHooks();
    InstallTableDrawingHooks();
    ASSERT_TRUE(CTipBoxMgr::CreateInstance());
    EXPECT_TRUE(g_TipBoxMgr->Init());
    const auto& tips = g_TipBoxMgr->Tips();
    EXPECT_GE(tips.size(), 3u);
    g_TipBoxMgr->SelectRandomTip();
    EXPECT_EQ(g_TipBoxMgr->Results().size(), tips.size()) << "every tip may greet the first entry";
    int pictures = 0;
    for (const auto& [id, tip] : tips) {
        SCOPED_TRACE(tip.title);
        EXPECT_FALSE(tip.title.empty());
        EXPECT_FALSE(tip.pages.empty());
        g_TipBoxMgr->SelectTip(id);
        if (!tip.imageName.empty()) {
            ++pictures;
            EXPECT_NE(g_TipBoxMgr->ImageKind(), CTipBoxMgr::kImageNone) << tip.imageName;
            EXPECT_GE(g_TipBoxMgr->ImageX(), 1.0f);
            EXPECT_GE(g_TipBoxMgr->ImageY(), 17.0f);
            EXPECT_LE(g_TipBoxMgr->ImageX() + g_TipBoxMgr->ImageWidth(), 241.0f);
            EXPECT_LE(g_TipBoxMgr->ImageY() + g_TipBoxMgr->ImageHeight(), 337.0f);
        }
        for (const STipMark& mark : tip.marks) {
            for (const auto& [x, y] : { std::pair { mark.x1, mark.y1 }, std::pair { mark.x2, mark.y2 } }) {
                EXPECT_TRUE(x >= 1 && x < 241 && y >= 17 && y < 337) << x << ", " << y;
            }
        }
    }
    EXPECT_GE(pictures, 2);
    CTipBoxMgr::DestroyInstance();
    SetGameDataHooks(previousHooks);
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(SampleDataOnDisk, WorldTablesMakeTheHallIndoorsAndLeaveTheFieldOutdoors)
{
    CClientState state;
    state.LoadIndoorRswTable();
    EXPECT_TRUE(state.LoadViewPointTable());
    EXPECT_TRUE(state.LoadFogParameterTable());
    EXPECT_TRUE(state.LoadExceptionMinimapNameTable());
    const std::string hall = s_manifest.hallName + ".rsw";
    const std::string field = s_manifest.mapName + ".rsw";
    EXPECT_TRUE(state.IsIndoorMap(hall));
    EXPECT_FALSE(state.IsIndoorMap(field));
    for (const auto& [map, expected] : { std::pair { hall, true }, { field, false } }) {
        bool found = !expected;
        EXPECT_EQ(state.GetViewPoint(map, found).values.size(), 9u) << map;
        EXPECT_EQ(found, expected) << map;
        found = !expected;
        EXPECT_EQ(state.GetFogParameter(map, found).values.size(), 4u) << map;
        EXPECT_EQ(found, expected) << map;
    }
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(SampleDataOnDisk, CharacterLayersExistUnderTheNamesTheProgramBuilds)
{
    CClientState state;
    state.LoadJobNameTableKr();
    const CUIResourceMgr names(state, [](std::string_view name) { return InstanceCResMgr().IsExistFromString(name); });
    const int job = s_manifest.job;
    for (const int sex : s_manifest.sexes) {
        SCOPED_TRACE("sex " + std::to_string(sex));
        std::vector<std::string> built = { names.GetImfName(job, sex) };
        for (const int ext : { 0, 1 }) {
            built.push_back(names.GetBodyName(ext, job, sex, 0));
            for (int hairStyle : s_manifest.hairStyles) {
                built.push_back(names.GetHeadName(ext, job, sex, &hairStyle));
            }
        }
        for (int palette = 0; palette < 3; ++palette) {
            built.push_back(names.GetBodyPaletteName(job, sex, palette, 0));
            for (const int hairStyle : s_manifest.hairStyles) {
                built.push_back(names.GetHeadPaletteName(hairStyle, job, sex, palette));
            }
        }
        for (const std::string& name : built) {
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(InstanceCResMgr().IsExistFromString(name)) << name;
        }
    }
}

// The program draws the head from its motions' second clip, moved by the body's anchor point
// minus the head's, and centres every clip's picture on the clip's point: in every action the
// body stands on the actor's cell, centred, and the head sits on its shoulders.
TEST_F(SampleDataOnDisk, CharacterHeadSitsOnTheBodyInEveryAction)
{
    for (const int sex : s_manifest.sexes) {
        const SPlayerLayers layers = PlayerLayers(sex);
        const auto [bodySpr, bodyAct, headSpr, headAct] = layers;
        ASSERT_TRUE(bodySpr && bodyAct && headSpr && headAct) << "sex " << sex;
        ASSERT_GT(bodyAct->GetActionCount(), 0);
        for (int action = 0; action < bodyAct->GetActionCount(); ++action) {
            SCOPED_TRACE("sex " + std::to_string(sex) + ", action " + std::to_string(action));
            // The program draws a layer only in the frames its own action has.
            EXPECT_EQ(headAct->GetMotionCount(action), bodyAct->GetMotionCount(action));
            const CMotion& bodyMotion = bodyAct->GetMotion(action, 0);
            const CMotion& headMotion = headAct->GetMotion(action, 0);
            const CSprClip& bodyClip = bodyMotion.GetClip(0);
            const CSprClip& headClip = headMotion.GetClip(1);
            const CSprImg* body = bodySpr->GetImage(bodyClip.kind, bodyClip.imageIndex);
            const CSprImg* head = headSpr->GetImage(headClip.kind, headClip.imageIndex);
            ASSERT_TRUE(body && head);
            // The minimap sizes the own head mark by the first clip and draws the second.
            const CSprClip& sizingClip = headMotion.GetClip(0);
            const CSprImg* sizing = headSpr->GetImage(sizingClip.kind, sizingClip.imageIndex);
            ASSERT_NE(sizing, nullptr);
            EXPECT_EQ(sizing->FullWidth(), head->FullWidth());
            EXPECT_EQ(sizing->FullHeight(), head->FullHeight());
            EXPECT_EQ(bodyClip.x, -body->FullWidth() / 2);
            EXPECT_EQ(bodyClip.y, -body->FullHeight());
            int dx = 0;
            int dy = 0;
            ASSERT_TRUE(AttachOffset(bodyMotion, headMotion, dx, dy));
            const int headLeft = headClip.x + dx;
            const int headTop = headClip.y + dy;
            EXPECT_EQ(headLeft + head->FullWidth() / 2, 0);
            EXPECT_LT(headTop, bodyClip.y + body->FullHeight() / 4);
            EXPECT_GT(headTop + head->FullHeight(), bodyClip.y);
            EXPECT_LT(headTop + head->FullHeight(), bodyClip.y + body->FullHeight() / 2);
        }
    }
    EXPECT_TRUE(sink.Boxes().empty());
}

// Sitting (the actions from 16), being hit (from 48) and lying dead (from 64) each show a
// picture of their own in every direction, not the standing one: sitting, the body stands on the
// cell with the head well lower; hit, the first frame flinches; dead, the last frame, which the
// program holds, lies along the ground with the head beside the body.
TEST_F(SampleDataOnDisk, CharacterSitsFlinchesAndLiesDeadInPicturesOfItsOwn)
{
    constexpr int kSitting = 16, kHit = 48, kDead = 64;
    for (const int sex : s_manifest.sexes) {
        const SPlayerLayers layers = PlayerLayers(sex);
        ASSERT_TRUE(layers.bodySpr && layers.bodyAct && layers.headSpr && layers.headAct) << "sex " << sex;
        for (int direction = 0; direction < 8; ++direction) {
            SCOPED_TRACE("sex " + std::to_string(sex) + ", direction " + std::to_string(direction));
            const SFigure standing = FigureOf(layers, direction, 0);
            const SFigure sitting = FigureOf(layers, kSitting + direction, 0);
            const SFigure hit = FigureOf(layers, kHit + direction, 0);
            const int lastDeadFrame = layers.bodyAct->GetMotionCount(kDead + direction) - 1;
            const SFigure dead = FigureOf(layers, kDead + direction, lastDeadFrame);
            for (const SFigure* figure : { &standing, &sitting, &hit, &dead }) {
                ASSERT_TRUE(figure->body && figure->head);
            }
            for (const SFigure* figure : { &sitting, &hit, &dead }) {
                EXPECT_NE(figure->body->coded, standing.body->coded);
                EXPECT_EQ(figure->bodyRect.bottom, 0);
            }
            const int standingHeight = standing.bodyRect.bottom - standing.bodyRect.top;
            EXPECT_GT(sitting.headRect.top, standing.headRect.top + standingHeight / 4);
            EXPECT_GT(dead.body->FullWidth(), dead.body->FullHeight());
            EXPECT_LE(dead.headRect.right, dead.bodyRect.left + dead.body->FullWidth() / 4);
            EXPECT_GT(dead.headRect.bottom, dead.bodyRect.top);
            EXPECT_LT(dead.headRect.top, dead.bodyRect.bottom);
        }
    }
    EXPECT_TRUE(sink.Boxes().empty());
}

// Every sample character is drawn at one scale: the people and the monster beside the player
// stand about as tall as the player's body with its head on.
TEST_F(SampleDataOnDisk, EverySampleCharacterStandsAtOneScale)
{
    for (const int sex : s_manifest.sexes) {
        const auto [bodySpr, bodyAct, headSpr, headAct] = PlayerLayers(sex);
        ASSERT_TRUE(bodySpr && bodyAct && headSpr && headAct) << "sex " << sex;
        const CMotion& bodyMotion = bodyAct->GetMotion(0, 0);
        const CMotion& headMotion = headAct->GetMotion(0, 0);
        const CSprClip& bodyClip = bodyMotion.GetClip(0);
        const CSprClip& headClip = headMotion.GetClip(1);
        const CSprImg* body = bodySpr->GetImage(bodyClip.kind, bodyClip.imageIndex);
        ASSERT_NE(body, nullptr);
        int dx = 0;
        int dy = 0;
        ASSERT_TRUE(AttachOffset(bodyMotion, headMotion, dx, dy));
        const int playerHeight = bodyClip.y + body->FullHeight() - (headClip.y + dy);
        for (const char* figure : { "npc\\sample_stand_in", "npc\\sample_keeper", "몬스터\\sample_monster" }) {
            const auto* sprite = InstanceCResMgr().GetAs<CSprRes>(std::string("sprite\\") + figure + ".spr");
            ASSERT_NE(sprite, nullptr) << figure;
            const CSprImg* picture = sprite->GetImage(CSprRes::kPaletteImages, 0);
            ASSERT_NE(picture, nullptr) << figure;
            EXPECT_GT(picture->FullHeight() * 4, playerHeight * 3) << figure << " beside a player " << playerHeight;
            EXPECT_LT(picture->FullHeight() * 4, playerHeight * 5) << figure << " beside a player " << playerHeight;
        }
    }
}

// The field's beetle is found as the program finds a monster: the job-name script names its
// sprite, whose actions hold each motion in every direction with a few frames, and whose
// frames name its own sounds, the attack's on the frame where the program strikes.
TEST_F(SampleDataOnDisk, MonsterIsFoundByItsJobAndMovesAndSoundsInEveryAction)
{
    CLuaBridge bridge;
    ASSERT_TRUE(bridge.Open());
    for (const char* script : { "Lua Files\\DataInfo\\jobName", "Lua Files\\DataInfo\\ShadowTable" }) {
        ASSERT_TRUE(bridge.LoadFile(script, true, false)) << script;
    }
    std::string spriteName;
    ASSERT_TRUE(bridge.Call("ReqJobName", "d>s", SSampleBeetle::kJob, &spriteName));
    EXPECT_EQ(spriteName, SSampleBeetle::kSpriteName);
    double shadow = 0;
    EXPECT_TRUE(bridge.Call("ReqshadowFactor", "d>l", SSampleBeetle::kJob, &shadow));
    EXPECT_GT(shadow, 1.0);

    CResMgr& resources = InstanceCResMgr();
    const auto* sprite = resources.GetAs<CSprRes>("sprite\\몬스터\\" + spriteName + ".spr");
    const auto* act = resources.GetAs<CActRes>("sprite\\몬스터\\" + spriteName + ".act");
    ASSERT_TRUE(sprite && act);
    ASSERT_EQ(act->GetActionCount(), SSampleBeetle::kActions);
    struct SCase {
        int first;
        const char* wave; // on some frame; nullptr: none
        bool onStrike; // on the second-to-last frame
    };
    const SCase cases[] = {
        { SSampleBeetle::kStand, nullptr, false },
        { SSampleBeetle::kWalk, nullptr, false },
        { SSampleBeetle::kAttack, SSampleBeetle::kAttackWave, true },
        { SSampleBeetle::kHurt, SSampleBeetle::kHurtWave, false },
        { SSampleBeetle::kDie, SSampleBeetle::kDieWave, false },
    };
    for (const SCase& c : cases) {
        for (int direction = 0; direction < SSampleBeetle::kDirections; ++direction) {
            SCOPED_TRACE("action " + std::to_string(c.first + direction));
            const std::vector<CMotion>& motions = act->GetAction(c.first + direction);
            ASSERT_GE(motions.size(), 2u);
            std::vector<std::string> waves;
            for (const CMotion& motion : motions) {
                const CSprClip& clip = motion.GetClip(0);
                EXPECT_NE(sprite->GetImage(clip.kind, clip.imageIndex), nullptr);
                waves.push_back(motion.eventId >= 0 ? act->GetEventName(motion.eventId) : std::string());
            }
            const std::string wanted = c.wave ? c.wave : "";
            EXPECT_EQ(std::ranges::count(waves, wanted), c.wave ? 1 : std::ssize(waves));
            if (c.onStrike) {
                EXPECT_EQ(waves[waves.size() - 2], wanted);
            }
            if (c.wave) {
                EXPECT_TRUE(s_files->Archive().contains(std::string("data\\wav\\") + c.wave));
            }
        }
    }
    EXPECT_TRUE(sink.Boxes().empty());
}

// Every sample item also has the picture it shows lying on the ground, where a monster drops
// it, under each of its resource names.
TEST_F(SampleDataOnDisk, EveryItemLiesOnTheGroundAsASprite)
{
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
    ASSERT_TRUE(g_ItemInfoMgr->Init());
    for (const auto& [id, record] : g_ItemInfoMgr->Records()) {
        for (const std::string& name : { record.m_identifiedResName, record.m_unidentifiedResName }) {
            const std::string ground = "sprite\\아이템\\" + name;
            const auto* sprite = InstanceCResMgr().GetAs<CSprRes>(ground + ".spr");
            const auto* act = InstanceCResMgr().GetAs<CActRes>(ground + ".act");
            ASSERT_TRUE(sprite && act) << "item " << id;
            const CSprClip& clip = act->GetMotion(0, 0).GetClip(0);
            EXPECT_NE(sprite->GetImage(clip.kind, clip.imageIndex), nullptr) << "item " << id;
        }
    }
    EXPECT_GE(g_ItemInfoMgr->Records().size(), 5u);
    CItemInfoMgr::DestroyInstance();
}

TEST_F(SampleDataOnDisk, MapStartIsWalkableWithModelsNearAndFar)
{
    const auto& archive = s_files->Archive();
    const std::string stem = "data\\" + s_manifest.mapName;
    const SAttrFile attr = ParseAttrFile(Span(archive.at(stem + ".gat")));
    const auto ground = ParseGndFile(Span(archive.at(stem + ".gnd")));
    const SWorldParse world = ParseWorldFile(Span(archive.at(stem + ".rsw")));
    ASSERT_EQ(attr.status, SAttrFile::Status::Ok);
    ASSERT_TRUE(ground.has_value());
    ASSERT_EQ(world.status, SWorldParse::Status::Ok);

    EXPECT_EQ(attr.width, s_manifest.attrWidth);
    EXPECT_EQ(attr.height, s_manifest.attrHeight);
    EXPECT_EQ(attr.width, 2 * ground->width);
    EXPECT_EQ(attr.height, 2 * ground->height);
    const int startType
        = attr.cells.at(static_cast<std::size_t>(s_manifest.startX + s_manifest.startY * attr.width)).type;
    EXPECT_NE(startType, 1);
    EXPECT_NE(startType, 5);

    // Attribute cells are half a ground tile, counted from the map's centre.
    const float half = ground->tileSize / 2;
    const float startX = (static_cast<float>(s_manifest.startX - attr.width / 2) + 0.5f) * half;
    const float startZ = (static_cast<float>(s_manifest.startY - attr.height / 2) + 0.5f) * half;
    int near = 0, far = 0;
    for (const SWorldModel& model : world.world.models) {
        const float distance = std::hypot(model.position[0] - startX, model.position[2] - startZ);
        (distance <= 200 ? near : far) += 1;
        EXPECT_TRUE(archive.contains("data\\model\\" + model.modelName)) << model.modelName;
    }
    EXPECT_GE(near, 1);
    EXPECT_GE(far, 1);
    for (const std::string& texture : ground->textureNames) {
        EXPECT_TRUE(archive.contains("data\\texture\\" + texture)) << texture;
    }
}

// Each warp portal stands on a walkable cell of its map and leads to a walkable cell of the
// other map that lies outside the reach of that map's portal, so an arrival never bounces back.
TEST_F(SampleDataOnDisk, WarpsLeadBetweenWalkableCellsOfBothMaps)
{
    const auto cellType = [](const std::string& map, int x, int y) {
        const SAttrFile attr = ParseAttrFile(Span(s_files->Archive().at("data\\" + map + ".gat")));
        const bool inside = attr.status == SAttrFile::Status::Ok && x >= 0 && y >= 0 && x < attr.width && y < attr.height;
        return inside ? attr.cells.at(static_cast<std::size_t>(x + y * attr.width)).type : -1;
    };
    const struct {
        std::string from;
        SSampleWarp warp;
        std::string to;
        SSampleWarp back;
    } kWarps[] = { { s_manifest.mapName, s_manifest.fieldToHall, s_manifest.hallName, s_manifest.hallToField },
        { s_manifest.hallName, s_manifest.hallToField, s_manifest.mapName, s_manifest.fieldToHall } };
    for (const auto& [from, warp, to, back] : kWarps) {
        for (const int type : { cellType(from, warp.x, warp.y), cellType(to, warp.toX, warp.toY) }) {
            EXPECT_TRUE(type == 0) << from << " to " << to << ": cell type " << type;
        }
        EXPECT_GT(std::max(std::abs(warp.toX - back.x), std::abs(warp.toY - back.y)), 1) << from << " to " << to;
    }
    // The start is away from the field's portal, so a character made there stays on the field.
    EXPECT_GT(std::hypot(s_manifest.fieldToHall.x - s_manifest.startX, s_manifest.fieldToHall.y - s_manifest.startY), 3.0);
}

// The ground keeps one set of corners per surface record, so a record named by two faces is
// drawn at the last of them only; the banks of the pond need walls, or the sky shows through.
TEST_F(SampleDataOnDisk, MapGroundGivesEveryFaceASurfaceOfItsOwnAndWallsAtEveryStep)
{
    const auto ground = ParseGndFile(Span(s_files->Archive().at("data\\" + s_manifest.mapName + ".gnd")));
    ASSERT_TRUE(ground.has_value());
    const auto cellAt = [&ground](int column, int row) -> const SGndCell& {
        return ground->cells.at(static_cast<std::size_t>(column + row * ground->width));
    };
    std::vector<int> named(ground->surfaces.size(), 0);
    int badFaces = 0;
    const auto name = [&](std::int32_t surface) {
        const bool valid = surface >= 0 && static_cast<std::size_t>(surface) < named.size();
        badFaces += valid && named[static_cast<std::size_t>(surface)]++ == 0 ? 0 : 1;
    };
    int missingWalls = 0;
    for (int row = 0; row < ground->height; ++row) {
        for (int column = 0; column < ground->width; ++column) {
            const SGndCell& cell = cellAt(column, row);
            name(cell.topSurface);
            const bool frontStep = row + 1 < ground->height && cellAt(column, row + 1).heights[0] != cell.heights[2];
            const bool rightStep
                = column + 1 < ground->width && cellAt(column + 1, row).heights[0] != cell.heights[1];
            missingWalls += (cell.frontSurface >= 0) != frontStep ? 1 : 0;
            missingWalls += (cell.rightSurface >= 0) != rightStep ? 1 : 0;
            for (const std::int32_t wall : { cell.frontSurface, cell.rightSurface }) {
                if (wall >= 0) {
                    name(wall);
                }
            }
        }
    }
    EXPECT_EQ(badFaces, 0) << "faces naming a surface another face names, or none";
    EXPECT_EQ(missingWalls, 0) << "edges whose wall does not match the height step";
}

// The navigation window sets its buttons at fixed places side by side; each picture must fit the
// room its place leaves before the next control or the window's edge (272 x 338 full, 134 x 61
// compact), or the row runs over the edge.
TEST_F(SampleDataOnDisk, NavigationButtonsFitTheRoomTheirPlacesLeave)
{
    struct SRoom {
        const char* name;
        int width;
        int height;
    };
    constexpr SRoom kRooms[] = {
        { "navigation_interface3\\bt_back.bmp", 25, 22 },
        { "navigation_interface3\\bt_back_on.bmp", 25, 22 },
        { "navigation_interface3\\dropdown_on_out.bmp", 30, 18 },
        { "navigation_interface3\\bg_combo.bmp", 61, 22 },
        { "navigation_interface3\\bg_search.bmp", 113, 22 },
        { "navigation_interface3\\btn_searchbar_normal.bmp", 29, 22 },
        { "navigation_interface3\\btn_navidata_open_normal.bmp", 36, 22 },
        { "navigation_interface\\navihelp_off.bmp", 14, 14 },
        { "navigation_interface\\navihelp_on.bmp", 14, 14 },
        { "navigation_interface3\\btn_roadlistwnd_normal.bmp", 34, 21 },
        { "navigation_interface3\\btn_roadiocn_select1_normal.bmp", 35, 21 },
        { "navigation_interface3\\bg_down.bmp", 272, 24 },
        { "private_airplane\\btn_share_normal.bmp", 62, 25 },
        { "private_airplane\\btn_find_normal.bmp", 65, 25 },
        { "private_airplane\\btn_move_normal.bmp", 127, 26 },
        { "navigation_interface3\\btn_close_normal.bmp", 15, 15 },
        { "navigation_interface3\\btn_maximize_normal.bmp", 17, 15 },
    };
    for (const SRoom& room : kRooms) {
        const auto* picture = InstanceCResMgr().GetAs<CBitmapRes>(std::string("유저인터페이스\\") + room.name);
        ASSERT_NE(picture, nullptr) << room.name;
        EXPECT_LE(picture->Width(), room.width) << room.name;
        EXPECT_LE(picture->Height(), room.height) << room.name;
    }
}

// The social windows set their buttons at fixed places: each picture must fit the room its
// place leaves before the next button or the window's edge, or the buttons overlap or run off.
TEST_F(SampleDataOnDisk, SocialWindowButtonsFitTheRoomTheirPlacesLeave)
{
    struct SRoom {
        const char* name;
        int width;
    };
    constexpr SRoom kRooms[] = {
        // The guild skill page's use button at 46 and close button at 92.
        { "btn_use.bmp", 92 - 46 },
        // The guild notice's send button at the window's width - 46.
        { "btn_send.bmp", 46 },
        // The guild helper's OK button at its width - 52.
        { "guild_helper\\btn_ok.bmp", 52 },
        // The guild storage log's close button at 350 of 400.
        { "basic_interface\\btn_close.bmp", 400 - 350 },
        // The list window's bottom buttons at x = 5 + 26 i.
        { "basic_interface\\mesbtn_01_disable.bmp", 26 },
        { "basic_interface\\mesbtn_02.bmp", 26 },
        { "basic_interface\\mesbtn_010.bmp", 26 },
        // The list window's maximise button where the minimise button stands, 28 and 14 from
        // the right edge.
        { "renewalparty\\btn_titlebar_maximum_out.bmp", 14 },
    };
    for (const SRoom& room : kRooms) {
        const auto* picture = InstanceCResMgr().GetAs<CBitmapRes>(std::string("유저인터페이스\\") + room.name);
        ASSERT_NE(picture, nullptr) << room.name;
        EXPECT_LE(picture->Width(), room.width) << room.name;
    }
}

// The system buttons at y 3 of the title bars stay inside the bar: the icon at x 3 left of the
// title, which starts at x 18, the minimise and close buttons in the 14 pixels each that their
// places 28 and 14 from the right edge leave. The tip box's text side fills its window from x 241
// to the right edge (480) and from the title bar (17 high) down to the button bar at y 337.
TEST_F(SampleDataOnDisk, TitleBarButtonsAndTheTipBoxTextSideFitTheirPlaces)
{
    const auto* bar = InstanceCResMgr().GetAs<CBitmapRes>("유저인터페이스\\basic_interface\\titlebar_mid.bmp");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Height(), 17);
    struct SButton {
        const char* name;
        int room;
    };
    constexpr SButton kButtons[] = {
        { "sys_base_off.bmp", 18 - 3 },
        { "sys_base_on.bmp", 18 - 3 },
        { "sys_mini_off.bmp", 14 },
        { "sys_mini_on.bmp", 14 },
        { "sys_close_off.bmp", 14 },
        { "sys_close_on.bmp", 14 },
    };
    for (const SButton& button : kButtons) {
        const std::string name = std::string("유저인터페이스\\basic_interface\\") + button.name;
        const auto* picture = InstanceCResMgr().GetAs<CBitmapRes>(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_LT(picture->Width(), button.room) << name;
        EXPECT_LE(3 + picture->Height(), bar->Height()) << name;
    }
    const auto* side = InstanceCResMgr().GetAs<CBitmapRes>("유저인터페이스\\tipbox\\bg_tipbox.bmp");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->Width(), 480 - 241);
    EXPECT_EQ(side->Height(), 337 - 17);
}

// The shop list's rows end 29 pixels above its bottom edge: its button bar must reach up to them.
TEST_F(SampleDataOnDisk, ShopButtonBarMeetsTheShopListRows)
{
    for (const char* piece : { "left", "mid", "right" }) {
        const std::string name = std::string("유저인터페이스\\basic_interface\\btnbar_") + piece + "2.bmp";
        const auto* picture = InstanceCResMgr().GetAs<CBitmapRes>(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->Height(), 29) << name;
    }
}
} // namespace
