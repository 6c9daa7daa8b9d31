#pragma once

#include "nlib/hookmembers.h"

#include <memory>
#include <string>
#include <vector>

class CEmblemFileWriter;

// What the own guild record and the guild emblem manager need of the client state, the
// window manager, the game mode and its world, and the emblem downloads, all of which sit
// above the game data tables. The program's top registers them at start-up; an unset hook
// means that window, mode or service does not exist, and the comment beside each says what
// happens then. Main thread only.
struct SGuildHooks {
    // Sends message 60 to the open guild pages. Unset: no guild page is open.
    void (*refreshGuildWnds)() = nullptr;
    // Marks the first open guild page for redrawing. Unset: none is open.
    void (*invalidateOpenGuildPage)() = nullptr;
    // Marks the window of that id (60, the guild information page) for redrawing when it
    // exists. Unset: no windows.
    void (*invalidateWindow)(int windowId) = nullptr;
    // The game mode's world: the actor with that character id, when there is one, takes the
    // guild id. Unset: no game mode or no world, nothing changes.
    void (*setActorGuildIdByCharId)(int charId, int guildId) = nullptr;
    // The game mode's world: the player's own actor, when there is one, takes guild id 0.
    // Unset: no game mode or no world.
    void (*clearOwnActorGuildId)() = nullptr;
    // The game mode sends message 60 with the guild id to every emblem window over an actor.
    // Unset: no game mode.
    void (*notifyEmblemWnds)(int guildId) = nullptr;
    // Posts the download of a guild's emblem to the web service. Unset: there is no
    // downloader, and the emblem request queue keeps its requests.
    void (*requestEmblemDownload)(int guildId, int version) = nullptr;
    // Has a background worker write the queued emblem files (CEmblemFileWriter::WriteNext
    // until it answers false); false when no worker can take them. Unset: there is no
    // background worker, and the files are written at once on the main thread.
    bool (*postEmblemFileWrites)(std::shared_ptr<CEmblemFileWriter> writer) = nullptr;
    // The name of the world server chosen at login. Unset: empty.
    std::string (*worldName)() = nullptr;
    // The player's own character id. Unset: 0.
    int (*ownCharId)() = nullptr;
};

// Replaces every hook at once; an empty record removes them.
void SetGuildHooks(const SGuildHooks& hooks);
const SGuildHooks& GuildHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListGuildHooks(const SGuildHooks& hooks);

// The answers of the two value hooks, with the defaults above.
std::string GuildWorldName();
int GuildOwnCharId();
