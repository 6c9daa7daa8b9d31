// The hotkey guide: its key table and labels, the function texts from the hotkey script, the
// lit keys while a function button is held, and the key settings button.
#include "gamedata/luabridge.h"
#include "state/clientstate.h"
#include "ui/manager/uihotkeyguidewnd.h"
#include "uitestsupport.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <lua.hpp>

namespace {

// Page 1's entries: 1 Alt + E, 2 Enter, 9 Shift, 5 Ctrl + F, 10 Escape's own entry bound to
// F1 (never read), every other entry unbound.
constexpr const char* kGuideScript = R"(
function GetHotKey(page, i)
    if page ~= 2 then return 0, 0, "", "" end
    if i == 1 then return 69, 18, "", "" end
    if i == 2 then return 13, 0, "", "" end
    if i == 9 then return 16, 0, "", "" end
    if i == 5 then return 70, 17, "", "" end
    return 0, 0, "", ""
end
function GetWindowInfo(id) return 300, 200, 0, 0 end
)";

class WmHotkeyGuideTest : public WmFixture {
protected:
    WmHotkeyGuideTest()
    {
        // The shared Lua bridge is parked here for the test. The destructor swaps it back, which
        // leaves the test's own bridge in m_savedLua to be freed with the fixture.
        m_savedLua.swap(g_clientState.m_luaBridge);
        g_clientState.m_luaBridge = std::make_unique<CLuaBridge>();
        EXPECT_TRUE(g_clientState.m_luaBridge->Open());
        lua_State* lua = g_clientState.m_luaBridge->GetState();
        EXPECT_EQ(luaL_dostring(lua, kGuideScript), 0);
        // Empties the Lua stack, so nothing from loading the script is left on it.
        lua_settop(lua, 0);
        mgr.RegisterWindowClass(303, { [](int) -> UIWindow* { return new UIHotkeyGuideWnd(); } });
        // Made only after the script has been loaded, so that GetHotKey and GetWindowInfo exist
        // when the guide needs them. The cast gives null if no guide was made, which the tests
        // assert first.
        guide = dynamic_cast<UIHotkeyGuideWnd*>(mgr.MakeWindow(303));
    }
    ~WmHotkeyGuideTest() override { g_clientState.m_luaBridge.swap(m_savedLua); }

    // Looks through the guide's direct children only; null if none has the id.
    UIWindow* Button(int id) const
    {
        for (UIWindow* child : guide->Children()) {
            if (child->GetId() == id) {
                return child;
            }
        }
        return nullptr;
    }

    FakeTextScope texts;
    UIHotkeyGuideWnd* guide = nullptr;

private:
    std::unique_ptr<CLuaBridge> m_savedLua;
};

TEST_F(WmHotkeyGuideTest, KeyTableAndFunctionTexts)
{
    ASSERT_NE(guide, nullptr);
    // 800 / 2 - 934 / 2 = 400 - 467 = -67: the guide is wider than the screen and sticks out on
    // both sides.
    EXPECT_EQ(guide->GetX(), -67) << "centred by integer halves on 800 pixels";
    EXPECT_EQ(guide->GetWidth(), 934);
    EXPECT_EQ(guide->Keys().size(), 99u);

    const UIHotkeyGuideWnd::SKeyPlace& backspace = guide->Keys().at(8).places[0];
    EXPECT_EQ(guide->LabelX("x", backspace), backspace.x + 15) << "left-aligned, 15 inside";
    const UIHotkeyGuideWnd::SKeyPlace& enter = guide->Keys().at(13).places[0];
    // A right-aligned label: its five characters must end 20 pixels before the cap's right edge.
    EXPECT_EQ(guide->LabelX("Enter", enter) + 5 * FakeTextBackend::kAdvance, enter.x + enter.width - 20);
    // A centred label wider than its cap: 118 + (49 - 54) / 2 = 115.5, cut to 115 as a whole.
    const UIHotkeyGuideWnd::SKeyPlace& alt = guide->Keys().at(18).places[0];
    EXPECT_EQ(guide->LabelX("AltAltAlt", alt), 115);

    // The function's index is not the script's entry number: index 3 shows entry 9's Shift and
    // index 4 shows entry 5's Ctrl + F. An unbound function shows "Non".
    const std::vector<std::pair<int, std::string>> shown = {
        { 0, "Non" }, { 1, "Alt + E" }, { 2, "Enter" }, { 3, "Shift" }, { 4, "Ctrl + F" }, { 9, "Esc" } };
    for (const auto& [k, text] : shown) {
        EXPECT_EQ(guide->FunctionKeyText(k), text) << k;
    }
    // Cleared so that the search below finds text from this drawing and not from earlier calls.
    FakeTextBackend::Log().clear();
    guide->OnDraw();
    const auto drawn = std::find_if(FakeTextBackend::Log().begin(), FakeTextBackend::Log().end(),
        [](const STextCall& call) { return call.text == "Alt + E"; });
    ASSERT_NE(drawn, FakeTextBackend::Log().end());
    // Function 1 is drawn one line of 30 pixels below the list's start at 315, so at 345. Its
    // seven characters are centred in a column 100 wide from x 156, measured with the bold
    // advance.
    EXPECT_EQ(drawn->y, 1 * 30 + 315);
    EXPECT_EQ(drawn->x, 156 + (100 - 7 * FakeTextBackend::kBoldAdvance) / 2);
}

TEST_F(WmHotkeyGuideTest, HeldFunctionButtonLightsItsKeys)
{
    ASSERT_NE(guide, nullptr);
    struct Case {
        int messageId;
        std::vector<int> lit;
        int places; // present places of the first lit key
    };
    // The order in `lit` counts: the key itself comes before its modifier, 69 before 18, and the
    // first one is used to look up the places.
    const Case cases[] = {
        { 104, { 69, 18 }, 1 }, // Alt + E
        { 283, { 13 }, 2 }, // Enter, both places
        { 106, { 16 }, 2 }, // Shift, both places
        { 105, {}, 0 }, // unbound
    };
    for (const Case& c : cases) {
        UIWindow* button = Button(c.messageId);
        ASSERT_NE(button, nullptr) << c.messageId;
        // The guide reads the button's state in OnProcess, so setting state 2 lights nothing until
        // that has run.
        button->SetState(2);
        guide->OnProcess();
        EXPECT_EQ(guide->HighlightedKeys(), c.lit) << c.messageId;
        // The held function is known even when it has no key, as for 105; only the list of lit
        // keys stays empty then.
        EXPECT_EQ(guide->GetPressedFunction(), c.messageId);
        // An unbound function has no first key to look up.
        if (!c.lit.empty()) {
            const auto& places = guide->Keys().at(c.lit[0]).places;
            EXPECT_EQ(int(places[0].present) + int(places[1].present), c.places) << c.messageId;
        }
        button->SetState(0);
        guide->OnProcess();
        EXPECT_TRUE(guide->HighlightedKeys().empty()) << "released: cleared in one frame";
        EXPECT_EQ(guide->GetPressedFunction(), UIHotkeyGuideWnd::kNoFunction);
    }
}

TEST_F(WmHotkeyGuideTest, KeySettingsButtonOpensTheSettingsAndCloses)
{
    ASSERT_NE(guide, nullptr);
    Register({ 156 });
    // Message 6 is the button's report, with the button id as value1.
    guide->SendMsg(nullptr, 6, UIHotkeyGuideWnd::kKeySettingsButton, 0, 0, 0);
    UIWindow* settings = mgr.GetSlot(156);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(Entries("made0:SendMsg(22"), (std::vector<std::string> { "made0:SendMsg(22,1)" }));
    // The window is out of its slot at once, but the object stays until the manager's next
    // OnProcess, so the guide can finish the call that closed it.
    EXPECT_EQ(mgr.GetWindow(303), nullptr);
    mgr.OnProcess(SMouseFrame {});
    // The old pointer is only compared with the list, never followed.
    EXPECT_EQ(std::ranges::find(mgr.Windows(), guide), mgr.Windows().end()) << "the guide was freed";

    // Without a settings window the guide still closes.
    mgr.RegisterWindowClass(156, {});
    // Removes the settings window made above; with the empty class registered for 156, the button
    // cannot bring up a new one.
    mgr.DeleteWindow(156);
    // The first guide was freed, so a new one is needed for the second press.
    guide = dynamic_cast<UIHotkeyGuideWnd*>(mgr.MakeWindow(303));
    ASSERT_NE(guide, nullptr);
    guide->SendMsg(nullptr, 6, UIHotkeyGuideWnd::kKeySettingsButton, 0, 0, 0);
    EXPECT_EQ(mgr.GetWindow(303), nullptr);
}

} // namespace
