// The main Lua state: the data scripts in their order (later scripts use what earlier ones
// define), the values read out of them, and the tables filled by one Lua call per entry.
#include "state/clientstate.h"

#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "platform/fs.h"
#include "platform/msgbox.h"
#include "state/clientstatehooks.h"
#include "state/luabulkcall.h"
#include "state/userkeysfile.h"

#include <string>

namespace {

constexpr int kMaxTransparentItems = 999;
constexpr int kLastShadowFactorJob = 32000;
constexpr const char* kDefaultWeaponHitWave = "_hit_mace.wav";

// A script of the data folder (archives or "data\LuaFiles514\" on the disk).
bool RunData(CLuaBridge& bridge, const char* name)
{
    return bridge.LoadFile(name, true, false);
}

// A script the client wrote itself, on the disk relative to the install root.
bool RunLocal(CLuaBridge& bridge, const char* name)
{
    return bridge.LoadFile(name, false, true);
}

// Runs the scripts in the order given. One that fails does not stop those after it.
void RunData(CLuaBridge& bridge, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        RunData(bridge, name);
    }
}

template <class Hook> void RunHook(Hook hook, CLuaBridge& bridge)
{
    if (hook) {
        hook(bridge);
    }
}

} // namespace

// Builds the main Lua state on the first call; a later call runs the scripts again in the same
// state. The order matters throughout: tables come before the steps that read them, and the
// player's saved files come after the defaults they override.
void CClientState::LoadLuaFiles()
{
    if (!m_luaBridge) {
        auto bridge = std::make_unique<CLuaBridge>();
        bridge->Open();
        m_luaBridge = std::move(bridge);
        // Only a plain pointer is handed out; m_luaBridge stays the owner, so the bridge must live
        // as long as others use that pointer.
        SetMainLuaBridge(m_luaBridge.get());
    }
    CLuaBridge& lua = *m_luaBridge;
    const SClientStateHooks& hooks = ClientStateHooks();

    RunData(lua,
        { "Lua Files\\DataInfo\\ChangeDirectoryList", "Lua Files\\MsgString_KR", "Lua Files\\Common",
            "Lua Files\\wndInfo", "Lua Files\\HotKey_v2" });
    // The folder is made only when nothing of that name exists, neither a folder nor a file.
    if (!plat::IsFolder("data") && !plat::IsRegularFile("data")) {
        plat::CreateFolderPath("data");
    }
    // The player's keys run after HotKey_v2, so what they define replaces the defaults.
    // ResetTheHotKeys follows and works on the combined result.
    RunLocal(lua, kUserKeysFile);
    ResetTheHotKeys();
    RunData(lua,
        { "Lua Files\\Emotion\\EmotionList_F", "Lua Files\\Emotion\\EmotionList", "Lua Files\\DataInfo\\NPCIdentity",
            "Lua Files\\DataInfo\\jobName_F", "Lua Files\\DataInfo\\jobName", "Lua Files\\DataInfo\\PetInfo",
            "Lua Files\\DataInfo\\AccessoryId", "Lua Files\\DataInfo\\accName_F", "Lua Files\\DataInfo\\accName",
            "xofyldas" });

    // The player's own chat windows replace the default ones when they define the first.
    if (!RunLocal(lua, "SaveData\\ChatWndInfo_U") || !lua.IsTable("ChatSubWnd_1")) {
        // Reached when the saved file fails to load, and also when it loads but defines no
        // ChatSubWnd_1.
        RunData(lua, "Lua Files\\ChatWndInfo\\ChatWndInfo");
    }
    RunData(lua, "Lua Files\\ChatWndInfo\\ChatWndInfo_F");
    // Can only be read once the window scripts have run. Any value other than 1 counts as no.
    m_canDragWnd = lua.GetGlobalNumber("CanDragWnd") == 1 ? 1 : 0;

    RunData(lua,
        { "Lua Files\\SkillInfoz\\jobinheritlist", "Lua Files\\SkillInfoz\\SkillID",
            "Lua Files\\SkillInfoz\\SkillInfoList", "Lua Files\\SkillInfoz\\SkillDescript",
            "Lua Files\\SkillInfoz\\SkillInfo_F", "Lua Files\\SkillInfoz\\skilltreeview",
            "Lua Files\\StateIcon\\EFSTIDs", "Lua Files\\StateIcon\\StateIconInfo",
            "Lua Files\\StateIcon\\StateIconInfo_F", "Lua Files\\StateIcon\\StateIconImgInfo",
            "lua files\\seekparty\\party_booking_config", "lua files\\seekparty\\party_booking_function" });
    // Reads from the Lua state, so it has to stay behind the party booking scripts at the end of
    // the list above.
    m_partyBookingList.LoadRegionTable(lua);

    RunLocal(lua, "System\\LuaFiles514\\OptionInfo");
    RunData(lua, { "Lua Files\\OptionInfo\\CmdInfo", "Lua Files\\OptionInfo\\OptionInfo_F" });
    // The player's saved options run last, so a value they set replaces the one from the System
    // folder.
    RunLocal(lua, "SaveData\\OptionInfo");

    RunData(lua,
        { "Lua Files\\DataInfo\\SpriteRobeId", "Lua Files\\DataInfo\\SpriteRobeName_F",
            "Lua Files\\DataInfo\\SpriteRobeName", "Lua Files\\SprEditInfo\\2DLayerDir_F",
            "Lua Files\\SprEditInfo\\BigLayerDir_male", "Lua Files\\SprEditInfo\\BigLayerDir_female",
            "Lua Files\\SprEditInfo\\SmallLayerDir_male", "Lua Files\\SprEditInfo\\SmallLayerDir_female" });
    // The four new layer tables are loaded only if their function script is there. If not, a
    // message is shown, m_useNewDrawOrder is not set, and loading goes on with the older tables
    // from above.
    if (RunData(lua, "Lua Files\\SprEditInfo\\_New_2DLayerDir_F")) {
        RunData(lua,
            { "Lua Files\\SprEditInfo\\_New_BigLayerDir_male", "Lua Files\\SprEditInfo\\_New_BigLayerDir_female",
                "Lua Files\\SprEditInfo\\_New_SmallLayerDir_male",
                "Lua Files\\SprEditInfo\\_New_SmallLayerDir_female" });
        m_useNewDrawOrder = 1;
    } else {
        plat::ShowMessageBox("NO!! 2D_LAYER_NEW_TABLE", "알림", plat::MessageStyle {});
    }

    RunData(lua,
        { "Lua Files\\DataInfo\\NpcLocationRadius", "Lua Files\\DataInfo\\NpcLocationRadius_F",
            "Lua Files\\EffectTool\\effectmsgid", "Lua Files\\EffectTool\\effectfunc",
            "Lua Files\\EffectTool\\EffectToolUtil_ver_2", "Lua Files\\SkillEffectInfo\\EffectID",
            "Lua Files\\SkillEffectInfo\\ActorState", "Lua Files\\SkillEffectInfo\\SkillEffectInfoList",
            "Lua Files\\SkillEffectInfo\\SkillEffectInfo_F", "Lua Files\\DataInfo\\PorterMoveMapServiceList",
            "Lua Files\\DataInfo\\PorterMoveMapServiceList_F" });
    LoadNavigationFiles();
    RunData(lua,
        { "Lua Files\\DataInfo\\HelpMsgStr", "Lua Files\\EntryQueue\\EntryQueueList",
            "Lua Files\\DataInfo\\WeaponTable", "Lua Files\\DataInfo\\WeaponTable_F",
            "Lua Files\\DataInfo\\JobIdentity", "Lua Files\\DataInfo\\ShadowTable",
            "Lua Files\\DataInfo\\ShadowTable_F" });
    // The hook gets the same Lua state, with everything loaded so far already in it.
    RunHook(hooks.loadWorldViewData, lua);
    RunData(lua,
        { "Lua Files\\DataInfo\\EnumVAR", "Lua Files\\DataInfo\\AddRandomOptionNameTable",
            "Lua Files\\DataInfo\\AddRandomOption_F", "Lua Files\\DressRoom\\Dress_f",
            "Lua Files\\DressRoom\\jobDressList", "Lua Files\\DataInfo\\TitleTable",
            "Lua Files\\HatEffectInfo\\HatEffectInfo", "Lua Files\\SignBoardList_F", "Lua Files\\SignBoardList",
            "Lua Files\\StylingShop\\StylingShopInfo_F", "Lua Files\\StylingShop\\StylingShopInfo",
            "Lua Files\\EffectTool\\ForceRenderEffect", "Lua Files\\OffsetItemPos\\OffsetItemPos_F",
            "Lua Files\\OffsetItemPos\\OffsetItemPos", "Lua Files\\datainfo\\TavineDdukDDakBox",
            "Lua Files\\datainfo\\TavineUpgradeBox", "Lua Files\\transparentItem\\transparentItem",
            "Lua Files\\transparentItem\\transparentItem_f" });
    // Asks the state that the transparentItem scripts, last in the list above, have just filled.
    LoadTransparentItems();
    LoadExternalSettings();
    RunData(lua,
        { "Lua Files\\DataInfo\\TB_Layer_Priority", "Lua Files\\datainfo\\tb_cashshop_banner",
            "Lua Files\\Agit\\AgitConfig", "Lua Files\\Agit\\AgitConfig_F" });
}

// Asks for the entries one by one from 1 until the script answers item id 0: with ids for 1 to 3
// and 0 for 4, three entries are stored. The limit of 999 ends the loop if that 0 never comes.
// m_luaBridge must exist, which LoadLuaFiles sees to.
void CClientState::LoadTransparentItems()
{
    for (int n = 1; n <= kMaxTransparentItems; ++n) {
        // Starts at 0 for every entry, so an id from the previous round cannot be taken for a new
        // one.
        int itemId = 0;
        STransparentItem range;
        if (!m_luaBridge->Call(
                "querytransparentiteminfo", "d>dddd", n, &itemId, &range.first, &range.second, &range.periodMs)) {
            const std::string text = "querytransparentiteminfo // " + std::to_string(n) + " 읽기 실패";
            plat::ShowMessageBox(text, "Error", plat::MessageStyle {});
            // Stops at the first failure, since a broken script would otherwise show a box for
            // each of the 999 entries. Entries already read are kept.
            return;
        }
        if (itemId == 0) {
            return;
        }
        m_transparentItemInfo.emplace(itemId, range);
    }
}

void CClientState::LoadWeaponHitWaveNames()
{
    // Every weapon type gets the default first, so the list has full length and no empty name even
    // if all calls fail. A type is overwritten only by a non-empty answer.
    m_weaponHitWaveNames.assign(kWeaponTypeCount, kDefaultWeaponHitWave);
    CLuaBulkCall hitWaveName(m_luaBridge.get(), "ReqWeaponHitWaveName");
    for (int type = 0; type < kWeaponTypeCount; ++type) {
        std::string name;
        if (hitWaveName.Call("d>s", type, &name) && !name.empty()) {
            m_weaponHitWaveNames[static_cast<std::size_t>(type)] = std::move(name);
        }
    }
}

// Builds the table anew for the jobs 0 to 32000. A job whose call fails or whose factor is
// negative gets no entry, while a factor of 0 is a real value and is stored.
void CClientState::LoadShadowFactors()
{
    m_shadowFactors.clear();
    CLuaBulkCall shadowFactor(m_luaBridge.get(), "ReqshadowFactor");
    for (int job = 0; job <= kLastShadowFactorJob; ++job) {
        double factor = 0.0;
        if (shadowFactor.Call("d>l", job, &factor) && factor >= 0.0) {
            m_shadowFactors.emplace(job, static_cast<float>(factor));
        }
    }
}

// Picks the file set by server type: 0 takes krpri, 1 takes krPel and any other number krLoc.
// Without the serverType hook the type is 0.
void CClientState::LoadNavigationFiles()
{
    const int serverType = ClientStateHooks().serverType ? ClientStateHooks().serverType() : 0;
    const std::string suffix = serverType == 0 ? "krpri" : serverType == 1 ? "krPel" : "krLoc";
    CLuaBridge& lua = *m_luaBridge;
    const std::string folder = "Lua Files\\Navigation\\";
    // The function script decides: if it is missing, no table is loaded and the navigation hook is
    // not called either.
    if (!RunData(lua, (folder + "Navi_f_" + suffix).c_str())) {
        return;
    }
    const char* const stems[] = { "Navi_Map_", "Navi_Npc_", "Navi_Mob_", "Navi_Link_", "Navi_LinkDistance_",
        "Navi_NpcDistance_", "Navi_Scroll_", "navi_picknpc_" };
    // Each stem is copied into a std::string because == on two char pointers would compare
    // addresses instead of text.
    for (const std::string stem : stems) {
        // The local server's file spells this one in lower case.
        const std::string name = stem == "Navi_NpcDistance_" && suffix == "krLoc" ? "Navi_npcDistance_" : stem;
        // With server type 0 the first name is "Lua Files\Navigation\Navi_Map_krpri". A table that
        // fails to load is passed over and the others still run.
        RunData(lua, (folder + name + suffix).c_str());
    }
    // Comes last, so the hook receives the state after all the tables have been run.
    RunHook(ClientStateHooks().setNavigationBridge, lua);
}
