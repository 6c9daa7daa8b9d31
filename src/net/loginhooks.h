#pragma once

#include "nlib/hookmembers.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A named, ordered list of steps that subsystems built above the login mode run at one point
// of the login: each owner adds its step when it exists and removes it when it goes. An empty
// list means no owner exists yet. The steps read what they need from the client state.
class CLoginHookList {
public:
    // Appends the step, or replaces the step of the same name in its place.
    void Add(std::string_view name, std::function<void()> step);
    void Remove(std::string_view name);
    // Runs every step in order.
    void Run() const;
    bool IsEmpty() const { return m_steps.empty(); }

private:
    struct SStep {
        std::string name;
        std::function<void()> run;
    };
    std::vector<SStep> m_steps;
};

// A point of the login is set when at least one owner takes part in it.
inline bool HookIsSet(const CLoginHookList& list)
{
    return !list.IsEmpty();
}

// The points of the login mode at which other subsystems take part. Main thread only.
struct SLoginHooks {
    // The mode starts: per-login lists of the client state, the common sprites, the item
    // lists, the entry queue.
    CLoginHookList onLoginInit;
    // The login window is entered (sub-state 3): the account-, character-linked, store-backup
    // and emblem data are reset.
    CLoginHookList onEnterLoginWindow;
    // Before the account-server connect (sub-state 4).
    CLoginHookList onAccountServerConnect;
    // The character-server connect (sub-state 5): the party booking data, the account-linked
    // data load.
    CLoginHookList onCharServerConnect;
    // The character selection is entered (sub-state 7): the per-character resets.
    CLoginHookList onEnterCharacterSelection;
    // The map-server connect (sub-state 12): the character-linked data load.
    CLoginHookList onMapServerConnect;
    // Every frame but the frames run from outside the mode: the background works' completion.
    CLoginHookList onFrame;
    // The mode ends.
    CLoginHookList onLoginExit;
    // The game mode's ping-log switch: when it answers true the map-server hand-off is
    // appended to "PingLog.txt". Unset: the log is off.
    std::function<bool()> isPingLogOn;
};

SLoginHooks& LoginHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListLoginHooks(const SLoginHooks& hooks);
