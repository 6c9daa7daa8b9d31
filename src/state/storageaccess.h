#pragma once

#include <cstdint>

// The access state of the second storage as the server's storage answers set it: while the
// second-storage flag is 1 the storage window serves the second storage (the storage requests
// take their second-storage ids), and it refuses items dropped onto it while the lock flag is 1
// or the right is 0. All three are 0 after the client state's start and after the second
// storage closes. Plain record.
struct SStorageAccess {
    std::int32_t secondStorage = 0;
    std::int32_t lockFlag = 0;
    std::int32_t right = 0;
};
