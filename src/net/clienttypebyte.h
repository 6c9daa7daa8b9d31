#pragma once

#include <cstdint>

// The client type byte that every login request carries, by the service type and the server
// type of the start-up configuration (server type 1 is the test server, 5 the pk server).
// A service type outside 0 to 20 answers as service type 0.
std::uint8_t GetClientTypeByte(int serviceType, int serverType);
