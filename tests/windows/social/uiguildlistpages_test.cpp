// The guild's banished, notice and total information pages and the leave and ban reason
// windows.
#include "guildfixture.h"

#include "3dlib/dcbitmap.h"
#include "appbase/language.h"
#include "gamedata/mannerwords.h"
#include "ui/window/skinmgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl3.h"
#include "ui/text/uieditctrlvarid.h"
#include "windows/social/uiguildlistpages.h"
#include "windows/social/uiguildreasonwnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// Covers three list and text pages and the two windows that ask for a reason. The constructor
// registers the window classes by id, since pages and dialogs are made through the window manager.
// The tests fill the global guild information, open a page, send it clicks, wheel turns or button
// messages, and read its state, the drawn text or the recorded mode messages. The list of banned
// words is global too, so tests that add to it clear it again.
class GuildListPages : public GuildFixture {
protected:
    GuildListPages()
    {
        Register<UIGuildBanishedMemberWnd>(UIGuildBanishedMemberWnd::kWindowId);
        Register<UIGuildNoticeWnd>(UIGuildNoticeWnd::kWindowId);
        Register<UIGuildTotalInfoWnd>(UIGuildTotalInfoWnd::kWindowId);
        Register<UIGuildLeaveReasonDescWnd>(UIGuildLeaveReasonDescWnd::kWindowId);
        Register<UIGuildBanReasonDescWnd>(UIGuildBanReasonDescWnd::kWindowId);
    }
    // The factory ignores the mode it is given, as these windows are built without one.
    template <class Window> static void Register(int id)
    {
        g_WindowMgr->RegisterWindowClass(id, { [](int) -> UIWindow* { return new Window(); } });
    }
    static void AddExpelled(int count)
    {
        for (int i = 0; i < count; ++i) {
            g_GuildInfo.m_expelled.push_back({ 0, "gone" + std::to_string(i), "reason" });
        }
    }
    // Empties the shared text log before drawing, so the result holds what this one draw wrote, in
    // the order written.
    std::vector<std::string> DrawnTexts(UIWindow& page)
    {
        FakeTextBackend::Log().clear();
        page.OnDraw();
        std::vector<std::string> texts;
        for (const STextCall& call : FakeTextBackend::Log()) {
            texts.push_back(call.text);
        }
        return texts;
    }
};

TEST_F(GuildListPages, TheBanishedListScrollsFromItsTwelfthEntry)
{
    // Eleven entries just fit, so this page must not scroll.
    AddExpelled(11);
    auto& eleven = OpenPage<UIGuildBanishedMemberWnd>();
    EXPECT_FALSE(eleven.CanScroll());
    EXPECT_EQ(g_GuildInfo.m_requestFlags[4], 1);
    // The first page is closed with its guild window, so the next one is built anew over the
    // longer list.
    g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);

    // The entry joins the eleven already there. Twelve entries over eleven rows leave 12 - 11 = 1
    // as the largest position, and the wheel's three rows are cut to that.
    AddExpelled(1);
    auto& page = OpenPage<UIGuildBanishedMemberWnd>();
    EXPECT_TRUE(page.CanScroll());
    EXPECT_EQ(page.GetLargestPosition(), 1);
    page.OnWheel(-1);
    EXPECT_EQ(page.GetFirstRow(), 1) << "three rows asked, one there";
    page.OnWheel(1);
    EXPECT_EQ(page.GetFirstRow(), 0);
    // Sent while already at the top, the message must leave the list there instead of going below
    // 0.
    EXPECT_EQ(page.SendMsg(nullptr, 9, 0, 0, 0, 0), 0);
    EXPECT_EQ(page.GetFirstRow(), 0);

    // The rows begin at y 65: one pixel higher selects nothing, which is -1.
    page.OnLBtnDown(20, 64);
    EXPECT_EQ(page.GetSelected(), -1);
    page.OnLBtnDown(20, 65);
    EXPECT_EQ(page.GetSelected(), 0);
}

TEST_F(GuildListPages, ABanReasonWithAListedWordShowsFiltered)
{
    g_MannerWords.Add("badword");
    g_GuildInfo.m_expelled.push_back({ 0, "x<NAMELESS>", "a badword here" });
    auto& page = OpenPage<UIGuildBanishedMemberWnd>();
    page.OnDraw();
    // Each of the seven letters of the listed word becomes a star; the words around it stay.
    EXPECT_EQ(page.ReasonText(0)->GetFullText(), "a ******* here");
    g_MannerWords.Clear();
}

TEST_F(GuildListPages, TheNoticeIsSentOnlyByTheMasterAndOnlyWithoutListedWords)
{
    g_GuildInfo.m_noticeSubject = "Hello";
    auto& member = OpenPage<UIGuildNoticeWnd>();
    EXPECT_LT(member.SendButton()->GetX(), 0);
    const std::vector<std::string> texts = DrawnTexts(member);
    // The counter shows an empty body and its limit of 119 characters, which a plain member sees
    // as well.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "[0/119]"), texts.end());
    EXPECT_EQ(member.TitleEdit()->GetText(), "Hello");
    g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);

    g_GuildInfo.m_isMaster = 1;
    auto& page = OpenPage<UIGuildNoticeWnd>();
    EXPECT_EQ(page.SendButton()->GetX(), 400 - 46);
    page.BodyEdit()->SetText("Meet at noon");
    modeMessages.clear();
    page.SendMsg(nullptr, 6, UIGuildNoticeWnd::kSendButtonId, 0, 0, 0);
    // Subject and body travel as one text joined by a bar, with the guild's id 77 in front.
    EXPECT_EQ(modeMessages, (std::vector<SSocialModeMsg> { { 118, 77, 0, "Hello|Meet at noon" } }));

    g_MannerWords.Add("badword");
    page.BodyEdit()->SetText("badword");
    page.SendMsg(nullptr, 6, UIGuildNoticeWnd::kSendButtonId, 0, 0, 0);
    EXPECT_EQ(boxes, (std::vector<std::string> { "m14" }));
    // The one message left is the earlier notice, as the record was not cleared in between. The
    // banned word brought a box instead of a second send.
    EXPECT_EQ(modeMessages.size(), 1u) << "nothing more sent";
    g_MannerWords.Clear();
}

// The notice body shows the guild's notice as text; the selection that gaining focus makes is
// highlighted only while the body holds the focus.
TEST_F(GuildListPages, TheNoticeBodyIsHighlightedOnlyWhileFocused)
{
    // The global only borrows this object. It is set back to null at the end, before the owner
    // goes out of scope.
    std::unique_ptr<CLanguage> language = CreateLanguage(SLanguageConfig {});
    g_Language = language.get();
    g_GuildInfo.m_noticeText = "Meet at the fountain";
    auto& page = OpenPage<UIGuildNoticeWnd>();
    UIEditCtrl3& body = *page.BodyEdit();
    int red = 0, green = 0, blue = 0;
    GetColorChipRGB(6, 2, red, green, blue);
    // Packs the three parts as red, green, blue from high to low, the order in which the surface's
    // pixel is compared.
    const std::uint32_t highlight = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
    // Redraws first, so the answer belongs to the present focus, then looks at the single pixel at
    // 4, 1. The mask drops the top byte, which is no part of the colour.
    const auto highlighted = [&] {
        body.OnDraw();
        return (body.Surface()->At(3 + 1, 1) & 0xFFFFFF) == highlight;
    };
    EXPECT_FALSE(highlighted()) << "the title edit holds the focus";
    g_WindowMgr->SetFocusEdit(&body);
    EXPECT_TRUE(highlighted()) << "focus selects the whole text";
    g_WindowMgr->SetFocusEdit(page.TitleEdit());
    EXPECT_FALSE(highlighted());
    g_WindowMgr->SetFocusEdit(nullptr);
    g_Language = nullptr;
}

TEST_F(GuildListPages, TheTotalInformationPageShowsRankingEntries)
{
    g_GuildInfo.m_ranking.push_back({ 0, "First", 30, 12, 16, 1 });
    g_GuildInfo.m_ranking.push_back({ 0, "Second", 20, 8, 16, 2 });
    UIWindow* made = g_WindowMgr->MakeWindow(UIGuildTotalInfoWnd::kWindowId);
    auto* page = dynamic_cast<UIGuildTotalInfoWnd*>(made);
    ASSERT_NE(page, nullptr);
    const std::vector<std::string> texts = DrawnTexts(*page);
    // The members appear as current over largest, 12 of 16 and 8 of 16, beside the level and the
    // rank.
    for (const char* wanted : { "30", "12/16", "1", "20", "8/16", "2" }) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
    }
    EXPECT_EQ(ModeMsgs(107).back().value1, 5);
    // Thirteen entries in all, more than the page has rows. The refresh message makes the open
    // page count them again.
    for (int i = 0; i < 11; ++i) {
        g_GuildInfo.m_ranking.push_back({ 0, "more", 1, 1, 1, 3 + i });
    }
    page->SendMsg(nullptr, UIGuildWnd::kRefreshMsg, 0, 0, 0, 0);
    EXPECT_TRUE(page->CanScroll()) << "a list that arrives later scrolls";
}

TEST_F(GuildListPages, ReasonWindowsSendLeaveAndBan)
{
    auto* leave = dynamic_cast<UIGuildLeaveReasonDescWnd*>(g_WindowMgr->MakeWindow(UIGuildLeaveReasonDescWnd::kWindowId));
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->ReasonEdit()->GetMaxLength(), 39);
    leave->ReasonEdit()->SetText("bye");
    leave->SendMsg(nullptr, 6, UIGuildLeaveReasonDescWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(modeMessages, (std::vector<SSocialModeMsg> { { 110, 0, 0, "bye" } }));
    EXPECT_EQ(g_WindowMgr->GetWindow(UIGuildLeaveReasonDescWnd::kWindowId), nullptr);

    auto* ban = dynamic_cast<UIGuildBanReasonDescWnd*>(g_WindowMgr->MakeWindow(UIGuildBanReasonDescWnd::kWindowId));
    ASSERT_NE(ban, nullptr);
    EXPECT_EQ(ban->Caption()->GetFullText(), "m524");
    {
        // The block ends before OK is pressed and the target dies with it, so the window must have
        // copied it when message 34 arrived; a kept pointer would dangle.
        const SGuildMemberRef target { 77, 2, 1002 };
        ban->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&target), 0, 0, 0);
    }
    ban->ReasonEdit()->SetText("spam");
    modeMessages.clear();
    ban->SendMsg(nullptr, 6, UIGuildLeaveReasonDescWnd::kOkButtonId, 0, 0, 0);
    // The banned character's id 1002 comes first, then the guild's id 77, taken from the target
    // handed over above.
    EXPECT_EQ(modeMessages, (std::vector<SSocialModeMsg> { { 111, 1002, 77, "spam" } }));
    EXPECT_EQ(g_WindowMgr->GetWindow(UIGuildBanReasonDescWnd::kWindowId), nullptr) << "queued for closing first";
}

} // namespace
