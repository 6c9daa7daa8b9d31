#pragma once

#include "nlib/mstimer.h"

#include <vector>

// One status that runs on the own character, as the status packets report it.
struct SActiveStatus {
    int statusId = 0;
    SMsTimer remaining; // lasting when the server gives no end
};

// The own character's active statuses: the status packet handlers add a record when a status
// starts and remove it when it ends; the client state's predicates read it. Main thread only.
extern std::vector<SActiveStatus> g_ActiveStatusList;
