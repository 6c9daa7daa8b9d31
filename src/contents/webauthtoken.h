#pragma once

#include <string>

// The logged-in account's web-service token as the forms send it: its bytes up to the first
// zero. Secret: it goes only into request forms, never into a log line or a result.
std::string WebAuthToken();
