#pragma once

#include <string>
#include <string_view>

class UIBmpTextButton;
class UIWindow;

// Small pieces the cash shop window and its children share. Main thread only.

// A bitmap under the cash shop's interface folder.
std::string CashShopPath(std::string_view name);

// A captioned button of the shop: "<stem>_normal.bmp" for the normal state and
// "<stem>_press.bmp" for the over and pressed states, added to `parent`.
UIBmpTextButton* AddCashShopTextButton(
    UIWindow& parent, int id, int x, int y, std::string_view stem, std::string_view caption);

// Ends the game mode's drag (game-mode message 18).
void EndCashShopDrag();

// Opens a web address of the shop (the top-up page, a banner's page) in the user's browser.
// Only http and https addresses are opened; anything else is refused and logged once per
// address. False when refused or not opened.
bool OpenCashShopAddress(std::string_view address);

// What opens an accepted address; the browser by default. Tests record the addresses.
using CashShopUrlOpener = bool (*)(std::string_view address);
void SetCashShopUrlOpener(CashShopUrlOpener opener);
