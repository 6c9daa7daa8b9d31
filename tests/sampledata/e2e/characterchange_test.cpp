// A change of character on the sample road, under the test server's social layer: the player
// joins a party, trades for the partner's item and reads a letter with an attachment (the social
// road's steps up to there), goes back to the character list through the game menu and plays
// the character again. The character list holds nothing of the first visit (no party, no mail
// attachment waiting), and the map entered next shows none of its party or items: only what the
// server gives the character anew. Each step is checked as the town's steps are.
#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "townscreen.h"
#include "townsocialroad.h"
#include "townsteps.h"

#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/hud/uiescoptionwnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kCharacterChangeFrames = 12000;
// The social road's steps taken: the party, the exchange and the letter read, whose item then
// waits in the mail's attachment slots.
constexpr const char* kLastSocialStep = "reads the letter";
constexpr int kMenuGameMenuIcon = 176;
// The game menu's buttons, in the alive menu's order.
constexpr int kCharacterListButton = 0;
constexpr int kLeaveButton = 3;
constexpr std::uint32_t kAfterClickFrames = 4;
constexpr std::uint32_t kLookFrames = 20;
// A step's change in its screenshot: at least a small icon's worth of pixels.
constexpr std::size_t kChangedPixels = 12 * 12;

// What is left of the first visit: the party, the mail's attachment slots and the items.
std::string LeftOver()
{
    return "party members " + std::to_string(g_clientState.GetPartyMemberCount()) + "; mail attachments "
        + std::to_string(g_clientState.CountMailAttachments()) + "; mini party window "
        + (g_WindowMgr && g_WindowMgr->FindMiniPartyWndBySlot(0) ? "shown" : "none") + "; partner's item "
        + std::to_string(HeldCount(kSocialPartnerItemId)) + "; attachment " + std::to_string(HeldCount(kSocialAttachmentId))
        + "; own item " + std::to_string(HeldCount(kSocialOwnItemId));
}

void ClickGameMenuButton(CTownSession& s, int button)
{
    auto* menu = dynamic_cast<UIEscOptionWnd*>(ShownWindow(UIEscOptionWnd::kWindowId));
    s.ClickAt(CentreOf(menu ? menu->Button(button) : nullptr), "the game menu's button " + std::to_string(button));
    s.RestPointer();
}

// The game menu from the menu bar (the inventory, which covers the bar, closed first).
STownStep GameMenuStep(std::string name)
{
    return { .name = std::move(name),
        .actions = { [](CTownSession& s) {
            if (const UIWindow* close = FindControl(kItemWnd, kCloseButton)) {
                s.ClickAt(CentreOf(close), "the inventory's close button");
                s.Wait(kAfterClickFrames);
            }
            ClickMenuIcon(s, kMenuGameMenuIcon);
        } },
        .done = [] { return ShownWindow(UIEscOptionWnd::kWindowId) != nullptr; },
        .windowId = UIEscOptionWnd::kWindowId,
        .note = LeftOver,
        .change = { .pixels = kChangedPixels },
        .lookFrames = kLookFrames };
}

// The server's end comes when the client leaves the game, not when the first map's connection
// closes at the change of character.
std::filesystem::path WriteEndLayer(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder / "character-change.json";
    std::ofstream(path) << R"({"end": "map_left"})" << '\n';
    return path;
}

} // namespace

TEST(CharacterChangeEndToEnd, TheNextCharacterMeetsNoneOfTheFirstOnesPartyItemsOrMail)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_TOWN_SOCIAL_SCENARIO, WriteEndLayer(road.Root()) })) << error;

    CTownSession session;
    for (STownStep& step : SocialRoadSteps(road.Server(), kSocialOwnStack)) {
        const bool last = step.name == kLastSocialStep;
        session.Add(std::move(step));
        if (last) {
            break;
        }
    }
    session.Add(GameMenuStep("opens the game menu"));
    // What the player sees at each character list: the login's, then the one gone back to.
    std::vector<std::string> atCharacterList;
    session.Add({ .name = "goes back to the character list and plays the character again",
        .actions = { [](CTownSession& s) { ClickGameMenuButton(s, kCharacterListButton); } },
        .done = [&atCharacterList] { return atCharacterList.size() == 2; },
        .windowId = UIEscOptionWnd::kWindowId,
        .requests = { "map in 0x00B2 3", "restart 1" },
        .note = LeftOver,
        .change = { .pixels = kChangedPixels },
        .lookFrames = kLookFrames });
    session.Add({ .name = "opens the inventory again",
        .actions = { [](CTownSession& s) { ClickMenuIcon(s, kMenuItemIcon); } },
        .done = [] { return SlotOf(kItemWnd, kSocialOwnItemId).has_value(); },
        .windowId = kItemWnd,
        .note = LeftOver,
        .change = { .pixels = kChangedPixels },
        .lookFrames = kLookFrames });
    session.Add(GameMenuStep("opens the game menu again"));
    session.Add({ .name = "leaves the game",
        .actions = { [](CTownSession& s) { ClickGameMenuButton(s, kLeaveButton); } },
        .requests = { "map in 0x018A 4", "quit request 0" } });

    const STownStart start = RunTownStart(
        road, session, kCharacterChangeFrames, [&atCharacterList] { atCharacterList.push_back(LeftOver()); });
    ExpectCleanStart(start, session);
    const std::vector<SDecodedJpeg> shots = DecodedScreenshots(road.Root());
    ASSERT_EQ(shots.size(), session.Steps().size()) << "the last step leaves without a screenshot\n" << start.context;
    ExpectTownSteps(session, shots, start.serverLog, start.context);

    // The first visit had a party, the partner's item and the letter's item in the mail's
    // attachment slots when it left.
    EXPECT_EQ(session.SeenOf("opens the game menu").state,
        "party members 2; mail attachments 1; mini party window none; partner's item 2; attachment 0; own item 0")
        << start.context;
    // The character list gone back to keeps none of it.
    ASSERT_EQ(atCharacterList.size(), 2u) << start.context;
    EXPECT_NE(atCharacterList[1].find("party members 0; mail attachments 0"), std::string::npos)
        << atCharacterList[1] << "\n"
        << start.context;
    // The map entered again shows only what the server gave the character there.
    EXPECT_EQ(session.SeenOf("opens the inventory again").state,
        "party members 0; mail attachments 0; mini party window none; partner's item 0; attachment 0; own item 5")
        << start.context;
}
