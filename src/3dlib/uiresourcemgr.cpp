/*
 * Composes sprite, palette and frame-information paths by joining rows of the client state's name
 * tables with fixed folder names. Each builder first resolves its rows through Row and its
 * extension, if it takes one, through ExtText, and returns an empty string when one is missing.
 * Shields, garments and Doram headgear also ask m_exists whether a more specific file is present
 * before settling on a more general one. RegisterStateBuilders exposes the builders to the client
 * state as hooks that look up the global instance on each call.
 */
#include "3dlib/uiresourcemgr.h"

#include "gamedata/luabridge.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

#include <span>

CUIResourceMgr* g_UIResourceMgr = nullptr;

namespace {

constexpr const char* kDoramFolder = "도람족";
constexpr const char* kHumanFolder = "인간족";
constexpr int kUiActExt = 0;
constexpr int kUiSprExt = 1;
constexpr int kDrumvaleAccessory = 185;
constexpr int kFirstShieldItemView = 5;

// The row of a table, or null for an index outside it.
const std::string* Row(std::span<const std::string> table, int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        return nullptr;
    }
    return &table[static_cast<std::size_t>(index)];
}

// "act" or "spr"; null for any other index.
const char* ExtText(int ext)
{
    if (ext == kUiActExt) {
        return "act";
    }
    return ext == kUiSprExt ? "spr" : nullptr;
}

// The hair numbers by hair style: the Doram (11) or human (33) table of a sex (0 female).
std::span<const std::string> HeadNames(const CClientState& state, bool doram, int sex)
{
    if (doram) {
        return sex == 0 ? state.m_hairNumberExtraFemale : state.m_hairNumberExtraMale;
    }
    return sex == 0 ? state.m_hairNumberFemale : state.m_hairNumberMale;
}

bool ResMgrExists(std::string_view name)
{
    return InstanceCResMgr().IsExistFromString(name);
}

int ItemViewClass(int itemId)
{
    const auto hook = ClientStateHooks().itemViewClass;
    // Without a hook an item falls into class 0, which GetShieldName then uses as the shield kind.
    return hook ? hook(itemId) : 0;
}

} // namespace

CUIResourceMgr::CUIResourceMgr()
    : CUIResourceMgr(g_clientState, &ResMgrExists)
{
}

// The state is kept as a plain pointer and read on each call, so it must outlive this object, and
// later table changes show up in the next name built.
CUIResourceMgr::CUIResourceMgr(CClientState& state, ExistsFn exists)
    : m_state(&state)
    , m_exists(exists)
{
}

bool CUIResourceMgr::Exists(const std::string& name) const
{
    return m_exists(name);
}

std::string CUIResourceMgr::GetRaceFolder(int job)
{
    return CClientState::IsDoramJob(job) ? kDoramFolder : kHumanFolder;
}

std::string CUIResourceMgr::GetBodyName(int ext, int job, int sex, int costume) const
{
    const int key = CClientState::JobIndex(job);
    // The race folder is chosen from key + kLastPlainJobIndex rather than from the job passed in;
    // WeaponPath forms the same sum from its job key.
    return GetBodyNameByKey(ext, key + CClientState::kLastPlainJobIndex, key, sex, costume);
}

std::string CUIResourceMgr::GetBodyNameByKey(int ext, int job, int bodyKey, int sex, int costume) const
{
    const std::string* name = Row(m_state->m_jobSpriteNames, bodyKey);
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    const char* extText = ExtText(ext);
    if (!name || !sexName || !extText) {
        return {};
    }
    std::string path = GetRaceFolder(job) + "\\몸통\\" + *sexName + "\\";
    // Costume 2 adds a "costume_2" folder and a "_2" before the extension; zero or a negative
    // costume means the plain body.
    if (costume > 0) {
        const std::string number = std::to_string(costume);
        return path + "costume_" + number + "\\" + *name + "_" + *sexName + "_" + number + "." + extText;
    }
    return path + *name + "_" + *sexName + "." + extText;
}

std::string CUIResourceMgr::GetHeadName(int ext, int job, int sex, int* hairStyle) const
{
    const char* extText = ExtText(ext);
    if (!hairStyle || !extText) {
        return {};
    }
    // Monster and NPC jobs borrow the head of job 0, so they also use the human folder and hair
    // range.
    if (CClientState::IsMonsterOrNpcJob(job)) {
        job = 0;
    }
    // Unlike in the other builders, an odd sex value does not lead to an empty name here: anything
    // but 0 counts as 1.
    sex = sex == 0 ? 0 : 1;
    const bool doram = CClientState::IsDoramJob(job);
    // The correction is written back to the caller, even if a table lookup below then fails. A
    // Doram style of 0 becomes 10, while a human style of 0 is valid and stays.
    if (doram && (*hairStyle < 1 || *hairStyle > 10)) {
        *hairStyle = 10;
    } else if (!doram && (*hairStyle < 0 || *hairStyle > 31)) {
        *hairStyle = 13;
    }
    const std::string* name = Row(HeadNames(*m_state, doram, sex), *hairStyle);
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    if (!name || !sexName) {
        return {};
    }
    return GetRaceFolder(job) + "\\머리통\\" + *sexName + "\\" + *name + "_" + *sexName + "." + extText;
}

std::string CUIResourceMgr::GetAccessoryName(int ext, int job, int sex, int hairStyle, int accessory) const
{
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    const std::string* name = Row(m_state->m_accessoryNames, accessory);
    const char* extText = ExtText(ext);
    // Accessory 0 means nothing is worn. A row that exists but is blank is refused too, as it
    // would yield a file name made of the sex alone.
    if (accessory == 0 || !sexName || !name || name->empty() || !extText) {
        return {};
    }
    if (CClientState::IsDoramJob(job)) {
        std::string doram = "악세사리\\" + *sexName + "_doram\\" + *sexName + *name + "." + extText;
        // The Doram variant is used only if its file exists; otherwise a Doram character shares
        // the human headgear path below.
        if (Exists(doram)) {
            return doram;
        }
    }
    if (accessory == kDrumvaleAccessory) {
        // This headgear has one sprite per hair style, so its name ends in a hair number. The
        // human hair table is used even for a Doram job that reaches this point, hence the fixed
        // false.
        const std::string* head = Row(HeadNames(*m_state, false, sex), hairStyle);
        if (!head) {
            return {};
        }
        return "악세사리\\" + *sexName + "\\" + *sexName + "_Drumvale" + *head + "." + extText;
    }
    return "악세사리\\" + *sexName + "\\" + *sexName + *name + "." + extText;
}

// Takes the name text directly instead of a table index. The result already starts with "sprite\",
// which GetAccessoryName leaves out, and an empty accessory name is not refused.
std::string CUIResourceMgr::GetAccessoryNameFromString(int ext, int sex, std::string_view accessoryName) const
{
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    const char* extText = ExtText(ext);
    if (!sexName || !extText) {
        return {};
    }
    return "sprite\\악세사리\\" + *sexName + "\\" + *sexName + std::string(accessoryName) + "." + extText;
}

std::string CUIResourceMgr::GetRobeName(int ext, int job, int sex, int robe, bool useRobeJob) const
{
    const char* extText = ExtText(ext);
    if (robe <= 0 || !extText) {
        return {};
    }
    if (useRobeJob) {
        // Replaced before the name lookup, so the file is named after the substitute job.
        job = CClientState::GetRobeJob(job);
    }
    const std::string* name = Row(m_state->m_jobSpriteNames, CClientState::JobIndex(job));
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    const std::string robeName = ReqRobSprName(robe);
    if (!name || !sexName || robeName.empty()) {
        return {};
    }
    const std::string folder = "sprite\\로브\\" + robeName + "\\";
    // The shared sheet is looked for only under the ".spr" name; the ".act" name stays specific to
    // job and sex.
    if (ext == kUiSprExt) {
        // One sheet for every job and sex, where the garment has it.
        std::string shared = folder + robeName + ".spr";
        if (Exists(shared)) {
            return shared;
        }
    }
    return folder + *sexName + "\\" + *name + "_" + *sexName + "." + extText;
}

std::string CUIResourceMgr::ReqRobSprName(int robe) const
{
    std::string name;
    CLuaBridge* lua = m_state->m_luaBridge.get();
    // The signature "d>s" passes the robe number in and takes one string back.
    if (!lua || !lua->Call("ReqRobSprName", "d>s", robe, &name)) {
        return {};
    }
    return name;
}

// Tries the shield's own sprite first and then the one of its kind. Both candidates must exist, so
// the result is either the name of a file that was found or empty.
std::string CUIResourceMgr::GetShieldName(int ext, int job, int sex, int shield) const
{
    const std::string* prefix = Row(m_state->m_jobWeaponFolderNames, CClientState::JobIndex(job));
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    const char* extText = ExtText(ext);
    if (!prefix || !sexName || !extText) {
        return {};
    }
    const int kind = ItemViewClass(shield);
    // Numbers below 5 skip the sprite of their own and are named by kind only.
    if (shield >= kFirstShieldItemView && CClientState::HasShieldSprite(job, shield)) {
        std::string own = "방패\\" + *prefix + "_" + *sexName + "_" + std::to_string(shield) + "_방패." + extText;
        if (Exists(own)) {
            return own;
        }
    }
    const std::string* kindName = Row(m_state->m_shieldNames, kind);
    // The same test as above, but on the kind: a job may have a sprite for one and not for the
    // other.
    if (!kindName || !CClientState::HasShieldSprite(job, kind)) {
        return {};
    }
    std::string byKind = "방패\\" + *prefix + "_" + *sexName + *kindName + "." + extText;
    return Exists(byKind) ? byKind : std::string();
}

std::string CUIResourceMgr::GetWeaponName(int ext, int jobKey, int sex, int weaponClass, int weaponItem) const
{
    return WeaponPath(ext, jobKey, sex, weaponClass, weaponItem, {});
}

std::string CUIResourceMgr::GetWeaponGlowName(
    int ext, int jobKey, int sex, int weaponClass, int weaponItem, int glowKind) const
{
    // Rejected here because the choice below would treat any value other than 0 as kind 1.
    if (glowKind != 0 && glowKind != 1) {
        return {};
    }
    return WeaponPath(ext, jobKey, sex, weaponClass, weaponItem, glowKind == 0 ? "_검광" : "_발광");
}

// Shared by the plain and glow layers, which differ only in the text put before the extension; an
// empty glow gives the plain weapon.
std::string CUIResourceMgr::WeaponPath(
    int ext, int jobKey, int sex, int weaponClass, int weaponItem, std::string_view glow) const
{
    const std::string* prefix = Row(m_state->m_jobWeaponFolderNames, jobKey);
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    const char* extText = ExtText(ext);
    if (!prefix || !sexName || !extText) {
        return {};
    }
    std::string suffix;
    // With -1 the weapon class is first mapped by GetRealWeaponId and then looked up. With any
    // other value the class is ignored and the item alone supplies the suffix.
    if (weaponItem == -1) {
        const std::string* className = Row(m_state->m_weaponSpriteNames, m_state->GetRealWeaponId(weaponClass));
        if (!className) {
            return {};
        }
        suffix = *className;
    } else {
        suffix = m_state->GetWeaponNameByItem(weaponItem);
    }
    // Nothing is inserted between the sex name and the suffix, so any separator has to come with
    // the suffix text.
    return GetRaceFolder(jobKey + CClientState::kLastPlainJobIndex) + "\\" + *prefix + "_" + *sexName + suffix
        + std::string(glow) + "." + extText;
}

std::string CUIResourceMgr::GetBodyPaletteName(int job, int sex, int palette, int costume) const
{
    const int original = CClientState::GetOriginalJob(job);
    // Without a costume, palettes below 2 are replaced by one that depends on the job: 4001 to
    // 4007 give 1 and 4008 to 4022 give 0. Other jobs get 1 if their original job lies in 4001 to
    // 4007, else 0. So job 4010 asking for palette 1 gets 0, while palette 2 is kept.
    if (palette < 2 && costume <= 0) {
        if (job >= 4001 && job <= 4022) {
            palette = job <= 4007 ? 1 : 0;
        } else {
            palette = original >= 4001 && original <= 4007 ? 1 : 0;
        }
    }
    // The file is named after the original job, but the Doram test below looks at the job as
    // passed.
    const std::string* name = Row(m_state->m_jobPaletteNames, CClientState::JobIndex(original));
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    if (!name || !sexName) {
        return {};
    }
    const std::string file = *name + "_" + *sexName + "_" + std::to_string(palette);
    const std::string costumeFolder = "costume_" + std::to_string(costume) + "\\";
    const std::string costumeSuffix = "_" + std::to_string(costume);
    if (CClientState::IsDoramJob(job)) {
        const std::string folder = GetRaceFolder(job) + "\\body\\";
        return costume > 0 ? folder + costumeFolder + file + costumeSuffix + ".pal" : folder + file + ".pal";
    }
    // Palette 2 with costume 3 ends in "_2_3.pal" inside "costume_3"; without a costume it ends in
    // "_2.pal".
    return costume > 0 ? "몸\\" + costumeFolder + file + costumeSuffix + ".pal" : "몸\\" + file + ".pal";
}

std::string CUIResourceMgr::GetHeadPaletteName(int hairStyle, int job, int sex, int palette) const
{
    const bool doram = CClientState::IsDoramJob(job);
    if (doram && (hairStyle < 1 || hairStyle > 10)) {
        // The style is corrected only in this local copy. For humans just 0 is replaced, by the
        // job's default; other values outside the table give an empty name, whereas GetHeadName
        // would fall back to 13.
        hairStyle = 10;
    } else if (!doram && hairStyle == 0) {
        hairStyle = CClientState::DefaultHairStyle(job);
    }
    const std::string* name = Row(HeadNames(*m_state, doram, sex), hairStyle);
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    if (!name || !sexName) {
        return {};
    }
    const std::string file = "머리\\머리" + *name + "_" + *sexName + "_" + std::to_string(palette) + ".pal";
    return doram ? GetRaceFolder(job) + "\\" + file : file;
}

std::string CUIResourceMgr::GetImfName(int job, int sex) const
{
    // Reads the alternative job names, not the table the body sprites use, and returns a bare file
    // name without a folder.
    const std::string* name = Row(m_state->m_jobSpriteNamesAlt, CClientState::JobIndex(job));
    const std::string* sexName = Row(m_state->m_sexFolderNames, sex);
    if (!name || !sexName) {
        return {};
    }
    return *name + "_" + *sexName + ".imf";
}

void CUIResourceMgr::RegisterStateBuilders(SClientStateHooks& hooks)
{
    // The lambdas capture nothing and test g_UIResourceMgr when called, so hooks may be registered
    // before the instance exists and follow a later replacement.
    hooks.accessoryPath = [](int kind, int job, int sex, int hairStyle, int viewId) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetAccessoryName(kind, job, sex, hairStyle, viewId) : std::string();
    };
    // The unnamed last argument belongs to the hook's signature and has no effect on the path.
    hooks.bodyPath = [](int kind, int job, int sex, int costume, int) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetBodyName(kind, job, sex, costume) : std::string();
    };
    hooks.bodyPalettePath = [](int job, int sex, int palette, int costume, int) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetBodyPaletteName(job, sex, palette, costume) : std::string();
    };
    hooks.headPath = [](int kind, int job, int sex, int* hairStyle) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetHeadName(kind, job, sex, hairStyle) : std::string();
    };
    hooks.headPalettePath = [](int hairStyle, int job, int sex, int palette) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetHeadPaletteName(hairStyle, job, sex, palette) : std::string();
    };
    hooks.imfName
        = [](int job, int sex, int) { return g_UIResourceMgr ? g_UIResourceMgr->GetImfName(job, sex) : std::string(); };
    hooks.shieldPath = [](int kind, int job, int sex, int shield) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetShieldName(kind, job, sex, shield) : std::string();
    };
    hooks.robePath = [](int kind, int job, int sex, int robe, bool useRobeJob) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetRobeName(kind, job, sex, robe, useRobeJob) : std::string();
    };
    hooks.glowLayerPath = [](int kind, int jobKey, int sex, int weaponClass, int weaponItem, int glow) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetWeaponGlowName(kind, jobKey, sex, weaponClass, weaponItem, glow)
                               : std::string();
    };
    hooks.plainLayerPath = [](int kind, int jobKey, int sex, int weaponClass, int weaponItem) {
        return g_UIResourceMgr ? g_UIResourceMgr->GetWeaponName(kind, jobKey, sex, weaponClass, weaponItem)
                               : std::string();
    };
}
