// The names of things about to be loaded or shown: item pictures, map files and music, job
// display names with their mount substitutions, and hit sounds.
#include "state/clientstate.h"

#include "appbase/crashcontext.h"
#include "gamedata/luaanswercache.h"
#include "gamedata/luabridge.h"
#include "resource/resmgr.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Works out names and a few numbers that depend on an item, a map, a job or a weapon: picture and
// music paths, fog and view point records, job names, hit sounds, and what Lua scripts answer on
// weapon names, shadows and draw order. The map tables are searched by MakeMapKey's result with a
// binary search, so they must be sorted by name. Weapon sounds go through WeaponHitWave, which
// depends on GetDisplayJob, the job after mount substitution. Many lookups fall back to a fixed
// default when a hook, table entry or script is lacking.
constexpr const char* kItemFolder = "아이템\\";
constexpr const char* kItemIconFolder = "유저인터페이스\\item\\";
constexpr const char* kFallbackItemName = "사과";
constexpr const char* kFallbackItemAction = "am_berserkpitcher";
constexpr const char* kDefaultMusic = "bgm\\01.mp3";
constexpr const char* kDefaultHitWaveName = "player_clothes.wav";
constexpr const char* kEnemyHitNormal[]
    = { "_enemy_hit_normal1.wav", "_enemy_hit_normal2.wav", "_enemy_hit_normal3.wav", "_enemy_hit_normal4.wav" };
constexpr const char* kEnemyHitFire[] = { "_enemy_hit_fire1.wav", "_enemy_hit_fire2.wav" };
constexpr const char* kEnemyHitWind[] = { "_enemy_hit_wind1.wav", "_enemy_hit_wind2.wav" };
constexpr const char* kFistHit[] = { "_hit_fist1.wav", "_hit_fist2.wav", "_hit_fist3.wav", "_hit_fist4.wav" };

// N is deduced from the array, so adding a name to a list widens the choice with no other change.
template <std::size_t N> const char* AnyOf(const char* const (&names)[N])
{
    return names[static_cast<std::size_t>(std::rand()) % N];
}

// The mount and riding bodies: job, effect bit, body shown while the bit is set.
struct SMountJob {
    int job;
    int bit;
    int mounted;
};

// GetDisplayJob takes the first row whose job and bit both match, so the order decides when
// several bits are set: job 4054 with 0x80000 and 0x800000 gives 4080, not 4088.
constexpr SMountJob kMountJobs[] = {
    { 7, 0x20, 13 },
    { 14, 0x20, 21 },
    { 4008, 0x20, 4014 },
    { 4015, 0x20, 4022 },
    { 4030, 0x20, 4036 },
    { 4037, 0x20, 4044 },
    { 4066, 0x20, 4082 },
    { 4073, 0x20, 4083 },
    { 4102, 0x20, 4110 },
    { 4047, 0x8000, 4048 },
    // The rune knights' dragon comes first, then its colours in this order.
    { 4054, 0x80000, 4080 },
    { 4054, 0x800000, 4088 },
    { 4054, 0x1000000, 4090 },
    { 4054, 0x2000000, 4092 },
    { 4054, 0x4000000, 4094 },
    { 4060, 0x80000, 4081 },
    { 4060, 0x800000, 4089 },
    { 4060, 0x1000000, 4091 },
    { 4060, 0x2000000, 4093 },
    { 4060, 0x4000000, 4095 },
    { 4056, 0x200000, 4084 },
    { 4062, 0x200000, 4085 },
    { 4098, 0x200000, 4111 },
    { 4058, 0x400000, 4086 },
    { 4064, 0x400000, 4087 },
    { 4100, 0x400000, 4112 },
    { 4096, 0x80000, 4109 },
    { 4226, 0x8000, 4238 },
    { 4241, 0x8000, 4244 },
};

std::string ItemResourceName(std::string_view itemIdText, bool identified)
{
    const auto hook = ClientStateHooks().itemResourceName;
    return hook ? hook(itemIdText, identified) : std::string();
}

template <class Record, class Key>
const Record* FindByMapName(const std::vector<Record>& table, const std::string& name, Key key)
{
    // The table has to be in ascending order of its names, or entries are missed. lower_bound
    // finds the first name not below the wanted one, so the equality test after it decides whether
    // there is a match. The pointer returned refers into the table and lasts only until that is
    // changed.
    const auto it = std::lower_bound(table.begin(), table.end(), name,
        [&key](const Record& record, const std::string& wanted) { return std::string_view(key(record)) < wanted; });
    return it != table.end() && std::string_view(key(*it)) == name ? &*it : nullptr;
}

const SMapValueRecord& FindMapValues(
    const std::vector<SMapValueRecord>& table, std::string_view mapName, std::size_t valueCount, bool& found)
{
    const std::string key = CClientState::MakeMapKey(mapName);
    if (const SMapValueRecord* record = FindByMapName(table, key, [](const SMapValueRecord& r) { return r.name; })) {
        found = true;
        return *record;
    }
    found = false;
    // Defaults for maps without an entry, static because the function returns a reference. A count
    // of 4 selects the four-value record and any other count the nine-value one; `found` tells the
    // caller that it got a default.
    static const SMapValueRecord kFog { {}, std::vector<std::string>(4, "0") };
    static const SMapValueRecord kViewPoint { {}, std::vector<std::string>(9, "0") };
    return valueCount == 4 ? kFog : kViewPoint;
}

} // namespace

std::string CClientState::MakeMapKey(std::string_view mapName)
{
    std::string key(mapName);
    const std::size_t at = key.rfind('@');
    if (at != std::string::npos && at >= 4) {
        key.erase(at - 4, 3);
    }
    return key;
}

std::string CClientState::GetItemIconPath(std::string_view itemIdText, bool identified) const
{
    return GetItemIconPathByName(ItemResourceName(itemIdText, identified));
}

std::string CClientState::GetItemIconPathByName(std::string_view name)
{
    return std::string(kItemIconFolder).append(name).append(".bmp");
}

std::string CClientState::GetItemResName(std::string_view itemIdText, bool identified) const
{
    const std::string name = ItemResourceName(itemIdText, identified);
    return std::string(kItemFolder).append(name.empty() ? kFallbackItemName : name);
}

std::string CClientState::GetItemActionName(std::string_view name)
{
    std::string path = std::string(kItemFolder).append(name);
    // The test needs the .act ending, but the path returned has none. The fallback path is
    // returned without a test of its own.
    if (!InstanceCResMgr().IsExistFromString(path + ".act")) {
        path = std::string(kItemFolder).append(kFallbackItemAction);
    }
    return path;
}

std::string CClientState::MakeRswName(std::string_view mapName)
{
    std::string name(mapName);
    // Swaps the three-letter ending: "prontera.gat" becomes "prontera.rsw". Names of four
    // characters or fewer come back unchanged.
    if (name.size() > 4) {
        name.replace(name.size() - 3, 3, "rsw");
    }
    return name;
}

std::string CClientState::GetMapDisplayName(std::string_view mapName)
{
    const auto hook = ClientStateHooks().mapDisplayName;
    return hook ? hook(mapName) : std::string();
}

std::string CClientState::GetMusicFileName(std::string_view mapName) const
{
    const std::string key = MakeMapKey(mapName);
    const auto* entry = FindByMapName(m_mp3NameTable, key, [](const auto& e) { return e.first; });
    return entry ? entry->second : kDefaultMusic;
}

const SMapValueRecord& CClientState::GetFogParameter(std::string_view mapName, bool& found) const
{
    return FindMapValues(m_fogParameterTable, mapName, 4, found);
}

const SMapValueRecord& CClientState::GetViewPoint(std::string_view mapName, bool& found) const
{
    return FindMapValues(m_viewPointTable, mapName, 9, found);
}

int CClientState::GetDisplayJob() const
{
    for (const SMountJob& mount : kMountJobs) {
        if (mount.job == m_job && (m_effectState & mount.bit) != 0) {
            return mount.mounted;
        }
    }
    return m_job;
}

void CClientState::NoteJobForCrashReport()
{
    // The sex is part of the comparison because GetJobName with -1 picks its table by m_sex, so a
    // change of either value must rebuild the name. Comparing first spares the lookup while
    // nothing has changed.
    const std::pair<int, int> shown { GetDisplayJob(), m_sex };
    if (m_crashReportJob == shown) {
        return;
    }
    m_crashReportJob = shown;
    g_crashContext.SetJobName(GetJobName(shown.first, -1));
}

std::string CClientState::GetJobName(int job, int sex) const
{
    // Sex 0 asks for the female names, 99 for the alternative set and -1 for the own character's
    // sex; other values go straight to m_jobNames. A job outside these ranges, or missing from the
    // chosen map, also ends there, and an index beyond that vector gives an empty name.
    if (job < 31 || (job >= 4001 && job <= 4265)) {
        const std::map<int, std::string>* names = nullptr;
        if (sex == 0 || (sex == -1 && m_sex == 0)) {
            names = &m_jobNamesFemale;
        } else if (sex == 99) {
            names = &m_jobNamesAlt;
        }
        if (names) {
            if (const auto it = names->find(job); it != names->end()) {
                return it->second;
            }
        }
    }
    if (job >= 0 && job < static_cast<int>(m_jobNames.size())) {
        return m_jobNames[static_cast<std::size_t>(job)];
    }
    return {};
}

float CClientState::GetJobMotionValue(int job, int action, int weapon, int variant)
{
    // Variants other than 0 and 1 have no exceptions and give 6. Job 12 in variant 1 gives 3 with
    // weapon 16 but 6 with weapon 20; job 5 gives 5.85 in variant 0 alone.
    if (variant == 0) {
        if (job == 5) {
            return 5.85f;
        }
        if (job == 6) {
            return 5.75f;
        }
    } else if (variant == 1) {
        if ((job == 0 || job == 23 || job == 4045 || job == 4190 || job == 4191) && action == 1) {
            return 5.85f;
        }
        const bool assassin = job == 12 || job == 4013 || job == 4035 || job == 4059 || job == 4065 || job == 4101;
        if (assassin && (weapon == 16 || (weapon >= 25 && weapon <= 30))) {
            return 3.0f;
        }
    }
    return 6.0f;
}

const char* CClientState::GetHitWaveName(int job)
{
    if (IsMonsterOrNpcJob(job)) {
        return WeaponHitWave(GetRealWeaponId(-1));
    }
    const int index = JobIndex(job);
    if (index < 0 || index >= static_cast<int>(m_hitWaveNames.size())) {
        return kDefaultHitWaveName;
    }
    // The pointer refers to the string inside m_hitWaveNames, so it holds only until that table is
    // changed.
    return m_hitWaveNames[static_cast<std::size_t>(index)].c_str();
}

const char* CClientState::GetWeaponHitWaveName(int weaponId)
{
    return WeaponHitWave(GetRealWeaponId(weaponId));
}

const char* CClientState::WeaponHitWave(int weapon) const
{
    // A script that answers below -1 means no weapon, as -1 does.
    if (weapon < 0) {
        return AnyOf(kEnemyHitNormal);
    }
    // The bound is tested before the bare-hand case, so an empty table gives nullptr even for
    // weapon 0. GetHitWaveName and GetWeaponHitWaveName pass that null on, so their callers must
    // expect it.
    if (weapon >= static_cast<int>(m_weaponHitWaveNames.size())) {
        return nullptr;
    }
    const int displayJob = GetDisplayJob();
    // Display jobs 4046 and 4225 take entry 0 of the table in place of a fist sound.
    if (weapon == 0 && displayJob != 4046 && displayJob != 4225) {
        return AnyOf(kFistHit);
    }
    return m_weaponHitWaveNames[static_cast<std::size_t>(weapon)].c_str();
}

const char* CClientState::GetEnemyHitWaveName(int element)
{
    if (element == 3) {
        return AnyOf(kEnemyHitFire);
    }
    if (element == 4) {
        return AnyOf(kEnemyHitWind);
    }
    return AnyOf(kEnemyHitNormal);
}

std::string CClientState::GetWeaponNameByItem(int itemId)
{
    const auto viewClass = ClientStateHooks().itemViewClass;
    std::string name;
    // Without the view class hook the script is asked about class 0; without a bridge, or when the
    // call fails, the name is empty.
    if (!m_luaBridge
        || !m_luaBridge->Call("ReqWeaponNameByClassNum", "d>s", viewClass ? viewClass(itemId) : 0, &name)) {
        return {};
    }
    return name;
}

float CClientState::GetNpcLocationRadius(int job, int useRobeJob)
{
    if (useRobeJob == 1) {
        job = GetRobeJob(job);
    }
    // Every character's shadow asks on every frame: the script's answers are kept.
    static CLuaAnswerCache<1, int> answers;
    // The key is the job after the robe substitution above, so that must stay before the lookup. A
    // missing bridge counts as the answer 0, which leads to m_shadowFactors below.
    const int radius = answers.Get(m_luaBridge.get(), { job }, [&] {
        int answer = 0;
        if (m_luaBridge) {
            m_luaBridge->Call("GetNpcLocationRadius", "d>d", job, &answer);
        }
        return answer;
    });
    if (radius != 0) {
        // A radius of 3 gives 7. Widening to long long keeps the doubling from overflowing an int.
        return static_cast<float>(2 * static_cast<long long>(radius) + 1);
    }
    const auto it = m_shadowFactors.find(job);
    return it != m_shadowFactors.end() ? it->second : 1.0f;
}

int CClientState::CallNpcLocationRadius(int job)
{
    int answer = 0;
    if (m_luaBridge && !m_luaBridge->Call("GetNpcLocationRadius", "d>d", job, &answer)) {
        answer = 0;
    }
    return answer;
}

bool CClientState::DrawOnTop(int action, int frame, int useRobeJob)
{
    bool onTop = true;
    if (!m_luaBridge) {
        return onTop;
    }
    if (m_useNewDrawOrder) {
        // Only the new script is given the robe job; the old one gets m_job whatever useRobeJob
        // says.
        const int job = useRobeJob ? GetRobeJob(m_job) : m_job;
        // The format lists two results after '>', so the call needs a place for the second
        // although it is not used.
        int unused = 0;
        m_luaBridge->Call("_New_DrawOnTop", "ddddd>bd", m_robe, m_sex, job, action, frame, &onTop, &unused);
    } else {
        m_luaBridge->Call("DrawOnTop", "ddddd>b", m_robe, m_sex, m_job, action, frame, &onTop);
    }
    return onTop;
}

bool CClientState::IsMonsterOrNpcJob(int job)
{
    // The gaps count: 0 to 30, 1000, 3999 to 20020 and everything from 32000 up give false, and
    // GetHitWaveName looks those up through JobIndex.
    return job < 0 || (job >= 31 && job <= 999) || (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999);
}

bool CClientState::IsDoramJob(int job)
{
    return job >= 4217 && job <= 4221;
}

bool CClientState::IsWrongSexJob(int job, int sex)
{
    static constexpr int kFemaleOnly[] = { 20, 4021, 4043, 4069, 4076, 4105 };
    static constexpr int kMaleOnly[] = { 19, 4020, 4042, 4068, 4075, 4104 };
    // Each sex is tested against the list reserved for the other: job 20 is wrong for sex 1 and
    // fine for sex 0. A sex other than 0 or 1 is never wrong.
    if (sex == 1) {
        return std::find(std::begin(kFemaleOnly), std::end(kFemaleOnly), job) != std::end(kFemaleOnly);
    }
    if (sex == 0) {
        return std::find(std::begin(kMaleOnly), std::end(kMaleOnly), job) != std::end(kMaleOnly);
    }
    return false;
}

int CClientState::GetOriginalJob(int job)
{
    // The mapping cannot be turned back, since 4186 and 4187 both give 4005. Jobs not listed are
    // their own original.
    switch (job) {
    case 4117:
        return 4049;
    case 4183:
        return 4001;
    case 4184:
        return 4002;
    case 4185:
        return 4003;
    case 4186:
    case 4187:
        return 4005;
    case 4188:
        return 4006;
    case 4189:
        return 4007;
    case 4200:
        return 4008;
    default:
        return job;
    }
}

int CClientState::DefaultHairStyle(int job)
{
    // Job 3 gets style 4, while 0, negative jobs and everything from 7 up get style 1.
    return job >= 1 && job <= 6 ? job + 1 : 1;
}
