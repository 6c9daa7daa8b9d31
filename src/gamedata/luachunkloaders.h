#pragma once

struct lua_State;

// Replaces the base library's loadstring, load, dofile and loadfile in a state, and require's
// searcher of Lua modules, with versions that hand every precompiled chunk, from a text or from
// a file, to the checked chunk reader (gamedata/luachunk.h) before Lua's loader sees it: Lua's
// loader trusts a chunk's counts and allocates for them before it reads. Text chunks go to Lua
// as they are. A malformed chunk loads as nil and a message, as a syntax error does (require
// raises it as an error loading the module). dofile, loadfile and require read their file
// through the program's file names (resolved inside the install root); dofile needs a file
// name (it never reads standard input). Called inside a protected call, after the standard
// libraries are open.
void ReplaceChunkLoaders(lua_State* state);
