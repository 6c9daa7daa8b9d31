#pragma once

#include <string>
#include <string_view>
#include <vector>

// Saves a conversation: each line followed by one newline, in a file named in the program's
// form and resolved inside the install root (its folder must exist). 1 when written, 0 when
// the file cannot be created or written. Callers make names from outside (tab and character
// names) safe single components before they build the path.
int WriteLinesToFile(const std::vector<std::string>& lines, std::string_view path);
// The same into a new file only: 0 when an entry of that name exists already.
int WriteLinesToNewFile(const std::vector<std::string>& lines, std::string_view path);
