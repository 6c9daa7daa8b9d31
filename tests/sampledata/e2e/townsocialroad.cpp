#include "townsocialroad.h"

#include "platform/display.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/vamelsystemmgr.h"
#include "ui/lists/uichathisbox2.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "windows/content/uivamelcomposewnd.h"
#include "windows/content/uivameleditctrl3.h"
#include "windows/dialogs/uiwhisperwnd.h"

#include "support/testserverprocess.h"
#include "townscreen.h"
#include "townsteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The scenario's second player, the count of its item, the letter and the index of the
// player's own stack (as in tools/testserver/scenarios/town-social.json).
constexpr const char* kPartnerName = "Tamsin";
constexpr int kPartnerItemCount = 2;
constexpr int kOwnItemIndex = 2;
constexpr std::int64_t kLetterId = 7001;
// What the player types into the answer's body.
constexpr const char* kLetterBody = "see you at the well";

constexpr int kChatWnd = 1;
constexpr int kExchangeWnd = 31;
constexpr int kExchangeAcceptWnd = 32;
constexpr int kPartyAcceptWnd = 35;
constexpr int kMailInboxWnd = 263;
constexpr int kMailComposeWnd = 264;
constexpr int kMailContentsWnd = 265;
// Buttons and controls, by their ids in their windows.
constexpr int kOkButton = 167;
constexpr int kExchangeButton = 213;
constexpr int kMenuMailIcon = 459;
constexpr int kMenuUnfoldButton = 493;
constexpr int kInboxTitleButton = 306;
constexpr int kReplyButton = 288;
constexpr int kTakeItemsButton = 172;
constexpr int kComposeCheckButton = 196;
constexpr int kComposeSendButton = 328;

// Frames left after a click's release, after a key and after typing before the next action;
// frames between the changes of the stack's offer.
constexpr std::uint32_t kAfterClickFrames = 4;
constexpr std::uint32_t kAfterKeyFrames = 4;
constexpr std::uint32_t kAfterTypingFrames = 5;
constexpr std::uint32_t kOfferFrames = 2;
// The social windows are looked at a little longer, and their change counted in pixels: at
// least a small icon's worth, not the screenshots' compression noise.
constexpr std::uint32_t kSocialLookFrames = 20;
constexpr std::size_t kChangedPixels = 12 * 12;

using Action = std::function<void(CTownSession&)>;

Action ClickControl(int windowId, int controlId)
{
    return [windowId, controlId](CTownSession& s) {
        s.ClickAt(CentreOf(FindControl(windowId, controlId)),
            "control " + std::to_string(controlId) + " of window " + std::to_string(windowId));
        s.Wait(kAfterClickFrames);
    };
}

Action TypeText(std::string text)
{
    return [text](CTownSession& s) {
        s.Type(text);
        s.Wait(kAfterTypingFrames);
    };
}

Action PressKey(int virtualKey)
{
    return [virtualKey](CTownSession& s) {
        s.Key(virtualKey);
        s.Wait(kAfterKeyFrames);
    };
}

Action MenuIcon(int icon)
{
    return [icon](CTownSession& s) { ClickMenuIcon(s, icon); };
}

// The text of the mail compose window's body, as typed so far.
std::string LetterBody()
{
    auto* compose = dynamic_cast<UIVamelComposeWnd*>(ShownWindow(kMailComposeWnd));
    UIEditCtrl* body = compose ? compose->GetBodyEdit() : nullptr;
    return body ? body->GetText() : std::string();
}

// Alt held over the stack, the right button pressed and released, Alt released: each in a
// frame of its own, as the keyboard state is read when the button's message is handled.
std::vector<Action> OfferStack()
{
    using K = plat::InputEvent::Kind;
    const auto onStack = [](std::function<void(plat::Window&, int, int)> inject) {
        return [inject](CTownSession& s) {
            const auto slot = SlotOf(kItemWnd, kSocialOwnItemId);
            if (!slot) {
                s.Note("finds no own stack in the inventory");
                return;
            }
            s.Then([inject, slot](plat::Window& window) { inject(window, (*slot)[0], (*slot)[1]); });
            s.Wait(kOfferFrames);
        };
    };
    return {
        onStack([](plat::Window& window, int x, int y) {
            window.Inject(plat::InputEvent::Key(true, plat::VK_LMENU));
            window.Inject(plat::InputEvent::Pointer(K::MouseMove, x, y));
        }),
        onStack([](plat::Window& window, int x, int y) {
            window.Inject(plat::InputEvent::Pointer(K::ButtonDown, x, y, plat::InputEvent::Button::Right));
        }),
        onStack([](plat::Window& window, int x, int y) {
            window.Inject(plat::InputEvent::Pointer(K::ButtonUp, x, y, plat::InputEvent::Button::Right));
        }),
        // Alt is let go wherever the stack went (offered whole, it has left the inventory by now).
        [](CTownSession& s) {
            s.Then([](plat::Window& window) { window.Inject(plat::InputEvent::Key(false, plat::VK_LMENU)); });
            s.Wait(kOfferFrames);
        },
    };
}

// Whether the whisper window with the partner shows a line of the player's own that ends so:
// the server's sent result puts it there.
bool WhisperShows(const std::string& partner, std::string_view ending)
{
    const auto* window = g_WindowMgr ? dynamic_cast<const UIWhisperWnd*>(g_WindowMgr->GetWhisperWnd(partner)) : nullptr;
    if (!window) {
        return false;
    }
    const std::string line = g_clientState.GetCharName() + std::string(ending);
    const std::vector<std::string>& items = window->HistoryBox()->GetItems();
    return std::find(items.begin(), items.end(), line) != items.end();
}

// The client's social state as the steps note it: the open windows, the party's size and the
// held counts of the items the road moves.
std::string SocialState()
{
    std::string state = "windows:";
    for (const int id : { kChatWnd, kItemWnd, kExchangeWnd, kExchangeAcceptWnd, kPartyAcceptWnd, kMailInboxWnd,
             kMailComposeWnd, kMailContentsWnd }) {
        if (const std::optional<SScreenRect> rect = WindowRect(id)) {
            state += " " + std::to_string(id) + " (" + DescribeRect(*rect) + ")";
        }
    }
    state += "; party members " + std::to_string(g_clientState.GetPartyMemberCount());
    state += "; own item " + std::to_string(HeldCount(kSocialOwnItemId));
    state += "; partner's item " + std::to_string(HeldCount(kSocialPartnerItemId));
    state += "; attachment " + std::to_string(HeldCount(kSocialAttachmentId));
    return state;
}

} // namespace

void ClickMenuIcon(CTownSession& session, int icon)
{
    if (!FindControl(kMenuIconWnd, icon)) {
        ClickControl(kMenuIconWnd, kMenuUnfoldButton)(session);
    }
    ClickControl(kMenuIconWnd, icon)(session);
}

std::vector<STownStep> SocialRoadSteps(TestServerProcess& server, int stackOffered)
{
    const auto logHas = [&server](std::string line) {
        return [&server, line] { return server.Log().find(line) != std::string::npos; };
    };
    const std::string partner = kPartnerName;
    const std::string letter = std::to_string(kLetterId);
    std::vector<STownStep> steps = {
        // Done once the partner's whisper that answers the line has opened its window here, not
        // only left the server: the next step types into that window.
        { .name = "chats a line",
            .actions = { PressKey(plat::VK_RETURN), TypeText("hello town"), PressKey(plat::VK_RETURN) },
            .done =
                [partner, whispered = logHas("map out 0x0097")] {
                    return whispered() && g_WindowMgr && g_WindowMgr->GetWhisperWnd(partner) != nullptr;
                },
            .windowId = kChatWnd,
            .requests = { "map in 0x00F3" } },
        // The partner's whisper opened its whisper window, which took the keyboard: the answer is
        // typed at once, as a player does.
        { .name = "answers the whisper",
            .actions = { PressKey(plat::VK_RETURN), TypeText("gladly"), PressKey(plat::VK_RETURN) },
            .done = [partner] { return ShownWindow(kPartyAcceptWnd) != nullptr && WhisperShows(partner, " : gladly"); },
            .windowId = kPartyAcceptWnd,
            .requests = { "whisper to " + partner + ": gladly" } },
        { .name = "accepts the party invitation",
            .actions = { ClickControl(kPartyAcceptWnd, kOkButton) },
            .done = [] { return ShownWindow(kExchangeAcceptWnd) != nullptr && g_clientState.GetPartyMemberCount() == 2; },
            .windowId = kExchangeAcceptWnd,
            .requests = { "party answer 41 accept 1" } },
        { .name = "accepts the exchange",
            .actions = { ClickControl(kExchangeAcceptWnd, kOkButton) },
            .done = [] { return ShownWindow(kExchangeWnd) != nullptr; },
            .windowId = kExchangeWnd,
            .requests = { "exchange answer 3" } },
        { .name = "opens the inventory",
            .actions = { MenuIcon(kMenuItemIcon) },
            .done = [] { return SlotOf(kItemWnd, kSocialOwnItemId).has_value(); },
            .windowId = kItemWnd },
        { .name = "offers the stack with Alt and the right button",
            .actions = OfferStack(),
            // Done once the server's acknowledgement has put the stack into the window, not only
            // once the offer reached the server: the screenshot shows the window.
            .done =
                [offered = logHas("exchange offer index")] {
                    return offered() && g_clientState.IsInTradeMySlots(kOwnItemIndex);
                },
            .windowId = kExchangeWnd,
            .requests = { "exchange offer index " + std::to_string(kOwnItemIndex) + " count "
                + std::to_string(stackOffered) } },
        { .name = "locks the exchange",
            .actions = { ClickControl(kExchangeWnd, kOkButton) },
            .done =
                [lock = logHas("exchange lock")] { return lock() && FindControl(kExchangeWnd, kExchangeButton); },
            .windowId = kExchangeWnd,
            .requests = { "exchange lock" } },
        { .name = "trades",
            .actions = { ClickControl(kExchangeWnd, kExchangeButton) },
            .done =
                [] { return ShownWindow(kExchangeWnd) == nullptr && HeldCount(kSocialPartnerItemId) == kPartnerItemCount; },
            .windowId = kItemWnd,
            .requests = { "exchange commit" } },
        { .name = "opens the mailbox",
            .actions = { ClickControl(kItemWnd, kCloseButton), MenuIcon(kMenuMailIcon) },
            .done =
                [] {
                    return g_VamelSystemMgr && g_VamelSystemMgr->FindMail(0, kLetterId) != nullptr
                        && FindControl(kMailInboxWnd, kInboxTitleButton) != nullptr;
                },
            .windowId = kMailInboxWnd,
            .requests = { "mail open" } },
        { .name = "reads the letter",
            .actions = { ClickControl(kMailInboxWnd, kInboxTitleButton) },
            .done = [] { return ShownWindow(kMailContentsWnd) != nullptr; },
            .windowId = kMailContentsWnd,
            .requests = { "mail read " + letter + " tab 0" } },
        { .name = "takes the attachment",
            .actions = { ClickControl(kMailContentsWnd, kTakeItemsButton) },
            .done = [] { return HeldCount(kSocialAttachmentId) == 1; },
            .windowId = kMailContentsWnd,
            .requests = { "mail take items " + letter + " tab 0" } },
        { .name = "answers the letter",
            .actions = { ClickControl(kMailContentsWnd, kReplyButton) },
            .done = [] { return ShownWindow(kMailComposeWnd) != nullptr; },
            .windowId = kMailComposeWnd },
        { .name = "writes the letter",
            .actions = { ClickControl(kMailComposeWnd, UIVamelComposeWnd::kBodyEditId), TypeText(kLetterBody) },
            .done = [] { return LetterBody() == kLetterBody; },
            .windowId = kMailComposeWnd },
        // The letter can be sent only once the server has confirmed the receiver, which hides the
        // check button.
        { .name = "checks the receiver",
            .actions = { ClickControl(kMailComposeWnd, kComposeCheckButton) },
            .done =
                [] {
                    return ShownWindow(kMailComposeWnd) != nullptr
                        && FindControl(kMailComposeWnd, kComposeCheckButton) == nullptr;
                },
            .windowId = kMailComposeWnd,
            .requests = { "mail receiver " + partner } },
        { .name = "sends the mail",
            .actions = { ClickControl(kMailComposeWnd, kComposeSendButton) },
            .done = [sent = logHas("mail send to")] { return sent() && ShownWindow(kMailComposeWnd) == nullptr; },
            .windowId = kMailComposeWnd,
            .requests = { "mail send to " + partner + " id 150101 title TITLE body " + kLetterBody + " money 0" } },
    };
    for (STownStep& step : steps) {
        step.note = SocialState;
        step.lookFrames = kSocialLookFrames;
        step.change.pixels = kChangedPixels;
    }
    return steps;
}

void AddSocialRoad(CTownSession& session, TestServerProcess& server, int stackOffered)
{
    for (STownStep& step : SocialRoadSteps(server, stackOffered)) {
        session.Add(std::move(step));
    }
}

void ExpectSocialRoad(const CTownSession& session, const std::string& context)
{
    // Both sides' items moved: the offered stack left, the partner's item and the attachment
    // arrived; the party has both players.
    EXPECT_NE(session.SeenOf("trades").state.find("own item 0; partner's item 2"), std::string::npos) << context;
    EXPECT_NE(session.SeenOf("takes the attachment").state.find("attachment 1"), std::string::npos) << context;
    EXPECT_NE(session.SeenOf("accepts the party invitation").state.find("party members 2"), std::string::npos)
        << context;
}
