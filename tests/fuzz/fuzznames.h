#pragma once

// Entry and element names and lexicon words the seeds use, so that the targets can look them
// up in mutated inputs.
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
// Words of the lexicon seeds: Latin stand-ins and Thai (code page 874), with shared prefixes
// so that the trie has chains, branches and leaves.
inline constexpr const char* kFuzzLexiconWords[] = {
    "a",
    "ab",
    "abcd",
    "abce",
    "b",
    "bcdefghijklmnopqrstuvwxyzabcdefghijkl",
    "\xA1\xD2",
    "\xA1\xD2\xB9",
    "\xB9\xE9\xD3",
};
