// The chat input line's history and item links, and the whisper field's name list.
#include "appbase/language.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "ui/text/uichateditctrl.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/text/uiwhispereditctrl.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kChatLineId = 473;
constexpr int kChatLinkBow = 1701;

// A window with a chat line at (10, 50) and a whisper field. The text being typed lives in the
// global language object, not in the controls, so the helpers type through m_language and the
// focus decides which field it belongs to.
class ChatLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_language = CreateLanguage(SLanguageConfig {});
        g_Language = m_language.get();
        m_window.Create(300, 100);
        m_line = new UIChatEditCtrl;
        m_line->Create(200, 18);
        m_line->SetId(kChatLineId);
        m_line->Move(10, 50);
        m_window.AddChild(m_line);
        m_whisper = new UIWhisperEditCtrl;
        m_whisper->Create(80, 18);
        m_window.AddChild(m_whisper);
        m_host.SetFocusEdit(m_line);
    }
    // The focus is cleared directly and not through SetFocusEdit, so no control reacts to losing
    // it. g_Language only borrows the object m_language owns and must not outlive it.
    void TearDown() override
    {
        m_host.focus = nullptr;
        g_Language = nullptr;
    }
    // The player types a line and the chat window sends it.
    void Send(std::string_view text)
    {
        m_language->ClearInput();
        m_language->InsertText(text);
        m_line->StoreHistory();
    }
    void Type(std::string_view text)
    {
        m_language->ClearInput();
        m_language->InsertText(text);
    }
    // Sends one key message and returns the text shown afterwards. In both fields 18 steps to the
    // older entry and 19 to the newer one.
    std::string Key(UIEditCtrl& edit, int message)
    {
        edit.SendMsg(nullptr, message, 0, 0, 0, 0);
        return edit.GetText();
    }

    // Members are destroyed from the last to the first, so the window goes before the language,
    // the host and the fake text.
    FakeTextScope m_fakeText;
    FocusEditHost m_host;
    std::unique_ptr<CLanguage> m_language;
    MsgRecorderWindow m_window;
    UIChatEditCtrl* m_line = nullptr;
    UIWhisperEditCtrl* m_whisper = nullptr;
};

TEST_F(ChatLineTest, HistoryKeepsTheLastThirtyLines)
{
    // An empty line is not stored.
    EXPECT_EQ(m_line->StoreHistory(), 0);
    for (int i = 0; i < 31; ++i) {
        Send("line " + std::to_string(i));
    }
    ASSERT_EQ(m_line->GetHistory().size(), 30u);
    EXPECT_EQ(m_line->GetHistory().front(), "line 1");
    EXPECT_EQ(m_line->GetHistory().back(), "line 30");
    // One past the newest entry is the place of the draft, so the next step up shows the newest
    // line.
    EXPECT_EQ(m_line->GetHistoryPos(), 30);
    EXPECT_EQ(m_line->GetText(), "");
}

TEST_F(ChatLineTest, UpAndDownWalkTheHistoryAndReturnToTheDraft)
{
    // With no history a step up changes nothing.
    EXPECT_EQ(Key(*m_line, 18), "");
    Send("one");
    Send("two");
    Send("three");
    Type("draft");
    EXPECT_EQ(Key(*m_line, 18), "three");
    EXPECT_EQ(Key(*m_line, 18), "two");
    int anchor = -1, caret = -1;
    // A recalled line is selected as a whole, from 0 to the 3 characters of "two", so typing
    // replaces it.
    m_language->GetSelection(anchor, caret);
    EXPECT_EQ(anchor, 0);
    EXPECT_EQ(caret, 3);
    EXPECT_EQ(Key(*m_line, 18), "one");
    // The walk stops at the oldest line, and at the other end on the draft, which was kept when
    // the walk began.
    EXPECT_EQ(Key(*m_line, 18), "one");
    EXPECT_EQ(Key(*m_line, 19), "two");
    EXPECT_EQ(Key(*m_line, 19), "three");
    EXPECT_EQ(Key(*m_line, 19), "draft");
    EXPECT_EQ(Key(*m_line, 19), "draft");
}

TEST_F(ChatLineTest, SendingARecalledLineReplacesItAndShowsTheNextNewer)
{
    Send("one");
    Send("two");
    Send("three");
    // Two steps up from position 3 reach index 1. Storing then overwrites that entry instead of
    // adding a fourth, returns 1 and shows index 2.
    Key(*m_line, 18);
    Key(*m_line, 18);
    Type("two edited");
    EXPECT_EQ(m_line->StoreHistory(), 1);
    EXPECT_EQ(m_line->GetHistory(), (std::vector<std::string> { "one", "two edited", "three" }));
    EXPECT_EQ(m_line->GetText(), "three");
}

TEST_F(ChatLineTest, ClickTakesTheFocusAndReachesTheWindow)
{
    // The focus is taken away first, so only the click can bring it back.
    m_host.SetFocusEdit(nullptr);
    m_line->OnLBtnDown(4, 5);
    EXPECT_EQ(m_host.focus, m_line);
    // The parent gets the point in its own coordinates: 10 + 4 and 50 + 5.
    EXPECT_EQ(m_window.mouse, (std::vector<SControlMsg> { { nullptr, 100, 14, 55 } }));
}

TEST_F(ChatLineTest, ItemLinkOverlayLivesWhileTheLineHoldsALink)
{
    SetDefaultItemRecords();
    GetItemTable()[kChatLinkBow].m_identifiedName = "Arbalest";
    SItemInfo bow;
    bow.SetItemId(kChatLinkBow);
    bow.m_isIdentified = 1;

    Type("look ");
    m_line->InsertItemLink(bow);
    ASSERT_TRUE(m_line->HasItemLinks());
    EXPECT_EQ(m_language->GetInputText(), "look <Arbalest>");
    m_line->OnDraw();
    EXPECT_TRUE(m_line->HasItemLinks());

    // The new text no longer holds "<Arbalest>". The link is dropped by the next draw, not by the
    // typing itself, and its button has to leave the children with it.
    Type("look");
    m_line->OnDraw();
    EXPECT_FALSE(m_line->HasItemLinks());
    for (const UIWindow* child : m_line->Children()) {
        EXPECT_NE(child->GetId(), UIItemTagButton::kWindowId);
    }
    ClearItemTables();
}

TEST_F(ChatLineTest, WhisperNamesAreStoredOnceAndWalked)
{
    m_host.SetFocusEdit(m_whisper);
    // Losing the focus is what stores the name. The second "Ann" is already in the list and adds
    // nothing.
    for (const char* name : { "Ann", "Bob", "Ann" }) {
        Type(name);
        m_host.SetFocusEdit(nullptr);
        m_host.SetFocusEdit(m_whisper);
    }
    EXPECT_EQ(m_whisper->GetNames(), (std::vector<std::string> { "Ann", "Bob" }));

    m_whisper->SetText("");
    // Two names give position 2, one past the newest, where the field is empty.
    EXPECT_EQ(m_whisper->GetNamePos(), 2);
    EXPECT_EQ(Key(*m_whisper, 18), "Bob");
    EXPECT_EQ(Key(*m_whisper, 18), "Ann");
    EXPECT_EQ(Key(*m_whisper, 18), "Ann");
    EXPECT_EQ(Key(*m_whisper, 19), "Bob");
    EXPECT_EQ(Key(*m_whisper, 19), "");
    EXPECT_EQ(Key(*m_whisper, 19), "");
}

TEST_F(ChatLineTest, WhisperNamesStayWithinThirtyEvenAfterARecall)
{
    m_host.SetFocusEdit(m_whisper);
    for (int i = 0; i < 30; ++i) {
        m_whisper->SetText("");
        Type("name" + std::to_string(i));
        m_whisper->StoreName();
    }
    ASSERT_EQ(m_whisper->GetNames().size(), 30u);
    // Two steps up leave the position inside the full list. Storing a new name from there must
    // still drop the oldest one.
    Key(*m_whisper, 18);
    Key(*m_whisper, 18);
    Type("newcomer");
    m_whisper->StoreName();
    ASSERT_EQ(m_whisper->GetNames().size(), 30u);
    EXPECT_EQ(m_whisper->GetNames().front(), "name1");
    EXPECT_EQ(m_whisper->GetNames().back(), "newcomer");
    // The position now points at the new name itself, the last of thirty.
    EXPECT_EQ(m_whisper->GetNamePos(), 29);
    EXPECT_EQ(m_whisper->GetText(), "newcomer");
}

} // namespace
