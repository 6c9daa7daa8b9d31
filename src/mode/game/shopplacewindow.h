#pragma once

#include <cstdint>

// The shop-making windows (selling 41, buying 174) as the game mode sees them while the player
// picks the cell a reopened shop stands on. In the place mode the window is hidden and a ground
// click chooses the cell; the chosen cell (-1, -1 for none) goes into the shop's opening
// request, which the window asks for by SendReopenRequest. A window that does not implement
// this, or no window, gives zeros in that request.
class IShopPlaceWindow {
public:
    virtual bool IsPlaceMode() const = 0;
    // On: the window and its item source window hide and a chat line asks for the cell (nothing
    // happens without the source window). Off: both show again and the chosen cell is
    // forgotten.
    virtual void SetPlaceMode(bool on) = 0;
    virtual void SetChosenCell(std::int16_t x, std::int16_t y) = 0;
    virtual std::int16_t GetChosenCellX() const = 0;
    virtual std::int16_t GetChosenCellY() const = 0;
    // A cell is chosen when both words are 0 or more.
    bool HasChosenCell() const { return GetChosenCellX() >= 0 && GetChosenCellY() >= 0; }
    // Asks the game mode to open the shop on the chosen cell: message 294 with the title (the
    // vending shop) or 296 with the title and the budget (the buying store).
    virtual void SendReopenRequest() = 0;

protected:
    ~IShopPlaceWindow() = default;
};
