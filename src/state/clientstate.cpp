#include "state/clientstate.h"

#include "appbase/embedfont.h"
#include "appbase/errormsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "state/clientstatehooks.h"

CClientState g_clientState;

namespace {

// Creates a manager of the construction; one that exists already (or is not built into the
// program yet) leaves construction going on, the former with its box.
void CreateManager(const SClientStateManager& manager, const char* failureText)
{
    if (manager.create && !manager.create() && failureText) {
        ErrorMsg(failureText);
    }
}

void DestroyManager(const SClientStateManager& manager)
{
    if (manager.destroy) {
        manager.destroy();
    }
}

void Run(void (*step)())
{
    if (step) {
        step();
    }
}

// The name is stored masked so that it does not stand in memory as plain text. The mask is a
// rotation of the bytes 1 to 255 that depends on the position and keeps 0, so a zero-filled
// member reads as the empty name.
std::uint8_t MaskShift(std::size_t position)
{
    return static_cast<std::uint8_t>((position * 37 + 11) % 255);
}

} // namespace

CClientState::CClientState() = default;
CClientState::~CClientState() = default;

void CClientState::Construct()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    CreateManager(hooks.userHotkeyMgr, "CUserHotkeyMgr::CreateInstance()");
    CreateManager(hooks.barterMarketItemMgr, "InstanceCBarterMarketItemMgr::CreateInstance()");
    CreateManager(hooks.petEvolutionMgr, "CPetEvolutionMgr file Init");
    CreateManager(hooks.achievementMgr, "CAchievementMgr file init");
    m_useNewDrawOrder = 0;

    m_displayModes = hooks.listDisplayModes ? hooks.listDisplayModes() : plat::ListDisplayModes();
    if (m_displayModes.empty()) {
        ErrorMsg("d3denum init");
    }

    CreateManager(hooks.privateAirplaneMgr, nullptr);
    CreateManager(hooks.checkAttendanceMgr, nullptr);
    CreateManager(hooks.mapInfoMgr, nullptr);
    Run(hooks.clearInstantVar);
}

void CClientState::Destroy()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    DestroyManager(hooks.userHotkeyMgr);
    DestroyManager(hooks.barterMarketItemMgr);
    if (m_luaBridge) {
        m_luaBridge->Close();
        m_luaBridge.reset();
    }
    m_mapPosByName.clear();
    m_mapPosGroups.clear();
    m_mapPosGroupBounds.clear();
    if (ServiceType() == 0) {
        Run(hooks.closeSharedLuaState);
    }
    CEmbedFont::DestroyInstance();
    Run(hooks.destroyItemInfoMgr);
    DestroyManager(hooks.petEvolutionMgr);
    DestroyManager(hooks.achievementMgr);
    m_displayModes.clear();
    DestroyManager(hooks.privateAirplaneMgr);
    DestroyManager(hooks.checkAttendanceMgr);
    Run(hooks.destroyTipBoxMgr);
    Run(hooks.destroyStoreInfoBackup);
    Run(hooks.destroyInstantVar);
}

void CClientState::ClearSixStatusValues()
{
    m_sixStatusValues.fill(0);
}

std::string CClientState::GetCharName() const
{
    std::string name;
    for (std::size_t i = 0; i + 1 < m_charNameMasked.size() && m_charNameMasked[i] != 0; ++i) {
        const unsigned stored = m_charNameMasked[i];
        name.push_back(static_cast<char>((stored - 1 + 255 - MaskShift(i)) % 255 + 1));
    }
    return name;
}

void CClientState::SetCharName(std::string_view name)
{
    m_charNameMasked.fill(0);
    for (std::size_t i = 0; i < name.size() && i + 1 < m_charNameMasked.size() && name[i] != '\0'; ++i) {
        const unsigned byte = static_cast<std::uint8_t>(name[i]);
        m_charNameMasked[i] = static_cast<std::uint8_t>((byte - 1 + MaskShift(i)) % 255 + 1);
    }
}
