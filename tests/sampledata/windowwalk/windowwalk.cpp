/*
 * Gathers the window ids that a walk over all windows visits and keeps the tables of the special
 * ones. WalkedWindowIds merges two sources into one sorted list; the lookups search the small
 * constant tables by id and answer with an empty value for an ordinary id.
 */
#include "windowwalk.h"

#include "actor/actormsg.h"
#include "actor/pc.h"
#include "ui/manager/askedwindowids.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowidtable.h"

#include <algorithm>
#include <cstdint>
#include <set>

std::vector<int> WalkedWindowIds()
{
    // The set both sorts the ids and drops those found in the asked-for list as well as in the
    // factory's table.
    std::set<int> ids(std::begin(kAskedWindowIds), std::end(kAskedWindowIds));
    for (int id = 0; id < UIWindowMgr::kFactoryIds; ++id) {
        if (FindWindowIdRow(id)) {
            ids.insert(id);
        }
    }
    return { ids.begin(), ids.end() };
}

const std::vector<SMissingWindow> kMissingWindows = {
    { 40, "made only where the map has property 40; elsewhere refused with a chat line" },
    { 69, "answered by the messenger window (34) opened on its friend tab" },
    { 88, "made only while the player has a pet" },
    { 113, "made only while the player has a homunculus" },
    { 122, "no row in the window factory's table; the picture menu only deletes it" },
    { 125, "made only while the player has a mercenary" },
    { 137, "made only while a memorial dungeon is named" },
    { 145, "no row in the window factory's table; only its focus history asks for it" },
};

std::string_view MissingReason(int id)
{
    const auto found = std::ranges::find(kMissingWindows, id, &SMissingWindow::id);
    // An empty view stands for "not missing", so each row needs a reason that is not empty.
    return found != kMissingWindows.end() ? found->reason : std::string_view();
}

const std::vector<SMadeElsewhere> kMadeElsewhere = {
    { 67, "a whisper window per other player, opened by that player's name",
        [] { g_WindowMgr->OpenWhisperWnd("Walker", nullptr, nullptr); } },
    { 189, "a shop title board over each vending player, made by that player's actor",
        [] {
            CPc owner;
            // The message carries the text as a pointer packed into an integer argument.
            owner.SendMsg(nullptr, AMSG_SHOP_SIGN, reinterpret_cast<std::intptr_t>("Walker's shop"), 0, 0, 0);
        } },
};

const SMadeElsewhere* MadeElsewhere(int id)
{
    const auto found = std::ranges::find(kMadeElsewhere, id, &SMadeElsewhere::id);
    // The pointer leads into a constant vector that lives as long as the program, so callers may
    // keep it.
    return found != kMadeElsewhere.end() ? &*found : nullptr;
}

const std::vector<SRefusedWhileOpen> kRefusedWhileOpen = {
    { 168, 164 },
};
