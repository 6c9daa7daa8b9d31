/*
 * Joins the separate ranges of built-in texts into one table.
 */
#include "gamedata/builtinmessages.h"

#include "gamedata/builtinmessageranges.h"

#include <vector>

std::span<const SBuiltinMessage> BuiltinKoreanMessages()
{
    // Built on the first call and kept until the program ends, so returned spans stay valid. The
    // ranges must be listed in ascending order to keep the table sorted by id.
    static const std::vector<SBuiltinMessage> messages = [] {
        std::vector<SBuiltinMessage> all;
        for (const std::span<const SBuiltinMessage> range :
            { BuiltinMessages0000To0499(), BuiltinMessages0500To0999(), BuiltinMessages1000To1499(),
                BuiltinMessages1500To1999(), BuiltinMessages2000To2499(), BuiltinMessages2500To2999(),
                BuiltinMessages3000To3499(), BuiltinMessages3500To3700() }) {
            all.insert(all.end(), range.begin(), range.end());
        }
        return all;
    }();
    return messages;
}
