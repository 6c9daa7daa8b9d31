// The general message box: buttons by type, what a press reports or runs, the owner kept by
// serial, the layout, and the game mode's confirmation box built on it.
#include "loginflowtestsupport.h"
#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/resmgr.h"
#include "state/displaysettings.h"
#include "support/bmpwriter.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "windows/social/uinormalmb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// One button message as the owner gets it: value1 holds the result code and value2 the id of the
// button. The defaulted comparison lets whole lists be checked at once.
struct SHeardMsg {
    const UIWindow* sender = nullptr;
    std::intptr_t value1 = 0;
    std::intptr_t value2 = 0;
    bool operator==(const SHeardMsg&) const = default;
};

// A window that records the button messages it hears.
class OwnerWindow final : public UIWindow {
public:
    // Message 6 is kept and answered with 0 without reaching the base class; other messages take
    // the normal path.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        if (message == 6) {
            heard.push_back({ sender, value1, value2 });
            return 0;
        }
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    std::vector<SHeardMsg> heard;
};

// The window manager as the box sees it: it takes added windows, records deferred deletions
// and finds the listed owners by serial.
class BoxHost final : public UIHost {
public:
    // Installs itself as the global host, so a test declares it before its boxes: locals are
    // destroyed in reverse order, and the boxes go while the host is still there.
    BoxHost() { SetUIHost(this); }
    // Added windows belong to this host and are destroyed before it steps down. Posted and listed
    // windows are only pointers to what others own.
    ~BoxHost() override
    {
        for (UIWindow* window : added) {
            UIWindow::Destroy(window);
        }
        SetUIHost(nullptr);
    }
    bool AddWindow(UIWindow* window) override
    {
        added.push_back(window);
        return true;
    }
    // Nothing is deleted here, so a test can still inspect a box, or press it again, after it was
    // queued, and its owning pointer stays the only one to free it.
    void PostDelete(UIWindow* window) override { posted.push_back(window); }
    UIWindow* FindWindowBySerial(std::uint32_t serial) override
    {
        const auto found = std::find_if(
            owners.begin(), owners.end(), [serial](const UIWindow* window) { return window->GetSerial() == serial; });
        return found != owners.end() ? *found : nullptr;
    }
    std::vector<UIWindow*> added;
    std::vector<UIWindow*> posted;
    // Filled by the tests. An owner missing from this list cannot be found by serial, which is how
    // a closed owner is imitated.
    std::vector<UIWindow*> owners;
};

// Sets the global screen size for one scope. The old values are saved in the initialiser list,
// before the body overwrites them, and put back on leaving the scope.
class ScreenSize {
public:
    ScreenSize(int width, int height) : m_width(g_screenWidth), m_height(g_screenHeight)
    {
        g_screenWidth = width;
        g_screenHeight = height;
    }
    ~ScreenSize()
    {
        g_screenWidth = m_width;
        g_screenHeight = m_height;
    }

private:
    int m_width;
    int m_height;
};

using BoxPtr = std::unique_ptr<UINormalMB, LoginFlowWindowDeleter>;

// Builds a box of the standard size with no picture. The caller owns it, and both owner and title
// may be null.
BoxPtr MakeBox(UIWindow* owner, int type, bool okIsDefault, const char* title = "T", const char* text = "text")
{
    BoxPtr box(new UINormalMB);
    box->Setup(owner, text, type, okIsDefault, title, UINormalMB::kWidth, UINormalMB::kHeight, nullptr);
    return box;
}

struct SButtonPlace {
    int id;
    int x;
    int y;
    bool operator==(const SButtonPlace&) const = default;
};

// The buttons among the children, with their places in the box.
std::vector<SButtonPlace> Buttons(const UIWindow& box)
{
    std::vector<SButtonPlace> buttons;
    for (const UIWindow* child : box.Children()) {
        // Children still carrying the default id, such as the text viewer, are not buttons and are
        // left out.
        if (child->GetId() != UIWindow::kDefaultId) {
            buttons.push_back({ child->GetId(), child->GetX(), child->GetY() });
        }
    }
    return buttons;
}

// Joins the lines without a separator, so the result equals the original only if wrapping neither
// lost nor added a character. Lengths are appended, so a caller reusing the vector must clear it
// first.
std::string JoinedLines(const UITextViewer& viewer, std::vector<std::size_t>* lengths = nullptr)
{
    std::string text;
    for (const std::string& line : viewer.GetItems()) {
        text += line;
        if (lengths) {
            lengths->push_back(line.size());
        }
    }
    return text;
}

TEST(NormalMB, ButtonsAndReportedIdsFollowTheType)
{
    BoxHost host;
    OwnerWindow owner;
    host.owners.push_back(&owner);
    struct SCase {
        int type;
        bool okIsDefault;
        std::vector<SButtonPlace> buttons;
        int enterReports;
        int cancelReports;
    };
    // A lone button takes the right-hand place at 234, and a pair stands at 189 and 234. Where no
    // button answers the key, 547 is reported: for cancel on types 0 and 4, and for both keys on
    // types 7 and 1. With type 2, okIsDefault decides whether Enter reports 170 or 171.
    const SCase cases[] = {
        { 0, false, { { 167, 234, 96 } }, 167, 547 },
        { 2, true, { { 170, 189, 96 }, { 171, 234, 96 } }, 170, 171 },
        { 2, false, { { 170, 189, 96 }, { 171, 234, 96 } }, 171, 171 },
        { 4, false, { { 168, 234, 96 } }, 168, 547 },
        { 7, true, {}, 547, 547 },
        { 1, true, {}, 547, 547 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " okIsDefault " << c.okIsDefault);
        // Message 0 stands for Enter and 1 for cancel. Each gets a new box, because one press
        // already finishes a box.
        for (const int message : { 0, 1 }) {
            BoxPtr box = MakeBox(&owner, c.type, c.okIsDefault);
            EXPECT_EQ(Buttons(*box), c.buttons);
            owner.heard.clear();
            host.posted.clear();
            box->SendMsg(nullptr, message, 0, 0, 0, 0);
            const SHeardMsg expected { box.get(), UINormalMB::kResultCode, message == 0 ? c.enterReports : c.cancelReports };
            EXPECT_EQ(owner.heard, std::vector<SHeardMsg> { expected }) << "message " << message;
            EXPECT_EQ(host.posted, std::vector<UIWindow*> { box.get() }) << "queued for deletion after the press";
        }
    }
}

TEST(NormalMB, ARegisteredFunctionRunsInsteadOfTheOwnerMessage)
{
    BoxHost host;
    OwnerWindow owner;
    host.owners.push_back(&owner);
    BoxPtr box = MakeBox(&owner, UINormalMB::kTypeYesNo, true);
    int runs = 0;
    box->SetButtonCallback(170, [&runs] { runs += 10; });
    // The different steps tell the outcomes apart: 1 if only the later function ran, 10 if the
    // first stayed, 11 if both ran.
    box->SetButtonCallback(170, [&runs] { ++runs; });
    box->SendMsg(nullptr, 6, 170, 0, 0, 0);
    EXPECT_EQ(runs, 1) << "the later function replaced the first";
    EXPECT_TRUE(owner.heard.empty());
    box->SendMsg(nullptr, 6, 171, 0, 0, 0);
    EXPECT_EQ(owner.heard.size(), 1u) << "other buttons still report to the owner";
    // The press that ran a function queued the box as well, so two presses leave two entries.
    EXPECT_EQ(host.posted.size(), 2u);
}

TEST(NormalMB, AnOwnerGoneBeforeThePressHearsNothing)
{
    BoxHost host;
    // Allocated on the heap because it has to be destroyed while the box still exists.
    auto* owner = new OwnerWindow;
    host.owners.push_back(owner);
    BoxPtr box = MakeBox(owner, UINormalMB::kTypeYesNo, true);
    // The owner leaves the list before it is destroyed, so the lookup by serial finds nothing and
    // the press never touches the freed window.
    host.owners.clear();
    UIWindow::Destroy(owner);
    box->SendMsg(nullptr, 6, 170, 0, 0, 0);
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { box.get() });

    BoxPtr ownerless = MakeBox(nullptr, UINormalMB::kTypeOk, false);
    ownerless->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(host.posted.size(), 2u) << "a box without owner or function is only deleted";
}

TEST(NormalMB, LayoutTitleAndTextWrapping)
{
    LoginFlowMessageTable messages;
    BoxHost host;
    ScreenSize screen(800, 600);
    const std::string longText(80, 'x');
    BoxPtr box = MakeBox(nullptr, UINormalMB::kTypeYesNo, true, nullptr, longText.c_str());
    // The box is centred: (800 - 280) / 2 = 260 across and (600 - 120) / 2 = 240 down.
    EXPECT_EQ(box->GetX(), 260);
    EXPECT_EQ(box->GetY(), 240);
    EXPECT_EQ(box->GetTitle(), "m3700") << "a null title shows message string 3700";
    std::vector<std::size_t> lengths;
    EXPECT_EQ(JoinedLines(*box->Viewer(), &lengths), longText);
    ASSERT_FALSE(lengths.empty());
    // 280 / 7.5 is 37.3, cut to 37. The text has no spaces, so the line breaks purely by length.
    EXPECT_EQ(lengths.front(), 37u) << "the first text wraps at width / 7.5";
    EXPECT_EQ(box->Viewer()->GetX(), 10);
    EXPECT_EQ(box->Viewer()->GetWidth(), 260);

    const std::string replaced(80, 'y');
    // The text travels as a pointer inside an integer, so the string must outlive the call.
    box->SendMsg(nullptr, UINormalMB::kReplaceTextMsg, reinterpret_cast<std::intptr_t>(replaced.c_str()), 0, 0, 0);
    lengths.clear();
    EXPECT_EQ(JoinedLines(*box->Viewer(), &lengths), replaced) << "the old text is gone";
    ASSERT_FALSE(lengths.empty());
    EXPECT_EQ(lengths.front(), 38u) << "a replaced text wraps at 38 whatever the width";
}

TEST(NormalMB, APictureMovesTheTextRightOfIt)
{
    TempInstallRoot root;
    BoxHost host;
    // Replaces the error box with one that does nothing for this test; the last line removes it
    // again.
    SetErrorBox([](const std::string&) {});
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    const std::vector<std::uint8_t> bmp = WriteBmp24(40, 8, std::vector<std::uint32_t>(40 * 8, 0x406080));
    root.WriteFile("data/texture/pic.bmp", std::string(bmp.begin(), bmp.end()));
    BoxPtr box(new UINormalMB);
    box->Setup(nullptr, "t", 2, true, "T", 280, 120, "pic.bmp");
    // The text starts at 60, which is the margin of 10, the picture's 40 and a gap of 10. Its
    // right edge stays where it is without a picture: 60 + 210 = 10 + 260 = 270.
    EXPECT_EQ(box->Viewer()->GetX(), 60);
    EXPECT_EQ(box->Viewer()->GetWidth(), 210);
    // The box goes before the resources are unloaded, so no window is left showing the picture.
    box.reset();
    InstanceCResMgr().UnloadAll();
    SetErrorBox(nullptr);
}

TEST(NormalMB, TheConfirmationRunsItsActionOnlyOnYes)
{
    struct SCase {
        const char* name;
        int message;
        int button;
        int runs;
    };
    // Only button 170 runs the action, and Enter counts as it because yes is the default. Button
    // 168 is not one of the box's own, yet it still closes the box without running anything.
    const SCase cases[] = {
        { "yes", 6, 170, 1 },
        { "Enter", 0, 0, 1 },
        { "no", 6, 171, 0 },
        { "Escape", 1, 0, 0 },
        { "closed by quitting", 6, 168, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case starts with empty lists and destroys the box it was given at
        // the end of the pass.
        BoxHost host;
        int runs = 0;
        ASSERT_TRUE(UINormalMB::ShowConfirmation(7, [&runs] { ++runs; }));
        ASSERT_EQ(host.added.size(), 1u);
        auto* box = dynamic_cast<UINormalMB*>(host.added.front());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetText(), GetMsgString(7));
        box->SendMsg(nullptr, c.message, c.button, 0, 0, 0);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(host.posted, std::vector<UIWindow*> { box }) << "the box goes either way";
    }
    int runs = 0;
    // The last host of the loop is already gone, so the box has nowhere to go: the call returns
    // false and the action is not run in its place.
    EXPECT_FALSE(UINormalMB::ShowConfirmation(7, [&runs] { ++runs; })) << "no window manager takes the box";
    EXPECT_EQ(runs, 0);
}

} // namespace
