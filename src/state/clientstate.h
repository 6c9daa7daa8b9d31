#pragma once

#include "gamedata/texttablereader.h"
#include "platform/device3d.h"
#include "state/chatcommand.h"
#include "state/texttables.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CLuaBridge;

// CClientState holds what the client knows about the logged-in account and character and the
// reference tables read at start-up. There is exactly one, g_clientState, built empty before
// the process entry runs: its constructor only sets the members' start values and reaches no
// manager, file or display. The process entry runs Construct first and Destroy last, which
// create and remove the managers it depends on in their fixed orders. Almost every subsystem
// reads and changes it directly. Main thread only; nothing here is locked.
//
// The members stand in their groups in declaration order. Groups whose record types belong to
// other parts of the program (item lists, slot sets, party and friend lists, skill records,
// windows, actors) join the object with the code that gives them meaning.
class CClientState {
public:
    CClientState();
    ~CClientState();
    CClientState(const CClientState&) = delete;
    CClientState& operator=(const CClientState&) = delete;

    // The construction steps: creates the user hotkey, barter-market, pet-evolution and
    // achievement managers (a manager that exists already shows its box and construction goes
    // on), enumerates the display devices ("d3denum init" when there is none), then creates the
    // private-airplane, attendance and map-information managers and empties the instant values.
    void Construct();
    // The destruction steps, in their fixed order (not the reverse of construction): the
    // hotkey and barter-market managers, the main Lua bridge, the map positions, the shared Lua
    // state (Korean service), the fonts, item, pet, achievement, display, airplane, attendance
    // and tip-box holders, the store backup and the instant values. Running it twice is
    // harmless.
    void Destroy();

    // Zeroes the six status values that the status window reads.
    void ClearSixStatusValues();

    // The own character's name, kept masked in m_charNameMasked (at most 63 bytes).
    std::string GetCharName() const;
    void SetCharName(std::string_view name);

    // Text tables (each empties its table first and gives false when the file does not open).
    bool LoadMp3NameTable();
    void LoadIndoorRswTable();
    // Hands each (world file, display name) pair to the map-information manager.
    bool LoadMapNameTable();
    bool LoadBuyingStoreItemList();
    bool LoadExceptionMinimapNameTable();
    bool LoadViewPointTable();
    bool LoadFogParameterTable();
    // Reads the rectangles of the world map; the group count is set to -1 by the caller first.
    bool LoadMapPosTable();
    // Scales the world-map rectangles to the renderer's screen size. Always true.
    bool ScaleMapPosTable(int screenWidth, int screenHeight);
    // Appends the own character's saved mini-party entries.
    void ReadMiniPartyInfo();

    // Chat commands: builds the table once at start-up, looks one word up (3 when unknown),
    // and turns a typed line into a command number and up to three arguments. The result of
    // ExecuteChatCommand is -1, or the byte index in `line` where the text to send as chat
    // begins.
    void BuildChatCommandTable();
    int FindChatCommand(const char* word) const;
    int ExecuteChatCommand(const char* line, int& id, std::array<std::string, 3>& args) const;

    // Options: LoadOptionInfo applies the options the scripts and the options file gave;
    // SaveOptionInfo rewrites "SaveData\OptionInfo.lua" at shut-down.
    void LoadOptionInfo();
    void SaveOptionInfo();
    // The saved value of an option through the main Lua bridge; `fallback` when the script
    // has none (-1, "-1", nil) or there is no bridge.
    int GetOptionValue(const char* key, int fallback);
    float GetOptionValueFloat(const char* key, float fallback);
    std::string GetOptionValueString(const char* key, std::string_view fallback);
    // Append one line "OptionInfoList[<key>] = <value>\r\n" to `out`: keys and texts quoted
    // as Lua strings, reals with six decimals, all in the "C" number format.
    static void WriteOptionInt(std::string& out, std::string_view key, int value);
    static void WriteOptionFloat(std::string& out, std::string_view key, float value);
    static void WriteOptionString(std::string& out, std::string_view key, std::string_view value);

    // Runs the service's settings script and reads the level limits, the Doram flag and the
    // level auras from it.
    void LoadExternalSettings();

    // 1. Skill windows and the first options.
    int m_isSimpleSkillWnd = 0;
    int m_bShowSkillDescript = 0;

    // 2. Chosen skill use levels and the two per-skill tables.
    std::vector<int> m_skillUseLevels;
    std::vector<int> m_skillTableA;
    std::vector<int> m_skillTableB;
    std::vector<int> m_skillUseLevels10000;
    std::vector<int> m_skillUseLevels8000;
    std::vector<int> m_skillUseLevels8200;

    // 3. Window values, chat and logs.
    std::list<SWindowPos> m_windowPosList;
    std::uint8_t m_canDragWnd = 0;
    std::string m_accountName;

    // 4. Own account and character.
    int m_loginTime = 0;
    std::array<char, 16> m_mapName {};
    int m_sampleAverage = 0;
    std::array<std::uint8_t, 64> m_charNameMasked {};
    int m_sex = 0;
    int m_head = 0;
    int m_bodyPalette = 0;
    int m_headPalette = 0;
    int m_accessoryBottom = 0;
    int m_accessoryTop = 0;
    int m_accessoryMid = 0;
    int m_robe = 0;
    std::uint8_t m_useNewDrawOrder = 0;
    int m_weapon = 0;
    int m_effectState = 0;
    int m_posX = 0;
    int m_posY = 0;
    int m_isShowWhisperWnd = 0;
    int m_isPlayWhisperOpenSound = 0;
    int m_isShowWhisperWnd_Friend = 0;
    int m_isItemSnap = 0;
    int m_monsterSnapOn_Skill = 0;
    int m_monsterSnapOn_NoSkill = 0;

    // 6. Texts and the own status.
    std::array<std::string, 25> m_texts;
    std::uint8_t m_bMouseExclusive = 0;
    int m_accountId = 0;
    int m_charId = 0;
    int m_job = 0;
    std::array<int, 6> m_sixStatusValues {}; // the group ClearSixStatusValues zeroes
    int m_ammoIndex = 0;
    int m_dazo = 0;
    int m_isMonsterSnapNoSkill = 0;
    int m_clockBase = 0;

    // 7. The buying store's item ids.
    std::vector<int> m_buyingStoreItems;

    // 10. Reference tables. The pointers of the '#'-tables point into m_textTableBuffers.
    std::vector<SChatCommand> m_chatCommands;
    std::vector<std::pair<const char*, const char*>> m_mp3NameTable; // world file, music file
    std::vector<SMapValueRecord> m_fogParameterTable;
    std::vector<SMapValueRecord> m_viewPointTable;
    std::vector<const char*> m_indoorRswTable;
    std::vector<std::string> m_exceptionMinimapNames;
    std::vector<SChatCommand> m_commandListCommands;
    std::vector<SWindowShortcut> m_commandListWindows;
    std::vector<const char*> m_commandListKeyLabels;
    MapPosByName m_mapPosByName;
    std::vector<MapPosByName> m_mapPosGroups;
    std::map<int, SMapPosRect> m_mapPosGroupBounds;
    int m_mapPosGroupCount = -1;

    // 11. Options and game-mode state.
    TableBufferList m_textTableBuffers;
    int m_isFogOn = 0;
    int m_isNoCtrl = 0;
    int m_isEffectOn = 0;
    int m_bMakeMissEffect = 0;
    std::uint8_t m_bAutoOpenDetailWindowIfLowMemory = 0;
    // The command switches (the chat commands that turn something on or off).
    int m_cmdAura = 0;
    int m_cmdAura2 = 0;
    int m_cmdNoShift = 0;
    int m_cmdShowName = 0;
    int m_cmdSkillFail = 0;
    int m_cmdNoTalkMsg = 0;
    int m_cmdNoTalkMsg2 = 0;
    int m_cmdQuickSpell = 0;
    int m_cmdQuickSpell2 = 0;
    int m_cmdNoTrade = 0;
    int m_cmdWindow = 0;
    int m_cmdLoginOut = 0;
    int m_cmdShopping = 0;
    int m_cmdStateInfo = 0;
    int m_cmdMonsterHp = 0;
    int m_cmdCashShop = 0;
    int m_cmdTarnPc = 0;
    int m_cmdRoulette = 0;
    int m_cmdQuake = 0;
    int m_cmdMsg2861 = 0;
    int m_cmdMinEffect = 0;
    int m_cmdMable = 0;
    // What chose the service settings file; at most 23 bytes.
    std::string m_launchTag;
    int m_maxBaseLevel = 0;
    int m_maxBaseLevel3rd = 0;
    int m_maxBaseLevelExtend2 = 0;
    int m_maxBaseLevelUpperJob = 0;
    int m_maxBaseLevelHomun = 0;
    int m_maxJobLevelNovice = 0;
    int m_maxJobLevelSuperNovice = 0;
    int m_maxJobLevelBase = 0;
    int m_maxJobLevel2nd = 0;
    int m_maxJobLevel3rd = 0;
    int m_maxJobLevelExtend2 = 0;
    int m_maxJobLevelUpperJob = 0;
    int m_maxBaseLevelDoram = 0;
    int m_maxJobLevelDoram = 0;
    std::array<int, 17> m_levelAuras {};
    std::uint8_t m_isDoramMakeable = 0;
    int m_isPartyLeader = 0;
    int m_lowMemory = 0;
    int m_startTick = 0;
    int m_onHoUserAI = 0;
    int m_onMerUserAI = 0;

    // 12. Late members.
    std::unique_ptr<CLuaBridge> m_luaBridge; // the main Lua state, made at start-up
    std::uint8_t m_bShowBattleFieldIcon = 0;
    std::uint8_t m_bLockMouse = 0;
    int m_channelCopId = 0;
    std::uint8_t m_bLockItemDropFromItemWnd = 0;
    std::uint8_t m_noWarningPriceCheck = 0;
    std::uint8_t m_noSoundEffectInItemSellWnd = 0;
    int m_initTime = 0;
    std::uint8_t m_bGuildMemberListSort = 0;
    std::uint8_t m_bBlockPrivateTab = 0;
    std::uint8_t m_bItemDefaultSort = 0;
    std::uint8_t m_bItemAscendingOrder = 0;
    std::uint8_t m_bItemDescendingOrder = 0;
    std::uint8_t m_bShowMenuIcon = 0;
    int m_isFarOutdoorView = 0;
    int m_msg3526Option = 0;
    int m_bExtendDamage = 0;
    int m_bShowMapName = 0;

    // The display devices' modes, read by the graphics settings.
    std::vector<plat::DisplayMode> m_displayModes;
    // The options whose owners (sound manager, skin manager, window manager) do not exist
    // yet, held so that they are saved as they were read.
    struct SHeldOptions {
        int effectVolume = 100;
        int bgmVolume = 100;
        int bgmTargetVolume = 100;
        std::string skinName = "<Basic Skin>";
        bool canSetChatMode = true;
    };
    SHeldOptions m_heldOptions;

private:
    void SetMapPosTables(SMapPosTables&& tables);
    SMapPosTables TakeMapPosTables();
};

extern CClientState g_clientState;
