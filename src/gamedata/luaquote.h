#pragma once

#include <string>
#include <string_view>

// The bytes as a Lua 5.1 string literal, exactly as string.format's %q writes it: in double
// quotes, with '"', '\' and a line feed behind a backslash, a carriage return as \r and a zero
// byte as \000; every other byte as it is, so code-page texts stay readable. Every text that
// the program writes into a Lua file it runs later goes through here, so that no name or
// message can end the literal and become code.
std::string LuaQuote(std::string_view bytes);
