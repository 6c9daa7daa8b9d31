#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tip files of the tip-of-the-day and guild tip windows: a line feed ends a line, '#'
// ends a line and then the tip; text after the last '#' is dropped.

// One tip: its lines, in file order.
using Tip = std::vector<std::string>;

std::vector<Tip> SplitHashTips(std::string_view text);

// A loose file in the install root, read as a text file (CR LF becomes LF); the archives
// are never consulted. nullopt when it cannot be read.
std::optional<std::string> ReadLooseTextFile(std::string_view name);
// The language folder's form of a name under the data folder (archives or disk), bytes as
// stored. nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadLocalizedDataFile(std::string_view name);
