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

// `stackOffered`: the potions the player holds, and so offers, at the exchange.
void AddSocialRoad(CTownSession& session, TestServerProcess& server, int stackOffered);
// The road's steps in order, for a road that takes some of them; `server` outlives them.
std::vector<STownStep> SocialRoadSteps(TestServerProcess& server, int stackOffered);
// The client's social state as the steps note it: the open windows, the party's size and the
// held counts of the items the road moves.
std::string SocialState();
// Both sides' items moved, the attachment arrived and the party has both players.
void ExpectSocialRoad(const CTownSession& session, const std::string& context);
