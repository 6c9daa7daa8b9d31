/*
 * Fetches web addresses from script tables through a Lua call, writing to the caller's string only
 * on success.
 */
#include "contents/scripturls.h"

#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"

#include <utility>

bool ReadScriptUrl(const char* table, const char* key, std::string& url)
{
    CLuaBridge* lua = MainLuaBridge();
    std::string read;
    if (!lua || !lua->Call("GetTableStringValueForC", "ss>s", table, key, &read)) {
        return false;
    }
    url = std::move(read);
    return true;
}

bool ReadScriptUrls(const char* table, const char* firstKey, std::string& first, const char* secondKey,
    std::string& second)
{
    // Two separate statements, because joining the calls with && would skip the second after a
    // failed first.
    const bool firstRead = ReadScriptUrl(table, firstKey, first);
    const bool secondRead = ReadScriptUrl(table, secondKey, second);
    return firstRead && secondRead;
}
