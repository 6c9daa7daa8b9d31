// The NPC's number and text questions.
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/mannerwords.h"
#include "npcdialogtestsupport.h"
#include "ui/text/itemlink.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uiitemtagbutton.h"
#include "ui/text/uiitemtagonmegaphone.h"
#include "ui/uicolours.h"
#include "windows/dialogs/uinpceditdialogwnd.h"

#include <gtest/gtest.h>

#include <climits>

TEST(NpcInputDialogs, TheNumberDialogAnswersTheLeadingNumber)
{
    LoginFlowMessageTable messages;
    NpcDialogHost host;
    struct SCase {
        const char* typed;
        // An empty list means the dialog must neither answer nor close.
        std::vector<SNpcModeMsg> sent;
    };
    // Text after the leading number is ignored, and 99999999999 is held at INT32_MAX instead of
    // wrapping. A text with no number still answers 0, which differs from an empty edit, where
    // nothing is sent.
    const SCase cases[] = {
        { "-5", { { 99, 77, -5, 0, 0, "" } } },
        { "12ab", { { 99, 77, 12, 0, 0, "" } } },
        { "99999999999", { { 99, 77, INT32_MAX, 0, 0, "" } } },
        { "x", { { 99, 77, 0, 0, 0, "" } } },
        { "", {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialog = CreateLoginFlowWindow<UINpcEditDialogWnd>(176, 46);
        EXPECT_EQ(dialog->GetEdit()->GetText(), "0");
        EXPECT_EQ(host.focus, dialog->GetEdit());
        // Message 28 hands over the 77 that comes back as the first value of the answer.
        dialog->SendMsg(nullptr, 28, 77, 0, 0, 0);
        dialog->GetEdit()->SetText(c.typed);
        // One host serves all the cases, so what earlier steps recorded must go before the answer
        // is judged.
        host.modeMessages.clear();
        host.deletedIds.clear();
        dialog->SendMsg(nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(host.modeMessages, c.sent);
        EXPECT_EQ(host.deletedIds, c.sent.empty() ? std::vector<int> {} : std::vector<int> { 56 });
    }
    auto dialog = CreateLoginFlowWindow<UINpcEditDialogWnd>(176, 46);
    dialog->GetEdit()->SetText("1234567890123");
    EXPECT_EQ(dialog->GetEdit()->GetText(), "123456789012") << "a 13th byte is refused";
}

TEST(NpcInputDialogs, TheTextDialogRefusesBadWordsAndRawLinksAndCutsAtALineFeed)
{
    LoginFlowMessageTable messages;
    NpcDialogHost host;
    // The word list is global and outlives the test, hence the Clear at the end.
    g_MannerWords.Add("bad");
    auto dialog = CreateLoginFlowWindow<UINpcTextEditDialogWnd>(346, 46);
    EXPECT_EQ(dialog->GetEdit()->GetId(), 475);
    dialog->SendMsg(nullptr, 28, 77, 0, 0, 0);

    dialog->GetEdit()->SetText("a bad word");
    dialog->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(host.chatLines, (std::vector<SLoginFlowChatLine> { { "m14", RgbColour(255, 0, 0) } }));
    EXPECT_EQ(dialog->GetEdit()->GetText(), "a bad word") << "the window stays for another try";

    host.chatLines.clear();
    // Unlike the bad word, a link typed by hand also empties the edit.
    dialog->GetEdit()->SetText("<ITEML>000001</ITEML>");
    dialog->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(host.chatLines, (std::vector<SLoginFlowChatLine> { { "m3042", RgbColour(255, 0, 0) } }));
    EXPECT_EQ(dialog->GetEdit()->GetText(), "");
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.deletedIds.empty());

    // From here on an answer is expected, so the host must know that the second value of 164 is a
    // text. The third value is deliberately not listed: the 0 checked below then proves a null
    // pointer, not a text the host has taken out.
    host.textValue2 = { 164 };
    dialog->GetEdit()->SetText("first\nsecond");
    dialog->SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(host.modeMessages.size(), 1u);
    EXPECT_EQ(host.modeMessages[0].message, 164);
    EXPECT_EQ(host.modeMessages[0].value1, 77);
    EXPECT_EQ(host.modeMessages[0].text, "first");
    EXPECT_EQ(host.modeMessages[0].value3, 0) << "no link text";
    EXPECT_EQ(dialog->GetEdit()->GetText(), "first");
    EXPECT_EQ(host.deletedIds, std::vector<int> { 100 });
    g_MannerWords.Clear();
}

TEST(NpcInputDialogs, AnInsertedItemLinkGoesWithTheTextUntilItsNameIsDeleted)
{
    LoginFlowMessageTable messages;
    NpcDialogHost host;
    SetDefaultItemRecords();
    // The inserted link is shown under this name, as <Arbalest>, so the name must be set before
    // the insertion.
    GetItemTable()[1701].m_identifiedName = "Arbalest";
    SItemInfo bow;
    bow.SetItemId(1701);
    bow.m_isIdentified = 1;
    // The expected link is built with the same writer functions, so the test does not depend on
    // how the body is encoded.
    const std::string link = "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(bow)) + "</ITEML>";
    host.textValue2 = { 164 };
    host.textValue3 = { 164 };

    // Runs one whole conversation with a new dialog. With deleteTheName set, the edit is rewritten
    // without the name between the insertion and OK.
    const auto answer = [&](bool deleteTheName) {
        auto dialog = CreateLoginFlowWindow<UINpcTextEditDialogWnd>(346, 46);
        // Lookups of window 100 and of the focused edit must find this dialog. Both are undone at
        // the end of the lambda, before the dialog is destroyed, so the host keeps no dangling
        // pointer.
        host.windowsById[100] = dialog.get();
        host.focus = dialog->GetEdit();
        dialog->SendMsg(nullptr, 28, 77, 0, 0, 0);
        dialog->GetEdit()->SetText("take ");
        dialog->InsertItemLink(bow);
        EXPECT_EQ(dialog->GetEdit()->GetText(), "take <Arbalest>");
        ASSERT_EQ(dialog->GetItemTags()->GetRecords().size(), 1u);
        EXPECT_EQ(dialog->GetItemTags()->GetRecords().front().button->GetCurrentColor(), 0x12B8A4u)
            << "the caption colour of the chat input's links";
        if (deleteTheName) {
            dialog->GetEdit()->SetText("take ");
        }
        // The draw is the step that drops a tag whose name has left the text, so it has to come
        // before the check and before OK.
        dialog->OnDraw();
        EXPECT_EQ(dialog->GetItemTags() == nullptr, deleteTheName) << "the tag control goes at the next draw";
        host.modeMessages.clear();
        dialog->SendMsg(nullptr, 6, 167, 0, 0, 0);
        host.windowsById.erase(100);
        host.focus = nullptr;
    };

    // The host joins the second value, "take <Arbalest>", and the third, "take " plus the link,
    // with nothing between them.
    answer(false);
    EXPECT_EQ(host.modeMessages, (std::vector<SNpcModeMsg> { { 164, 77, 0, 0, 0, "take <Arbalest>take " + link } }))
        << "the text as shown, then the text with the link";
    // Here the third value is null, so just the second remains in the recorded text.
    answer(true);
    EXPECT_EQ(host.modeMessages, (std::vector<SNpcModeMsg> { { 164, 77, 0, 0, 0, "take " } }))
        << "the deleted name takes its link with it";
    // The item records are global and must not reach other tests.
    ClearItemTables();
}
