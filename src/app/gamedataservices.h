#pragma once

// While it exists, the game data tables and the main Lua state reach the services above
// them: the main state's functions are registered (the client state's rows included), the
// forbidden words load with the client state's tables, and the mode manager and the language
// object answer the hooks that need them. Made by RunClient before the client state starts;
// removes what it set when it goes.
class CGameDataServices {
public:
    CGameDataServices();
    ~CGameDataServices();
    CGameDataServices(const CGameDataServices&) = delete;
    CGameDataServices& operator=(const CGameDataServices&) = delete;
};
