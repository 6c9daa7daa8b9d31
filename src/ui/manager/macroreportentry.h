#pragma once

#include <cstdint>
#include <string>

// A character listed in the macro reporter (286): its name, account id and drawn job. The
// window manager keeps the list with the reporter's placement record between openings.
struct SMacroReportEntry {
    std::string name;
    std::uint32_t accountId = 0;
    std::uint16_t job = 0;
    bool operator==(const SMacroReportEntry&) const = default;
};
