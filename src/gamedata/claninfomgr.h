#pragma once

#include "nlib/singleton.h"

#include <list>
#include <string>

struct SClanRelation {
    int kind = 0; // 0 allied, 1 hostile
    std::string clanName;
};

class CClanInfoMgr;
extern CClanInfoMgr* g_ClanInfoMgr;

// What the client knows of the clan of the player's character. It reads no file: the map
// server's packet handlers fill the public fields (the clan-information handler resets it,
// sets in clan, the id, the names and the territory, then appends the allied and then the
// hostile clans), the clan windows and the chat code read them. Made by the start-up chain;
// main thread only.
class CClanInfoMgr : public NSingleton<CClanInfoMgr, g_ClanInfoMgr> {
public:
    CClanInfoMgr() { m_constructed = true; }
    bool IsConstructed() const { return m_constructed; }

    // Empties every field but the constructed flag.
    void Reset();

    std::string m_clanName;
    std::string m_masterName;
    int m_level = 0; // 0 after a reset; the clan information window sets 1
    int m_memberCount = 0;
    int m_secondCount = 0; // the member-count packet's other value; unread
    std::string m_territory; // the map name of the clan's territory
    int m_clanId = 0; // 0: in no clan; picks the clan's emblem and illustration
    bool m_inClan = false;
    std::list<SClanRelation> m_relations; // allied clans first, then hostile ones

private:
    bool m_constructed = false;
};
