#pragma once

// Message ids that every object class shares (SendMsg). The numbers are fixed; each value is
// written out.
enum ActorMsg : int {
    AMSG_POINTER_SET_POS = 1, // ground cursor: value 1 points at x and z (two floats), value 2 red
    AMSG_POINTER_SET = 2, // ground cursor: value 1 steps before hiding, 0 hides at once
    AMSG_EFFECT_ENDED = 23, // an effect tells its owner it ended
    AMSG_OWNER_LEFT = 24, // an owner tells its effects it is gone
    AMSG_EFFECT_VALUE = 44, // to a scripted effect: a preset or phase value
    AMSG_FOLLOWER_ENDED = 48, // a message effect tells the actor it follows that it ended
    AMSG_LEADER_LEFT = 49, // an actor tells its followers it is gone
    AMSG_EFFECT_STOP = 109, // effect id: stops one running effect of that id
    AMSG_EFFECT_QUERY = 120, // value 1 points at an effect id, set to -1 when such an effect runs
};
