#pragma once
// The shop road of a session in the sample town (the test server's town shop layer): the player
// clicks the shop keeper, reads its two pages, chooses its shop from the menu, buys two potions
// (typing their count), the knife and the hat, opens the equipment window and the inventory and
// wears the knife and the hat.
#include "appmode/mode.h"

#include <string>
#include <vector>

class CTownSession;
struct SDecodedJpeg;

// What the road noted on the way, for its checks after the run.
struct SShopRoadSeen {
    int potionsBefore = 0;
    int potionsAfter = 0;
    int moneyAfterBuying = 0;
    int weaponLook = -1;
    int topLook = -1;
    // The own character's box on the screen, at the last step.
    SScreenRect ownBox {};
};

void AddShopRoad(CTownSession& session, SShopRoadSeen& seen);
// What a person does after the shop before going on: the inventory back on its items, then it
// and the equipment window closed.
void AddShopTidyUp(CTownSession& session);
// The bought items are held and the money dropped by their price, the menu showed its rows, and
// the worn items show in the equipment window's slots and on the character.
void ExpectShopRoad(const CTownSession& session, const SShopRoadSeen& seen, const std::vector<SDecodedJpeg>& shots,
    const std::string& log, const std::string& context);
