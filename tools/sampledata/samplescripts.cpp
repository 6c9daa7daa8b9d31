#include "samplescripts.h"

#include "samplecharacter.h"
#include "samplefiles.h"
#include "samplemanifest.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kDataScripts = "data\\LuaFiles514\\Lua Files\\";

// A table script whose manager needs no rows for the sample map.
constexpr const char* kEmptyTableScript = R"(function main()
    return true, "good"
end
)";

constexpr const char* kItemInfo = R"(-- The sample items, so the item names have something to show.
tbl = {
    [501] = {
        unidentifiedDisplayName = "Sample Potion",
        unidentifiedResourceName = "sample_potion",
        identifiedDisplayName = "Sample Potion",
        identifiedResourceName = "sample_potion",
        slotCount = 0,
        ClassNum = 0,
    },
    [1201] = {
        unidentifiedDisplayName = "Knife",
        unidentifiedResourceName = "sample_knife",
        identifiedDisplayName = "Sample Knife",
        identifiedResourceName = "sample_knife",
        slotCount = 0,
        ClassNum = 1,
    },
    [2220] = {
        unidentifiedDisplayName = "Hat",
        unidentifiedResourceName = "sample_hat",
        identifiedDisplayName = "Sample Hat",
        identifiedResourceName = "sample_hat",
        slotCount = 0,
        ClassNum = 7,
    },
    [512] = {
        unidentifiedDisplayName = "Sample Apple",
        unidentifiedResourceName = "sample_apple",
        identifiedDisplayName = "Sample Apple",
        identifiedResourceName = "sample_apple",
        slotCount = 0,
        ClassNum = 0,
    },
    [4001] = {
        unidentifiedDisplayName = "Card",
        unidentifiedResourceName = "sample_card",
        identifiedDisplayName = "Sample Card",
        identifiedResourceName = "sample_card",
        slotCount = 0,
        ClassNum = 0,
    },
    [7127] = {
        unidentifiedDisplayName = "Book",
        unidentifiedResourceName = "sample_book",
        identifiedDisplayName = "Sample Field Guide",
        identifiedResourceName = "sample_book",
        slotCount = 0,
        ClassNum = 0,
    },
    [909] = {
        unidentifiedDisplayName = "Sample Herb",
        unidentifiedResourceName = "sample_herb",
        identifiedDisplayName = "Sample Herb",
        identifiedResourceName = "sample_herb",
        slotCount = 0,
        ClassNum = 0,
    },
    -- The goods of the cash shop, one of them with a name longer than its slot.
    [12100] = {
        unidentifiedDisplayName = "Sample Ticket",
        unidentifiedResourceName = "sample_ticket",
        identifiedDisplayName = "Sample Ticket",
        identifiedResourceName = "sample_ticket",
        slotCount = 0,
        ClassNum = 0,
    },
    [12101] = {
        unidentifiedDisplayName = "Sample Gift Box",
        unidentifiedResourceName = "sample_giftbox",
        identifiedDisplayName = "Sample Gift Box",
        identifiedResourceName = "sample_giftbox",
        slotCount = 0,
        ClassNum = 0,
    },
    [12102] = {
        unidentifiedDisplayName = "Wings",
        unidentifiedResourceName = "sample_wings",
        identifiedDisplayName = "Festival Wings of the Far Eastern Sample Hall",
        identifiedResourceName = "sample_wings",
        slotCount = 0,
        ClassNum = 0,
    },
    [12103] = {
        unidentifiedDisplayName = "Sample Bell",
        unidentifiedResourceName = "sample_bell",
        identifiedDisplayName = "Sample Bell",
        identifiedResourceName = "sample_bell",
        slotCount = 0,
        ClassNum = 0,
    },
    [12104] = {
        unidentifiedDisplayName = "Scroll",
        unidentifiedResourceName = "sample_scroll",
        identifiedDisplayName = "Scroll of Return",
        identifiedResourceName = "sample_scroll",
        slotCount = 0,
        ClassNum = 0,
    },
}

function main()
    for id, item in pairs(tbl) do
        local ok, message = AddItem(id, item.unidentifiedDisplayName, item.unidentifiedResourceName,
            item.identifiedDisplayName, item.identifiedResourceName, item.slotCount, item.ClassNum)
        if not ok then
            return false, message
        end
    end
    return true, "good"
end
)";

// Options are read back from the player's saved file, which assigns into OptionInfoList; a
// key it does not hold answers -1, the program's "use the default".
constexpr const char* kOptionInfo = R"(OptionInfoList = {}

function l_GetOptionValue(key)
    local value = OptionInfoList[key]
    if value == nil then
        return -1
    end
    return value
end

function SetCmdOnOffList()
    for name, value in pairs(CmdOnOffList or {}) do
        c_SetCmdOnOffList(name, value)
    end
end

-- The switches the settings window offers, written as the table that the next start reads back
-- (the program adds its own options behind it). The program makes the save folder in lower
-- case when there is none; an older one may be named in mixed case.
SavedCmdSwitches = { "/bgm", "/sound", "/effect", "/fog", "/snap", "/skillsnap", "/itemsnap", "/aura", "/aura2",
    "/lightmap", "/noctrl", "/noshift" }

function SaveToFileCmdOnOffValueEx(kind)
    local file = io.open("savedata/OptionInfo.lua", "w") or io.open("SaveData/OptionInfo.lua", "w")
    if not file then
        return
    end
    file:write("CmdOnOffList = {\r\n")
    for _, name in ipairs(SavedCmdSwitches) do
        local value = c_GetCmdOnOffValue(name)
        if value >= 0 then
            file:write(string.format("    [%q] = %d,\r\n", name, value))
        end
    end
    file:write("}\r\n")
    file:close()
end
)";

// The command switches as a new player has them: the effects are shown.
constexpr const char* kCmdInfo = R"(CmdOnOffList = {
    ["/effect"] = 1,
}
)";

// The hotkeys in four lists (1 the shortcut bar, 2 its second set, 3 the interface, 4 the
// emotions), each entry a key, a modifier (18 Alt), its description and the behaviour it runs:
// keys 1 to 4 (virtual keys 49 to 52) use the first four shortcut slots; Enter (13) opens and
// closes the chat line; Alt with M, W and S the minimap, the world map and the skills, and with
// the keys the windows' close buttons name: E the inventory, Q the equipment, A the status, U
// the quest list, H and Z the friend and the party page of the messenger. The hotkey window
// lists them and lets the player bind others, which the player's own file (SaveData/UserKeys.lua,
// run after this script) keeps in UserHotKeys by list and index.
constexpr const char* kHotKeys = R"(HotKeyList = {
    [1] = {
        { 49, 0, "Shortcut slot 1", 0 },
        { 50, 0, "Shortcut slot 2", 1 },
        { 51, 0, "Shortcut slot 3", 2 },
        { 52, 0, "Shortcut slot 4", 3 },
    },
    [2] = {},
    [3] = {
        { 13, 0, "Chat line", 131 },
        { 77, 18, "Minimap", 150 },
        { 87, 18, "World map", 108 },
        { 83, 18, "Skills", 102 },
        { 69, 18, "Items", 109 },
        { 81, 18, "Equipment", 101 },
        { 65, 18, "Status", 147 },
        { 85, 18, "Quests", 103 },
        { 72, 18, "Friends", 104 },
        { 90, 18, "Party", 105 },
    },
    [4] = {},
}

UserHotKeys = {}

local function original(page, index)
    local list = HotKeyList[page]
    return list and list[index + 1]
end

local function current(page, index)
    local user = UserHotKeys[page] and UserHotKeys[page][index]
    local entry = original(page, index)
    if user then
        return user[1], user[2], user[3]
    end
    if entry then
        return entry[1], entry[2], entry[3]
    end
end

local keyNames = { [13] = "Enter", [27] = "Esc", [32] = "Space" }

function GetKeyDes(key, modifier)
    if key == 0 then
        return ""
    end
    local name = keyNames[key]
    if name == nil and key >= 112 and key <= 123 then
        name = "F" .. (key - 111)
    end
    name = name or string.char(key % 256)
    if modifier == 18 then
        return "Alt+" .. name
    end
    if modifier == 17 then
        return "Ctrl+" .. name
    end
    if modifier == 16 then
        return "Shift+" .. name
    end
    return name
end

local function answer(key, modifier, description)
    if key == nil then
        return 0, 0, "", ""
    end
    return key, modifier, GetKeyDes(key, modifier), description
end

function GetOriginalHotKeyListSize(page)
    local list = HotKeyList[page]
    return list and #list or 0
end

function GetHotKey(page, index)
    return answer(current(page, index))
end

function GetOriginalHotKeyInfo(page, index)
    local entry = original(page, index)
    if entry == nil then
        return 0, 0, "", ""
    end
    return answer(entry[1], entry[2], entry[3])
end

function GetUserHotKeyInfo(page, index)
    local user = UserHotKeys[page] and UserHotKeys[page][index]
    if user == nil then
        return 0, 0, "", ""
    end
    return answer(user[1], user[2], user[3])
end

function ChangeUserHotKey(page, index, description, key, modifier)
    UserHotKeys[page] = UserHotKeys[page] or {}
    UserHotKeys[page][index] = { key, modifier, description }
end

-- The player's bindings as a script that sets UserHotKeys again.
function SaveUserHotKeys(path)
    local file = io.open(path, "w")
    if file == nil then
        return
    end
    file:write("UserHotKeys = {\n")
    for page, entries in pairs(UserHotKeys) do
        file:write(string.format("    [%d] = {\n", page))
        for index, user in pairs(entries) do
            file:write(string.format("        [%d] = { %d, %d, %q },\n", index, user[1], user[2], user[3]))
        end
        file:write("    },\n")
    end
    file:write("}\n")
    file:close()
end

function ClearUserHotKeys(path)
    UserHotKeys = {}
    SaveUserHotKeys(path)
end

-- The behaviour of a key: the player's binding first, then the list's own. The second set of
-- the shortcut bar (key set 1) reads list 2 instead of list 1.
function GetBehaviorOfHotKey(keySet, key, modifier)
    for page, list in pairs(HotKeyList) do
        if (page == 1 and keySet == 0) or (page == 2 and keySet == 1) or page > 2 then
            for index = 0, #list - 1 do
                local boundKey, boundModifier = current(page, index)
                if boundKey == key and boundModifier == modifier then
                    return list[index + 1][4]
                end
            end
        end
    end
    return -1
end

function ResetTheHotKey(a, b, c, d)
    return true
end

-- The key that opens a window, named in its buttons' tooltips; the sample names none there.
function GetBeHaviorOfWindow(windowId)
    return ""
end
)";

// The skill window's three tab captions of a job (0: the defaults); the sample's Novice has one
// tree: the four sample skills in its first two rows, each of the later ones needing the
// earlier ones at some level.
constexpr const char* kSkillTreeView = R"(function JobSkillTab_GetTabName(job)
    return "Basic", "Job", "Extra"
end

function InitSkillTreeView(job, flag)
    if job ~= 0 then
        return
    end
    c_AddSkillList(0, 747, "SAMPLE_MEND", 0, 10, 1)
    c_AddSkillList(0, 16, "SAMPLE_STONE", 1, 10, 1)
    c_AddSkillList(0, 362, "SAMPLE_SANCTUM", 8, 5, 1)
    c_AddSkillList(0, 748, "SAMPLE_GLORY", 9, 10, 1)
    c_AddNeedSkillList(16, 747, 3)
    c_AddNeedSkillList(362, 16, 2)
    c_AddNeedSkillList(362, 747, 5)
    c_AddNeedSkillList(748, 362, 1)
end
)";

// The warp service between maps, which the world map shows: the sample has none.
constexpr const char* kPorterMoveMapService = R"(function ReadPorterMoveMapServiceInfo()
end

function ReadPorterMiniMapPosInfo()
end
)";

// Job 45 is the warp portal; job 46 is the figure every actor shows until its own sprite is
// known, so it must exist. Job 1101 is the field's moss beetle.
constexpr const char* kJobNames = R"(JobNameTable = {
    [0] = "Novice",
    [45] = "sample_warp",
    [46] = "sample_stand_in",
    [100] = "sample_keeper",
    [1002] = "sample_monster",
    [1101] = "mossbeetle",
}

function ReqJobName(job)
    return JobNameTable[job]
end
)";

constexpr const char* kAccessoryNames = R"(AccNameTable = {
    [7] = "_sample_hat",
}

function ReqAccName(id)
    return AccNameTable[id]
end
)";

// A weapon class without a name keeps the program's own (no sprite, the default hit sound); each
// class is its own real class.
constexpr const char* kWeaponTable = R"(WeaponNameTable = {}
WeaponHitWaveNameTable = {}

function ReqWeaponName(weaponType)
    return WeaponNameTable[weaponType]
end

function ReqWeaponHitWaveName(weaponType)
    return WeaponHitWaveNameTable[weaponType]
end

function GetRealWeaponId(weaponType)
    return weaponType
end

-- The weapon sprite of an item's view class: none of the sample's has a name.
function ReqWeaponNameByClassNum(classNum)
    return WeaponNameTable[classNum] or ""
end

-- No sample weapon shoots arrows: an attack launches none.
function IsItemUsingArrow(weaponClass)
    return false
end
)";

// The beetle is wider than a person: its shadow too.
constexpr const char* kShadowTable = R"(ShadowFactorTable = {
    [0] = 1.0,
    [1101] = 1.4,
}

function ReqshadowFactor(job)
    return ShadowFactorTable[job] or -1
end
)";

constexpr const char* kTransparentItems = R"(function querytransparentiteminfo(n)
    return 0, 0, 0, 0
end
)";

constexpr const char* kNewLayerFunctions = R"(function _New_DrawOnTop(robe, sex, job, action, frame)
    return false, 0
end
)";

constexpr const char* kExternalSettings = R"(MaxLevelTable = {
    BaseLevel = 99,
    BaseLevel3rd = 175,
    BaseLevelExtend2 = 99,
    BaseLevelUpperJob = 99,
    BaseLevelHomun = 99,
    JobLevelNovice = 10,
    JobLevelSuperNovice = 99,
    JobLevelBase = 50,
    JobLevel2nd = 50,
    JobLevel3rd = 50,
    JobLevelExtend2 = 50,
    JobLevelUpperJob = 70,
    BaseLevelDoram = 175,
    JobLevelDoram = 60,
}

Level99AuraTable = {
    Default99LvAura = 0,
    Default99LvAura_sub = 0,
    Baby99LvAura = 0,
    Baby99LvAura_sub = 0,
    SecondHigh99LvAura = 0,
    SecondHigh99LvAura_sub = 0,
    Homun99LvAura = 0,
    Homun99LvAura_sub = 0,
    Boss99LvAura_sub = 0,
}

MaxLevelAuraTable = {
    Default150LvAura = 0,
    Default150LvAura_sub = 0,
    Default160LvAura = 0,
    Default160LvAura_sub = 0,
    HomunMaxLvAura = 0,
    HomunMaxLvAura_sub = 0,
    Default185LvAura = 0,
    Default185LvAura_sub = 0,
}

MakeableRace = {
    Doram = false,
}

function GetTableIntValueForC(tableName, key)
    local t = _G[tableName]
    if type(t) ~= "table" or type(t[key]) ~= "number" then
        return -1
    end
    return t[key]
end

function GetTableBoolValueForC(tableName, key)
    local t = _G[tableName]
    return type(t) == "table" and t[key] == true
end

-- The sign boards of the maps: the first entry holds the defaults; the sample set has no boards.
SignBoardList = {
    { "", 0, 0, 0, 1 },
}

function GetSignBoardListTable(number)
    local e = SignBoardList[number]
    return e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]
end

function GetTableStringValueForC(tableName, key)
    local t = _G[tableName]
    if type(t) ~= "table" or type(t[key]) ~= "string" then
        error("no text " .. tostring(key) .. " in " .. tostring(tableName))
    end
    return t[key]
end
)";

// The quest functions the quest manager calls; the quest lists come from the two "System"
// tables below and the saved lists of the player.
constexpr const char* kQuestFunctions = R"(local function IsListed(list, id)
    for _, listed in ipairs(list or {}) do
        if listed == id then
            return true
        end
    end
    return false
end

function RecommendedQuestInfoLoad()
    for id, quest in pairs(RecommendedQuestInfoList) do
        InsertRecommededQuestInfo(id, quest.Title, quest.IconName, quest.Summary, quest.Image, quest.NpcSpr,
            quest.NpcMap, quest.NpcPosX, quest.NpcPosY)
        for _, line in ipairs(quest.Description) do
            AddRecommendedQuestInfo(id, 0, line)
        end
    end
end

function RecommendedQuestActiveLoad()
    for _, id in ipairs(RecommendedActiveList or {}) do
        SetRecommendedQuestActive(id)
    end
end

function GetOngoingQuestInfoByID(id)
    local quest = OngoingQuestInfoList[id]
    if quest == nil then
        return true, "", "", "", "", "", "", "", 0, 0
    end
    return not IsListed(OngoingSimpleViewList, id), quest.Title, quest.IconName, quest.Summary, quest.NpcSpr,
        quest.NpcMap, quest.RewardEXP, quest.RewardJEXP, quest.NpcPosX, quest.NpcPosY
end

function GetOngoingDescription(id)
    local quest = OngoingQuestInfoList[id]
    for _, line in ipairs(quest and quest.Description or {}) do
        AddOngoingDescription(id, line)
    end
end

function GetOngoingRewardInfo(id)
    local quest = OngoingQuestInfoList[id]
    for _, reward in ipairs(quest and quest.RewardItemList or {}) do
        AddOngoingRewardInfo(id, reward.ItemID, reward.ItemNum)
    end
end
)";

// Garments drawn like head gear and head gear that keeps its place on a mount: none of the
// sample's items is either.
constexpr const char* kLayerPriority = R"(TB_Layer_Priority = {}

function TB_Layer_Priority.IsHelmRobe(robe)
    return false
end

function TB_Layer_Priority.IsIgnoredRidingState(id)
    return false
end

-- Head gear is drawn over the head in the order of its layer: lower, middle, then upper.
function GetLayerPriority(direction, layer, id)
    return layer
end

-- No garment of the sample is drawn over the body's top layer.
function IsTopLayer(id)
    return false
end
)";

// The emotion list shows the emotion sprite's actions, one per emotion, each with a chat word;
// no word of a chat line and no request shows an emotion over an actor.
std::string EmotionList()
{
    return "function GetEmotionOrderListSize()\n    return " + std::to_string(kSampleEmotions)
        + "\nend\n\n"
          "function GetEmotionActionByWndIdx(index)\n    return index\nend\n\n"
          "function GetEmotionAction(emotion)\n    return -1\nend\n\n"
          "function GetEmotionMsg(emotion)\n    return \"/e\" .. (emotion + 1)\nend\n\n"
          "function ReqEmotionByIndex(emotion)\nend\n\n"
          "function ReqEmotionByMsgStr(word)\n    return -1\nend\n";
}

// The party booking window's help text and its places: region 1 stands for every place (only a
// search asks for it), region 2 holds the two sample maps. Each region's maps by number; past
// the last a nil name.
constexpr const char* kPartyBookingFunctions = R"(function GetPartyBookingHelp(page)
    return "Pick a level range and a job, then search for a party to join."
end

BookingRegions = {
    { "All places", { "All maps" } },
    { "Sample Land", { "Sample Field", "Sample Hall" } },
}

function queryRegionInfo(region)
    local entry = BookingRegions[region]
    if entry == nil then
        return 0, nil
    end
    return region, entry[1]
end

function queryMapInfo(region, map)
    local entry = BookingRegions[region]
    local name = entry and entry[2][map]
    if name == nil then
        return 0, 0, nil, 0, 0, 0
    end
    return region, map, name, 0, 0, 0
end
)";

// Two banners that the cash shop turns between; their pages are on the local machine.
constexpr const char* kCashShopBanner = R"(function set_cashshop_banner()
    add_cashshop_banner("sample_banner1.bmp", "http://127.0.0.1/sample-shop/ticket")
    add_cashshop_banner("sample_banner2.bmp", "http://127.0.0.1/sample-shop/wings")
end
)";

// The achievements of the sample set: every group of the achievement window holds some, the
// first sub-group more than its list shows at once; they have counted and plain conditions,
// rewards of every kind and one name longer than its row.
constexpr const char* kAchievements = R"(local achievements = {
    { 100001, "First Steps", "Walk across the Sample Field", "Cross the Sample Field from the west gate to the east gate and greet the guide on the way.", 10, 1, "field", 1, 0, { { "Steps walked", 100 }, { "Guide greeted", 1 } }, 501, 0, 0 },
    { 100002, "Hero of the Far Eastern Sample Hall", "Visit every corner of the Sample Hall", "Find the four corners of the Sample Hall and ring its bell.", 20, 0, "hall", 1, 0, { { "Visit the Sample Hall", 0, 100003 }, { "Ring the bell", 0 } }, 0, 1, 0 },
    { 100003, "Apple Picker", "Pick apples in the field", "Pick thirty apples from the trees of the Sample Field.", 10, 1, "field", 1, 0, { { "Apples picked", 30 } }, 512, 0, 1 },
    { 100004, "Herbalist", "Gather herbs", "Gather seven herbs.", 10, 1, "field", 1, 0, { { "Herbs gathered", 7 } }, 0, 0, 0 },
    { 100005, "Potion Brewer", "Brew a potion", "Bring a herb and an apple to the guide.", 5, 0, "field", 1, 0, { { "Bring a herb", 0 }, { "Bring an apple", 0 } }, 501, 0, 0 },
    { 100006, "Knife Collector", "Own a knife", "Own a Sample Knife.", 5, 1, "field", 1, 0, { { "Knives owned", 1 } }, 1201, 0, 0 },
    { 100007, "Well Dressed", "Wear a hat", "Wear a Sample Hat.", 5, 0, "field", 1, 0, { { "Wear a hat", 0 } }, 2220, 1, 1 },
    { 100011, "Talkative", "Talk to everyone", "Talk to every guide of the sample map.", 10, 0, "hall", 1, 1, { { "Talk to the guide", 0 } }, 0, 0, 0 },
    { 100021, "Odd Jobs", "Help the guide", "Run an errand for the guide.", 10, 0, "hall", 1, 2, { { "Run an errand", 0 } }, 0, 0, 0 },
    { 100101, "Field Explorer", "Explore the field", "Walk every path of the Sample Field.", 20, 0, "field", 2, 0, { { "Walk the paths", 0 } }, 0, 0, 0 },
    { 100102, "Hall Explorer", "Explore the hall", "Walk every room of the Sample Hall.", 20, 0, "hall", 2, 1, { { "Walk the rooms", 0 } }, 0, 0, 0 },
    { 100103, "Gate Keeper", "Pass every gate", "Pass every gate of the sample map.", 20, 0, "field", 2, 2, { { "Pass the gates", 0 } }, 0, 0, 0 },
    { 100104, "Far Traveller", "Travel far", "Leave the sample map and come back.", 20, 0, "field", 2, 3, { { "Leave and come back", 0 } }, 0, 0, 0 },
    { 100105, "Local Friend", "Make a friend", "Make a friend on the sample map.", 20, 0, "hall", 2, 4, { { "Make a friend", 0 } }, 0, 0, 0 },
    { 100106, "Deep Digger", "Go down", "Find the cellar of the Sample Hall.", 20, 0, "hall", 2, 5, { { "Find the cellar", 0 } }, 0, 0, 0 },
    { 100201, "First Duel", "Win a duel", "Win a duel on the Sample Field.", 30, 1, "field", 3, 0, { { "Duels won", 1 } }, 0, 0, 0 },
    { 100301, "Sample Tale", "Finish a tale", "Finish the guide's tale.", 30, 0, "hall", 4, 0, { { "Finish the tale", 0 } }, 0, 0, 0 },
    { 100401, "Memories", "Remember the hall", "Come back to the Sample Hall.", 30, 0, "hall", 5, 0, { { "Come back", 0 } }, 0, 0, 0 },
    { 100501, "Great Deed", "Do something great", "Do what no sample hero did before.", 50, 0, "field", 6, 0, { { "Do it", 0 } }, 0, 0, 0 },
}

function main()
    for _, a in ipairs(achievements) do
        local ok, message = InsertAchieveInfo(a[1], a[2], a[3], a[4], a[5])
        if not ok then
            return false, message
        end
        InsertAchieveUIType(a[1], a[6], a[7])
        SetAchieveIDByTab(a[1], a[8], a[9])
        for _, r in ipairs(a[10]) do
            InsertAchieveResource(a[1], r[1], r[2], r[3] or -1)
        end
        if a[11] > 0 then
            InsertAchieveRewardItem(a[1], a[11])
        end
        if a[12] > 0 then
            InsertAchieveRewardTitle(a[1], a[12])
        end
        if a[13] > 0 then
            InsertAchieveRewardBuff(a[1], a[13])
        end
    end
    return true, "good"
end
)";

// An attendance event of twenty days with a reward each, which began three days before the
// program starts, whenever that is.
constexpr const char* kCheckAttendance = R"(local rewards = { 501, 512, 909, 1201, 2220 }

local function Date(dayOffset)
    return tonumber(os.date("%Y%m%d", os.time() + dayOffset * 86400))
end

function main()
    InsertCheckAttendanceConfig(Date(-3), Date(16))
    for day = 1, 20 do
        InsertCheckAttendanceReward(day, rewards[(day - 1) % #rewards + 1], day)
    end
    return true, "good"
end
)";

// The sample's two pet eggs: a pup that evolves into a moss beetle; their names and pictures.
// Any other pet shows the sample's pet picture.
constexpr const char* kPetInfo = R"(SamplePetEggs = { [9001] = 1002, [9002] = 1101 }
SamplePetNames = { [1002] = "Sample Pup", [1101] = "Moss Beetle" }
SamplePetPictures = {
    [1002] = "유저인터페이스\\illust\\sample_pup.bmp",
    [1101] = "유저인터페이스\\illust\\sample_beetle.bmp",
}

function GetPetJTID_by_PetEggITID(egg)
    return SamplePetEggs[egg] or -1
end

function GetPetString(job)
    return SamplePetNames[job]
end

function GetPetIllustName_V3(job, accessory)
    return SamplePetPictures[job] or "유저인터페이스\\illust\\sample_pet.bmp"
end
)";

// The pup evolves with potions and apples.
constexpr const char* kPetEvolution = R"(InsertEvolutionRecipeLGU(9001, 9002, 501, 10)
InsertEvolutionRecipeLGU(9001, 9002, 512, 3)

function main()
    return true, "good"
end
)";

// The jobs each job grew out of, earliest first. The Novice's one step is itself: its skill
// tree has its own tab and no inherited ones.
constexpr const char* kJobInheritance = R"(JobInheritList = {
    [0] = { 0 },
}
JobInheritTable = { [1] = 0 }
JOB_INHERIT_LIST2 = {}

function GetInheritJob(job)
    local line = JobInheritList[job]
    if line == nil then
        return -1
    end
    return #line
end
)";

// The battle-field queues: id, the name exchanged with the server, the name shown, the member
// limit and the second count, four stored values, the rule kind with its two numbers, the four
// info texts and the picture below battle_field/.
constexpr const char* kEntryQueueList = R"(function ReadEntryQueueList()
    AddEntryQueue(1, "SampleField_A", "Pond Skirmish", 10, 2, 0, 0, 0, 0, 1, 30, 0,
        "Victory: hold the bridge for ten minutes.", "Reward: two field medals.", "Rounds: one.",
        "A quick fight by the pond for small parties.", "bf_pond.bmp")
    AddEntryQueue(2, "SampleField_B", "Lighthouse Siege", 30, 5, 0, 0, 0, 0, 3, 50, 99,
        "Victory: break the lighthouse gate.", "Reward: five field medals.", "Rounds: two.",
        "Guilds storm the lighthouse in turns.", "bf_lighthouse.bmp")
    AddEntryQueue(3, "SampleField_C", "Reed Maze Run", 1, 0, 0, 0, 0, 0, 2, 20, 0,
        "Victory: reach the centre first.", "Reward: one field medal.", "Rounds: three.",
        "Alone through the reed maze.", "bf_pond.bmp")
end
)";

// The guild bases by id: their names and the two costs the first menu action states.
constexpr const char* kAgitConfig = R"(AgitNames = {
    [1] = "North Keep",
    [2] = "River Hall",
}

AgitCosts = {
    [1] = { 500000, 800000 },
    [2] = { 300000, 450000 },
}

function get_agit_name(id)
    return AgitNames[id] or ""
end

function get_agit_costmoney(id, second)
    local costs = AgitCosts[id]
    if costs == nil then
        return 0
    end
    if second then
        return costs[2]
    end
    return costs[1]
end
)";

// The dress room's choices, counted from 1 until a name is absent: hair colours, hair styles
// (the two the sample character has), clothes colours and dresses.
constexpr const char* kDressFunctions = R"(local function entry(list, i)
    local e = list[i]
    if e == nil then
        return nil, 0
    end
    return e[1], e[2]
end

local headPalettes = { { "Natural", 0 }, { "Chestnut", 1 }, { "Ash Grey", 2 }, { "Crimson", 3 } }
local headStyles = { { "Short Crop", 1 }, { "Long Tail", 2 } }
local bodyPalettes = { { "Everyday", 0 }, { "Forest Green", 1 }, { "Dusk Blue", 2 } }
local dresses = { { "Travelling Clothes", 0 }, { "Festival Robe", 1 }, { "Lighthouse Uniform", 2 } }

function _get_DressHeadPaletteList(sex, i)
    return entry(headPalettes, i)
end

function _get_Headstylelist(sex, i)
    return entry(headStyles, i)
end

function _get_DressBodyPaletteList(sex, i)
    return entry(bodyPalettes, i)
end

function _get_dresslist(sex, job, i)
    return entry(dresses, i)
end
)";

// No NPC of the sample stands wider than one cell; 0 leaves the size to the shadow table.
constexpr const char* kNpcLocationRadius = R"(function GetNpcLocationRadius(job)
    return 0
end
)";

// Size and place of the windows the script describes, x and y in a 1024 x 768 frame; a
// window not listed gets a small box in the middle.
constexpr const char* kWindowInfo = R"(WindowInfo = {
    [156] = { 480, 400, 272, 184 },
    [159] = { 77, 34, 900, 0 },
    [181] = { 560, 400, 232, 184 },
    [182] = { 220, 34, 804, 0 },
}

function GetWindowInfo(id)
    local info = WindowInfo[id]
    if info == nil then
        return 280, 120, 372, 324
    end
    return info[1], info[2], info[3], info[4]
end
)";

// One quest of a quest list, given by the sample NPC on the start cell.
std::string QuestEntry(int id, const char* title, const char* summary, const SSampleManifest& manifest)
{
    return "    [" + std::to_string(id) + "] = {\n        Title = \"" + title + "\",\n"
        + "        IconName = \"ico_nq.bmp\",\n        Summary = \"" + summary + "\",\n"
        + "        Image = \"\",\n        NpcSpr = \"\",\n        NpcMap = \"" + manifest.mapName + "\",\n"
        + "        NpcPosX = " + std::to_string(manifest.startX) + ",\n        NpcPosY = "
        + std::to_string(manifest.startY) + ",\n        RewardEXP = \"10\",\n        RewardJEXP = \"5\",\n"
        + "        Description = { \"" + summary + "\" },\n"
        + "        RewardItemList = { { ItemID = 501, ItemNum = 1 } },\n    },\n";
}

std::string QuestList(const char* table, const SSampleManifest& manifest)
{
    return std::string(table) + " = {\n"
        + QuestEntry(1001, "A walk around the pond", "Walk once around the pond.", manifest) + "}\n";
}

// The ongoing quests a player of the sample field may carry besides the first: hunts of the
// sample monster, one with a summary longer than the quest tracker shows.
std::string OngoingQuestList(const SSampleManifest& manifest)
{
    return "OngoingQuestInfoList = {\n"
        + QuestEntry(1001, "A walk around the pond", "Walk once around the pond.", manifest)
        + QuestEntry(1002, "Beetles in the reeds", "Drive the beetles out of the reeds by the western shore.",
            manifest)
        + QuestEntry(1003, "The keeper's errand", "Bring the keeper two pelts.", manifest)
        + QuestEntry(1004, "Night watch", "Keep watch at the gate.", manifest) + "}\n";
}

// The web service's addresses that the scripts give: the test server's (tools/testserver,
// whose web service answers these paths, and with --sns-port the social network's sign-in).
std::string WebServiceUrls(const SSampleManifest& manifest)
{
    const std::string base = manifest.WebServiceBase();
    return "\nTwitterDataUrl = {\n    Upload = \"" + base + "/sns/post\",\n    Auth = \"" + manifest.SnsLinkUrl()
        + "\",\n}\n\nEmblemDataUrl = {\n    Upload = \"" + base + "/emblem/upload\",\n    Download = \"" + base
        + "/emblem/download\",\n}\n\nAccountLinkedUserDataUrl = {\n    Save = \"" + base
        + "/AccountLinkedUserData/save\",\n    Load = \"" + base + "/AccountLinkedUserData/load\",\n}\n";
}

// The route guide's queries. Each answers one row of the tables that the other navigation
// files fill, by its 1-based counter; past the last row it gives a nil name (or "NULL" where
// the guide expects that word) and zeros, so every result of the signature is present.
constexpr const char* kNaviQueries = R"(local function row(list, i)
    return list and list[i]
end

function queryNavi_MapInfo(i)
    local map = row(Navi_Map, i)
    if map == nil then
        return nil, "", 0, 0, 0
    end
    return map.name, map.displayName, map.type, map.width, map.height
end

local function object(list, i)
    local o = row(list, i)
    if o == nil then
        return nil, 0, 0, 0, "", "", 0, 0
    end
    return o.map, o.id, o.kind, o.value, o.name, o.name2, o.x, o.y
end

function queryNavi_NpcInfo(i)
    return object(Navi_Npc, i)
end

function queryNavi_MobInfo(i)
    return object(Navi_Mob, i)
end

function queryNavi_LinkInfo(i)
    local l = row(Navi_Link, i)
    if l == nil then
        return nil, 0, 0, 0, "", "", 0, 0, "", 0, 0
    end
    return l.map, l.id, l.kind, l.value, l.name, l.name2, l.x, l.y, l.toMap, l.toX, l.toY
end

function queryNavi_PickNpc(i)
    return nil, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
end

-- The distance walks count their map rows 1, 4, 7, ...
local function distanceRow(list, m)
    return row(list, (m - 1) / 3 + 1)
end

function queryNavi_Distance_Map(m)
    local d = distanceRow(Navi_LinkDistance, m)
    if d == nil then
        return nil, 0
    end
    return d.map, #d.links
end

function queryNavi_Distance_Link(m, k)
    return distanceRow(Navi_LinkDistance, m).links[k].id
end

function queryNavi_Distance_Pass(m, k, p)
    local pass = distanceRow(Navi_LinkDistance, m).links[k].passes[p]
    if pass == nil then
        return "NULL", 0, 0
    end
    return pass[1], pass[2], pass[3]
end

function queryNavi_NpcDistance_Map(m)
    return nil, 0
end

function queryNavi_Scroll(i)
    return "NULL", 0, 0, "NULL", 0, 0
end
)";

// The two maps and their warp portals (kind 200, shown with the warp portal's job 45); from
// each portal's arrival cell the walk to the other map's portal, in cells ("E": a link of the
// destination map).
std::string NaviLinks(const SSampleManifest& manifest)
{
    const auto link = [](int id, const std::string& from, const SSampleWarp& warp, const std::string& to) {
        return "    { id = " + std::to_string(id) + ", map = \"" + from
            + "\", kind = 200, value = 45, name = \"warp\", " + "name2 = \"\", x = " + std::to_string(warp.x)
            + ", y = " + std::to_string(warp.y) + ", toMap = \"" + to + "\", toX = " + std::to_string(warp.toX)
            + ", toY = " + std::to_string(warp.toY) + " },\n";
    };
    return "Navi_Link = {\n" + link(1, manifest.mapName, manifest.fieldToHall, manifest.hallName)
        + link(2, manifest.hallName, manifest.hallToField, manifest.mapName) + "}\n";
}

std::string NaviDistances(const SSampleManifest& manifest)
{
    const auto cells
        = [](int x0, int y0, int x1, int y1) { return std::to_string(std::max(std::abs(x1 - x0), std::abs(y1 - y0))); };
    const SSampleWarp& in = manifest.fieldToHall;
    const SSampleWarp& out = manifest.hallToField;
    return "Navi_LinkDistance = {\n    { map = \"" + manifest.mapName
        + "\", links = { { id = 1, passes = { { \"E\", 2, " + cells(in.toX, in.toY, out.x, out.y)
        + " } } } } },\n    { map = \"" + manifest.hallName + "\", links = { { id = 2, passes = { { \"E\", 1, "
        + cells(out.toX, out.toY, in.x, in.y) + " } } } } },\n}\n";
}

std::string NaviMaps(const SSampleManifest& manifest)
{
    // 5001: a field map; any other type is shown as indoors.
    return "Navi_Map = {\n    { name = \"" + manifest.mapName + "\", displayName = \"" + manifest.mapDisplayName
        + "\", type = 5001, width = " + std::to_string(manifest.attrWidth) + ", height = "
        + std::to_string(manifest.attrHeight) + " },\n    { name = \"" + manifest.hallName + "\", displayName = \""
        + manifest.hallDisplayName + "\", type = 5003, width = " + std::to_string(manifest.hallSize)
        + ", height = " + std::to_string(manifest.hallSize) + " },\n}\n";
}

// Effects drawn even with the effect display option off.
constexpr const char* kForceRenderEffect = R"(ForceRenderEffectList = { [1412] = true }

function IsForceRenderEffect(id)
    return ForceRenderEffectList[id] == true
end
)";

// The warning area a skill's notice covers, in cells: a square around the aimed cell that grows
// by two cells a level.
constexpr const char* kSkillScale = R"(function GetSkillScale(skillId, level)
    local side = 2 * level + 1
    return side, side
end
)";

// Two hat effects (ids 1659 and 1660) and what the clip effect asks about them.
constexpr const char* kHatEffectInfo = R"(hatEffectTable = {
    { resName = "sample_hat_1.str", pos = 0, posX = 0, adjustSize = false, adjustPosition = false,
        ignoreRiding = false, beforeCharacter = false },
    { resName = "sample_hat_2.str", pos = 2, posX = 0.5, adjustSize = true, adjustPosition = true,
        ignoreRiding = true, beforeCharacter = true },
}

function GetTableSizeForC(name)
    local t = _G[name]
    if type(t) ~= "table" then
        return 0
    end
    return #t
end

local function field(i, key, default)
    local entry = hatEffectTable[i]
    if entry == nil or entry[key] == nil then
        return default
    end
    return entry[key]
end

function GetHatEfResName(i) return field(i, "resName", nil) end
function GetHatEfPos(i) return field(i, "pos", 0) end
function GetHatEfPosX(i) return field(i, "posX", 0) end
function IsAdjustSizeWhenShrinkState(i) return field(i, "adjustSize", false) end
function IsAdjustPositionWhenShrinkState(i) return field(i, "adjustPosition", false) end
function IsIgnoredRidingState(i) return field(i, "ignoreRiding", false) end
function IsRenderBeforeCharacter(i) return field(i, "beforeCharacter", false) end
)";

// The effect-tool readers: a map's tables hold one row per steered effect in creation order,
// each row a list of parameter numbers with their values (a table for several values).
constexpr const char* kEffectToolFunctions = R"(function IsExistValue(name)
    return _G[name] ~= nil
end

function GetValue(name)
    local value = _G[name]
    if type(value) == "number" then
        return value
    end
    return 0
end

local function readRows(name, set)
    local rows = _G[name]
    if type(rows) ~= "table" then
        return
    end
    for index, row in ipairs(rows) do
        for number, value in pairs(row) do
            if type(number) == "number" then
                if type(value) == "table" then
                    set(index - 1, number, unpack(value))
                else
                    set(index - 1, number, value)
                end
            end
        end
    end
end

function ReadEmitterInfoz_ver_1_0(name) readRows(name, SetEmitterInfo) end
function ReadEmitterInfoz(name) readRows(name, SetEmitterInfo) end
function ReadMagicFloorInfoz(name) readRows(name, SetMagicFloorInfo) end
function ReadEvilsPawInfoz(name) readRows(name, SetEvilsPawInfo) end
function ReadAnimatedEmitterInfoz(name) readRows(name, SetAnimatedEmitterInfo) end
function ReadEZ2STRInfoz(name) readRows(name, SetEZ2STRInfo) end

function ReadEffectInfoz(name)
    local rows = _G[name]
    if type(rows) ~= "table" then
        return
    end
    local seen = {}
    for _, row in ipairs(rows) do
        local id = row.id or 0
        local index = seen[id] or 0
        seen[id] = index + 1
        for number, value in pairs(row) do
            if type(number) == "number" then
                SetOtherEffectInfo(id, index, number, value)
            end
        end
    end
end
)";

void AddData(CSampleFiles& files, const std::string& name, std::string_view text)
{
    files.AddArchiveText(kDataScripts + name + ".lua", text);
}

} // namespace

void AddSampleScripts(CSampleFiles& files, const SSampleManifest& manifest)
{
    files.AddDiskText("System/iteminfo_true.lub", kItemInfo);
    files.AddDiskText("System/Towninfo.lub", kEmptyTableScript);
    files.AddDiskText("System/monster_size_effect_new.lub", kEmptyTableScript);
    files.AddDiskText("System/PetEvolutionCln_true.lub", kPetEvolution);
    files.AddDiskText("System/Achievement_list.lub", kAchievements);
    files.AddDiskText("System/CheckAttendance.lub", kCheckAttendance);
    files.AddDiskText("System/LuaFiles514/OptionInfo.lua", kOptionInfo);
    files.AddDiskText("System/OngoingQuestInfoList_True.lub", OngoingQuestList(manifest));
    files.AddDiskText("System/RecommendedQuestInfoList_True.lub", QuestList("RecommendedQuestInfoList", manifest));

    AddData(files, "HotKey_v2", kHotKeys);
    AddData(files, "EffectTool\\ForceRenderEffect", kForceRenderEffect);
    AddData(files, "SkillEffectInfo\\SkillEffectInfo_F", kSkillScale);
    AddData(files, "EffectTool\\effectfunc", kEffectToolFunctions);
    AddData(files, "HatEffectInfo\\HatEffectInfo", kHatEffectInfo);
    AddData(files, "wndInfo", kWindowInfo);
    AddData(files, "DataInfo\\TB_Layer_Priority", kLayerPriority);
    AddData(files, "Emotion\\EmotionList_F", EmotionList());
    AddData(files, "seekparty\\party_booking_function", kPartyBookingFunctions);
    AddData(files, "datainfo\\tb_cashshop_banner", kCashShopBanner);
    AddData(files, "DataInfo\\PetInfo", kPetInfo);
    AddData(files, "DataInfo\\NpcLocationRadius_F", kNpcLocationRadius);
    AddData(files, "EntryQueue\\EntryQueueList", kEntryQueueList);
    AddData(files, "Agit\\AgitConfig_F", kAgitConfig);
    AddData(files, "DressRoom\\Dress_f", kDressFunctions);
    AddData(files, "SkillInfoz\\jobinheritlist", kJobInheritance);
    AddData(files, "DataInfo\\QuestInfo_f", kQuestFunctions);
    AddData(files, "DataInfo\\jobName", kJobNames);
    AddData(files, "DataInfo\\accName", kAccessoryNames);
    AddData(files, "DataInfo\\WeaponTable", kWeaponTable);
    AddData(files, "DataInfo\\ShadowTable", kShadowTable);
    AddData(files, "OptionInfo\\CmdInfo", kCmdInfo);
    AddData(files, "transparentItem\\transparentItem", kTransparentItems);
    AddData(files, "SkillInfoz\\skilltreeview", kSkillTreeView);
    AddData(files, "DataInfo\\PorterMoveMapServiceList_F", kPorterMoveMapService);
    AddData(files, "SprEditInfo\\_New_2DLayerDir_F", kNewLayerFunctions);
    for (const char* table : { "_New_BigLayerDir_male", "_New_BigLayerDir_female", "_New_SmallLayerDir_male",
             "_New_SmallLayerDir_female" }) {
        AddData(files, std::string("SprEditInfo\\") + table, std::string(table) + " = {}\n");
    }
    // The navigation files of the primary server kind, which the set's configuration chooses.
    const std::string navigation = "Navigation\\";
    AddData(files, navigation + "Navi_f_krpri", kNaviQueries);
    AddData(files, navigation + "Navi_Map_krpri", NaviMaps(manifest));
    AddData(files, navigation + "Navi_Npc_krpri", "Navi_Npc = {}\n");
    AddData(files, navigation + "Navi_Mob_krpri", "Navi_Mob = {}\n");
    AddData(files, navigation + "Navi_Link_krpri", NaviLinks(manifest));
    AddData(files, navigation + "Navi_LinkDistance_krpri", NaviDistances(manifest));
    AddData(files, navigation + "Navi_NpcDistance_krpri", "Navi_NpcDistance = {}\n");
    AddData(files, navigation + "Navi_Scroll_krpri", "Navi_Scroll = {}\n");
    AddData(files, navigation + "navi_picknpc_krpri", "Navi_PickNpc = {}\n");
    // The primary server kind's name, which the set's configuration chooses.
    AddData(files, "service_korea\\ExternalSettings_kr", kExternalSettings + WebServiceUrls(manifest));
}
