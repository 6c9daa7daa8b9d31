/*
 * Picks one byte from a constant table, with the service type choosing the row and the server type
 * the column.
 */
#include "net/clienttypebyte.h"

#include <array>

namespace {

// The rows below are filled by position, so the field order here gives the numbers their meaning.
struct SClientTypeRow {
    std::uint8_t testServer; // server type 1
    std::uint8_t pkServer; // server type 5
    std::uint8_t other;
};

// One row per service type 0 to 20.
constexpr std::array<SClientTypeRow, 21> kClientTypes { {
    { 2, 0, 0 },
    { 14, 0, 1 },
    { 9, 28, 3 },
    { 4, 0, 4 },
    { 5, 0, 5 },
    { 7, 29, 7 },
    { 13, 34, 12 },
    { 18, 27, 15 },
    { 16, 0, 16 },
    { 17, 0, 17 },
    { 20, 0, 20 },
    { 21, 0, 21 },
    { 22, 0, 22 },
    { 23, 0, 23 },
    { 25, 0, 25 },
    { 33, 32, 26 },
    { 2, 0, 0 },
    { 2, 0, 30 },
    { 2, 0, 31 },
    { 35, 0, 35 },
    { 36, 0, 36 },
} };

} // namespace

std::uint8_t GetClientTypeByte(int serviceType, int serverType)
{
    const bool known = serviceType >= 0 && static_cast<std::size_t>(serviceType) < kClientTypes.size();
    const SClientTypeRow& row = kClientTypes[known ? static_cast<std::size_t>(serviceType) : 0];
    // Service type 2 gives 9 for server type 1, 28 for server type 5 and 3 for the others.
    switch (serverType) {
    case 1:
        return row.testServer;
    case 5:
        return row.pkServer;
    default:
        return row.other;
    }
}
