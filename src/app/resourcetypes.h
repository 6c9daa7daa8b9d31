#pragma once

class CResMgr;

// Registers every data file type with the resource manager, in the order of their type
// indexes, each with its default folder and prototype.
void RegisterResourceTypes(CResMgr& manager);
