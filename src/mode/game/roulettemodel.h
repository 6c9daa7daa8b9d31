#pragma once

// The roulette's state as the packet handlers write it: the prize table, the game and its
// stage (row), the stop slot (column) with its valid and second flags, the server's prize, the
// three coin counters and the spin. The roulette manager, which draws the board, implements it
// and registers itself at start-up; while none is registered there is no roulette, and the
// handlers only print their lines. Main thread only.
class IRouletteModel {
public:
    static constexpr int kCoinCounters = 3;

    // Forgets the panels, counters, stage and flags (the prize table stays).
    virtual void Reset() = 0;
    // Empties the prize table: each prize-list packet gives the whole table anew.
    virtual void ClearPrizes() = 0;
    virtual void AddPrize(int row, int column, int itemId, int count) = 0;
    virtual bool IsPrizeTableEmpty() const = 0;
    virtual void SetGame(int gameNumber) = 0;
    virtual void SetStage(int row) = 0;
    // The prize the server chose (-1: none).
    virtual void SetServerPrize(int itemId) = 0;
    virtual int GetServerPrize() const = 0;
    virtual void SetStopSlot(int column, bool valid, bool second) = 0;
    virtual int GetStopColumn() const = 0;
    virtual bool IsStopSlotValid() const = 0;
    // Counter 0..2.
    virtual void SetCoins(int counter, int value) = 0;
    // The board's panel positions at (x, y) and the screen offsets; the spin places them, then
    // runs.
    virtual void SetHighlight(int x, int y, int offsetX, int offsetY) = 0;
    virtual void StartSpin(int x, int y, int offsetX, int offsetY) = 0;

protected:
    ~IRouletteModel() = default;
};

// The registered roulette; null when there is none.
IRouletteModel* RouletteModel();
void SetRouletteModel(IRouletteModel* model);
