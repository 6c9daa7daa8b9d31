#pragma once

#include <optional>
#include <string>
#include <string_view>

struct lua_State;

// The sandbox of the companion-AI scripts. The scripts are the player's own (and commonly
// downloaded) files, so their state gets the base library without its file loaders, the
// table, string and math libraries, the clock and date functions of os, no io library, and
// replacements of dofile, loadfile, require and loadstring that read only text files inside
// the install root's "AI" folder. Precompiled chunks are refused: crafted bytecode breaks the
// interpreter's memory safety. Main thread only.

// Opens the sandbox's libraries in a fresh state.
void OpenAiSandbox(lua_State* state);

// The name of a script inside "AI" in the program's form ("AI\USER_AI\Const.lua"): "\" and
// "/" both separate, "." is dropped and ".." steps back; nullopt for a name that leaves the
// folder, is absolute or has a drive.
std::optional<std::string> AiFolderName(std::string_view name);

// Loads the text chunk of a file inside "AI" and leaves it on the stack; false with the
// error text on the stack instead when the name is outside the folder, the file cannot be
// read, it is precompiled or it does not compile. Call it in protected mode: only running out
// of memory raises an error.
bool LoadAiScriptChunk(lua_State* state, const char* name);

// A Lua function: loads the file named by its argument as above and runs it, raising the
// error when either fails.
int RunAiScriptFile(lua_State* state);
