#pragma once

// A companion-AI host that an actor owns (homunculus or mercenary). The companion code
// implements it; the actor only deletes it.
class ICompanionAi {
public:
    virtual ~ICompanionAi() = default;
};
