#pragma once

#include "gamedata/builtinmessages.h"

#include <span>

// The built-in Korean texts, one file per range of 500 ids, each in id order.
std::span<const SBuiltinMessage> BuiltinMessages0000To0499();
std::span<const SBuiltinMessage> BuiltinMessages0500To0999();
std::span<const SBuiltinMessage> BuiltinMessages1000To1499();
std::span<const SBuiltinMessage> BuiltinMessages1500To1999();
std::span<const SBuiltinMessage> BuiltinMessages2000To2499();
std::span<const SBuiltinMessage> BuiltinMessages2500To2999();
std::span<const SBuiltinMessage> BuiltinMessages3000To3499();
std::span<const SBuiltinMessage> BuiltinMessages3500To3700();
