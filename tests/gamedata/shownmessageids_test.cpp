#include "gamedata/msgstringtable.h"
#include "scopedhooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

struct SShownMessage {
    int id;
    const char* caller; // the file and line of the first look-up that names it
};

// Every id that reaches a message look-up in the program's sources, written at build time by
// scripts/list-message-ids.
constexpr SShownMessage kShownMessages[] = {
#include "shownmessageids.inc"
};

// The web addresses of the operator's pages (payment, password change, cash top-up): opened in
// the browser, never shown. The operator sets them; without one the shell opens nothing.
constexpr int kOperatorAddressMsgs[] = { 528, 1308, 2346, 3301 };

int ShownMessagesKoreanService()
{
    return 0;
}

} // namespace

// Without its built-in text a message reads "NO MSG" in a box, a menu or a tooltip, and a chat
// line of it is dropped without a trace: every id the code can show has a text on the Korean
// service.
TEST(ShownMessages, EveryIdTheCodeShowsHasABuiltInText)
{
    const ScopedGameDataHooks hooks({ .serviceType = ShownMessagesKoreanService });
    LoadMsgStringTable();
    for (const SShownMessage& shown : kShownMessages) {
        ASSERT_LT(shown.id, kMsgStringCount) << shown.caller;
        if (std::ranges::find(kOperatorAddressMsgs, shown.id) != std::end(kOperatorAddressMsgs)) {
            continue;
        }
        EXPECT_STRNE(GetMsgStringRaw(shown.id), "NO MSG")
            << "message " << shown.id << " has no text; " << shown.caller << " shows it";
    }
}
