#include "state/clientstate.h"

#include "appbase/embedfont.h"
#include "appbase/errormsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"
#include "state/renderdevices.h"

#include <algorithm>
#include <array>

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

// The name is stored XOR-ed with this table so that it does not stand in memory as plain
// text. No byte is zero, so no byte of the field ever equals the plain byte it hides.
constexpr std::array<std::uint8_t, 64> kNameMask = { 0x5A, 0xC3, 0x17, 0x8E, 0x2B, 0xF4, 0x61, 0x9D, 0x3C, 0xA7, 0x12,
    0xE9, 0x74, 0x0B, 0xB6, 0x4F, 0xD8, 0x25, 0x93, 0x6E, 0x1A, 0xC5, 0x38, 0xFB, 0x47, 0x82, 0x2D, 0xB0, 0x59, 0xE4,
    0x0F, 0x76, 0xA1, 0x3E, 0xCB, 0x64, 0x19, 0xF2, 0x8B, 0x50, 0xD7, 0x2A, 0x9E, 0x43, 0xBC, 0x05, 0x7D, 0xE0, 0x31,
    0xA8, 0x6C, 0x15, 0xCE, 0x97, 0x4A, 0xF1, 0x28, 0x83, 0x5F, 0xBA, 0x0D, 0x66, 0xD3, 0x3B };

} // namespace

CClientState::CClientState()
{
    SetCharName({});
}

// A state destroyed without Destroy (a test's) must not leave the main bridge pointing at its
// bridge.
CClientState::~CClientState()
{
    if (m_luaBridge && MainLuaBridge() == m_luaBridge.get()) {
        SetMainLuaBridge(nullptr);
    }
}

void CClientState::Construct()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    CreateManager(hooks.userHotkeyMgr, "CUserHotkeyMgr::CreateInstance()");
    CreateManager(hooks.barterMarketItemMgr, "InstanceCBarterMarketItemMgr::CreateInstance()");
    CreateManager(hooks.petEvolutionMgr, "CPetEvolutionMgr file Init");
    CreateManager(hooks.achievementMgr, "CAchievementMgr file init");
    m_useNewDrawOrder = 0;

    // The settings offer the devices and modes listed here; the screen-size clamp reads the
    // union of the modes.
    SRenderDeviceSource source;
    source.listModes = hooks.listDisplayModes;
    SetRenderDeviceSource(source);
    if (EnumerateRenderDevices([](const plat::DeviceInfo&) { return 0; }) < 0) {
        ErrorMsg("d3denum init");
    }
    m_displayModes = GetRenderDeviceModes();

    CreateManager(hooks.privateAirplaneMgr, nullptr);
    CreateManager(hooks.checkAttendanceMgr, nullptr);
    CreateManager(hooks.mapInfoMgr, nullptr);
    RunIfSet(hooks.clearInstantVar);
    CreateManager(hooks.storeInfoBackup, nullptr);
}

void CClientState::Destroy()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    DestroyManager(hooks.userHotkeyMgr);
    DestroyManager(hooks.barterMarketItemMgr);
    if (m_luaBridge) {
        SetMainLuaBridge(nullptr);
        m_luaBridge->Close();
        m_luaBridge.reset();
    }
    m_mapPosByName.clear();
    m_mapPosGroups.clear();
    m_mapPosGroupBounds.clear();
    if (ServiceType() == 0) {
        RunIfSet(hooks.closeSharedLuaState);
    }
    CEmbedFont::DestroyInstance();
    RunIfSet(hooks.destroyItemInfoMgr);
    DestroyManager(hooks.petEvolutionMgr);
    DestroyManager(hooks.achievementMgr);
    FreeRenderDeviceList();
    m_displayModes.clear();
    DestroyManager(hooks.privateAirplaneMgr);
    DestroyManager(hooks.checkAttendanceMgr);
    RunIfSet(hooks.destroyTipBoxMgr);
    DestroyManager(hooks.storeInfoBackup);
    RunIfSet(hooks.destroyInstantVar);
}

void CClientState::ClearSixStatusValues()
{
    m_own.m_statBonuses.fill(0);
}

std::string CClientState::GetCharName() const
{
    std::string name;
    for (std::size_t i = 0; i + 1 < m_charNameMasked.size(); ++i) {
        const auto byte = static_cast<char>(m_charNameMasked[i] ^ kNameMask[i]);
        if (byte == '\0') {
            break;
        }
        name.push_back(byte);
    }
    return name;
}

void CClientState::SetCharName(std::string_view name)
{
    const std::size_t length = std::min({ name.find('\0'), name.size(), m_charNameMasked.size() - 1 });
    for (std::size_t i = 0; i < m_charNameMasked.size(); ++i) {
        const auto byte = i < length ? static_cast<std::uint8_t>(name[i]) : std::uint8_t { 0 };
        m_charNameMasked[i] = byte ^ kNameMask[i];
    }
}
