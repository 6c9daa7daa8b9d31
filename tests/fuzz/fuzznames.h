#pragma once

// Entry and element names the seeds use, so that the targets can look them up in mutated
// inputs.
inline constexpr const char* kFuzzEntryNames[] = {
    "data\\a.txt",
    "data\\b.gat",
    "data\\c.spr",
    "data\\d.bin",
    "data\\e.str",
};
inline constexpr const char* kFuzzElementNames[] = {
    "clientinfo",
    "connection",
    "address",
    "port",
    "registrationweb",
    "a",
    "b",
};
