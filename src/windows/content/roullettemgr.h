#pragma once

#include "3dlib/renderprim.h"
#include "gamedata/iteminfo.h"
#include "mode/game/roulettemodel.h"
#include "nlib/singleton.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class CRoulletteMgr;
extern CRoulletteMgr* g_RoulletteMgr;

// The roulette's game state (stage, stop column, coin counters, prizes) and its highlight: a
// translucent 36 x 36 box that a spin runs along the stage's slots from right to left, pass
// after pass, slowing down, until it stops on the column the server chose. It is the roulette
// model the packet handlers write; window 269 shows the board and runs Render after drawing.
// Made in the start-up chain; main thread only.
class CRoulletteMgr final : public NSingleton<CRoulletteMgr, g_RoulletteMgr>, public IRouletteModel {
public:
    static constexpr int kWindowId = 269;
    static constexpr int kStages = 7;
    static constexpr int kNoStop = 255;
    static constexpr int kSlotPitch = 36;
    static constexpr std::uint32_t kFirstStepMs = 35;

    // Two triangles of transformed vertices.
    using Quad = std::array<D3DTLVERTEX, 6>;
    struct SPrize {
        int itemId = 0;
        int count = 0;
        SItemInfo item;
    };
    // Key: (stage, column); entries with one key keep their arrival order.
    using PrizeMap = std::multimap<std::pair<std::int16_t, std::int16_t>, SPrize>;

    bool IsConstructed() const { return true; }

    // IRouletteModel.
    void Reset() override;
    void ClearPrizes() override { m_prizes.clear(); }
    // A table that holds kMaxRoulettePrizes entries already takes no more.
    void AddPrize(int row, int column, int itemId, int count) override;
    bool IsPrizeTableEmpty() const override { return m_prizes.empty(); }
    void SetGame(int /*gameNumber*/) override { }
    // Stages 0..6; any other value is ignored (logged once).
    void SetStage(int row) override;
    void SetServerPrize(int itemId) override;
    int GetServerPrize() const override { return m_serverPrizeId; }
    // A column outside 0..8 - stage (the stage's slots and the cell a pass starts on), other
    // than 255, is taken as no stop.
    void SetStopSlot(int column, bool stopped, bool final) override;
    int GetStopColumn() const override { return m_column; }
    bool IsStopSlotValid() const override { return m_stopped; }
    void SetCoins(int counter, int value) override;
    void SetHighlight(int x, int y, int offsetX, int offsetY) override;
    void StartSpin(int x, int y, int offsetX, int offsetY) override;

    // Queues the highlight (after window 269 is drawn) and runs Step.
    void Render();
    // Moves the spin on by the clock.
    void Step();
    // The highlight of the slot (stage, column) in the window at the window's screen origin.
    void HighlightSlot(int stage, int column);

    // The prize of the first entry with that key; an empty record when there is none.
    SItemInfo FindPrize(int stage, int column) const;
    // Visits the prizes of each cell the seven stages' rows show (columns 0..8 - stage, the
    // cells the board's hit test finds), every entry of a cell's key in arrival order (a later
    // one is drawn over an earlier one); entries off the board are never drawn.
    void ForEachShownPrize(const std::function<void(int stage, int column, const SPrize& prize)>& visit) const;

    int GetStage() const { return m_stage; }
    bool IsSpinning() const { return m_spinning; }
    bool IsStopped() const { return m_stopped; }
    bool IsFinal() const { return m_final; }
    int GetCoins(int counter) const { return m_coins.at(std::size_t(counter)); }
    int GetSteps() const { return m_steps; }
    int GetPasses() const { return m_passes; }
    std::uint32_t GetStepIntervalMs() const { return m_stepIntervalMs; }
    const Quad& CurrentQuad() const { return m_current; }
    const PrizeMap& Prizes() const { return m_prizes; }
    const SItemInfo& SlotPrize() const { return m_slotPrize; }
    const SItemInfo& ServerPrize() const { return m_serverPrize; }

private:
    // The first entry with that key; null when there is none.
    const SPrize* PrizeAt(int stage, int column) const;
    void MoveOneStep(std::uint32_t now);
    // Tells window 269, when it exists, whether it may take the next spin.
    static void SetWindowReady(bool ready, bool refresh);

    int m_steps = 0;
    int m_passes = 0;
    bool m_spinning = false;
    int m_stage = 0;
    Quad m_current {};
    Quad m_start {};
    Quad m_end {};
    std::uint32_t m_lastStepMs = 0;
    std::uint32_t m_stepIntervalMs = 0;
    int m_column = 0;
    int m_serverPrizeId = 0;
    std::array<int, 3> m_coins {};
    bool m_stopped = false;
    bool m_final = false;
    PrizeMap m_prizes;
    SItemInfo m_slotPrize;
    SItemInfo m_serverPrize;
    bool m_loggedBadStage = false;
};
