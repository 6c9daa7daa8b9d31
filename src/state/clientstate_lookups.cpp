// Look-ups that the main Lua state answers. Each prepares its fallback, and a failed call
// (reported by the bridge) leaves it in place.
#include "state/clientstate.h"

#include "gamedata/luabridge.h"
#include "resource/resmgr.h"
#include "resource/textutil.h"
#include "resource/tokenizer.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kReservedPage = 2;
// Must stay in ascending order without repeats: GetHotKeyReservedCount goes through it once and
// relies on each index being larger than the last.
constexpr std::array kReservedHotKeys = { 30, 33, 34, 36, 43, 45, 53, 56 };
constexpr const char* kFallbackPetAccAct = "몬스터\\chocho_방독면.act";
constexpr const char* kFallbackPetIllust = "UserInterface\\illust\\PET_NOIMAGE.bmp";

bool IsReservedHotKey(int page, int index)
{
    return page == kReservedPage && std::find(kReservedHotKeys.begin(), kReservedHotKeys.end(), index)
        != kReservedHotKeys.end();
}

} // namespace

// An id that the script cannot translate is returned unchanged.
int CClientState::GetRealWeaponId(int id)
{
    int result = id;
    if (!m_luaBridge || !m_luaBridge->Call("GetRealWeaponId", "d>d", id, &result)) {
        return id;
    }
    return result;
}

// The script fills a separate `answer`, which is taken over only after a successful call, so a
// call that fails halfway cannot leave a mix of set and default fields.
UserHotKeyInfo CClientState::GetHotKey(int page, int index)
{
    UserHotKeyInfo info;
    UserHotKeyInfo answer;
    // Pages count from 0 here and from 1 in the script, hence page + 1; the index is passed as it
    // is.
    if (m_luaBridge
        && m_luaBridge->Call("GetHotKey", "dd>ddss", page + 1, index, &answer.m_first, &answer.m_second,
            &answer.m_firstText, &answer.m_secondText)) {
        info = std::move(answer);
    }
    return info;
}

int CClientState::GetOriginalHotKeyListSize(int page)
{
    int size = 0;
    if (!m_luaBridge || !m_luaBridge->Call("GetOriginalHotKeyListSize", "d>d", page + 1, &size)) {
        return size;
    }
    return size - GetHotKeyReservedCount(page, size);
}

// The walk covers as many shown entries as `count` says, skipping the reserved indexes on
// the way. It stops after the last reserved index, where the answer cannot change any more,
// so a huge count from the script costs nothing.
int CClientState::GetHotKeyReservedCount(int page, int count)
{
    if (page != kReservedPage) {
        return 0;
    }
    int reserved = 0;
    for (const int index : kReservedHotKeys) {
        // With a count of 33, index 30 is below 33, 33 is below 34 and 34 is below 35, but 36 is
        // not below 36, so the answer is 3. The sum is made in long long because a count near the
        // int limit would overflow.
        if (static_cast<long long>(index) < static_cast<long long>(count) + reserved) {
            ++reserved;
        }
    }
    return reserved;
}

// Turns a position among the shown entries into the script's index, or -1 when there is none. On
// the reserved page, position 32 has one reserved index before it, which gives 33; 33 and 34 are
// reserved too, so the loop ends at 35.
int CClientState::GetHotKeyIndex(int page, int position)
{
    if (position < 0) {
        return -1;
    }
    int index = position + GetHotKeyReservedCount(page, position);
    while (IsReservedHotKey(page, index)) {
        ++index;
    }
    int size = 0;
    if (m_luaBridge) {
        m_luaBridge->Call("GetOriginalHotKeyListSize", "d>d", page + 1, &size);
    }
    // The index is compared with the script's full size, reserved entries included. Without a
    // bridge or after a failed call the size is 0, so the answer is -1.
    return index < size ? index : -1;
}

bool CClientState::ResetTheHotKeys()
{
    if (!m_luaBridge) {
        return false;
    }
    m_luaBridge->Call("ResetTheHotKey", "dddd", 2, 132, 192, 18);
    // The second reset runs whatever the first one answered, and its result alone is returned.
    return m_luaBridge->Call("ResetTheHotKey", "dddd", 2, 135, 36, 18);
}

std::string CClientState::GetPetAccActName(int id)
{
    std::string name;
    // A name from the script counts only if the resource manager has that file; otherwise the
    // fallback is used.
    if (m_luaBridge && m_luaBridge->Call("GetPetAccActName", "d>s", id, &name) && InstanceCResMgr().IsExistFromString(name)) {
        return name;
    }
    return kFallbackPetAccAct;
}

// -1 means that there is no bridge or that the call failed.
int CClientState::GetPetFood(int id)
{
    int food = -1;
    if (m_luaBridge) {
        m_luaBridge->Call("GetPetFood", "d>d", id, &food);
    }
    return food;
}

std::string CClientState::GetPetIllustName_V3(int id, bool accessory)
{
    std::string name = kFallbackPetIllust;
    if (m_luaBridge) {
        m_luaBridge->Call("GetPetIllustName_V3", "db>s", id, accessory, &name);
    }
    return name;
}

int CClientState::GetPetJTID_by_PetEggITID(int eggItemId)
{
    int job = -1;
    if (m_luaBridge) {
        m_luaBridge->Call("GetPetJTID_by_PetEggITID", "d>d", eggItemId, &job);
    }
    return job;
}

// An empty optional means that no answer came, as opposed to an empty text. GetTitleString folds
// both cases into an empty string.
std::optional<std::string> CClientState::GetPetString(int id)
{
    std::optional<std::string> text;
    if (m_luaBridge) {
        m_luaBridge->Call("GetPetString", "d>s", id, &text);
    }
    return text;
}

std::string CClientState::GetTitleString(int titleId)
{
    std::optional<std::string> text;
    if (m_luaBridge) {
        m_luaBridge->Call("GetTitleString", "d>s", titleId, &text);
    }
    return text.value_or(std::string());
}

bool CClientState::CompareTitleStrings(int a, int b)
{
    return GetTitleString(a) < GetTitleString(b);
}

// Sorting through CompareTitleStrings would ask the script twice per comparison (and box
// a broken script's error every time); each text is asked once instead.
void CClientState::SortTitleIdsByText(std::vector<int>& titleIds)
{
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(titleIds.size());
    for (const int id : titleIds) {
        keyed.emplace_back(GetTitleString(id), id);
    }
    // The sort is stable, so ids with equal texts keep their order, and ids without a text come
    // first because theirs is empty.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // `keyed` has exactly one entry per id, so the sorted ids fit back into the vector they came
    // from.
    std::transform(keyed.begin(), keyed.end(), titleIds.begin(), [](const auto& entry) { return entry.second; });
}

// The effect is asked for only when the script says it knows the skill; in all other cases the
// answer is -1.
int CClientState::GetBeginEffectId(int skillId)
{
    bool known = false;
    int effect = -1;
    if (m_luaBridge && m_luaBridge->Call("HaveSkillEffectInfo", "d>b", skillId, &known) && known) {
        m_luaBridge->Call("GetBeginEffectID", "d>d", skillId, &effect);
    }
    return effect;
}

// The result of the first table is the key into the second. A -1 from the second means that it has
// no entry, and the first result stands.
int CClientState::GetInheritJob(int job)
{
    if (!m_luaBridge) {
        return -1;
    }
    const int first = m_luaBridge->GetTableNumber("JobInheritTable", job);
    const int second = m_luaBridge->GetTableNumber("JOB_INHERIT_LIST2", first);
    return second != -1 ? second : first;
}

// Only the first word counts, in lower case; the words after it are ignored. True means that the
// script gave an emotion number of 0 or more; the number itself is not handed back.
bool CClientState::ParseEmotionText(std::string_view text)
{
    CTokenizer tokenizer;
    tokenizer.Split(text);
    if (tokenizer.Words().empty() || !m_luaBridge) {
        return false;
    }
    std::string word = tokenizer.Words().front();
    MakeLowerMbcs(word);
    int emotion = -1;
    return m_luaBridge->Call("ReqEmotionByMsgStr", "s>d", word, &emotion) && emotion >= 0;
}
