#pragma once

#include <string>

struct SServerRecord;

// The line of the server selection window for one server record, at most 63 bytes (never
// cut inside a double-byte character): the new-server prefix (message 482) before the name;
// for load levels 0 to 3 the level's colour code and word, two blanks and "^000000" before
// that; server kinds 2, 3 and 4 append messages 3258, 3259 and 3260.
std::string MakeServerListLine(const SServerRecord& record);
