#pragma once
// The window ids a walk over every window makes, as the program's set-up test and the window
// gallery walk them: the ids the window factory's table knows and those the code asks for, and
// what a walk must know about some of them (ids no class answers in a fresh session, ids that
// another maker gives, ids the factory refuses while another window is open).
#include <string_view>
#include <vector>

// Every id of the factory's table and of the asked-for list, sorted, once each.
std::vector<int> WalkedWindowIds();

// A window id that a walk does not get a window for, and why.
struct SMissingWindow {
    int id;
    std::string_view reason;
};
extern const std::vector<SMissingWindow> kMissingWindows;
// The reason of a missing id; empty for an id that is not missing.
std::string_view MissingReason(int id);

// A window id whose windows another maker gives, several at a time; the code asks for the id
// only to show or hide every window of it.
struct SMadeElsewhere {
    int id;
    std::string_view maker;
    void (*make)();
};
extern const std::vector<SMadeElsewhere> kMadeElsewhere;
const SMadeElsewhere* MadeElsewhere(int id);

// A window the factory refuses while another one is open, and that other one: a walk closes it
// first.
struct SRefusedWhileOpen {
    int id;
    int openId;
};
extern const std::vector<SRefusedWhileOpen> kRefusedWhileOpen;
