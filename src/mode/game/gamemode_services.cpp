/*
 * Answers questions about drags and items for the game mode, and brings displays and fog in line
 * with the client state. The queries combine fixed tables with the drag record, the world's flags
 * and g_clientState; the last two methods act on windows and on the renderer. No order of calls
 * between them is needed.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "gamedata/iteminfo.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/mapfog.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <algorithm>
#include <iterator>

namespace {

// Which drag kinds each window takes (one bit per kind); the shop-blocked ones take none
// while an item shop dialog is open.
struct SDropWindow {
    int windowId;
    std::uint32_t kinds;
    bool shopBlocked;
};

// Kind n becomes bit n, so DropKinds(6, 9) is 0x40 | 0x200 = 0x240; a negative second kind adds no
// bit. Kinds must stay below 32.
constexpr std::uint32_t DropKinds(int first, int second = -1)
{
    return (1u << first) | (second >= 0 ? 1u << second : 0u);
}

// A window without a row takes no drags at all, and the first row found for a window counts.
constexpr SDropWindow kDropWindows[] = {
    { 8, DropKinds(6, 9), false },
    { 22, DropKinds(4, 5), true },
    { 160, DropKinds(4, 5), false },
    { 24, DropKinds(3), true },
    { 23, DropKinds(3), false },
    { 161, DropKinds(3), false },
    { 31, DropKinds(1), false },
    { 33, DropKinds(1, 9), false },
    { 40, DropKinds(1, 6), false },
    { 41, DropKinds(11), false },
    { 42, DropKinds(10), false },
    { 43, DropKinds(13), false },
    { 44, DropKinds(12, 22), false },
    { 178, DropKinds(12, 22), false },
    { 175, DropKinds(21), false },
    { 184, DropKinds(4, 6), false },
    { 318, DropKinds(4, 6), false },
};

// The items that revive a dead character, tested in this order.
constexpr int kServiceReviveItems[] = { 7621, 6833, 6316, 6293, 25310 };
// Drags of an equipped item: their name comes from the equipment slot.
constexpr int kServiceEquipDragKinds[] = { 2, 24 };
constexpr int kServiceMemberListWnd = 34;
constexpr int kServiceMemberListMsg = 6;
constexpr int kServiceMemberHpValue = 34;

} // namespace

bool CGameMode::CanDropOnWindow(int windowId, int dragKind)
{
    const auto row = std::find_if(std::begin(kDropWindows), std::end(kDropWindows),
        [windowId](const SDropWindow& entry) { return entry.windowId == windowId; });
    if (row == std::end(kDropWindows)) {
        return false;
    }
    if (row->shopBlocked && g_WindowMgr && g_WindowMgr->GetShopMoveAll() != 0) {
        return false;
    }
    // The range is tested before the shift, since shifting by a negative count or by 32 and more
    // is undefined. Window 8, with 0x240, takes kinds 6 and 9 only.
    return dragKind >= 0 && dragKind < 32 && (row->kinds & (1u << dragKind)) != 0;
}

bool CGameMode::HoldsItem(int itemId)
{
    return g_clientState.FindItemByItemId(itemId, false).m_count > 0;
}

bool CGameMode::HasReviveItem() const
{
    // One nonzero flag of the three rules revival out, whatever the character holds. Without a
    // world only the items decide.
    if (m_world && (m_world->m_mapFlagC != 0 || m_world->m_mapFlagA != 0 || m_world->m_mapFlagB != 0)) {
        return false;
    }
    return std::any_of(std::begin(kServiceReviveItems), std::end(kServiceReviveItems), &CGameMode::HoldsItem);
}

std::string CGameMode::GetDraggedName() const
{
    const bool equipped = std::find(std::begin(kServiceEquipDragKinds), std::end(kServiceEquipDragKinds), m_drag.m_kind)
        != std::end(kServiceEquipDragKinds);
    if (!equipped) {
        return m_drag.m_itemName;
    }
    // An equipped drag is looked up by its slot at the time of the call, so the result follows the
    // equipment and not the text stored in the drag.
    return g_clientState.GetEquipItem(m_drag.m_slot).m_itemId;
}

void CGameMode::RefreshOwnHpDisplays()
{
    const int accountId = g_clientState.m_accountId;
    // Serial 0 stands for no gauge. A serial whose window is not found is skipped too, and the
    // other displays are still refreshed.
    if (UIWindow* gauge = m_playerGaugeSerial != 0 ? m_host.FindWindowBySerial(m_playerGaugeSerial) : nullptr) {
        gauge->Invalidate();
    }
    if (m_host.HasWindow(kServiceMemberListWnd)) {
        m_host.SendWindowMsg(kServiceMemberListWnd, kServiceMemberListMsg, kServiceMemberHpValue, accountId);
    }
    m_host.NotifyListedWnds(accountId, g_clientState.m_own.m_hp, g_clientState.m_own.m_maxHp);
}

void CGameMode::ApplyMapFog(int on)
{
    if (!g_Renderer) {
        return;
    }
    bool found = false;
    const SMapValueRecord& entry = g_clientState.GetFogParameter(m_worldName, found);
    // Fog needs all three: a nonzero argument, an entry for the current map and values that parse.
    // Anything else ends in fog switched off. The entry's values are read only when found is true.
    const std::optional<SMapFog> fog = on != 0 && found ? ParseMapFog(entry.values) : std::nullopt;
    if (!fog) {
        g_Renderer->SetFog(false);
        return;
    }
    // The parameters are filled in before the switch, so fog never comes on with those of the
    // previous map.
    SFogParams& params = g_Renderer->Fog();
    params.start = fog->start;
    params.end = fog->end;
    params.color = fog->color;
    params.density = fog->density;
    g_Renderer->SetFog(true);
}
