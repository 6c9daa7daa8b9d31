// Small operations: the own sex, job scales, the pet's bands and words, item view classes,
// sprite path forwarders, the layer animation frame and the actor and selection accessors.
#include "state/clientstate.h"

#include "gamedata/itemtable.h"
#include "gamedata/luanumber.h"
#include "platform/clock.h"
#include "resource/resmgr.h"
#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"

#include <algorithm>
#include <utility>

namespace {

// Used when a layer's own delay converts to 0 or less, which also keeps the division in
// ItemAnimationFrame from dividing by zero.
constexpr int kDefaultLayerDelay = 4;
// Length of one delay unit: with the default delay of 4 the frame changes every 96 ms.
constexpr std::uint32_t kMotionFrameMs = 24;

// Job, the job whose garment sprites it wears; sorted by job.
constexpr std::pair<int, int> kRobeJobs[] = {
    { 0, 4124 }, { 1, 4116 }, { 2, 4130 }, { 3, 4122 }, { 4, 4126 }, { 5, 4119 },
    { 6, 4141 }, { 7, 4199 }, { 8, 4156 }, { 9, 4134 }, { 10, 4138 }, { 11, 4154 },
    { 12, 4145 }, { 14, 4203 }, { 15, 4125 }, { 16, 4131 }, { 17, 4142 }, { 18, 4137 },
    { 19, 4149 }, { 20, 4147 }, { 23, 4128 }, { 24, 4115 }, { 25, 4114 }, { 4001, 4183 },
    { 4002, 4184 }, { 4003, 4185 }, { 4004, 4186 }, { 4005, 4187 }, { 4006, 4188 }, { 4007, 4189 },
    { 4008, 4200 }, { 4009, 4157 }, { 4010, 4136 }, { 4011, 4118 }, { 4012, 4150 }, { 4013, 4146 },
    { 4015, 4204 }, { 4016, 4139 }, { 4017, 4135 }, { 4018, 4144 }, { 4019, 4121 }, { 4020, 4153 },
    { 4021, 4152 }, { 4023, 4158 }, { 4024, 4159 }, { 4025, 4160 }, { 4026, 4161 }, { 4027, 4162 },
    { 4028, 4163 }, { 4029, 4181 }, { 4030, 4207 }, { 4031, 4194 }, { 4032, 4195 }, { 4033, 4196 },
    { 4034, 4164 }, { 4035, 4165 }, { 4037, 4210 }, { 4038, 4166 }, { 4039, 4167 }, { 4040, 4168 },
    { 4041, 4169 }, { 4042, 4170 }, { 4043, 4171 }, { 4045, 4172 }, { 4046, 4155 }, { 4047, 4123 },
    { 4048, 4123 }, { 4049, 4117 }, { 4054, 4202 }, { 4055, 4133 }, { 4056, 4198 }, { 4057, 4129 },
    { 4058, 4197 }, { 4059, 4140 }, { 4060, 4202 }, { 4061, 4133 }, { 4062, 4198 }, { 4063, 4129 },
    { 4064, 4197 }, { 4065, 4140 }, { 4066, 4201 }, { 4067, 4132 }, { 4068, 4148 }, { 4069, 4151 },
    { 4070, 4127 }, { 4071, 4120 }, { 4072, 4143 }, { 4073, 4201 }, { 4074, 4132 }, { 4075, 4148 },
    { 4076, 4151 }, { 4077, 4127 }, { 4078, 4120 }, { 4079, 4143 }, { 4096, 4209 }, { 4097, 4173 },
    { 4098, 4206 }, { 4099, 4174 }, { 4100, 4205 }, { 4101, 4175 }, { 4102, 4208 }, { 4103, 4176 },
    { 4104, 4177 }, { 4105, 4178 }, { 4106, 4179 }, { 4107, 4180 }, { 4108, 4182 }, { 4190, 4192 },
    { 4191, 4193 }, { 4211, 4213 }, { 4212, 4214 }, { 4215, 4216 }, { 4218, 4219 }, { 4220, 4221 },
    { 4222, 4230 }, { 4223, 4231 }, { 4224, 4232 }, { 4225, 4233 }, { 4226, 4234 }, { 4227, 4235 },
    { 4228, 4236 }, { 4229, 4237 }, { 4238, 4234 }, { 4239, 4245 }, { 4240, 4246 }, { 4241, 4247 },
    { 4242, 4248 }, { 4243, 4245 }, { 4244, 4247 },
};

// Both ends belong to the band, so the next one starts one higher, as 0 to 10 is followed by 11 to
// 25.
struct SWordBand {
    int low;
    int high;
    const char* word;
};

constexpr SWordBand kHungerWords[] = {
    { 0, 10, "배고픔" },
    { 11, 25, "출출함" },
    { 26, 75, "보통" },
    { 76, 90, "배부름" },
    { 91, 100, "아주 배부름" },
};
constexpr SWordBand kIntimacyWords[] = {
    { 0, 100, "서먹서먹함" },
    { 101, 250, "어색함" },
    { 251, 750, "보통" },
    { 751, 900, "친함" },
    { 901, 1000, "절친함" },
};

// A value below the first band or above the last gets the caller's fallback text.
template <std::size_t N> std::string BandWord(const SWordBand (&bands)[N], int value, const char* unknown)
{
    for (const SWordBand& band : bands) {
        if (value >= band.low && value <= band.high) {
            return band.word;
        }
    }
    return unknown;
}

// Null stands for an index outside the table. Otherwise the pointer refers to the table's own
// string and is good only while the table is unchanged.
const std::string* Entry(const auto& table, int n)
{
    return n >= 0 && static_cast<std::size_t>(n) < table.size() ? &table[static_cast<std::size_t>(n)] : nullptr;
}

} // namespace

// Also brings m_sexCached into line when m_sex was changed without SetCharSex.
int CClientState::GetCharSex()
{
    if (m_sexCached != m_sex) {
        m_sexCached = m_sex;
    }
    return m_sex;
}

void CClientState::SetCharSex(int value)
{
    // Only the lowest bit counts, so the stored value is 0 or 1; 3 becomes 1.
    m_sex = value & 1;
    m_sexCached = m_sex;
}

// The binary search relies on kRobeJobs staying sorted by job. It stops at the first entry not
// below the job, so the match has to be checked: 12 gives 4145, but 13 lands on the entry for 14
// and is returned unchanged.
int CClientState::GetRobeJob(int job)
{
    const auto found = std::lower_bound(std::begin(kRobeJobs), std::end(kRobeJobs), job,
        [](const std::pair<int, int>& entry, int key) { return entry.first < key; });
    return found != std::end(kRobeJobs) && found->first == job ? found->second : job;
}

// The order of the tests decides: a job that IsScaledJob refuses keeps full size whatever the
// later tests would say, and 0.82 is left for scaled jobs that match no narrower case.
float CClientState::GetJobScale(int job)
{
    if (!IsScaledJob(job)) {
        return 1.0f;
    }
    if (IsDoramJob(job)) {
        return 0.8f;
    }
    if (InRange(job, 4023, 4029) || job == 4045 || job == 4191) {
        return 0.75f;
    }
    return 0.82f;
}

bool CClientState::IsJobSet19or20(int job, bool second)
{
    static constexpr int kFirst[] = { 19, 4020, 4042, 4068, 4075, 4104 };
    static constexpr int kSecond[] = { 20, 4021, 4043, 4069, 4076, 4105 };
    // Both arrays must keep the same length. With different lengths the conditional would yield a
    // pointer instead of an array, and std::begin would not compile.
    const auto& set = second ? kSecond : kFirst;
    return std::find(std::begin(set), std::end(set), job) != std::end(set);
}

// Uses the limits of kHungerWords: 0 to 10 gives 0, 11 to 25 gives 1, 26 to 75 gives 2, 76 to 90
// gives 3 and 91 to 100 gives 4. A value outside 0 to 100 also gives 0, so the result does not
// tell it from the lowest band.
int CClientState::GetPercentBand(int value)
{
    // Negative values count as huge unsigned ones, which fall outside every band.
    const auto unsignedValue = static_cast<std::uint32_t>(value);
    if (unsignedValue > 100) {
        return 0;
    }
    // The tests run from the top band down, so each needs only its lower limit; another order
    // would give wrong bands.
    if (unsignedValue >= 91) {
        return 4;
    }
    if (unsignedValue >= 76) {
        return 3;
    }
    if (unsignedValue >= 26) {
        return 2;
    }
    return unsignedValue >= 11 ? 1 : 0;
}

int CClientState::GetPercentBandOf1000(int value)
{
    // The division drops the remainder, so the band changes at full tens: 259 becomes 25 and gives
    // band 1, 260 becomes 26 and gives band 2.
    return GetPercentBand(value / 10);
}

// Counts from 1, unlike GetPercentBand: up to 9 gives 1, 10 to 20 gives 2, 21 to 40 gives 3 and
// anything higher 4. Negative values fall into band 1.
int CClientState::GetLevelBand(int value)
{
    if (value < 10) {
        return 1;
    }
    if (value <= 20) {
        return 2;
    }
    return value <= 40 ? 3 : 4;
}

std::string CClientState::GetHungerWord(int value)
{
    return BandWord(kHungerWords, value, "몰라요.");
}

// Takes the value on its full scale of 0 to 1000, not divided by ten as in GetPercentBandOf1000.
std::string CClientState::GetIntimacyWord(int value)
{
    return BandWord(kIntimacyWords, value, "저는 모릅니다아아아.");
}

// Items in these three ranges report -1 without a look at the item table; GetItemViewClassRaw
// gives the table's value for them too.
int CClientState::GetItemViewClass(int itemId)
{
    if (InRange(itemId, 2101, 2199) || InRange(itemId, 28901, 28998) || InRange(itemId, 460000, 469999)) {
        return -1;
    }
    return GetItemViewClassRaw(itemId);
}

int CClientState::GetItemViewClassRaw(int itemId)
{
    return GetItemTableEntry(itemId).m_viewClass;
}

std::string CClientState::GetRobeActName(int job, int sex, int robe, bool useRobeJob) const
{
    // The first argument after the hook selects the file: 0 for the act, 1 for the sprite. The
    // glow and plain layer names below use the same pair.
    return Build(ClientStateHooks().robePath, 0, job, sex, robe, useRobeJob);
}

std::string CClientState::GetRobeSprName(int job, int sex, int robe, bool useRobeJob) const
{
    return Build(ClientStateHooks().robePath, 1, job, sex, robe, useRobeJob);
}

std::string CClientState::GetGlowLayerActName(int jobKey, int sex, int weaponClass, int weaponItem, int glow) const
{
    return Build(ClientStateHooks().glowLayerPath, 0, jobKey, sex, weaponClass, weaponItem, glow);
}

std::string CClientState::GetGlowLayerSprName(int jobKey, int sex, int weaponClass, int weaponItem, int glow) const
{
    return Build(ClientStateHooks().glowLayerPath, 1, jobKey, sex, weaponClass, weaponItem, glow);
}

std::string CClientState::GetPlainLayerActName(int jobKey, int sex, int weaponClass, int weaponItem) const
{
    return Build(ClientStateHooks().plainLayerPath, 0, jobKey, sex, weaponClass, weaponItem);
}

std::string CClientState::GetPlainLayerSprName(int jobKey, int sex, int weaponClass, int weaponItem) const
{
    return Build(ClientStateHooks().plainLayerPath, 1, jobKey, sex, weaponClass, weaponItem);
}

CRes* CClientState::GetResourceByBuiltPath(int kind, int job, int sex, int extra, int viewId) const
{
    const std::string path = Build(ClientStateHooks().accessoryPath, kind, job, sex, extra, viewId);
    // An empty path gives null without asking the resource manager.
    return path.empty() ? nullptr : InstanceCResMgr().GetFromString(path);
}

// Returns a copy. An index outside the table and an empty name in it both give an empty string.
std::string CClientState::GetNameTableEntry(ENameTable table, int n)
{
    const std::string* entry = nullptr;
    switch (table) {
    case ENameTable::Sex:
        entry = Entry(m_sexFolderNames, n);
        break;
    case ENameTable::Accessory:
        entry = Entry(m_accessoryNames, n);
        break;
    case ENameTable::Weapon:
        // The weapon table is the only one whose index is translated first; the other tables are
        // indexed with n as it is.
        entry = Entry(m_weaponSpriteNames, GetRealWeaponId(n));
        break;
    case ENameTable::Shield:
        entry = Entry(m_shieldNames, n);
        break;
    case ENameTable::JobWeaponFolder:
        entry = Entry(m_jobWeaponFolderNames, n);
        break;
    }
    return entry ? *entry : std::string();
}

// An empty result covers three cases: no entry for the job, an empty sprite name, or a file the
// resource manager does not find. A name that comes back has thus passed the existence check.
std::string CClientState::MonsterFileName(int job, const char* extension) const
{
    const std::string* sprite = Entry(m_jobSpriteNames, JobIndex(job));
    if (!sprite || sprite->empty()) {
        return {};
    }
    std::string name = "몬스터\\" + *sprite + extension;
    return InstanceCResMgr().IsExistFromString(name) ? name : std::string();
}

std::string CClientState::GetMonsterActName(int job) const
{
    return MonsterFileName(job, ".act");
}

std::string CClientState::GetMonsterSprName(int job) const
{
    return MonsterFileName(job, ".spr");
}

std::uint32_t CClientState::ElapsedSince(std::uint32_t startMs)
{
    return plat::MsSince(plat::Ms32(), startMs);
}

bool CClientState::IsItemAnimated(int baseFrames, int layerFrames)
{
    // The layer must hold at least two whole sets of the base frames: 4 and 12 qualify, 4 and 10
    // or 4 and 4 do not. The tests above zero come first, so the remainder never divides by zero.
    return baseFrames > 0 && layerFrames > 0 && baseFrames < layerFrames && layerFrames % baseFrames == 0;
}

// Each base frame owns a run of layer frames, and time moves within the run of the given group.
// With 4 base frames, 12 layer frames, delay 4, group 2 and 500 ms, the run length is 3, the step
// is 500 / 24 / 4 = 5, and the frame is 5 % 3 + 2 * 3 = 8.
std::optional<int> CClientState::ItemAnimationFrame(
    int baseFrames, int layerFrames, float layerDelay, int group, std::uint32_t elapsedMs)
{
    if (!IsItemAnimated(baseFrames, layerFrames)) {
        return std::nullopt;
    }
    const int perBase = layerFrames / baseFrames;
    int delay = LuaNumberToInt(layerDelay);
    if (delay <= 0) {
        delay = kDefaultLayerDelay;
    }
    const auto step = static_cast<long long>(elapsedMs / kMotionFrameMs / static_cast<std::uint32_t>(delay));
    // Computed in 64 bits so that a large group cannot overflow before the range check.
    const long long frame = step % perBase + static_cast<long long>(group) * perBase;
    // Catches a group outside 0 to baseFrames - 1: group -1 gives a negative frame, and group 4 of
    // 4 starts right behind the last one.
    if (frame < 0 || frame >= layerFrames) {
        return std::nullopt;
    }
    return static_cast<int>(frame);
}

std::optional<SActorView> CClientState::GetActorByAid(int aid) const
{
    const auto findActor = ClientStateHooks().findActor;
    // Without the hook the answer is the same as for no actor, an empty optional.
    return findActor ? findActor(aid) : std::nullopt;
}

// The highest position that is not -1 wins, in the order 2, 1, 0. The result is -1 when all three
// are.
int CClientState::GetBuyingStoreSelection() const
{
    const auto& selection = m_buyingStore.selection;
    if (selection[2] != -1) {
        return selection[2];
    }
    return selection[1] != -1 ? selection[1] : selection[0];
}

// The first pair with the key counts. A missing key gives -1, which looks the same as a stored -1.
int CClientState::FindPairValue(int key) const
{
    const auto found = std::find_if(
        m_actorDurations.begin(), m_actorDurations.end(), [key](const auto& pair) { return pair.first == key; });
    return found != m_actorDurations.end() ? found->second : -1;
}

void CClientState::ResetTargetIds()
{
    m_petStateIds.fill(-1);
}

// Empties the entries of m_spareShortcuts in place; their number does not change.
void CClientState::ClearByteBlock14()
{
    for (SShortcutEntry& entry : m_spareShortcuts) {
        entry.Clear();
    }
}
