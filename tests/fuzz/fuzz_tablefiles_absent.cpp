#include "gamedata/texttablereader.h"

// The message table of the default service is compiled in; the file reader behind the other
// services' tables is not linked into the text targets, and they never reach it.
bool LoadHashDelimitedTable(TableBufferList&, std::vector<const char*>&, std::string_view, HashTableMode)
{
    return false;
}
