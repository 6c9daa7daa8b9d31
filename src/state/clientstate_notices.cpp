// Setters that tell the open windows to refresh themselves.
#include "state/clientstate.h"

#include "state/clientstatehooks.h"

// With the basic info window open, HP or SP above its maximum ends the call before the gauges are
// refreshed too; with it closed, the gauges refresh without that check.
void CClientState::OnCountersFull()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    if (!hooks.hasGameMode || !hooks.hasGameMode()) {
        return;
    }
    if (hooks.basicInfoWndOpen && hooks.basicInfoWndOpen()) {
        if (m_own.m_maxHp < m_own.m_hp || m_own.m_maxSp < m_own.m_sp) {
            return;
        }
        if (hooks.invalidateBasicInfoWnd) {
            hooks.invalidateBasicInfoWnd();
        }
    }
    if (hooks.refreshGauges) {
        hooks.refreshGauges();
    }
}
