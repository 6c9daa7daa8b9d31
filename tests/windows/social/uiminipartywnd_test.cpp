// The mini party window and its info child: the member text and its balloon, the background
// quads, the hit points, the menu and its entries, and what LockMouse leaves.
#include "socialfixture.h"
#include "ui/controls/uipcgage.h"
#include "windows/social/partymemberactions.h"
#include "windows/social/uiminipartywnd.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Make puts the member into the shared party list and opens its window, and Choose drives that
// window's menu through the same messages the interface sends.
class MiniPartyTest : public SocialFixture {
protected:
    // The member must be in the party list first, because the window is created from the list's
    // own entry, looked up by account id.
    UIMiniPartyWnd& Make(const SMemberInfo& member, int slot = 0)
    {
        AddPartyMember(member);
        UIMiniPartyWnd* window = CreateMiniPartyWnd(slot, g_clientState.GetPartyMemberByAid(member.m_aid));
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // Message 48 takes a position in the open menu, not a command, so the command is first
    // searched for in a freshly built list. In the leader's menu checked below, command 43 sits at
    // position 3.
    void Choose(UIMiniPartyWnd& window, int entry)
    {
        window.SendMsg(nullptr, 49, 0, 0, 0, 0);
        const auto& items = window.Info()->GetMenuItems();
        const auto found
            = std::find_if(items.begin(), items.end(), [&](const SMenuItem& item) { return item.command == entry; });
        ASSERT_NE(found, items.end());
        window.SendMsg(nullptr, 48, found - items.begin(), 0, 0, 0);
    }
};

TEST_F(MiniPartyTest, TheTextIsCutToSixTenthsOfTheWidthAndTheBalloonShowsItWhole)
{
    SocialGameView view;
    // The whole texts have 11 and 19 characters, one on each side of the limit int(0.6f * 174) =
    // 104.
    for (const auto& [name, cut] : { std::pair { "Bob", false }, std::pair { "Bartholomew", true } }) {
        SCOPED_TRACE(name);
        g_clientState.ClearPartyList();
        // The second letter serves as account id because both names begin with B: 'o' and 'a' keep
        // the two members apart.
        UIMiniPartyWnd& window = Make(Member(int(name[1]), name));
        bool shortened = false;
        const std::string shown = window.Info()->MemberText(shortened);
        const std::string whole = "Lv.50 " + std::string(name) + "()";
        EXPECT_EQ(shortened, cut);
        EXPECT_LE(int(shown.size()) * FakeTextBackend::kAdvance, int(0.6f * 174));
        EXPECT_EQ(shown == whole, !cut);
        // Balloons add up across hovers, so the list is emptied to compare only this one.
        balloons.clear();
        window.Info()->OnMouseHover(3, 3);
        const std::vector<SInfoWndCall> expected = cut
            ? std::vector<SInfoWndCall> { { window.GetX() + 15, whole, window.GetY() - 12 } }
            : std::vector<SInfoWndCall> {};
        EXPECT_EQ(balloons, expected);
    }
}

TEST_F(MiniPartyTest, AnOnlineMemberHasThreeBackgroundQuadsAnOfflineOne)
{
    UIMiniPartyWnd& online = Make(Member(2, "Bob"));
    UIMiniPartyWnd& offline = Make(Member(3, "Cid", 1, 1), 1);
    online.OnDraw();
    offline.OnDraw();
    EXPECT_EQ(online.Quads().size(), 3u);
    EXPECT_EQ(offline.Quads().size(), 1u);
    // A second drawing that kept the old quads would leave 6.
    online.OnDraw();
    EXPECT_EQ(online.Quads().size(), 3u) << "emptied before each drawing";
}

TEST_F(MiniPartyTest, HitPointsReachTheGaugeOnlyForItsOnlineMemberWithAnActor)
{
    SocialGameView view;
    // The actor has to exist before the window does, since the gauge is already filled when Make
    // returns.
    view.actors[2] = { 5, 9 };
    UIMiniPartyWnd& window = Make(Member(2, "Bob"));
    EXPECT_EQ(window.Info()->Gauge()->GetHpGageValue(), 5) << "message 23 takes the actor's gauge";
    g_WindowMgr->NotifyListedWnds(2, 7, 9);
    EXPECT_EQ(window.Info()->Gauge()->GetHpGageValue(), 7);
    // Account 99 is not this window's member, so the 1 of 9 it carries must not replace the 7.
    window.SendMsg(nullptr, 6, 34, 99, 1, 9);
    EXPECT_EQ(window.Info()->Gauge()->GetHpGageValue(), 7) << "another account";
    view.actors.clear();
    // The 8 is dropped because member 2 no longer has an actor; the gauge keeps 7 and is only
    // moved out of sight.
    g_WindowMgr->NotifyListedWnds(2, 8, 9);
    EXPECT_EQ(window.Info()->Gauge()->GetHpGageValue(), 7);
    EXPECT_LT(window.Info()->Gauge()->GetX(), 0) << "no actor: moved away until the next drawing";
    window.Info()->OnDraw();
    EXPECT_EQ(window.Info()->Gauge()->GetX(), 35);
}

TEST_F(MiniPartyTest, MenuEntriesAndWhatTheyDo)
{
    SocialGameView view;
    AddPartyMember(Member(kOwnAid, "Me", 0));
    UIMiniPartyWnd& bob = Make(Member(2, "Bob"));
    UIMiniPartyWnd& own = *CreateMiniPartyWnd(1, g_clientState.GetPartyMemberByAid(kOwnAid));
    using E = std::vector<std::pair<std::string, int>>;
    // Flattens the menu to text and command pairs, so that one comparison checks wording, commands
    // and order.
    const auto entries = [](const UIMiniPartyWnd& window) {
        E list;
        for (const SMenuItem& item : window.Info()->GetMenuItems()) {
            list.emplace_back(item.text, item.command);
        }
        return list;
    };
    bob.SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_EQ(entries(bob), (E { { "m2808", 58 }, { "m360", 7 }, { "m3102", 61 } }));
    // Leadership is read when the menu is built: the same window gains two entries before the last
    // one on the next message 49.
    g_clientState.m_isPartyLeader = 1;
    bob.SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_EQ(entries(bob), (E { { "m2808", 58 }, { "m360", 7 }, { "m97", 0 }, { "m1532", 43 }, { "m3102", 61 } }));
    // The leader flag is still set here, yet the player's own window offers neither of the two
    // leader entries.
    own.SendMsg(nullptr, 49, 0, 0, 0, 0);
    EXPECT_EQ(entries(own), (E { { "m2808", 58 }, { "m96", 9 }, { "m3102", 61 } }));
    InfoWndRecorder* menu = Recorders()[18];
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(std::find(menu->messages.begin(), menu->messages.end(), InfoWndRecorder::SMessage { 83, 301, "" }),
        menu->messages.end())
        << "the menu reports to the mini party windows";

    // Leadership asks, unless the window has no slot.
    answers = { 170 };
    Choose(bob, kMenuLeadership);
    EXPECT_EQ(boxes, std::vector<std::string> { "m1533" });
    EXPECT_EQ(modeMessages, (std::vector<SSocialModeMsg> { { 260, 2, 0, "" } }));
    boxes.clear();
    modeMessages.clear();
    // Without a slot the choice ends before the question, so neither a box nor a mode message may
    // appear. Both lists were emptied above to show that.
    bob.SetSlotIndex(-1);
    Choose(bob, kMenuLeadership);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(modeMessages.empty());
    bob.SetSlotIndex(0);
    Choose(bob, kMenuNameRequest);
    EXPECT_EQ(modeMessages, (std::vector<SSocialModeMsg> { { 266, 0, 0, "Bob" } }));
    Choose(bob, kMenuCloseMiniParty);
    // Closing through the menu also leaves the remembered window position of account 2 marked as
    // not valid.
    EXPECT_EQ(g_clientState.FindWindowPos(2).m_valid, 0);

    // A choice with no menu open: box 3236.
    boxes.clear();
    // This window never received message 49, so its menu list is still empty when the choice
    // arrives.
    UIMiniPartyWnd& cid = Make(Member(3, "Cid"), 2);
    cid.SendMsg(nullptr, 48, 0, 0, 0, 0);
    EXPECT_EQ(boxes, std::vector<std::string> { "m3236" });
}

TEST_F(MiniPartyTest, LockMouseStopsDragAndMenuButNotTargeting)
{
    SocialGameView view;
    UIMiniPartyWnd& window = Make(Member(2, "Bob"));
    g_clientState.m_bLockMouse = 1;
    window.Info()->OnLBtnDown(5, 5);
    EXPECT_EQ(GetUIHost().GetCapture(), nullptr) << "no drag";
    // The press still targets the member while the mouse is locked; only the drag is held back.
    EXPECT_EQ(view.targets, std::vector<int> { 2 });
    window.Info()->OnRBtnUp(5, 5);
    EXPECT_TRUE(window.Info()->GetMenuItems().empty());
    EXPECT_EQ(Recorders().count(18), 0u);
    g_clientState.m_bLockMouse = 0;
    window.Info()->OnLBtnDown(5, 5);
    // The press lands on the info child, but the capture goes to the window that owns it, so the
    // whole window moves.
    EXPECT_EQ(GetUIHost().GetCapture(), &window) << "the press starts the owner's drag";
    EXPECT_EQ(window.TargetAlpha(), 255u) << "a held mini party window stays opaque";
    window.Info()->OnLBtnUp(5, 5);
    EXPECT_EQ(GetUIHost().GetCapture(), nullptr);
    EXPECT_EQ(window.TargetAlpha(), 255u);
}

} // namespace
