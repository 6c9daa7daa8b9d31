#pragma once

class CQenEffect;

// Recipes that colour the master and hand copies of it to the world: after-images trailing a
// moving character and hallucination copies beside it. For these effects the effect's
// position holds a colour (red, green, blue) rather than a place. A master with a locked tint
// mixes that tint with the colour. A master that is no character is never taken as tinted and
// gets no copy; one that is no player character gets no player-character copy. The frame
// counter winds back to 0 at 9998, so the effects never end by themselves. The world owns
// the copies; the effect keeps none of them.
namespace recipe {

// Every 5th frame (every frame for a 30-frame effect) a blurred copy, but none in the still
// action states; colour codes -1 (a flicker) and -2 (a hold) only colour the master.
void ProcessAfterImage(CQenEffect& effect);
// One hallucination copy on frame 0; a player character's is a player-character copy whatever
// job it shows.
void ProcessHallucinationClone(CQenEffect& effect);
// A hallucination copy every 5th frame (every frame for an untinted 30-frame effect).
void ProcessHallucinationTrail(CQenEffect& effect);
// A copy every 20th frame (every frame for an untinted 41-frame effect); the copy of a master
// shown in a job that is no player's is an NPC copy.
void ProcessIllusionClones(CQenEffect& effect);

} // namespace recipe
