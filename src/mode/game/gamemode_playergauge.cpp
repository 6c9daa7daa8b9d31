/*
 * Shows, hides and moves the small gauge with the player's own two pairs of values. The mode keeps
 * only the window's serial, 0 for none, and looks the window up each time, so a gauge closed
 * elsewhere is noticed and the next toggle makes a new one.
 */
#include "actor/gameactor.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "state/clientstate.h"
#include "ui/controls/uiplayergage.h"

#include <memory>

namespace {

constexpr int kPlayerGaugeWidth = 60;
constexpr int kPlayerGaugeHeight = 9;
// The gauge sits centred under the character, this far below its screen point at scale 1.
constexpr float kPlayerGaugeDrop = 12.0f;

} // namespace

void CGameMode::TogglePlayerGauge()
{
    if (m_playerGaugeSerial != 0 && m_host.FindWindowBySerial(m_playerGaugeSerial)) {
        m_host.PostDeleteBySerial(m_playerGaugeSerial);
        m_playerGaugeSerial = 0;
        return;
    }
    SOwnStatusValues& own = g_clientState.m_own;
    auto gauge = std::make_unique<UIPlayerGage>();
    // The gauge gets addresses, not values, so the own status must stay in place while it is open.
    gauge->SetFirstValuePointers(&own.m_hp, &own.m_maxHp);
    gauge->SetSecondValuePointers(&own.m_sp, &own.m_maxSp);
    gauge->Create(kPlayerGaugeWidth, kPlayerGaugeHeight);
    PlacePlayerGauge(*gauge);
    m_playerGaugeSerial = m_host.AddMadeWindow(std::move(gauge), true);
}

void CGameMode::FollowWithPlayerGauge()
{
    if (UIWindow* gauge = m_playerGaugeSerial != 0 ? m_host.FindWindowBySerial(m_playerGaugeSerial) : nullptr) {
        PlacePlayerGauge(*gauge);
    }
}

void CGameMode::PlacePlayerGauge(UIWindow& gauge)
{
    // The client state keeps no gauge-position option: the gauge always sits below.
    if (const CGameActor* player = OwnPlayer()) {
        // At screen x 400 the left edge is 400 - 30 = 370; at scale 1.5 the drop is 18 before
        // scaling.
        gauge.Move(player->m_screenX - kPlayerGaugeWidth / 2,
            player->m_screenY + m_host.ScaleToScreenHeight(static_cast<int>(kPlayerGaugeDrop * player->m_scale)));
    }
}
