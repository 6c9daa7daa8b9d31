#pragma once

#include <cstdint>

// The shop-making windows (selling 41, buying 174) tell the place the player chose for the shop
// (two words), which the shop's opening request carries; a window that does not implement it,
// or no window, gives zeros.
class IShopPlaceWindow {
public:
    virtual std::uint16_t GetShopPlaceX() const = 0;
    virtual std::uint16_t GetShopPlaceY() const = 0;

protected:
    ~IShopPlaceWindow() = default;
};
