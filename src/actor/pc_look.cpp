/*
 * Turns look values into the action and sprite resources of the nine layers. A layer setter stores
 * its value, asks for two file names built from job, sex and that value, and hands them to
 * LoadLayer; SetLayerAct and SetLayerSpr then swap the resource, after replacing the name for
 * operator accounts. SetLook and SetLookWithOption run the setters in sequence and store base job,
 * sex and hair style first, because the later lookups read them. Option bits, the costume flag and
 * riding can change the display job and with it the body, and they decide whether weapon and
 * shield are shown.
 */
#include "actor/pc.h"

#include "actor/actormsg.h"
#include "actor/heldresource.h"
#include "actor/isoneof.h"
#include "actor/overheadwindow.h"

#include "3dlib/actres.h"
#include "3dlib/characterrender.h"
#include "3dlib/sprres.h"
#include "3dlib/uiresourcemgr.h"
#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/optionbits.h"

#include <algorithm>

namespace {

constexpr int kMaxAttackSpeed = 432;
constexpr int kActKind = 0;
constexpr int kSprKind = 1;

bool Between(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool IsDualWieldJob(int job)
{
    return IsOneOf(job, { 12, 4013, 4035, 4059, 4065, 4101 });
}

bool IsMountedGlowJob(int job)
{
    return IsOneOf(job, { 4046, 4047, 4048, 4225, 4226, 4238, 4239, 4241, 4243, 4244 });
}

// The weapon classes that carry a glow layer.
bool HasGlowClass(int weaponClass)
{
    return Between(weaponClass, 1, 7) || Between(weaponClass, 16, 18) || Between(weaponClass, 25, 30);
}

bool Exists(const std::string& name)
{
    return !name.empty() && InstanceCResMgr().IsExistFromString(name);
}

// Operator accounts wear one fixed body and sword whatever their look; the accounts of the
// second operator set wear a set of their own. By set, sex 0 or 1, body or sword, .Spr or .Act.
constexpr const char* kOperatorLayerNames[2][2][2][2] = {
    {
        { { "인간족\\몸통\\여\\운영자_여.Spr", "인간족\\몸통\\여\\운영자_여.Act" },
            { "인간족\\운영자\\운영자_여_검.Spr", "인간족\\운영자\\운영자_여_검.Act" } },
        { { "인간족\\몸통\\남\\운영자_남.Spr", "인간족\\몸통\\남\\운영자_남.Act" },
            { "인간족\\운영자\\운영자_남_검.Spr", "인간족\\운영자\\운영자_남_검.Act" } },
    },
    {
        { { "인간족\\몸통\\여\\운영자2_여.Spr", "인간족\\몸통\\여\\운영자2_여.Act" },
            { "인간족\\운영자\\운영자2_여_검.Spr", "인간족\\운영자\\운영자2_여_검.Act" } },
        { { "인간족\\몸통\\남\\운영자2_남.Spr", "인간족\\몸통\\남\\운영자2_남.Act" },
            { "인간족\\운영자\\운영자2_남_검.Spr", "인간족\\운영자\\운영자2_남_검.Act" } },
    },
};

const char* OperatorLayerName(int layer, int sex, bool act, bool secondSet)
{
    if (layer != CPc::kBody && layer != CPc::kWeapon) {
        return "";
    }
    return kOperatorLayerNames[secondSet ? 1 : 0][sex == 1 ? 1 : 0][layer == CPc::kWeapon ? 1 : 0][act ? 1 : 0];
}

// An empty layer gives an empty name, which a layer setter takes as a request for an empty layer.
std::string ResourceName(const CRes* res)
{
    return res ? std::string(res->GetName()) : std::string();
}

} // namespace

CPc::CPc()
{
    m_effectGate = 1;
    m_guildId = 0;
}

CPc::~CPc()
{
    for (int layer = 0; layer < kLayerCount; ++layer) {
        EmptyLayer(layer);
    }
    PostDeleteBySerial(m_hpBar);
}

// For example 4013 gives 63, while 12 and 3950 stay as they are.
int CPc::WeaponJobKey(int displayJob)
{
    return displayJob > 3950 ? displayJob - 3950 : displayJob;
}

// Whether one of the first seven tests of the display job applies (a job that equals its
// costume body still counts). Test 6 (the costume flag) looks at bit 15 of the actor's own
// word, the others at the word's.
bool CPc::IsCostumeOption(int option) const
{
    const auto word = std::uint32_t(option);
    if (IsOptionBitSet(word, 12)) {
        return true;
    }
    if (!IsOptionBitSet(word, 15)
        && (IsOptionBitSet(word, 16) || IsOptionBitSet(word, 18) || IsOptionBitSet(word, 27)
            || IsOptionBitSet(word, 28))) {
        return true;
    }
    if (m_costumeFlag == 1 && !IsOptionBitSet(std::uint32_t(m_option), 15)) {
        return true;
    }
    return m_riding != 0;
}

// The order of the tests is a ranking, and SetBody walks the same one to choose the body file, so
// a change here needs the same change there.
int CPc::LookDisplayJob(int option) const
{
    const auto word = std::uint32_t(option);
    if (IsOptionBitSet(word, 12)) {
        return 22;
    }
    if (!IsOptionBitSet(word, 15)) {
        // The first matching pair wins: with bits 16 and 27 set the result is 26. Bit 15 switches
        // these four off, but not bit 12 above.
        for (const auto& [bit, job] : { std::pair { 16, 26 }, { 18, 27 }, { 27, 28 }, { 28, 29 } }) {
            if (IsOptionBitSet(word, bit)) {
                return job;
            }
        }
    }
    if (m_costumeFlag == 1 && !IsOptionBitSet(std::uint32_t(m_option), 15)) {
        return 30;
    }
    return m_riding ? CClientState::GetRobeJob(m_baseJob) : m_baseJob;
}

void CPc::SetLook(int job, int sex, int hairStyle, int weapon, int leftHand, int bottom, int top, int middle,
    int shield, int headPalette, int bodyPalette)
{
    m_baseJob = job;
    m_sex = sex & 1;
    m_hairStyle = hairStyle;
    m_weapon = weapon;
    m_leftHand = leftHand;
    m_bottomAccessory = bottom;
    m_topAccessory = top;
    m_midAccessory = middle;
    m_shield = shield;
    m_headPalette = headPalette;
    m_usePalette = bodyPalette;
    SetJob(job);
    SetJob(LookDisplayJob(m_option));
    SetHead(hairStyle);
    SetWeaponByClass(weapon, leftHand);
    SetBottomAccessory(bottom);
    SetTopAccessory(top);
    SetMidAccessory(middle);
    SetShield(shield);
    UpdateImfName();
    UpdateHeadPalette();
    SetBodyPalette(bodyPalette);
    UpdateBodyPalette();
}

void CPc::SetLookWithOption(int job, int sex, int hairStyle, int weapon, int leftHand, int bottom, int top, int middle,
    int headPalette, int bodyPalette, int option)
{
    m_baseJob = job;
    m_sex = sex & 1;
    m_hairStyle = hairStyle;
    m_weapon = weapon;
    m_bottomAccessory = bottom;
    m_topAccessory = top;
    m_midAccessory = middle;
    m_leftHand = leftHand;
    m_headPalette = headPalette;
    // A left-hand item counts as a shield only when its view class is below 0; otherwise the
    // shield is 0.
    m_shield = CClientState::GetItemViewClass(leftHand) < 0 ? leftHand : 0;
    // Without a costume, palette values below 2 are replaced by a default for the job: job 4002
    // gets 1 and job 12 gets 0, while palette 5 is kept.
    if (bodyPalette < 2 && m_costume == 0) {
        bodyPalette = Between(job, 4001, 4007) ? 1 : 0;
    }
    m_usePalette = bodyPalette;
    SetJob(LookDisplayJob(option));
    SetHead(hairStyle);
    const bool plain = !IsCostumeOption(option);
    // While a costume state or riding applies, weapon and shield are only stored, and their layers
    // are not touched.
    if (plain) {
        // For a job that does not dual-wield, SetWeapon is given 0 and also writes it to
        // m_leftHand; a shield item stays available in m_shield.
        SetWeapon(weapon, IsDualWieldJob(GetDisplayJob()) ? leftHand : 0);
    }
    SetBottomAccessory(bottom);
    SetTopAccessory(top);
    SetMidAccessory(middle);
    if (plain) {
        SetShield(m_shield);
    }
    UpdateImfName();
    UpdateHeadPalette();
    UpdateBodyPalette();
}

void CPc::SetBody(int displayJob)
{
    // The listed jobs are tied to one sex, so a mismatched m_sex is corrected before it goes into
    // the file names.
    if (m_sex == 0 && IsOneOf(displayJob, { 19, 4020, 4042, 4068, 4075 })) {
        m_sex = 1;
    } else if (m_sex == 1 && IsOneOf(displayJob, { 20, 4021, 4043, 4069, 4076 })) {
        m_sex = 0;
    }
    m_shadowScale = g_clientState.GetNpcLocationRadius(displayJob, m_riding == 1 ? 1 : 0);
    std::string act;
    std::string spr;
    const int disguise = GetDisguiseJob();
    if (disguise >= 1) {
        act = g_clientState.GetMonsterActName(disguise);
        spr = g_clientState.GetMonsterSprName(disguise);
    } else {
        const auto word = std::uint32_t(m_option);
        const bool bit15 = IsOptionBitSet(word, 15);
        // Tests the actor's own option word in the order LookDisplayJob uses; 0 stands for no
        // costume body. A disguise has already been handled and wins over all of these.
        int costumeJob = 0;
        if (IsOptionBitSet(word, 12) || displayJob == 22) {
            costumeJob = 22;
        } else if (!bit15 && IsOptionBitSet(word, 16)) {
            costumeJob = 26;
        } else if (!bit15 && IsOptionBitSet(word, 18)) {
            costumeJob = 27;
        } else if (!bit15 && IsOptionBitSet(word, 27)) {
            costumeJob = 28;
        } else if (!bit15 && IsOptionBitSet(word, 28)) {
            costumeJob = 29;
        } else if (!bit15 && m_costumeFlag == 1) {
            costumeJob = 30;
        }
        // Costume 22 is looked up by base job through the UI resource manager. Without that
        // manager both names stay empty.
        if (costumeJob == 22) {
            if (g_UIResourceMgr) {
                act = g_UIResourceMgr->GetBodyNameByKey(kActKind, m_baseJob, 22, m_sex, 0);
                spr = g_UIResourceMgr->GetBodyNameByKey(kSprKind, m_baseJob, 22, m_sex, 0);
            }
        } else if (costumeJob != 0) {
            act = g_clientState.GetBodyActName(costumeJob, m_sex, 0, 0);
            spr = g_clientState.GetBodySprName(costumeJob, m_sex, 0, 0);
        } else {
            const int job = m_riding ? CClientState::GetRobeJob(displayJob) : displayJob;
            act = g_clientState.GetBodyActName(job, m_sex, m_costume, 0);
            spr = g_clientState.GetBodySprName(job, m_sex, m_costume, 0);
        }
    }
    LoadLayer(kBody, act, spr);
    // The names are read back from the held resources, so they tell what was really loaded: empty
    // for a missing file, the replaced name for an operator account.
    SetActName(ResourceName(m_layerAct[kBody]));
    SetSprName(ResourceName(m_layerSpr[kBody]));
}

// Uses m_baseJob rather than the display job, so a costume or mount does not change the head. The
// lookup takes the style by pointer and can change it, so the local copy is reset before the
// second lookup.
void CPc::SetHead(int hairStyle)
{
    m_hairStyle = hairStyle;
    int head = hairStyle;
    const std::string act = g_clientState.GetHeadActName(m_baseJob, m_sex, &head);
    head = hairStyle;
    LoadLayer(kHead, act, g_clientState.GetHeadSprName(m_baseJob, m_sex, &head));
}

// The head-gear lookups read m_hairStyle, so the hair style must be set before any of the three
// gears.
void CPc::SetBottomAccessory(int item)
{
    m_bottomAccessory = item;
    const int job = GetDisplayJob();
    LoadLayer(kBottom, g_clientState.GetAccessoryActName(job, m_sex, m_hairStyle, item),
        g_clientState.GetAccessorySprName(job, m_sex, m_hairStyle, item));
}

void CPc::SetTopAccessory(int item)
{
    m_topAccessory = item;
    const int job = GetDisplayJob();
    LoadLayer(kTop, g_clientState.GetAccessoryActName(job, m_sex, m_hairStyle, item),
        g_clientState.GetAccessorySprName(job, m_sex, m_hairStyle, item));
    // Effect 678 stands for its group: when it is present, 678 to 680 are stopped along with the
    // change of gear.
    if (HasEffect(678)) {
        for (const int effect : { 678, 679, 680 }) {
            SendMsg(this, AMSG_EFFECT_STOP, effect, 0, 0, 0);
        }
    }
}

void CPc::SetMidAccessory(int item)
{
    m_midAccessory = item;
    const int job = GetDisplayJob();
    LoadLayer(kMiddle, g_clientState.GetAccessoryActName(job, m_sex, m_hairStyle, item),
        g_clientState.GetAccessorySprName(job, m_sex, m_hairStyle, item));
}

// The value is stored even while riding, when the layer is emptied, so that SetRiding(0) can load
// it again.
void CPc::SetShield(int shield)
{
    m_shield = shield;
    if (m_riding) {
        EmptyLayer(kShield);
        return;
    }
    const int job = GetDisplayJob();
    LoadLayer(kShield, g_clientState.GetShieldActName(job, m_sex, shield),
        g_clientState.GetShieldSprName(job, m_sex, shield));
}

// The flag must be set first, because SetShield reads it. Body and weapon are not reloaded here.
void CPc::SetRiding(int flag)
{
    m_riding = flag;
    SetShield(m_shield);
}

void CPc::SetWeaponByClass(int weaponClass, int leftHand)
{
    m_weapon = weaponClass;
    m_leftHand = leftHand;
    const int key = WeaponJobKey(GetDisplayJob());
    // A class the job draws no weapon of (a weapon in the left hand included) shows none; a
    // missing weapon file leaves only the weapon layer empty.
    if (!CClientState::IsJobWeaponAllowed(GetDisplayJob(), std::uint64_t(GetWeapons()))) {
        EmptyLayer(kWeapon);
        EmptyLayer(kGlow);
        return;
    }
    LoadLayer(kWeapon, g_clientState.GetPlainLayerActName(key, m_sex, weaponClass, -1),
        g_clientState.GetPlainLayerSprName(key, m_sex, weaponClass, -1));
    // Glow needs an empty left hand and a fitting class; otherwise the previous glow is cleared so
    // that it does not stay with the new weapon.
    if (leftHand == 0 && HasGlowClass(weaponClass)) {
        LoadLayer(kGlow, g_clientState.GetGlowLayerActName(key, m_sex, weaponClass, -1, 0),
            g_clientState.GetGlowLayerSprName(key, m_sex, weaponClass, -1, 0));
    } else {
        EmptyLayer(kGlow);
    }
}

void CPc::SetWeapon(int weapon, int leftHand)
{
    m_weapon = weapon;
    m_leftHand = leftHand;
    const int display = GetDisplayJob();
    const int key = WeaponJobKey(display);
    const auto word = std::uint32_t(m_option);
    // In these states only the two fields change; the weapon and glow layers are left as they are.
    if (m_riding || IsOptionBitSet(word, 12) || IsOptionBitSet(word, 16) || IsOptionBitSet(word, 18)
        || IsOptionBitSet(word, 27) || IsOptionBitSet(word, 28) || m_costumeFlag == 1) {
        return;
    }
    // Clearing both first means that the early returns below leave nothing of the former weapon
    // behind.
    EmptyLayer(kWeapon);
    EmptyLayer(kGlow);
    const auto glow = [&](int weaponClass, int item, int kind) {
        LoadLayer(kGlow, g_clientState.GetGlowLayerActName(key, m_sex, weaponClass, item, kind),
            g_clientState.GetGlowLayerSprName(key, m_sex, weaponClass, item, kind));
    };
    // These jobs get a glow layer of class 0 and no weapon layer; the mounted jobs below do the
    // same with glow kind 1.
    if (IsOneOf(display, { 4084, 4085, 4086, 4087, 4111, 4112 })) {
        glow(0, -1, 0);
        return;
    }
    if (IsMountedGlowJob(display)) {
        glow(0, -1, 1);
        return;
    }
    if (weapon == 0 && leftHand == 0) {
        return;
    }
    // A left-hand item with a view class of at least 1 is a second weapon. The pair shares one
    // class, and its sprite is looked up by that class with item -1, not by either item.
    if (CClientState::GetItemViewClass(leftHand) >= 1) {
        int weaponClass = DualWieldClass(weapon, leftHand);
        if (IsDualWieldJob(display) && IsOneOf(weaponClass, { 0, 7, 8 })) {
            weaponClass = 2;
        }
        LoadLayer(kWeapon, g_clientState.GetPlainLayerActName(key, m_sex, weaponClass, -1),
            g_clientState.GetPlainLayerSprName(key, m_sex, weaponClass, -1));
        if (HasGlowClass(weaponClass)) {
            glow(weaponClass, -1, 0);
        }
        return;
    }
    int weaponClass = CClientState::GetItemViewClass(weapon);
    // The item's own sprite is tried under its true class first, then the sprite of the mapped
    // class. For display job 6 and an item of class 7 without a file of its own, the class becomes
    // 2 and the class 2 sprite is shown if it exists.
    const std::string itemAct = g_clientState.GetPlainLayerActName(key, m_sex, weaponClass, weapon);
    if (Exists(itemAct)) {
        LoadLayer(kWeapon, itemAct, g_clientState.GetPlainLayerSprName(key, m_sex, weaponClass, weapon));
        weaponClass = WeaponClassForSprite(weaponClass);
    } else {
        // Without a sprite of its own, an item shows neither weapon nor glow in these cases: no
        // usable class, item 1599, or class 12 for the listed jobs.
        if (weaponClass == -1 || weaponClass == 0 || weapon == 1599
            || (weaponClass == 12 && IsOneOf(display, { 8, 4009, 4031, 4057, 4063, 4099 }))) {
            return;
        }
        weaponClass = WeaponClassForSprite(weaponClass);
        const std::string classAct = g_clientState.GetPlainLayerActName(key, m_sex, weaponClass, -1);
        if (Exists(classAct)) {
            LoadLayer(kWeapon, classAct, g_clientState.GetPlainLayerSprName(key, m_sex, weaponClass, -1));
        }
    }
    // The glow follows the mapped class: the item's own glow first, else the class glow. It is
    // tried even when no weapon file was found.
    if (Exists(g_clientState.GetGlowLayerActName(key, m_sex, weaponClass, weapon, 0))) {
        glow(weaponClass, weapon, 0);
    } else if (Exists(g_clientState.GetGlowLayerActName(key, m_sex, weaponClass, -1, 0))) {
        glow(weaponClass, -1, 0);
    }
}

int CPc::DualWieldClass(int weapon, int leftHand)
{
    return CClientState::GetWeaponPairClass(weapon, leftHand);
}

// For example class 5 becomes 10 for job 2, and class 6 becomes 1 for job 17 but stays 6 for job
// 12.
int CPc::WeaponClassForSprite(int weaponClass) const
{
    const int job = GetDisplayJob();
    if (IsOneOf(job, { 2, 9, 16, 4003, 4010, 4017, 4025, 4032, 4039 })) {
        return weaponClass == 5 ? 10 : weaponClass;
    }
    if (IsOneOf(job, { 6, 4007, 4029 })) {
        return IsOneOf(weaponClass, { 6, 7, 8 }) ? 2 : weaponClass;
    }
    if (IsOneOf(job, { 12, 17, 4013, 4018, 4035, 4040, 4059, 4065, 4072, 4079, 4101, 4108 })) {
        if (weaponClass == 7 || weaponClass == 8) {
            return 2;
        }
        if (weaponClass == 6 && IsOneOf(job, { 17, 4018, 4040 })) {
            return 1;
        }
    }
    return weaponClass;
}

void CPc::UpdateImfName()
{
    m_imfName = g_clientState.GetImfName(GetDisplayJob(), m_sex, m_hairStyle);
}

void CPc::SetHeadPalette(int index)
{
    m_headPalette = index;
    UpdateHeadPalette();
}

// Index 0 leaves the name as it was.
void CPc::UpdateHeadPalette()
{
    if (m_headPalette != 0) {
        m_headPaletteName = g_clientState.GetHeadPaletteName(m_hairStyle, m_baseJob, m_sex, m_headPalette);
    }
}

void CPc::SetBodyPalette(int index)
{
    // An index of 2 or more, or a costume, keeps the value given. Otherwise jobs 4001 to 4022 are
    // compared directly and others through their original job: 4007 gives 1 and 4008 gives 0.
    if (index < 2 && m_costume == 0) {
        const int job = GetDisplayJob();
        if (Between(job, 4001, 4022)) {
            index = Between(job, 4001, 4007) ? 1 : 0;
        } else {
            index = Between(CClientState::GetOriginalJob(job), 4001, 4007) ? 1 : 0;
        }
    }
    m_usePalette = index;
    UpdateBodyPalette();
}

void CPc::UpdateBodyPalette()
{
    if (m_usePalette == 0) {
        return;
    }
    int job = GetDisplayJob();
    // The riding job goes into the palette name only with a costume or for a Doram job; other
    // riders keep the palette of the display job.
    if (m_riding && (m_costume > 0 || CClientState::IsDoramJob(job))) {
        job = CClientState::GetRobeJob(job);
    }
    m_paletteName = g_clientState.GetBodyPaletteName(job, m_sex, m_usePalette, m_costume, 0);
}

// The weapon takes the low 32 bits and the left hand the high ones, so weapon 2 with left hand 1
// gives 4294967298. Going through uint32 stops a negative weapon from spreading its sign bits over
// the left hand.
std::int64_t CPc::GetWeapons() const
{
    return std::int64_t(std::uint64_t(std::uint32_t(m_weapon)) | std::uint64_t(std::uint32_t(m_leftHand)) << 32);
}

void CPc::SetAttackSpeed(int value)
{
    // m_weapon holds a class after SetWeaponByClass and an item number after SetWeapon; values up
    // to 105 are taken as a class.
    const int weaponClass = m_weapon <= 105 ? m_weapon : CClientState::GetItemViewClass(m_weapon);
    if (weaponClass != 11) {
        value = std::min(value, kMaxAttackSpeed);
    }
    // A value of 216 gives 0.5. The cap makes 864 count as 432, a factor of 1, except for class
    // 11, where it gives 2.
    m_speedFactor = value > 0 ? float(value) / float(kMaxAttackSpeed) : 1.0f;
}

// The new value is stored after the message, so whatever handles the message still sees the old
// one.
void CPc::SetStandingValue(int value)
{
    if (value < 0) {
        SendMsg(this, AMSG_EMOTION, 34, 0, 0, 0);
    } else {
        SendMsg(this, AMSG_WORLD_REMOVE_MARK, 0, 0, 0, 0);
    }
    m_standingValue = value;
}

void CPc::SetStanding(int value, int extra)
{
    SetStandingValue(value);
    m_standingExtra = extra;
}

// Only the masked bits change: word 5 with mask 4 switched off becomes 1.
void CPc::SetHatEffectBit(std::uint32_t mask, bool on)
{
    const auto word = std::uint32_t(m_standingExtra);
    m_standingExtra = std::int32_t(on ? word | mask : word & ~mask);
}

void CPc::SetRobe(int robe, int skip)
{
    if (m_robe == robe || skip != 0) {
        return;
    }
    m_robe = robe;
    m_helmRobe = CCharacterRender::IsHelmRobe(robe, false) ? 1 : 0;
    // Only a head-gear robe is looked up for layer 8 under its own number; for another robe item 0
    // is used here, and DrawRobe draws the robe itself.
    const int item = m_helmRobe ? robe : 0;
    const int job = GetDisplayJob();
    LoadLayer(kRobeLayer, g_clientState.GetAccessoryActName(job, m_sex, m_hairStyle, item),
        g_clientState.GetAccessorySprName(job, m_sex, m_hairStyle, item));
}

// Without reload only the field changes, and the body keeps its files until the next SetBody.
void CPc::SetCostume(int costume, int reload)
{
    m_costume = costume;
    if (reload) {
        SetBody(GetDisplayJob());
        UpdateBodyPalette();
    }
}

// The replacement ignores the given name, even an empty one, so for an operator account EmptyLayer
// on the weapon layer puts the fixed sword there. The glow has no entry in the table and gets an
// empty name.
std::string CPc::OperatorName(int layer, const std::string& name, bool act) const
{
    if ((layer == kBody || layer == kWeapon || layer == kGlow) && IsOperatorAid(std::uint32_t(m_gid))) {
        return OperatorLayerName(layer, m_sex, act, IsKoreanOperatorAid(std::uint32_t(m_gid)));
    }
    return name;
}

void CPc::SetLayerAct(int layer, const std::string& name)
{
    if (layer >= 0 && layer < kLayerCount) {
        ReplaceHeldResource(m_layerAct[std::size_t(layer)], OperatorName(layer, name, true));
    }
}

void CPc::SetLayerSpr(int layer, const std::string& name)
{
    if (layer >= 0 && layer < kLayerCount) {
        ReplaceHeldResource(m_layerSpr[std::size_t(layer)], OperatorName(layer, name, false));
    }
}

// Action and sprite are replaced independently, so one can be held without the other; drawing code
// has to check both.
void CPc::LoadLayer(int layer, const std::string& actName, const std::string& sprName)
{
    SetLayerAct(layer, actName);
    SetLayerSpr(layer, sprName);
}

void CPc::EmptyLayer(int layer)
{
    LoadLayer(layer, std::string(), std::string());
}

CActRes* CPc::GetLayerAct(int layer) const
{
    return layer >= 0 && layer < kLayerCount ? m_layerAct[std::size_t(layer)] : nullptr;
}

CSprRes* CPc::GetLayerSpr(int layer) const
{
    return layer >= 0 && layer < kLayerCount ? m_layerSpr[std::size_t(layer)] : nullptr;
}

std::array<std::string, CPc::kLayerCount> CPc::GetLayerActNames() const
{
    std::array<std::string, kLayerCount> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = ResourceName(m_layerAct[i]);
    }
    return names;
}

std::array<std::string, CPc::kLayerCount> CPc::GetLayerSprNames() const
{
    std::array<std::string, kLayerCount> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = ResourceName(m_layerSpr[i]);
    }
    return names;
}

// The names go through OperatorName again, judged by this actor's own id and sex, so an actor
// whose id is no operator account takes them as given.
void CPc::SetLayerActs(const std::array<std::string, kLayerCount>& names)
{
    for (int i = 0; i < kLayerCount; ++i) {
        SetLayerAct(i, names[std::size_t(i)]);
    }
}

void CPc::SetLayerSprs(const std::array<std::string, kLayerCount>& names)
{
    for (int i = 0; i < kLayerCount; ++i) {
        SetLayerSpr(i, names[std::size_t(i)]);
    }
}
