// The social windows the program's factory makes show, with the built-in message texts, the
// headings, captions and notices that name what they show: each column's heading over its
// column, each window's caption for what it asks, the boxes and tooltips for what they do.
#include "app/windowmgrsetup.h"
#include "gamedata/guildinfo.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/social/uientryqueuestandbywnd.h"
#include "windows/social/uiguildinfomanagewnd.h"
#include "windows/social/uimessengergroupwnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SDrawnText {
    int x = 0;
    int y = 0;
    std::string text;
};

// Every text the window and its children draw, at its place in the window.
void DrawTree(UIWindow& window, int x, int y, std::vector<SDrawnText>& drawn)
{
    FakeTextBackend::Log().clear();
    window.OnDraw();
    for (const STextCall& call : FakeTextBackend::Log()) {
        drawn.push_back({ x + call.x, y + call.y, call.text });
    }
    for (UIWindow* child : window.Children()) {
        DrawTree(*child, x + child->GetX(), y + child->GetY(), drawn);
    }
}

class SocialWindowTexts : public ::testing::Test {
protected:
    SocialWindowTexts()
    {
        // No message file in the install: the built-in texts.
        LoadMsgStringTable();
        EXPECT_TRUE(CreateWindowMgr());
        g_WindowMgr->SetScreenSize(1024, 768);
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.push_back(std::string(box.text));
            return kMsgBoxAnswerClosed;
        });
    }
    ~SocialWindowTexts() override
    {
        SetWindowMsgBoxHook(nullptr);
        DestroyWindowMgr();
        g_GuildInfo = CGuildInfo();
        g_clientState.m_bLockMouse = 0;
    }

    // The texts window `id` draws, the factory making it when it is not open.
    std::vector<SDrawnText> Drawn(int id)
    {
        std::vector<SDrawnText> drawn;
        if (UIWindow* window = g_WindowMgr->MakeWindow(id)) {
            DrawTree(*window, 0, 0, drawn);
        }
        return drawn;
    }
    // The text drawn at (x, y) in the window, "" when none.
    static std::string At(const std::vector<SDrawnText>& drawn, int x, int y)
    {
        for (const SDrawnText& text : drawn) {
            if (text.x == x && text.y == y) {
                return text.text;
            }
        }
        return {};
    }
    static bool Has(const std::vector<SDrawnText>& drawn, const std::string& wanted)
    {
        for (const SDrawnText& text : drawn) {
            if (text.text == wanted) {
                return true;
            }
        }
        return false;
    }

    const TempInstallRoot root;
    const FakeTextScope fakeText;
    std::vector<std::string> boxes;
};

TEST_F(SocialWindowTexts, GuildPagesHeadTheirColumnsWithWhatTheColumnsHold)
{
    struct SHeading {
        int windowId;
        int x;
        int y;
        const char* text;
    };
    const SHeading headings[] = {
        { 60, 200, 73, "길드 엠블렘" },
        // Member page: position, job, share, contribution.
        { 61, 109, 51, "직위" },
        { 61, 175, 51, "직업" },
        { 61, 269, 51, "비율" },
        { 61, 309, 51, "상납 경험치" },
        // Position page: the tax rate, narrow enough to end before the scroll bar at 385.
        { 62, 343, 49, "상납(%)" },
        // Total information page: the name and the record's level, members and rank.
        { 66, 8, 49, "길드명" },
        { 66, 160, 49, "레벨" },
        { 66, 243, 49, "길드원" },
        { 66, 314, 49, "순위" },
        // Storage log: item name, count, the member and the time the log is sorted by.
        { 253, 70, 47, "아이템" },
        { 253, 150, 47, "수량" },
        { 253, 200, 47, "이름" },
        { 253, 320, 47, "시간" },
    };
    for (const SHeading& heading : headings) {
        SCOPED_TRACE(std::to_string(heading.windowId) + " " + heading.text);
        EXPECT_EQ(At(Drawn(heading.windowId), heading.x, heading.y), heading.text);
        g_WindowMgr->DeleteWindow(heading.windowId >= 60 && heading.windowId <= 66 ? 59 : heading.windowId);
    }
}

TEST_F(SocialWindowTexts, CaptionsAskForWhatTheWindowDoes)
{
    // The leave window asks why the member leaves, the ban window why the member is expelled.
    EXPECT_EQ(At(Drawn(75), 15, 6), "탈퇴 사유를 입력하세요.");
    EXPECT_EQ(At(Drawn(76), 15, 6), "추방 사유를 입력하세요.");
    // The guild-name window of the disband confirmation, and the guild tips.
    const std::vector<SDrawnText> disband = Drawn(215);
    EXPECT_TRUE(Has(disband, "길드 해산"));
    EXPECT_EQ(At(disband, 16, 23), "해산할 길드의 이름을 입력하세요.");
    EXPECT_TRUE(Has(Drawn(214), "길드 도움말"));
    // The battle-field apply window: text 4 on the second line, the level rule on the fourth.
    const std::vector<SDrawnText> apply = Drawn(157);
    EXPECT_EQ(At(apply, 157, 185), "설명");
    EXPECT_EQ(At(apply, 157, 225), "참가 조건");
    // The stand-by window's second line counts the places of the queue.
    auto* standBy = dynamic_cast<UIEntryQueueStandByWnd*>(g_WindowMgr->MakeWindow(209));
    ASSERT_NE(standBy, nullptr);
    standBy->SetInfo("Pond", 12, 3);
    EXPECT_TRUE(Has(Drawn(209), "모집 인원 : 12 명"));
    // The dress room's categories: head palette, head style, body palette, dress.
    const std::vector<SDrawnText> dressRoom = Drawn(259);
    for (const char* category : { "머리 색", "머리 모양", "옷 색", "의상" }) {
        EXPECT_TRUE(Has(dressRoom, category)) << category;
    }
    // The storage log's tabs leave its notice at x 234 in view.
    const std::vector<SDrawnText> log = Drawn(253);
    EXPECT_TRUE(Has(log, "입고"));
    EXPECT_TRUE(Has(log, "출고"));
    // The sale shop's note tells how a shop is set up.
    std::string note;
    for (const SDrawnText& text : Drawn(333)) {
        note += text.text;
    }
    EXPECT_NE(note.find("노점 안내: "), std::string::npos) << note;
}

TEST_F(SocialWindowTexts, GuildBoxesAndMenusSayWhatTheyAreFor)
{
    g_GuildInfo.m_isMaster = 1;
    g_GuildInfo.m_masterName = "Boss";
    g_GuildInfo.m_relations.push_back({ 9, CGuildInfo::kRelationAllied, "Allies" });
    auto* info = dynamic_cast<UIGuildInfoManageWnd*>(g_WindowMgr->MakeWindow(UIGuildInfoManageWnd::kWindowId));
    ASSERT_NE(info, nullptr);
    // No emblem file in the install's emblem folder; the warning before the disband dialog.
    info->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEmblemButtonId, 0, 0, 0);
    info->SendMsg(nullptr, 6, UIGuildInfoManageWnd::kDisbandButtonId, 0, 0, 0);
    EXPECT_EQ(boxes, (std::vector<std::string> { "엠블렘 폴더에 그림 파일이 없습니다.", "길드를 해산하면 되돌릴 수 없습니다." }));
    // The relation menu ends the relation; the same entry removes a friend and a tracked quest.
    info->OnRBtnUp(210, 160);
    EXPECT_TRUE(Has(Drawn(18), "삭제"));
}

TEST_F(SocialWindowTexts, TheListWindowsButtonsNameTheirActions)
{
    UIWindow* list = g_WindowMgr->MakeWindow(UIMessengerGroupWnd::kWindowId);
    ASSERT_NE(list, nullptr);
    // The tooltip of the button of that id on the window (or off it, parked).
    const auto button = [list](int id, bool shown) -> UIButton* {
        for (UIWindow* child : list->Children()) {
            if (child->GetId() == id && (child->GetX() >= 0) == shown) {
                return dynamic_cast<UIButton*>(child);
            }
        }
        return nullptr;
    };
    const auto tipOf = [&button](int id, bool shown) {
        const UIButton* found = button(id, shown);
        return found ? found->GetToolTip() : std::string();
    };
    EXPECT_EQ(tipOf(215, true), "1:1 대화") << "the whisper button";
    EXPECT_EQ(tipOf(214, true), "친구 등록");
    EXPECT_EQ(tipOf(360, true), "잠금") << "the list is not locked: the face that locks it";
    UIButton* lock = button(360, true);
    ASSERT_NE(lock, nullptr);
    list->SendMsg(lock, 6, 360, 0, 0, 0);
    EXPECT_EQ(tipOf(360, true), "잠금 풀기") << "locked: the face that unlocks it";
}

} // namespace
