// The base jobs of the varied job ids, the level limits by job and the job and head tests of
// the actor drawing.
#include "state/clientstate.h"

#include "gamedata/luaanswercache.h"
#include "gamedata/luabridge.h"
#include "state/clientstatesupport.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Variant job id -> base job id, sorted by the variant id.
constexpr std::pair<int, int> kBaseJobs[] = {
    { 13, 7 }, { 21, 14 }, { 4014, 4008 }, { 4022, 4015 }, { 4036, 4030 }, { 4044, 4037 }, { 4080, 4054 },
    { 4081, 4060 }, { 4082, 4066 }, { 4083, 4073 }, { 4084, 4056 }, { 4085, 4062 }, { 4086, 4058 },
    { 4087, 4064 }, { 4088, 4054 }, { 4089, 4060 }, { 4090, 4054 }, { 4091, 4060 }, { 4092, 4054 },
    { 4093, 4060 }, { 4094, 4054 }, { 4095, 4060 }, { 4109, 4096 }, { 4110, 4102 }, { 4111, 4098 },
    { 4112, 4100 }, { 4114, 25 }, { 4115, 24 }, { 4116, 1 }, { 4117, 4049 }, { 4118, 4011 }, { 4119, 5 },
    { 4120, 4071 }, { 4121, 4019 }, { 4122, 3 }, { 4123, 4047 }, { 4124, 0 }, { 4125, 15 }, { 4126, 4 },
    { 4127, 4070 }, { 4128, 23 }, { 4129, 4057 }, { 4130, 2 }, { 4131, 16 }, { 4132, 4067 }, { 4133, 4055 },
    { 4134, 9 }, { 4135, 4017 }, { 4136, 4010 }, { 4137, 18 }, { 4138, 10 }, { 4139, 4016 }, { 4140, 4059 },
    { 4141, 6 }, { 4142, 17 }, { 4143, 4072 }, { 4144, 4018 }, { 4145, 12 }, { 4146, 4013 }, { 4147, 20 },
    { 4148, 4068 }, { 4149, 19 }, { 4150, 4012 }, { 4151, 4069 }, { 4152, 4021 }, { 4153, 4020 },
    { 4154, 11 }, { 4155, 4046 }, { 4156, 8 }, { 4157, 4009 }, { 4158, 4023 }, { 4159, 4024 },
    { 4160, 4025 }, { 4161, 4026 }, { 4162, 4027 }, { 4163, 4028 }, { 4164, 4034 }, { 4165, 4035 },
    { 4166, 4038 }, { 4167, 4039 }, { 4168, 4040 }, { 4169, 4041 }, { 4170, 4042 }, { 4171, 4043 },
    { 4172, 4045 }, { 4173, 4097 }, { 4174, 4099 }, { 4175, 4101 }, { 4176, 4103 }, { 4177, 4104 },
    { 4178, 4105 }, { 4179, 4106 }, { 4180, 4107 }, { 4181, 4029 }, { 4182, 4108 }, { 4183, 4001 },
    { 4184, 4002 }, { 4185, 4003 }, { 4186, 4004 }, { 4187, 4005 }, { 4188, 4006 }, { 4189, 4007 },
    { 4192, 4190 }, { 4193, 4191 }, { 4194, 4031 }, { 4195, 4032 }, { 4196, 4033 }, { 4197, 4058 },
    { 4198, 4056 }, { 4199, 7 }, { 4200, 4008 }, { 4201, 4066 }, { 4202, 4054 }, { 4203, 14 },
    { 4204, 4015 }, { 4205, 4100 }, { 4206, 4098 }, { 4207, 4030 }, { 4208, 4102 }, { 4209, 4096 },
    { 4210, 4037 }, { 4213, 4211 }, { 4214, 4212 }, { 4216, 4215 }, { 4219, 4218 }, { 4221, 4220 },
    { 4230, 4222 }, { 4231, 4211 }, { 4232, 4224 }, { 4233, 4225 }, { 4234, 4226 }, { 4235, 4227 },
    { 4236, 4228 }, { 4237, 4229 }, { 4245, 4239 }, { 4246, 4240 }, { 4247, 4241 }, { 4248, 4242 }
};

// GetBaseJob searches the table by halves, which works on sorted keys alone. The static_assert
// below turns a row added in the wrong place into a build error instead of a failed look-up. Equal
// neighbouring keys would pass it, and the first of them would be found.
constexpr bool IsSortedByKey()
{
    return std::is_sorted(std::begin(kBaseJobs), std::end(kBaseJobs),
        [](const auto& a, const auto& b) { return a.first < b.first; });
}
static_assert(IsSortedByKey());

constexpr int kNpcObjectKinds[] = { 1, 6, 12 };
constexpr int kSpecialHeadViews[] = { 331, 1931 };
// A look value that asks IsTopLayer for the robe of the own character.
constexpr int kOwnGarment = -1;

} // namespace

// A job without a row is its own base. For 4014 the search stops at that key and gives 4008; for
// 4015 it stops at the next key, 4022, which differs, so 4015 comes back. The end test must come
// before the entry is read.
int CClientState::GetBaseJob(int job)
{
    const auto found = std::lower_bound(std::begin(kBaseJobs), std::end(kBaseJobs), job,
        [](const std::pair<int, int>& entry, int key) { return entry.first < key; });
    return found != std::end(kBaseJobs) && found->first == job ? found->second : job;
}

// The tests run from top to bottom and the first set that holds the job decides; a job in none of
// them gets the general limit. A new job family needs its test here and in GetMaxJobLevel.
int CClientState::GetMaxBaseLevel(int job) const
{
    if (IsJobSet4054(job)) {
        return m_maxBaseLevel3rd;
    }
    if (IsJob4190To4193(job)) {
        return m_maxBaseLevelExtend2;
    }
    if (IsJobSet4211(job)) {
        return m_maxBaseLevelUpperJob;
    }
    if (IsDoramJob(job)) {
        return m_maxBaseLevelDoram;
    }
    return m_maxBaseLevel;
}

int CClientState::GetMaxJobLevel(int job) const
{
    if (IsJobSet23Only(job)) {
        return m_maxJobLevelSuperNovice;
    }
    // Single ids stand beside the range because these jobs share its limit without lying in it.
    if (InRange(job, 4008, 4022) || job == 24 || job == 25 || job == 4222 || job == 4228) {
        return m_maxJobLevel2nd;
    }
    if (job == 0 || job == 4001 || job == 4023) {
        return m_maxJobLevelNovice;
    }
    if (IsJobSet4054(job)) {
        return m_maxJobLevel3rd;
    }
    if (IsJobSet4211(job)) {
        return m_maxJobLevelUpperJob;
    }
    if (IsDoramJob(job)) {
        return m_maxJobLevelDoram;
    }
    // These jobs share the job level limit of the 4211 set, although GetMaxBaseLevel gives them a
    // base level limit of their own.
    if (IsJob4190To4193(job)) {
        return m_maxJobLevelUpperJob;
    }
    return m_maxJobLevelBase;
}

// Either sign is enough. An actor that isn't known has no object kind, and the job alone decides.
bool CClientState::IsNpcKindActor(int aid, int job) const
{
    const std::optional<SActorView> actor = GetActorByAid(aid);
    return (actor && IsNpcObjectKind(actor->objectKind)) || IsNpcJob(job);
}

bool CClientState::IsNpcObjectKind(int objectKind)
{
    return std::ranges::find(kNpcObjectKinds, objectKind) != std::end(kNpcObjectKinds);
}

// The first two arguments are unnamed because the answer depends on the third alone.
bool CClientState::IsSpecialHeadView(int, int, int third)
{
    return std::ranges::find(kSpecialHeadViews, third) != std::end(kSpecialHeadViews);
}

bool CClientState::IsPetAccessory(int itemId)
{
    bool accessory = false;
    // The order of the tests matters: the bridge must exist before the call, and the answer is
    // read only after the call has succeeded. A missing bridge or a failed call gives false.
    return m_luaBridge && m_luaBridge->Call("IsPetAccessory", "d>b", itemId, &accessory) && accessory;
}

bool CClientState::IsTopLayer(int lookValue)
{
    // The character drawing asks for every character on every frame.
    static CLuaAnswerCache<1, bool> answers;
    // Resolved before the cache is asked, so the answer is stored under the actual robe. If it
    // were stored under -1, a change of robe could bring back the answer for the old one.
    const int asked = lookValue == kOwnGarment ? m_robe : lookValue;
    CLuaBridge* lua = m_luaBridge.get();
    // The function passed in works out an answer by asking Lua; without a bridge or after a failed
    // call it gives false.
    return answers.Get(lua, { asked }, [&] {
        bool top = false;
        return lua && lua->Call("IsTopLayer", "d>b", asked, &top) && top;
    });
}
