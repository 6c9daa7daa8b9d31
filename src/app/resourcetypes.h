#pragma once

#include <string_view>

class CResMgr;

// Registers every data file type with the resource manager, in the order of their type
// indexes, each with its default folder and prototype, and gives the 3-D model type the
// client state's job names, which name the files of its first motion.
void RegisterResourceTypes(CResMgr& manager);

// Whether the program's resource manager finds a name (cached, in an archive or on the disk),
// as the lower libraries ask through their hooks.
bool ResourceExists(std::string_view name);
