#pragma once

#include <cstddef>

// The most entries each list that a map server fills may hold, in one place. A server may send
// any number of records, and a list that keeps every one grows until the memory or the frame
// time runs out; each bound sits well above what a real game shows, and each list says in its
// own header what happens at the bound (an entry refused, or the oldest dropped).

// The roulette's prize table: one prize-list packet carries the whole table, 42 entries.
inline constexpr std::size_t kMaxRoulettePrizes = 42;

// Rows of each sales log window (the own shop's and the buying store's).
inline constexpr std::size_t kMaxSaleLogRows = 200;

// Records of each shop list a server fills: an NPC's goods, another player's vending shop or
// buying store, and the own vending shop. A longer list scrolls; a record past the bound is
// refused, while a record that merges into a kept one still counts.
inline constexpr std::size_t kMaxShopListEntries = 500;

// Mails of each mailbox tab.
inline constexpr std::size_t kMaxMailsPerTab = 1000;

// The own character's ongoing quests.
inline constexpr std::size_t kMaxOngoingQuests = 1000;

// Records of the shortcut cool-down list.
inline constexpr std::size_t kMaxShortcutCooldowns = 512;

// Skills of each skill list a server fills (own, homunculus, mercenary, guild, the own skills in
// no tab, and the skills items grant).
inline constexpr std::size_t kMaxSkillListEntries = 2048;

// Guild emblem files kept in the emblem folder across sessions.
inline constexpr std::size_t kMaxEmblemFiles = 1000;
