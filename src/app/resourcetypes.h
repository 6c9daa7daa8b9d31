#pragma once

class CResMgr;

// Registers every data file type with the resource manager, in the order of their type
// indexes, each with its default folder. A type this build cannot load yet has no prototype:
// its names give null.
void RegisterResourceTypes(CResMgr& manager);
