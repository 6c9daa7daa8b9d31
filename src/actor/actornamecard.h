#pragma once

#include <cstdint>
#include <string>

// The texts the map server's name replies give an actor: name, party, guild, guild position,
// title and a further line, with the number of its group picture (0 for none). `ready` once a
// full reply was stored; a card that only holds texts set by other packets or read from a
// replay is not. Copied by value; kept by CActorNameCardHolder.
class CActorNameCard {
public:
    virtual ~CActorNameCard() = default;

    std::string name;
    std::string partyName;
    std::string guildName;
    std::string positionName;
    std::string titleName;
    std::string extraLine;
    std::int32_t groupNumber = 0;
    bool ready = false;
};
