#pragma once

#include <cstdint>

// One mail found by the mail inbox's search: its tab and id. A plain record, so that a test
// built in the standard library's debug mode can sort results without the window.
struct SVamelSearchEntry {
    int tab = 0;
    std::int64_t mailId = 0;
};
