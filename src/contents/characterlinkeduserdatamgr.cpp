/*
 * Brings a character's chosen skill levels from a web service into the client state and posts
 * changed ones back. Reset picks the addresses, Load queues a request through g_AsyncWorkMgr, and
 * the finished work calls OnLoadResult, which applies the levels and records whose they are. Save
 * depends on that record: it posts once a load has been applied and the recorded character is the
 * current one. Two change flags in the client state decide which lists a save contains.
 */
#include "contents/characterlinkeduserdatamgr.h"

#include "contents/characterlinkeduserdataloadasyncwork.h"
#include "contents/characterlinkeduserdatasaveasyncwork.h"
#include "contents/webauthtoken.h"
#include "contents/webservicebase.h"
#include "gamedata/skillinfo.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"

#include <optional>

CCharacterLinkedUserDataMgr* g_CharacterLinkedUserDataMgr = nullptr;

namespace {

constexpr int kCharacterTypeSettings = 1;
constexpr int kCharacterTypeNothingStored = 4;
constexpr int kFirstHomunSkill = 8000;
constexpr int kLastHomunSkill = 8044;

// Calls `apply(id, level)` for each element of the array member that is an object (or null,
// which reads as one without members); missing numbers read 0, an element with a number of the
// wrong type is skipped.
template <class Apply>
void ForEachLevel(const Json::Value& data, const char* member, const char* idName, const char* levelName, Apply apply)
{
    // Looking up a member by name is an error in JsonCpp on an array, number or string, so such
    // data is replaced by null, which the array test then turns away.
    const Json::Value& list = data.isObject() ? data[member] : Json::Value::nullSingleton();
    if (!list.isArray()) {
        return;
    }
    for (const Json::Value& element : list) {
        if (!element.isNull() && !element.isObject()) {
            continue;
        }
        bool wrongType = false;
        const int id = JsonInt(element, idName, 0, wrongType);
        const int level = JsonInt(element, levelName, 0, wrongType);
        if (!wrongType) {
            apply(id, level);
        }
    }
}

// The skills of `skills` with a chosen level, as {idName, levelName} objects; null when none.
template <class Skills, class Level>
Json::Value WriteLevels(const Skills& skills, const char* idName, const char* levelName, Level level)
{
    Json::Value written;
    for (const SSkillInfo& skill : skills) {
        // Level 0 counts as not chosen. With skills 5 and 8 at levels 0 and 3, only {8, 3} is
        // written. The first append turns the null value into an array.
        if (const int chosen = level(skill.m_skillId); chosen != 0) {
            Json::Value entry(Json::objectValue);
            entry[idName] = skill.m_skillId;
            entry[levelName] = chosen;
            written.append(entry);
        }
    }
    return written;
}

} // namespace

bool CCharacterLinkedUserDataMgr::CreateInstance()
{
    if (g_CharacterLinkedUserDataMgr) {
        return false;
    }
    g_CharacterLinkedUserDataMgr = new CCharacterLinkedUserDataMgr;
    SetCharacterLinkedSave(g_CharacterLinkedUserDataMgr);
    return true;
}

void CCharacterLinkedUserDataMgr::DestroyInstance()
{
    delete g_CharacterLinkedUserDataMgr;
    g_CharacterLinkedUserDataMgr = nullptr;
}

CCharacterLinkedUserDataMgr::~CCharacterLinkedUserDataMgr()
{
    // Clears the hook only while it still points here, so a different object registered since
    // keeps its place.
    if (CharacterLinkedSave() == this) {
        SetCharacterLinkedSave(nullptr);
    }
}

void CCharacterLinkedUserDataMgr::Reset()
{
    ForgetLoad();
    // Load refuses character id 0, so 0 stands for no character's load having been recorded.
    m_characterId = 0;
    ChooseWebServiceUrls(m_saveUrl, "/charconfig/save", m_loadUrl, "/charconfig/load");
}

void CCharacterLinkedUserDataMgr::Load(std::uint32_t accountId, std::uint32_t characterId, const std::string& worldName)
{
    if (accountId == 0 || characterId == 0 || !g_AsyncWorkMgr) {
        return;
    }
    // The arguments after the pool name stand in the order of SetRequest's parameters. Both ids
    // have the same type, so exchanging them would compile without complaint.
    g_AsyncWorkMgr->Request<CCharacterLinkedUserDataLoadAsyncWork>(CCharacterLinkedUserDataLoadAsyncWork::kPoolName,
        accountId, characterId, worldName, m_loadUrl, WebAuthToken());
}

void CCharacterLinkedUserDataMgr::OnLoadResult(const SAsyncWorkResult& result, std::uint32_t accountId,
    std::uint32_t characterId, const std::string& worldName, const std::string& reply)
{
    Json::Value parsed;
    const std::optional<int> type = ParseTypedReply(result.ok, reply, parsed);
    if (!type) {
        return;
    }
    if (type == kCharacterTypeSettings) {
        // This lookup adds a null "data" member when the reply has none; ForEachLevel then finds
        // no list, and the load still counts as applied with no levels changed.
        ApplyUseSkillInfo(parsed["data"]);
        ApplyHomunSkillInfo(parsed["data"]);
        m_loaded = true;
    } else if (type == kCharacterTypeNothingStored) {
        // The older local store of the selected character's levels goes up with the next save.
        if (g_WindowMgr) {
            g_WindowMgr->LoadSkillUseLevels();
        }
        // Raising both flags makes the next Save write both lists. Without them the levels taken
        // from the local store would stay local until something else marked a list as changed.
        g_clientState.SetKeyedValue(kOwnSkillsChangedKey, 1);
        g_clientState.SetKeyedValue(kHomunSkillsChangedKey, 1);
        m_loaded = true;
    }
    m_accountId = accountId;
    m_characterId = characterId;
    m_worldName = worldName;
}

void CCharacterLinkedUserDataMgr::ApplyUseSkillInfo(const Json::Value& data)
{
    ForEachLevel(data, "UseSkillInfo", "SKID", "SKLv", [](int id, int level) { g_clientState.SetSkillUseLevel(id, level); });
}

void CCharacterLinkedUserDataMgr::ApplyHomunSkillInfo(const Json::Value& data)
{
    ForEachLevel(data, "HomunSkillInfo", "HomunSKID", "HomunSKLv", [](int id, int level) {
        // Both ends belong to the range: 8000 and 8044 are applied, 7999 and 8045 are dropped.
        if (id >= kFirstHomunSkill && id <= kLastHomunSkill) {
            g_clientState.SetSkillUseLevel8000(id, level);
        }
    });
}

void CCharacterLinkedUserDataMgr::Save()
{
    if (!m_loaded || m_characterId != static_cast<std::uint32_t>(g_clientState.m_charId)) {
        return;
    }
    Json::Value data;
    if (g_clientState.GetKeyedValue(kOwnSkillsChangedKey) != 0) {
        Json::Value own;
        // Flattens the skill tree lists into one array: lists giving 2, 0 and 3 entries make 5. A
        // list without chosen levels comes back as null, over which the inner loop runs zero
        // times.
        for (const auto& list : g_clientState.m_skillTreeLists) {
            const Json::Value listed = WriteLevels(
                list, "SKID", "SKLv", [](int id) { return g_clientState.GetSkillUseLevel(id); });
            for (const Json::Value& entry : listed) {
                own.append(entry);
            }
        }
        data["UseSkillInfo"] = own;
    }
    if (g_clientState.GetKeyedValue(kHomunSkillsChangedKey) != 0) {
        data["HomunSkillInfo"] = WriteLevels(g_clientState.m_homunSkillList, "HomunSKID", "HomunSKLv",
            [](int id) { return g_clientState.GetSkillUseLevel8000(id); });
    }
    // Assigning a member turns the null document into an object even when the assigned value is
    // null. A changed list with no chosen levels is therefore still posted, as null, and only a
    // save with neither flag raised stops here.
    if (!data.isNull()) {
        PostSave<CCharacterLinkedUserDataSaveAsyncWork>(
            data, m_accountId, m_characterId, m_worldName, m_saveUrl, WebAuthToken());
    }
}
