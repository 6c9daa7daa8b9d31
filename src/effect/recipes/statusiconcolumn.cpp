#include "effect/recipes/statusiconcolumn.h"

#include "3dlib/renderer.h"
#include "actor/actormsg.h"
#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kIconPasses = 6;
constexpr int kMaxIcons = 99;
constexpr std::size_t kShownTableSize = 100;
constexpr int kRowStep = 35;
constexpr int kColumnStep = 45;
constexpr int kTop = 150;
constexpr int kIconSize = 32;
// Status 42 shares the icon slot of 12.
constexpr std::uint32_t kSharedStatus = 42;
constexpr std::uint32_t kSharedSlot = 12;

// Where the next icon goes: rows of kRowStep pixels from kTop down to the bottom margin, then
// a new column to the left.
class CIconColumn {
public:
    explicit CIconColumn(int screenHeight) : m_bottom(screenHeight - 50) { }

    std::array<float, 2> Next()
    {
        if (m_row * kRowStep + kTop < m_bottom) {
            m_y += kRowStep;
        } else {
            m_row = 0;
            m_y = kRowStep;
            m_shift -= kColumnStep;
        }
        ++m_row;
        return { float(m_shift), float(m_y + kTop) };
    }

private:
    int m_bottom;
    int m_row = 0;
    int m_y = 0;
    int m_shift = 0;
};

void LaunchIcon(CQenEffect& effect, const std::string& image, std::uint32_t recordedId, std::array<float, 2> at)
{
    CEffectPrim* icon = recipe::LaunchPrim(effect, 0);
    if (!icon) {
        return;
    }
    icon->m_renderFlags = 0x201;
    icon->m_useRenderFlags = 1;
    icon->m_flags = 4; // placed at an absolute screen point
    icon->m_curMotion = 0;
    icon->m_duration = 99999999;
    icon->m_width = 16;
    icon->m_height = 16;
    icon->m_baseOffset[0] = float(g_Renderer->Width() - kIconSize) + at[0];
    icon->m_baseOffset[1] = at[1];
    // The kind looks its status up by the id kept in the start angle (status ids fit 16 bits).
    icon->m_part[0].state = 'b';
    icon->m_part[0].index = static_cast<std::int16_t>(recordedId);
    recipe::SetPrimTextures(*icon, { image, "effect\\white02.bmp" });
}

} // namespace

namespace recipe {

void ShowStatusIconColumn(CQenEffect& effect)
{
    if (effect.m_frameCount == 99999998) {
        effect.m_frameCount = 0;
    }
    if (effect.m_level != 0) {
        effect.m_level = 0;
        effect.m_frameCount = 0;
        effect.SendMsg(nullptr, AMSG_PRIM_DETACH, 100, 0, 0, 0);
    }
    if (effect.m_frameCount != 0 || !g_Renderer) {
        return;
    }
    // The status-icon tooltip reads this table to tell which state each place shows.
    std::vector<std::int32_t>& shown = g_clientState.m_play.shownStateIcons;
    shown.clear();
    CIconColumn column(g_Renderer->Height());
    std::array<float, 2> place {};
    for (int pass = 0; pass < kIconPasses; ++pass) {
        for (const SOwnStatusEntry& status : g_ownStatusList.Entries()) {
            const std::optional<std::string> image = g_clientState.GetEFSTImgFileName(int(status.id), pass);
            const std::uint32_t recorded = status.id == kSharedStatus ? kSharedSlot : status.id;
            if (!image || std::find(shown.begin(), shown.end(), std::int32_t(recorded)) != shown.end()) {
                continue;
            }
            // From the hundredth icon on, icons are still shown but neither recorded nor moved
            // on: they stack on the last place.
            if (int(shown.size()) < kMaxIcons) {
                place = column.Next();
                shown.push_back(std::int32_t(recorded));
            }
            LaunchIcon(effect, *image, recorded, place);
        }
    }
    // The places without an icon show no state.
    shown.resize(kShownTableSize, -1);
}

} // namespace recipe
