// The counter input window: its set-up messages and what OK and cancel send.
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicntwnd.h"
#include "ui/uihost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window manager and the current mode as the counter window sees them.
class CntWndHost final : public UIHost {
public:
    CntWndHost() { SetUIHost(this); }
    ~CntWndHost() override { SetUIHost(nullptr); }

    // Deletion is merely recorded. The window stays alive after OK or cancel, so the test can
    // compare its address and its own smart pointer remains the one that destroys it.
    void PostDelete(UIWindow* window) override { deleted.push_back(window); }
    // Keeps the request without moving any focus; the last edit asked for wins.
    void SetFocusEdit(UIWindow* window) override { focusAsked = window; }
    std::intptr_t SendModeMsg(int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        // Keeps the message id and the first value, which carry the result id and the number
        // entered.
        modeMessages.push_back({ message, value1 });
        return 0;
    }

    std::vector<UIWindow*> deleted;
    UIWindow* focusAsked = nullptr;
    std::vector<std::pair<int, std::intptr_t>> modeMessages;
};

struct CntWndDeleter {
    // Windows go through UIWindow::Destroy, so the smart pointer must not use plain delete.
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};

// Opened as the game mode opens it: created, then set up by its three messages.
std::unique_ptr<UICntWnd, CntWndDeleter> OpenCntWnd()
{
    std::unique_ptr<UICntWnd, CntWndDeleter> window(new UICntWnd);
    window->Create(182, 46);
    // Message 80 sets the id under which the result is reported, 29 the prompt text and 81 the
    // number first shown.
    window->SendMsg(nullptr, 80, 1234, 0, 0, 0);
    window->SendMsg(nullptr, 29, reinterpret_cast<std::intptr_t>("Minutes?"), 0, 0, 0);
    window->SendMsg(nullptr, 81, 5, 0, 0, 0);
    return window;
}

} // namespace

TEST(CntWnd, SetUpByItsMessages)
{
    // Declared before the window so that the host is still registered while the window is
    // destroyed.
    CntWndHost host;
    auto window = OpenCntWnd();
    EXPECT_EQ(window->GetResultMsgId(), 1234);
    EXPECT_EQ(window->Prompt()->GetFullText(), "Minutes?");
    EXPECT_EQ(window->NumberEdit()->GetText(), "5");
    EXPECT_EQ(window->NumberEdit()->GetMaxLength(), UICntWnd::kMaxDigits);
    EXPECT_EQ(host.focusAsked, window->NumberEdit());
    EXPECT_EQ(window->GetDefaultButtonId(), 167);
}

TEST(CntWnd, OkSendsTheNumberAsAtoiReadsItAndCancelOnlyCloses)
{
    struct Case {
        const char* text;
        std::intptr_t sent;
    };
    // Reading stops at the first character that is no digit and gives 0 if there was none; leading
    // blanks and a sign are accepted, so " -7" sends -7.
    const Case cases[] = { { "", 0 }, { "12abc", 12 }, { "abc", 0 }, { " -7", -7 } };
    for (const Case& c : cases) {
        CntWndHost host;
        auto window = OpenCntWnd();
        window->NumberEdit()->SetText(c.text);
        window->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter presses OK
        ASSERT_EQ(host.modeMessages.size(), 1u) << c.text;
        // The number goes out under the id 1234 given by message 80.
        EXPECT_EQ(host.modeMessages[0], (std::pair<int, std::intptr_t>(1234, c.sent))) << c.text;
        EXPECT_EQ(host.deleted, std::vector<UIWindow*> { window.get() });
    }

    CntWndHost host;
    auto window = OpenCntWnd();
    // Message 1 is cancel: the window asks for its deletion but reports no number.
    window->SendMsg(nullptr, 1, 0, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_EQ(host.deleted, std::vector<UIWindow*> { window.get() });
}
