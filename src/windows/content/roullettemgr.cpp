/*
 * Holds the roulette's state and animates a highlight box over its board. Setters store the stage,
 * prizes and stop column; StartSpin puts the box at its start and resets the counters, and from
 * then on each Render queues the box as two blended triangles and calls Step, which moves it by
 * the clock. The stage has to be set before SetStopSlot and StartSpin, because both measure the
 * row by it. The stop column is read only once seven passes are done, so it may arrive while the
 * box runs.
 */
#include "windows/content/roullettemgr.h"

#include "3dlib/renderer.h"
#include "3dlib/renderlist.h"
#include "gamedata/serverlistlimits.h"
#include "platform/clock.h"
#include "state/displaysettings.h"
#include "ui/manager/roulettewindow.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

#include <cstdio>

CRoulletteMgr* g_RoulletteMgr = nullptr;

namespace {

constexpr float kHighlightZ = 0.000001f;
constexpr float kHighlightRhw = 0.999999f;
constexpr std::uint32_t kHighlightColor = 0x44FFFFFF;
constexpr int kHighlightHalf = 18;
constexpr int kPasses = 7;
constexpr int kRefreshMsg = 60;

// Rows get shorter with the stage: stage 0 has 8 slots, stage 6 has 2.
int SlotsOf(int stage)
{
    return 8 - stage;
}

// The cells a stage's row shows: its slots and, right of them, the cell each pass starts on.
int CellsOf(int stage)
{
    return SlotsOf(stage) + 1;
}

} // namespace

// Clears the spin and the stage only; prizes, coins, the stop column and the stopped flag keep
// their values.
void CRoulletteMgr::Reset()
{
    m_current = {};
    m_start = {};
    m_end = {};
    for (Quad* quad : { &m_current, &m_start, &m_end }) {
        for (D3DTLVERTEX& vertex : *quad) {
            vertex.specular = 0;
        }
    }
    m_steps = 0;
    m_passes = 0;
    m_stage = 0;
    m_lastStepMs = 0;
    m_stepIntervalMs = 0;
    m_spinning = false;
}

void CRoulletteMgr::AddPrize(int row, int column, int itemId, int count)
{
    if (m_prizes.size() >= kMaxRoulettePrizes) {
        return;
    }
    SPrize prize;
    prize.itemId = itemId;
    prize.count = count;
    prize.item.SetItemId(itemId);
    prize.item.m_count = count;
    prize.item.m_isIdentified = 1;
    m_prizes.emplace(std::pair { std::int16_t(row), std::int16_t(column) }, std::move(prize));
}

void CRoulletteMgr::SetStage(int row)
{
    if (row < 0 || row >= kStages) {
        if (!m_loggedBadStage) {
            std::fprintf(stderr, "quenmark: the roulette ignores stage %d from the server\n", row);
            m_loggedBadStage = true;
        }
        return;
    }
    m_stage = row;
}

void CRoulletteMgr::SetServerPrize(int itemId)
{
    m_serverPrizeId = itemId;
    if (itemId == -1) {
        m_serverPrize = SItemInfo {};
        return;
    }
    // The table is walked in key order, so an id held by several cells gives the record of the
    // lowest stage, then the lowest column.
    for (const auto& [key, prize] : m_prizes) {
        if (prize.itemId == itemId) {
            m_serverPrize = prize.item;
            return;
        }
    }
}

void CRoulletteMgr::SetStopSlot(int column, bool stopped, bool final)
{
    // A column the stage's row does not show stops nowhere: the spin runs its passes out and
    // the highlight ends where a pass ends.
    if (column != kNoStop && (column < 0 || column >= CellsOf(m_stage))) {
        column = kNoStop;
    }
    m_column = column;
    m_stopped = stopped && column != kNoStop;
    m_final = final;
    const auto [first, last] = m_prizes.equal_range({ std::int16_t(m_stage), std::int16_t(column) });
    // Each entry of the cell overwrites the one before, so the latest arrival remains, the same
    // one that is drawn on top on the board.
    for (auto entry = first; entry != last; ++entry) {
        m_slotPrize = entry->second.item;
    }
}

void CRoulletteMgr::SetCoins(int counter, int value)
{
    if (counter >= 0 && counter < int(m_coins.size())) {
        m_coins[std::size_t(counter)] = value;
    }
}

void CRoulletteMgr::SetHighlight(int x, int y, int offsetX, int offsetY)
{
    // Both terms grow by 3, so at 800 x 600 the box lies 6 pixels lower in all.
    if (g_screenWidth == 800 && g_screenHeight == 600) {
        y += 3;
        offsetY += 3;
    }
    const float cx = float(x + offsetX);
    const float cy = float(y + offsetY + 17);
    const float h = float(kHighlightHalf);
    // The corners form two triangles that share the diagonal from bottom left to top right: the
    // first covers the lower right half, the second the upper left.
    const float corners[6][2] = { { cx - h, cy + h }, { cx + h, cy + h }, { cx + h, cy - h }, { cx - h, cy + h },
        { cx + h, cy - h }, { cx - h, cy - h } };
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        D3DTLVERTEX& vertex = m_current[i];
        vertex.x = corners[i][0];
        vertex.y = corners[i][1];
        vertex.z = kHighlightZ;
        vertex.rhw = kHighlightRhw;
        vertex.diffuse = kHighlightColor;
        vertex.u = 0;
        vertex.v = 0;
    }
}

// The offsets centre a 640 x 480 layout on the screen. Stage 2, column 3 gives x = 5 * 36 + 173 =
// 353 and y = 341 - 80 = 261; at 1024 x 768 the offsets are 192 and 144, so the box centre is
// (545, 422), with the 17 that SetHighlight adds.
void CRoulletteMgr::HighlightSlot(int stage, int column)
{
    SetHighlight((stage + column) * kSlotPitch + 173, 341 - stage * 40, int(float(g_screenWidth) * 0.5f - 320),
        int(float(g_screenHeight) * 0.5f - 240));
}

void CRoulletteMgr::StartSpin(int x, int y, int offsetX, int offsetY)
{
    SetHighlight(x, y, offsetX, offsetY);
    m_start = m_current;
    m_end = m_current;
    // The end lies one pitch per slot to the left of the start: 8 * 36 = 288 pixels at stage 0.
    for (D3DTLVERTEX& vertex : m_end) {
        vertex.x -= float(SlotsOf(m_stage) * kSlotPitch);
    }
    m_lastStepMs = plat::Ms32();
    m_stepIntervalMs = kFirstStepMs;
    m_steps = 0;
    m_passes = 0;
    m_spinning = true;
    m_stopped = false;
    SetWindowReady(false, true);
}

void CRoulletteMgr::SetWindowReady(bool ready, bool refresh)
{
    UIWindow* window = GetUIHost().GetWindow(kWindowId);
    // The cast of a null window gives null, so a closed window is skipped here as well.
    if (auto* roulette = dynamic_cast<IRouletteWindow*>(window)) {
        roulette->SetReady(ready);
        if (refresh) {
            window->SendMsg(nullptr, kRefreshMsg, 0, 0, 0, 0);
        } else {
            window->Invalidate();
        }
    }
}

void CRoulletteMgr::MoveOneStep(std::uint32_t now)
{
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        // A vertex that has reached its end stays there, yet the step still counts, so the pass
        // finishes by its count and not by position.
        if (m_current[i].x > m_end[i].x) {
            m_current[i].x -= float(kSlotPitch);
        }
    }
    ++m_steps;
    m_lastStepMs = now;
}

// Does at most one move per call, however late the call comes. The unsigned difference of the
// times stays right when the millisecond clock wraps.
void CRoulletteMgr::Step()
{
    if (!m_spinning) {
        return;
    }
    const std::uint32_t now = plat::Ms32();
    if (m_passes < kPasses) {
        if (now - m_lastStepMs < m_stepIntervalMs) {
            return;
        }
        if (m_steps < SlotsOf(m_stage)) {
            MoveOneStep(now);
        } else {
            // The pass ends: the next runs from the right again, slower.
            m_current = m_start;
            // The fraction is cut off each time: 35, 46, 61, 81, 108, 144 and 192 ms for the seven
            // passes, then 257 ms for the run to the stop. The time of the last step is kept, so
            // the first step of the new pass is measured from it.
            m_stepIntervalMs = std::uint32_t(float(m_stepIntervalMs) * 1.34f);
            ++m_passes;
            m_steps = 0;
        }
        return;
    }
    // Without a stop column the last pass runs out and the highlight stays where it ends.
    const int column = m_column == kNoStop ? 0 : m_column;
    // The box starts on the cell right of the last slot and moves one column left per step. At
    // stage 0, column 3 takes 8 - 3 = 5 steps, and column 8, the start cell itself, takes none.
    if (m_steps >= SlotsOf(m_stage) - column) {
        m_stopped = m_column != kNoStop;
        if (m_stopped) {
            // Places the box by the slot's own coordinates, so it ends exactly on the slot
            // wherever the caller of StartSpin began.
            HighlightSlot(m_stage, column);
        }
        SetWindowReady(true, false);
        m_spinning = false;
    } else if (now - m_lastStepMs >= m_stepIntervalMs) {
        MoveOneStep(now);
    }
}

void CRoulletteMgr::Render()
{
    if (g_Renderer) {
        SRenderPrim* prim = g_Renderer->BorrowPolygonPrimitive();
        D3DTLVERTEX* vertices = g_Renderer->AllocVertices(std::uint32_t(m_current.size()));
        if (prim && vertices) {
            std::copy(m_current.begin(), m_current.end(), vertices);
            prim->vertices = vertices;
            prim->vertexCount = int(m_current.size());
            prim->texture = nullptr;
            prim->primitiveType = kPrimTriangleList;
            g_Renderer->AddPrimitive(prim, kRenderScreen | kRenderBlend);
        }
    }
    // Runs after queuing, so a move shows from the next frame on; it also runs without a renderer,
    // so the spin still ends.
    Step();
}

const CRoulletteMgr::SPrize* CRoulletteMgr::PrizeAt(int stage, int column) const
{
    const auto found = m_prizes.find({ std::int16_t(stage), std::int16_t(column) });
    return found == m_prizes.end() ? nullptr : &found->second;
}

SItemInfo CRoulletteMgr::FindPrize(int stage, int column) const
{
    const SPrize* prize = PrizeAt(stage, column);
    return prize ? prize->item : SItemInfo {};
}

// The rows narrow from 9 cells at stage 0 to 3 at stage 6. The visitor must not clear the prizes,
// since the loop holds iterators into the table.
void CRoulletteMgr::ForEachShownPrize(
    const std::function<void(int stage, int column, const SPrize& prize)>& visit) const
{
    for (int stage = 0; stage < kStages; ++stage) {
        for (int column = 0; column < CellsOf(stage); ++column) {
            const auto [first, last] = m_prizes.equal_range({ std::int16_t(stage), std::int16_t(column) });
            for (auto entry = first; entry != last; ++entry) {
                visit(stage, column, entry->second);
            }
        }
    }
}
