#pragma once

#include "nlib/singleton.h"

#include <string>
#include <string_view>

class CClientState;
class CUIResourceMgr;
struct SClientStateHooks;

extern CUIResourceMgr* g_UIResourceMgr;

// Builds the path names of the player sprite layers (body, head, headgear, garment, shield,
// weapon), their palettes and frame-information files from the job, sex, hair style and
// equipment, out of the client state's name tables. It loads nothing: the caller hands the
// name to the resource manager, which adds the type's default folder where it is missing.
// The extension index is 0 for the ".act" and 1 for the ".spr" name. Every index that falls
// outside its table (job key, sex, hair style, accessory, weapon class, shield kind) gives
// an empty name.
class CUIResourceMgr : public NSingleton<CUIResourceMgr, g_UIResourceMgr> {
public:
    // Whether the resource manager finds a file of that name.
    using ExistsFn = bool (*)(std::string_view name);

    // Reads g_clientState's tables and asks the process's resource manager.
    CUIResourceMgr();
    explicit CUIResourceMgr(CClientState& state, ExistsFn exists);

    std::string GetBodyName(int ext, int job, int sex, int costume) const;
    // The body of an explicit body-table key (the wedding body passes key 22); the race
    // folder follows the job.
    std::string GetBodyNameByKey(int ext, int job, int bodyKey, int sex, int costume) const;
    // Corrects a hair style outside the job's range through the pointer (13 for humans, 10
    // for Doram).
    std::string GetHeadName(int ext, int job, int sex, int* hairStyle) const;
    std::string GetAccessoryName(int ext, int job, int sex, int hairStyle, int accessory) const;
    std::string GetAccessoryNameFromString(int ext, int sex, std::string_view accessoryName) const;
    std::string GetRobeName(int ext, int job, int sex, int robe, bool useRobeJob) const;
    std::string GetShieldName(int ext, int job, int sex, int shield) const;
    // The weapon builders take the job key. weaponItem -1 names the sprite by weapon class.
    std::string GetWeaponName(int ext, int jobKey, int sex, int weaponClass, int weaponItem) const;
    std::string GetWeaponGlowName(int ext, int jobKey, int sex, int weaponClass, int weaponItem, int glowKind) const;
    std::string GetBodyPaletteName(int job, int sex, int palette, int costume) const;
    std::string GetHeadPaletteName(int hairStyle, int job, int sex, int palette) const;
    std::string GetImfName(int job, int sex) const;
    static std::string GetRaceFolder(int job);
    // The garment's sprite name from the script ("ReqRobSprName"); empty when the call fails.
    std::string ReqRobSprName(int robe) const;

    // Points the client state's sprite path getters at the instance's builders; with no
    // instance they give empty names.
    static void RegisterStateBuilders(SClientStateHooks& hooks);

private:
    // "<prefix>_<sex><suffix>" in the race folder of the job key; empty when the suffix is
    // out of its table.
    std::string WeaponPath(int ext, int jobKey, int sex, int weaponClass, int weaponItem, std::string_view glow) const;
    bool Exists(const std::string& name) const;

    CClientState* m_state;
    ExistsFn m_exists;
};
