// The social half of a town visit on the sample road, under the test server's social scenario:
// the player chats a line, answers the second player's whisper, accepts the party invitation and
// the exchange (offering a stack from the inventory), opens the mailbox, reads the letter, takes
// its attachment and answers it with a typed letter. Every step is done with the mouse and the
// keyboard, as a person does, and checked three ways: the request with its fields in the server's
// log, the client's windows and what they hold, and a screenshot that changed inside the window
// the step is about since the screenshot of the step before.
#include "app/client.h"
#include "mode/gamemode.h"
#include "platform/display.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "state/vamelsystemmgr.h"
#include "ui/uiwindowmgr.h"
#include "windows/uiitembasewnd.h"
#include "windows/uinewchatwnd.h"
#include "windows/uitipboxwnd.h"
#include "windows/uivamelcomposewnd.h"
#include "windows/uivameleditctrl3.h"

#include "sampleroad.h"
#include "support/jpegdecode.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The scenario's second player, its item, the letter and the player's own stack (as in
// tools/testserver/scenarios/town-social.json).
constexpr const char* kPartnerName = "Tamsin";
constexpr int kPartnerItemId = 909;
constexpr int kPartnerItemCount = 2;
constexpr int kOwnItemId = 501;
constexpr int kOwnItemIndex = 2;
constexpr int kOwnItemCount = 5;
constexpr std::int64_t kLetterId = 7001;
constexpr int kAttachmentId = 512;
// What the player types into the answer's body.
constexpr const char* kLetterBody = "see you at the well";

constexpr int kChatWnd = 1;
constexpr int kItemWnd = 8;
constexpr int kExchangeWnd = 31;
constexpr int kExchangeAcceptWnd = 32;
constexpr int kPartyAcceptWnd = 35;
constexpr int kMenuIconWnd = 307;
constexpr int kMailInboxWnd = 263;
constexpr int kMailComposeWnd = 264;
constexpr int kMailContentsWnd = 265;
// Buttons and controls, by their ids in their windows.
constexpr int kOkButton = 167;
constexpr int kCloseButton = 184;
constexpr int kExchangeButton = 213;
constexpr int kMenuItemIcon = 177;
constexpr int kMenuMailIcon = 459;
constexpr int kMenuUnfoldButton = 493;
constexpr int kInboxTitleButton = 306;
constexpr int kReplyButton = 288;
constexpr int kTakeItemsButton = 172;
constexpr int kComposeCheckButton = 196;
constexpr int kComposeSendButton = 328;

// Frames the map is looked at first, a screen after a step before the screenshot, and the
// frames a step may wait for its answer.
constexpr std::uint32_t kSettleFrames = 60;
constexpr std::uint32_t kLookFrames = 20;
constexpr std::uint32_t kStepTimeoutFrames = 900;
constexpr std::uint32_t kRoadFrames = 12000;
// Pixels that must differ inside a step's window between its screenshot and the one before.
constexpr std::size_t kChangedPixels = 12 * 12;

struct SRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

UIWindow* Window(int id)
{
    return g_WindowMgr ? g_WindowMgr->GetWindow(id) : nullptr;
}

std::optional<SRect> RectOf(int id)
{
    const UIWindow* window = Window(id);
    if (!window) {
        return std::nullopt;
    }
    int x = 0;
    int y = 0;
    window->GetGlobalCoor(x, y);
    return SRect { x, y, window->GetWidth(), window->GetHeight() };
}

UIWindow* FindChild(UIWindow* parent, int id)
{
    if (!parent) {
        return nullptr;
    }
    for (UIWindow* child : parent->Children()) {
        if (child->GetId() == id && child->IsShown()) {
            return child;
        }
        if (UIWindow* found = FindChild(child, id)) {
            return found;
        }
    }
    return nullptr;
}

// The screen point in the middle of a control.
std::optional<std::pair<int, int>> CentreOf(UIWindow* control)
{
    if (!control) {
        return std::nullopt;
    }
    int x = control->GetWidth() / 2;
    int y = control->GetHeight() / 2;
    control->GetGlobalCoor(x, y);
    return std::pair { x, y };
}

// The screen point of the inventory slot that shows an item, found by looking at the slots.
std::optional<std::pair<int, int>> InventorySlotOf(int itemId)
{
    auto* inventory = dynamic_cast<UIItemBaseWnd*>(Window(kItemWnd));
    if (!inventory) {
        return std::nullopt;
    }
    constexpr int kPitch = UIItemBaseWnd::kSlotPitch;
    for (int y = UIItemBaseWnd::kTitleHeight + kPitch / 2; y < inventory->GetHeight(); y += kPitch) {
        for (int x = UIItemBaseWnd::kGridLeft + kPitch / 2; x < inventory->GetWidth(); x += kPitch) {
            if (inventory->GetItemAt(x, y).ItemIdNumber() == itemId) {
                int screenX = x;
                int screenY = y;
                inventory->GetGlobalCoor(screenX, screenY);
                return std::pair { screenX, screenY };
            }
        }
    }
    return std::nullopt;
}

int InventoryCount(int itemId)
{
    int count = 0;
    for (int index = 0; index < 200; ++index) {
        const SItemInfo item = g_clientState.GetItemByIndex(index);
        if (item.ItemIdNumber() == itemId) {
            count += item.m_count;
        }
    }
    return count;
}

// One step of the visit: it waits until `ready` holds, acts, waits until `done` holds, looks
// `kLookFrames` more and has a screenshot taken; the step's window is where that screenshot
// must differ from the one before.
// An action of a step: what the player does in one frame, and the frames it then leaves for it
// (a click's release, the typed keys).
using StepAction = std::function<std::uint32_t(CSampleRoadPlayer&, plat::Window&)>;

struct SStep {
    std::string name;
    int windowId;
    std::vector<StepAction> actions;
    std::function<bool()> done;
};

// What a step left: when it was done, its window's rectangle at the screenshot and what was
// noted then.
struct SStepResult {
    std::string name;
    bool acted = false;
    bool done = false;
    std::optional<SRect> rect;
    std::string state;
};

class CTownVisit {
public:
    explicit CTownVisit(TestServerProcess& server)
        : m_server(server)
    {
    }

    std::vector<SStep> steps;
    std::vector<SStepResult> results;
    bool baselineShot = false;
    bool closed = false;
    // What the client held when each step was done, noted by the step's `note`.
    std::function<std::string()> note;

    bool LogHas(const std::string& line) const { return m_server.Log().find(line) != std::string::npos; }

    void Step(CSampleRoadPlayer& player, plat::Window& window, std::uint32_t inMap)
    {
        if (closed) {
            return;
        }
        if (!m_tipsClosed) {
            if (inMap < kSettleFrames / 2) {
                return;
            }
            m_tipsClosed = true;
            if (UIWindow* tips = Window(UITipboxWnd::kWindowId)) {
                int x = 415 + 10;
                int y = 341 + 5;
                tips->GetGlobalCoor(x, y);
                player.Note("closes the tip box");
                player.Click(window, x, y);
            }
            return;
        }
        if (!baselineShot) {
            if (inMap >= kSettleFrames) {
                player.Note("takes the first screenshot");
                player.Press(plat::VK_SNAPSHOT);
                baselineShot = true;
                m_since = inMap;
            }
            return;
        }
        if (m_step >= steps.size()) {
            player.Note("closes the window");
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
            closed = true;
            return;
        }
        if (inMap < m_since + kLookFrames) {
            return;
        }
        SStep& step = steps[m_step];
        if (results.size() <= m_step) {
            results.push_back({ step.name, false, false, std::nullopt, {} });
        }
        SStepResult& result = results[m_step];
        if (inMap >= m_since + kStepTimeoutFrames) {
            player.Note("gives up on: " + step.name);
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
            closed = true;
            return;
        }
        if (!result.acted) {
            if (inMap < m_actionFrom) {
                return;
            }
            if (m_action == 0) {
                player.Note(step.name);
            }
            m_actionFrom = inMap + step.actions[m_action](player, window);
            if (++m_action == step.actions.size()) {
                m_action = 0;
                result.acted = true;
                m_since = inMap;
            }
            return;
        }
        if (!result.done) {
            if (!step.done()) {
                return;
            }
            result.done = true;
            m_doneAt = inMap;
            return;
        }
        if (inMap < m_doneAt + kLookFrames) {
            return;
        }
        result.rect = RectOf(step.windowId);
        if (!result.rect) {
            result.rect = m_lastRect[step.windowId];
        }
        result.state = note ? note() : std::string();
        player.Note("takes a screenshot after: " + step.name);
        player.Press(plat::VK_SNAPSHOT);
        ++m_step;
        m_since = inMap;
    }

    // The last rectangle each window had, for a step whose window closes.
    void Watch(int id)
    {
        if (const std::optional<SRect> rect = RectOf(id)) {
            m_lastRect[id] = rect;
        }
    }

private:
    TestServerProcess& m_server;
    bool m_tipsClosed = false;
    std::size_t m_step = 0;
    std::size_t m_action = 0;
    std::uint32_t m_actionFrom = 0;
    std::uint32_t m_since = 0;
    std::uint32_t m_doneAt = 0;
    std::optional<SRect> m_lastRect[512];
};

// Frames a click is left before the next action: the button is released after five.
constexpr std::uint32_t kClickFrames = 10;

std::uint32_t ClickAt(CSampleRoadPlayer& player, plat::Window& window, std::optional<std::pair<int, int>> point,
    const std::string& what)
{
    if (!point) {
        player.Note("finds no " + what);
        return kClickFrames;
    }
    player.Note("clicks " + what + " at " + std::to_string(point->first) + ", " + std::to_string(point->second));
    player.Click(window, point->first, point->second);
    return kClickFrames;
}

StepAction ClickChild(int windowId, int childId)
{
    return [windowId, childId](CSampleRoadPlayer& player, plat::Window& window) {
        return ClickAt(player, window, CentreOf(FindChild(Window(windowId), childId)),
            "control " + std::to_string(childId) + " of window " + std::to_string(windowId));
    };
}

StepAction TypeText(std::string text)
{
    return [text](CSampleRoadPlayer& player, plat::Window&) {
        player.Type(text);
        return std::uint32_t(text.size() + 5);
    };
}

StepAction PressKey(int virtualKey)
{
    return [virtualKey](CSampleRoadPlayer& player, plat::Window&) {
        player.Press(virtualKey);
        return std::uint32_t(5);
    };
}

// The chat window's input line (where it is while the line is open).
UIWindow* ChatLine()
{
    auto* chat = dynamic_cast<UINewChatWnd*>(Window(kChatWnd));
    return chat ? chat->GetInputLine() : nullptr;
}

// The text of the mail compose window's body, as typed so far.
std::string LetterBody()
{
    auto* compose = dynamic_cast<UIVamelComposeWnd*>(Window(kMailComposeWnd));
    UIEditCtrl* body = compose ? compose->GetBodyEdit() : nullptr;
    return body ? body->GetText() : std::string();
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

std::vector<std::filesystem::path> ScreenshotsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".jpg") {
            found.push_back(entry.path());
        }
    }
    std::ranges::sort(found);
    return found;
}

// The pixels of the rectangle that differ clearly between two screenshots.
std::size_t ChangedPixels(const SDecodedJpeg& before, const SDecodedJpeg& after, const SRect& rect)
{
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min({ rect.x + rect.width, before.width, after.width });
    const int bottom = std::min({ rect.y + rect.height, before.height, after.height });
    std::size_t changed = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            changed += NearColor(before.At(x, y), after.At(x, y), 40) ? 0 : 1;
        }
    }
    return changed;
}

std::string ClientState()
{
    std::string state = "windows:";
    for (const int id : { kChatWnd, kItemWnd, kExchangeWnd, kExchangeAcceptWnd, kPartyAcceptWnd, kMailInboxWnd,
             kMailComposeWnd, kMailContentsWnd }) {
        if (const std::optional<SRect> rect = RectOf(id)) {
            state += " " + std::to_string(id) + " (" + std::to_string(rect->x) + "," + std::to_string(rect->y) + " "
                + std::to_string(rect->width) + "x" + std::to_string(rect->height) + ")";
        }
    }
    state += "; party members " + std::to_string(g_clientState.GetPartyMemberCount());
    state += "; own item " + std::to_string(InventoryCount(kOwnItemId));
    state += "; partner's item " + std::to_string(InventoryCount(kPartnerItemId));
    state += "; attachment " + std::to_string(InventoryCount(kAttachmentId));
    return state;
}

} // namespace

TEST(TownSocialEndToEnd, ChatsWhispersJoinsThePartyExchangesAndUsesTheMail)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_TOWN_SOCIAL_SCENARIO })) << error;
    TestServerProcess& server = road.Server();

    CTownVisit visit(server);
    visit.note = ClientState;
    using P = CSampleRoadPlayer;
    using W = plat::Window;
    const StepAction clickChatLine = [](P& player, W& window) {
        return ClickAt(player, window, CentreOf(ChatLine()), "the chat line");
    };
    // A menu icon, unfolding the menu bar first when it is folded.
    const auto menuIcon = [](int icon) {
        return [icon](P& player, W& window) {
            if (!FindChild(Window(kMenuIconWnd), icon)) {
                ClickChild(kMenuIconWnd, kMenuUnfoldButton)(player, window);
                return kClickFrames;
            }
            return std::uint32_t(0);
        };
    };
    // Alt held over the stack, the right button pressed and released, Alt released: each in a
    // frame of its own, as the keyboard state is read when the button's message is handled.
    using K = plat::InputEvent::Kind;
    const auto onStack = [](std::function<void(W&, int, int)> inject) {
        return [inject](P& player, W& window) {
            const auto slot = InventorySlotOf(kOwnItemId);
            if (!slot) {
                player.Note("finds no own stack in the inventory");
                return std::uint32_t(2);
            }
            inject(window, slot->first, slot->second);
            return std::uint32_t(3);
        };
    };
    const std::vector<StepAction> offerStack = {
        onStack([](W& window, int x, int y) {
            window.Inject(plat::InputEvent::Key(true, plat::VK_LMENU));
            window.Inject(plat::InputEvent::Pointer(K::MouseMove, x, y));
        }),
        onStack([](W& window, int x, int y) {
            window.Inject(plat::InputEvent::Pointer(K::ButtonDown, x, y, plat::InputEvent::Button::Right));
        }),
        onStack([](W& window, int x, int y) {
            window.Inject(plat::InputEvent::Pointer(K::ButtonUp, x, y, plat::InputEvent::Button::Right));
        }),
        // Alt is let go wherever the stack went (offered whole, it has left the inventory by now).
        [](P&, W& window) {
            window.Inject(plat::InputEvent::Key(false, plat::VK_LMENU));
            return std::uint32_t(3);
        },
    };
    visit.steps = {
        { "chats a line", kChatWnd, { PressKey(plat::VK_RETURN), TypeText("hello town"), PressKey(plat::VK_RETURN) },
            [&visit] { return visit.LogHas("map out 0x0097"); } },
        { "answers the whisper", kPartyAcceptWnd,
            { PressKey(plat::VK_RETURN), clickChatLine, TypeText("gladly"), PressKey(plat::VK_RETURN) },
            [] { return Window(kPartyAcceptWnd) != nullptr; } },
        { "accepts the party invitation", kExchangeAcceptWnd, { ClickChild(kPartyAcceptWnd, kOkButton) },
            [] { return Window(kExchangeAcceptWnd) != nullptr && g_clientState.GetPartyMemberCount() == 2; } },
        { "accepts the exchange", kExchangeWnd, { ClickChild(kExchangeAcceptWnd, kOkButton) },
            [] { return Window(kExchangeWnd) != nullptr; } },
        { "opens the inventory", kItemWnd, { menuIcon(kMenuItemIcon), ClickChild(kMenuIconWnd, kMenuItemIcon) },
            [] { return InventorySlotOf(kOwnItemId).has_value(); } },
        { "offers the stack with Alt and the right button", kExchangeWnd, offerStack,
            [&visit] { return visit.LogHas("exchange offer index"); } },
        { "locks the exchange", kExchangeWnd, { ClickChild(kExchangeWnd, kOkButton) },
            [&visit] { return visit.LogHas("exchange lock") && FindChild(Window(kExchangeWnd), kExchangeButton); } },
        { "trades", kItemWnd, { ClickChild(kExchangeWnd, kExchangeButton) },
            [] { return Window(kExchangeWnd) == nullptr && InventoryCount(kPartnerItemId) == kPartnerItemCount; } },
        { "opens the mailbox", kMailInboxWnd,
            { ClickChild(kItemWnd, kCloseButton), menuIcon(kMenuMailIcon), ClickChild(kMenuIconWnd, kMenuMailIcon) },
            [] {
                return g_VamelSystemMgr && g_VamelSystemMgr->FindMail(0, kLetterId) != nullptr
                    && FindChild(Window(kMailInboxWnd), kInboxTitleButton) != nullptr;
            } },
        { "reads the letter", kMailContentsWnd, { ClickChild(kMailInboxWnd, kInboxTitleButton) },
            [] { return Window(kMailContentsWnd) != nullptr; } },
        { "takes the attachment", kMailContentsWnd, { ClickChild(kMailContentsWnd, kTakeItemsButton) },
            [] { return InventoryCount(kAttachmentId) == 1; } },
        { "answers the letter", kMailComposeWnd, { ClickChild(kMailContentsWnd, kReplyButton) },
            [] { return Window(kMailComposeWnd) != nullptr; } },
        { "writes the letter", kMailComposeWnd,
            { ClickChild(kMailComposeWnd, UIVamelComposeWnd::kBodyEditId), TypeText(kLetterBody) },
            [] { return LetterBody() == kLetterBody; } },
        { "checks the receiver and sends the mail", kMailComposeWnd,
            { ClickChild(kMailComposeWnd, kComposeCheckButton), ClickChild(kMailComposeWnd, kComposeSendButton) },
            [&visit] { return visit.LogHas("mail send to") && Window(kMailComposeWnd) == nullptr; } },
    };

    CSampleRoadPlayer player([&visit](CSampleRoadPlayer& self, plat::Window& window, CGameMode&, CWorld&,
                                 std::uint32_t inMap) {
        for (const int id : { kMailComposeWnd, kExchangeWnd, kPartyAcceptWnd, kExchangeAcceptWnd }) {
            visit.Watch(id);
        }
        visit.Step(self, window, inMap);
    });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    testing::internal::CaptureStderr();
    const int exitCode = road.Run(player, kRoadFrames);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    const std::optional<int> serverExit = server.Wait();
    const std::string log = server.Log();
    std::string steps;
    for (const SStepResult& result : visit.results) {
        steps += result.name + (result.done ? ": done; " : ": not done; ") + result.state + "\n";
    }
    const std::string context = "the player's trail:\n" + player.trail + "the steps:\n" + steps
        + "the client's errors:\n" + clientErrors + "the server's log:\n" + log + server.Errors();

    EXPECT_EQ(exitCode, kExitNormal) << context;
    EXPECT_EQ(BlemishesOnTheRoad(boxes), "") << context;
    EXPECT_EQ(serverExit, 0) << context;
    ASSERT_EQ(visit.results.size(), visit.steps.size()) << context;
    for (const SStepResult& result : visit.results) {
        ASSERT_TRUE(result.done) << result.name << "\n" << context;
    }

    // The requests with their fields, as the server read them.
    for (const std::string& line : std::vector<std::string> { "map in 0x00F3", std::string("whisper to ") + kPartnerName + ": gladly",
             std::string("party answer 41 accept 1"), std::string("exchange answer 3"),
             "exchange offer index " + std::to_string(kOwnItemIndex) + " count " + std::to_string(kOwnItemCount),
             std::string("exchange lock"), std::string("exchange commit"), std::string("mail open"),
             "mail read " + std::to_string(kLetterId) + " tab 0", "mail take items " + std::to_string(kLetterId) + " tab 0",
             std::string("mail receiver ") + kPartnerName,
             std::string("mail send to ") + kPartnerName + " id 150101 title TITLE body " + kLetterBody + " money 0" }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << context;
    }
    // Both sides' items moved: the offered stack left, the partner's item and the attachment
    // arrived; the party has both players.
    const auto stateAfter = [&visit](const std::string& step) {
        const auto found = std::ranges::find(visit.results, step, &SStepResult::name);
        return found == visit.results.end() ? std::string() : found->state;
    };
    EXPECT_NE(stateAfter("trades").find("own item 0; partner's item 2"), std::string::npos) << stateAfter("trades");
    EXPECT_NE(stateAfter("takes the attachment").find("attachment 1"), std::string::npos) << context;
    EXPECT_NE(stateAfter("accepts the party invitation").find("party members 2"), std::string::npos) << context;

    // Each step's window changed on the screen since the step before.
    const std::vector<std::filesystem::path> shots = ScreenshotsIn(road.Root() / "ScreenShot");
    ASSERT_EQ(shots.size(), visit.steps.size() + 1) << context;
    std::vector<SDecodedJpeg> images(shots.size());
    for (std::size_t n = 0; n < shots.size(); ++n) {
        ASSERT_TRUE(DecodeJpeg(ReadBytes(shots[n]), images[n])) << shots[n];
    }
    for (std::size_t n = 0; n < visit.results.size(); ++n) {
        const SStepResult& result = visit.results[n];
        ASSERT_TRUE(result.rect.has_value()) << result.name;
        // A clear change, not the screenshots' compression noise: at least a small icon's worth.
        EXPECT_GT(ChangedPixels(images[n], images[n + 1], *result.rect), kChangedPixels)
            << result.name << " at " << result.rect->x << "," << result.rect->y << " " << result.rect->width << "x"
            << result.rect->height;
    }
}
