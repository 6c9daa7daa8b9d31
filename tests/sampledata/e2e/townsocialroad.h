#pragma once
// The social road of a session in the sample town (the test server's social layer): the player
// chats a line, answers the second player's whisper, accepts the party invitation and the
// exchange (offering its potions from the inventory), opens the mailbox, reads the letter, takes
// its attachment and answers it with a typed letter.
#include "townsteps.h"

#include <string>
#include <vector>

class CTownSession;
class TestServerProcess;

// The player's own potions at the exchange: the layer's stack alone, or with what was bought
// before.
inline constexpr int kSocialOwnStack = 5;
// The items the road moves (as in tools/testserver/scenarios/town-social.json): the partner's,
// the letter's attachment, and the stack the server gives the character on each connection.
inline constexpr int kSocialPartnerItemId = 909;
inline constexpr int kSocialAttachmentId = 512;
inline constexpr int kSocialOwnItemId = 501;
// The inventory and its close button, the menu bar and its inventory icon.
inline constexpr int kItemWnd = 8;
inline constexpr int kCloseButton = 184;
inline constexpr int kMenuIconWnd = 307;
inline constexpr int kMenuItemIcon = 177;

// Clicks an icon of the menu bar, unfolding the bar first when it is folded.
void ClickMenuIcon(CTownSession& session, int icon);

// `stackOffered`: the potions the player holds, and so offers, at the exchange.
void AddSocialRoad(CTownSession& session, TestServerProcess& server, int stackOffered);
// The road's steps in order, for a road that takes some of them; `server` outlives them.
std::vector<STownStep> SocialRoadSteps(TestServerProcess& server, int stackOffered);
// Both sides' items moved, the attachment arrived and the party has both players.
void ExpectSocialRoad(const CTownSession& session, const std::string& context);
