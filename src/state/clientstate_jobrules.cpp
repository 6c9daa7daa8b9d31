// Job classifications: player and NPC ranges, shield sprites, the weapon types a job draws
// from its own sprites, and which weapons select the second attack motion.
#include "state/clientstate.h"

#include "appbase/clientinfo.h"
#include "state/clientstatehooks.h"
#include "state/optionbits.h"

#include <initializer_list>

namespace {

// An inclusive run of ids; a single id is {id, id}.
struct SSpan {
    // Both ends are stored as long long so that job ids and widened weapon values go through the
    // same comparison without narrowing.
    long long first;
    long long last;
};

using Spans = std::initializer_list<SSpan>;

// Scans the spans one by one with both ends inclusive, so their order is irrelevant and an empty
// list gives false. With { { 2, 3 }, { 9, 9 } }, the value 3 is found and 4 is not.
bool In(long long value, Spans spans)
{
    for (const SSpan& span : spans) {
        if (value >= span.first && value <= span.last) {
            return true;
        }
    }
    return false;
}

// A job group with the values that give true for it.
struct SJobRule {
    // A Spans is only a view of an array that belongs to the list it was first made from. The
    // tables are safe to hold them because they live at namespace scope; a rule filled from a
    // function's local list would dangle.
    Spans jobs;
    Spans values;
};

// An exclusion list, the opposite of the three lists below: for views from 2001 up, the jobs here
// have no shield sprite and other ids do.
const Spans kNoShieldAboveView2000 = { { 13, 13 }, { 21, 22 }, { 26, 30 }, { 4014, 4014 }, { 4022, 4022 },
    { 4036, 4036 }, { 4044, 4044 }, { 4050, 4052 }, { 4080, 4095 }, { 4109, 4112 }, { 4219, 4219 } };
const Spans kShieldView1 = { { 0, 0 }, { 2, 3 }, { 9, 9 }, { 11, 11 }, { 16, 16 }, { 19, 20 }, { 23, 23 },
    { 4001, 4001 }, { 4003, 4004 }, { 4010, 4010 }, { 4012, 4012 }, { 4017, 4017 }, { 4020, 4021 }, { 4023, 4023 },
    { 4025, 4026 }, { 4032, 4032 }, { 4034, 4034 }, { 4039, 4039 }, { 4042, 4043 }, { 4045, 4045 }, { 4055, 4056 },
    { 4061, 4062 }, { 4067, 4069 }, { 4074, 4076 }, { 4097, 4098 }, { 4103, 4105 }, { 4190, 4191 } };
const Spans kShieldViews1To4 = { { 1, 1 }, { 7, 7 }, { 14, 14 }, { 4002, 4002 }, { 4008, 4008 }, { 4015, 4015 },
    { 4024, 4024 }, { 4030, 4030 }, { 4037, 4037 }, { 4054, 4054 }, { 4060, 4060 }, { 4066, 4066 }, { 4073, 4073 },
    { 4096, 4096 }, { 4102, 4102 }, { 4218, 4218 }, { 4220, 4220 }, { 4252, 4252 } };
const Spans kShieldViews1To2 = { { 4, 6 }, { 8, 8 }, { 10, 10 }, { 12, 12 }, { 17, 18 }, { 4005, 4007 }, { 4009, 4009 },
    { 4011, 4011 }, { 4013, 4013 }, { 4018, 4019 }, { 4027, 4029 }, { 4031, 4031 }, { 4033, 4033 }, { 4035, 4035 },
    { 4040, 4041 }, { 4057, 4059 }, { 4063, 4065 }, { 4071, 4072 }, { 4078, 4079 }, { 4099, 4101 }, { 4107, 4108 } };

const Spans kJobSet4054 = { { 4054, 4112 }, { 4120, 4120 }, { 4127, 4127 }, { 4129, 4129 }, { 4132, 4133 },
    { 4140, 4140 }, { 4143, 4143 }, { 4148, 4148 }, { 4151, 4151 }, { 4173, 4180 }, { 4182, 4182 }, { 4197, 4198 },
    { 4201, 4202 }, { 4205, 4206 }, { 4208, 4209 } };

// The assassin jobs, whose weapon value may hold a pair of weapons.
const Spans kDualWeaponJobs
    = { { 12, 12 }, { 4013, 4013 }, { 4035, 4035 }, { 4059, 4059 }, { 4065, 4065 }, { 4101, 4101 } };

// The first row holding the job decides, so a job belongs in one row only. Job 13 accepts value 9
// through its 1 to 9 span, while job 21 stops at 8. Job 20 is in no row and gets the fallback of
// IsJobWeaponAllowed.
const SJobRule kJobWeapons[] = {
    { { { 1, 1 }, { 7, 7 }, { 13, 13 }, { 4002, 4002 }, { 4008, 4008 }, { 4014, 4014 }, { 4024, 4024 }, { 4030, 4030 },
          { 4036, 4036 }, { 4054, 4054 }, { 4060, 4060 }, { 4080, 4081 }, { 4088, 4096 }, { 4109, 4109 } },
        { { 1, 9 } } },
    { { { 14, 14 }, { 21, 21 }, { 4015, 4015 }, { 4022, 4022 }, { 4037, 4037 }, { 4044, 4044 }, { 4066, 4066 },
          { 4073, 4073 }, { 4082, 4083 }, { 4102, 4102 }, { 4110, 4110 } },
        { { 1, 8 } } },
    { { { 0, 0 }, { 23, 23 }, { 4001, 4001 }, { 4023, 4023 }, { 4045, 4045 }, { 4190, 4191 } },
        { { 1, 2 }, { 6, 6 }, { 8, 8 }, { 10, 10 }, { 23, 23 } } },
    { { { 18, 18 }, { 4019, 4019 }, { 4041, 4041 }, { 4071, 4071 }, { 4078, 4078 }, { 4107, 4107 } },
        { { 1, 2 }, { 6, 8 }, { 10, 10 }, { 23, 23 } } },
    { { { 5, 5 }, { 10, 10 }, { 4006, 4006 }, { 4011, 4011 }, { 4028, 4028 }, { 4033, 4033 }, { 4058, 4058 },
          { 4064, 4064 }, { 4086, 4087 }, { 4100, 4100 }, { 4112, 4112 } },
        { { 1, 2 }, { 6, 8 } } },
    { kDualWeaponJobs, { { 1, 2 }, { 6, 6 }, { 16, 16 }, { 25, 30 } } },
    { { { 16, 16 }, { 4017, 4017 }, { 4039, 4039 }, { 4067, 4067 }, { 4074, 4074 }, { 4103, 4103 } },
        { { 1, 2 }, { 10, 10 }, { 15, 15 }, { 23, 23 } } },
    { { { 6, 6 }, { 17, 17 }, { 4007, 4007 }, { 4018, 4018 }, { 4029, 4029 }, { 4040, 4040 }, { 4072, 4072 },
          { 4079, 4079 }, { 4108, 4108 } },
        { { 1, 2 }, { 11, 11 } } },
    { { { 2, 2 }, { 9, 9 }, { 4003, 4003 }, { 4010, 4010 }, { 4025, 4025 }, { 4032, 4032 }, { 4049, 4049 },
          { 4055, 4055 }, { 4061, 4061 }, { 4097, 4097 }, { 4227, 4227 }, { 4240, 4240 }, { 4242, 4242 } },
        { { 1, 1 }, { 10, 10 }, { 23, 23 } } },
    { { { 3, 3 }, { 11, 11 }, { 4004, 4004 }, { 4012, 4012 }, { 4026, 4026 }, { 4034, 4034 }, { 4056, 4056 },
          { 4062, 4062 }, { 4084, 4085 }, { 4098, 4098 }, { 4111, 4111 } },
        { { 1, 1 }, { 11, 11 } } },
    { { { 19, 19 }, { 4020, 4020 }, { 4042, 4042 }, { 4068, 4068 }, { 4075, 4075 }, { 4104, 4104 } },
        { { 1, 1 }, { 11, 11 }, { 13, 13 } } },
    { { { 15, 15 }, { 4016, 4016 }, { 4038, 4038 }, { 4070, 4070 }, { 4077, 4077 }, { 4106, 4106 } },
        { { 8, 8 }, { 10, 10 }, { 12, 12 }, { 23, 23 } } },
    { { { 8, 8 }, { 4009, 4009 }, { 4031, 4031 }, { 4057, 4057 }, { 4063, 4063 }, { 4099, 4099 } },
        { { 8, 8 }, { 10, 10 }, { 15, 15 }, { 23, 23 } } },
    { { { 4, 4 }, { 4005, 4005 }, { 4027, 4027 } }, { { 8, 8 }, { 10, 10 }, { 23, 23 } } },
    { { { 24, 24 }, { 4228, 4228 } }, { { 17, 21 } } },
    { { { 4047, 4048 }, { 4226, 4226 }, { 4238, 4239 }, { 4241, 4241 }, { 4243, 4244 } }, { { 15, 15 } } },
    { { { 25, 25 }, { 4222, 4222 } }, { { 22, 22 } } },
};

// A job group of the attack-motion rule; variant -1 means any variant.
struct SMotionRule {
    Spans jobs;
    int variant;
    Spans types;
};

// Shared by two rows of kSecondMotion, one for each variant, so a job added here changes both.
const Spans kNoviceJobs = { { 0, 0 }, { 23, 23 }, { 4001, 4001 }, { 4023, 4023 }, { 4045, 4045 }, { 4190, 4191 } };
const Spans kWizardJobs = { { 9, 9 }, { 4010, 4010 }, { 4032, 4032 }, { 4049, 4049 }, { 4055, 4055 }, { 4061, 4061 },
    { 4097, 4097 }, { 4227, 4227 }, { 4240, 4240 }, { 4242, 4242 } };
// The archer jobs take the second motion for every type but the bow.
const Spans kArcherJobs = { { 3, 3 }, { 4004, 4004 }, { 4026, 4026 } };
// Used in two opposite ways: the archer jobs take the second motion for everything except this
// type, while one row of kSecondMotion takes it for this type alone.
constexpr int kBowType = 11;

// A row counts only when job, variant and type all match, so one job may appear in several rows.
// Job 0 with type 1 matches for variant 0; for variant 1 its other row lists 2 to 3, 6 to 10 and
// 23, so the answer is false.
const SMotionRule kSecondMotion[] = {
    { { { 1, 1 }, { 7, 7 }, { 13, 14 }, { 21, 21 }, { 4002, 4002 }, { 4008, 4008 }, { 4014, 4015 }, { 4022, 4022 },
          { 4024, 4024 }, { 4030, 4030 }, { 4036, 4037 }, { 4044, 4044 }, { 4054, 4054 }, { 4060, 4060 },
          { 4066, 4066 }, { 4073, 4073 }, { 4080, 4083 }, { 4088, 4096 }, { 4102, 4102 }, { 4109, 4110 },
          { 4252, 4252 } },
        -1, { { 4, 5 } } },
    { { { 10, 10 }, { 18, 18 }, { 4011, 4011 }, { 4019, 4019 }, { 4033, 4033 }, { 4041, 4041 }, { 4058, 4058 },
          { 4064, 4064 }, { 4071, 4071 }, { 4078, 4078 }, { 4086, 4087 }, { 4100, 4100 }, { 4107, 4107 },
          { 4112, 4112 } },
        -1, { { 2, 2 }, { 6, 8 } } },
    { { { 16, 16 }, { 4017, 4017 }, { 4039, 4039 }, { 4067, 4067 }, { 4074, 4074 }, { 4103, 4103 } }, -1,
        { { 5, 5 }, { 10, 10 }, { 15, 15 }, { 23, 23 } } },
    { kDualWeaponJobs, -1, { { 16, 16 }, { 25, 30 } } },
    { { { 24, 24 }, { 4215, 4215 }, { 4228, 4229 } }, -1, { { 18, 21 } } },
    { { { 15, 15 }, { 4016, 4016 }, { 4038, 4038 }, { 4070, 4070 }, { 4077, 4077 }, { 4106, 4106 } }, -1,
        { { 0, 0 }, { 12, 12 } } },
    { { { 6, 6 }, { 11, 11 }, { 17, 17 }, { 19, 20 }, { 4007, 4007 }, { 4012, 4012 }, { 4018, 4018 }, { 4020, 4021 },
          { 4029, 4029 }, { 4034, 4034 }, { 4040, 4040 }, { 4042, 4043 }, { 4056, 4056 }, { 4062, 4062 },
          { 4068, 4069 }, { 4072, 4072 }, { 4075, 4076 }, { 4079, 4079 }, { 4084, 4085 }, { 4098, 4098 },
          { 4104, 4105 }, { 4108, 4108 }, { 4111, 4111 } },
        -1, { { kBowType, kBowType } } },
    { { { 8, 8 }, { 4009, 4009 }, { 4031, 4031 }, { 4057, 4057 }, { 4063, 4063 }, { 4099, 4099 } }, -1,
        { { 15, 15 } } },
    { { { 25, 25 }, { 4222, 4222 } }, -1, { { 22, 22 } } },
    { { { 2, 2 }, { 5, 5 }, { 4003, 4003 }, { 4006, 4006 }, { 4025, 4025 }, { 4028, 4028 } }, -1, { { 1, 1 } } },
    { kNoviceJobs, 0, { { 1, 1 } } },
    { kNoviceJobs, 1, { { 2, 3 }, { 6, 10 }, { 23, 23 } } },
    { kWizardJobs, 0, { { 10, 10 }, { 23, 23 } } },
    { kWizardJobs, 1, { { 1, 1 } } },
};

// Asks the installed hook for the item's class. Without a hook the result is 0, which also keeps
// UsesSecondAttackMotion from treating the high half as a second weapon.
int ItemViewClass(int itemId)
{
    const auto hook = ClientStateHooks().itemViewClass;
    return hook ? hook(itemId) : 0;
}

} // namespace

// Walks to the terminating zero and stops at the first byte with its top bit set, such as 0xC3. An
// empty string gives true; the pointer is read at once, so it must not be null.
bool IsAsciiText(const char* text)
{
    for (; *text != '\0'; ++text) {
        if ((static_cast<unsigned char>(*text) & 0x80U) != 0) {
            return false;
        }
    }
    return true;
}

bool CClientState::IsPcJob(int job)
{
    // The unsigned cast turns negative ids into huge numbers, so -1 becomes 4294967295 and fails
    // both ranges without a separate test for below zero.
    const auto id = static_cast<std::uint32_t>(job);
    return id <= 30 || (id >= 4001 && id <= 5999);
}

bool CClientState::IsNpcJob(int job)
{
    // The borders are exact: 44, 1000, 10000 and 19999 all give false.
    return (job >= 45 && job <= 999) || (job >= 10001 && job <= 19998);
}

bool CClientState::IsMonsterJob(int job)
{
    return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999);
}

bool CClientState::IsJobSet4054(int job)
{
    return In(job, kJobSet4054);
}

bool CClientState::HasShieldSprite(int job, int shieldView)
{
    // High views are settled here by exclusion, so a job in no list still gets true: job 5000 has
    // a sprite for view 2001 but not for view 1.
    if (shieldView >= 2001) {
        return !In(job, kNoShieldAboveView2000);
    }
    // Each list answers at once for its jobs, so a job in two lists would follow the earlier one.
    // No list accepts a view above 4, which makes 0 and 5 to 2000 false for every job.
    if (In(job, kShieldView1)) {
        return shieldView == 1;
    }
    if (In(job, kShieldViews1To4)) {
        return shieldView >= 1 && shieldView <= 4;
    }
    if (In(job, kShieldViews1To2)) {
        return shieldView == 1 || shieldView == 2;
    }
    return false;
}

bool CClientState::IsJobWeaponAllowed(int job, std::uint64_t weapon)
{
    // These three jobs accept any weapon value, even one with upper bits set, because they return
    // before the value is examined.
    if (job >= 4050 && job <= 4052) {
        return true;
    }
    // Compared on all 64 bits: a value with upper bits set is never a listed type.
    const auto value = weapon > 0xFFFFU ? -1LL : static_cast<long long>(weapon);
    for (const SJobRule& rule : kJobWeapons) {
        if (In(job, rule.jobs)) {
            // Returning here, match or not, ends the search: a job with a row never reaches the
            // fallback below.
            return In(value, rule.values);
        }
    }
    // Jobs without a row accept only value 1, compared on the full 64 bits.
    return weapon == 1;
}

// Reduces the weapon argument to one type, then tests that type against the job rules. The
// argument is either a plain type below 105 or item ids, with the first in the low 32 bits and a
// second in the high 32 bits.
bool CClientState::UsesSecondAttackMotion(int job, int variant, std::uint64_t weapon)
{
    constexpr std::int64_t kFirstItemId = 105;
    const auto low = static_cast<int>(static_cast<std::uint32_t>(weapon));
    int type = low;
    // The comparison is signed, so a value with bit 63 set counts as negative and its low half is
    // used as a type. Any other value with a nonzero high half is far above 105 and is read as
    // item ids.
    if (static_cast<std::int64_t>(weapon) >= kFirstItemId) {
        const auto high = static_cast<int>(static_cast<std::uint32_t>(weapon >> 32));
        // The pair class needs both a dual-weapon job and a high half with a positive class.
        // Otherwise the high half is ignored and the low item alone gives the type.
        if (In(job, kDualWeaponJobs) && ItemViewClass(high) > 0) {
            type = GetWeaponPairClass(low, high);
        } else {
            type = ItemViewClass(low);
        }
    }
    // The rules compare the mapped id, not the raw type, so the spans in kSecondMotion must be
    // written in the values GetRealWeaponId returns.
    const int t = GetRealWeaponId(type);
    // Archer jobs return here and never reach the table, so a row added there for job 3 would have
    // no effect.
    if (In(job, kArcherJobs)) {
        return t != kBowType;
    }
    for (const SMotionRule& rule : kSecondMotion) {
        if (In(job, rule.jobs) && (rule.variant == -1 || rule.variant == variant) && In(t, rule.types)) {
            return true;
        }
    }
    return false;
}

bool CClientState::IsPrivilegedFeature(int feature) const
{
    // The feature number is tested first, so the account is looked up only for feature 7; every
    // other number gives false.
    return feature == 7 && IsPrivilegedAid(static_cast<std::uint32_t>(m_accountId));
}

bool CClientState::IsSpecialServerMode()
{
    const auto hook = ClientStateHooks().specialServerMode;
    // With no hook installed the mode counts as off.
    return hook && hook();
}

bool CClientState::HasEdgeBlank(std::string_view text)
{
    // Empty text counts as having an edge blank. It must be tested first, because front() and
    // back() are undefined on an empty view. Only the space character matters, so a leading tab
    // gives false.
    return text.empty() || text.front() == ' ' || text.back() == ' ';
}
