// The accept dialogs: the shop choice, the trade request and the other requests' questions,
// their answers, their replay states and what a broken replay state does.
#include "appbase/clientinfo.h"
#include "gamedata/mannerwords.h"
#include "interfacepictures.h"
#include "nlib/replayblock.h"
#include "npcdialogtestsupport.h"
#include "resource/filemgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/dialogs/uichoosesellbuywnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using AcceptWindow = std::unique_ptr<UIChooseSellBuyWnd, LoginFlowWindowDeleter>;

// Returning the base window type gives each dialog the same maker signature, so the tables below
// can hold them side by side in a std::function.
template <class Window> AcceptWindow MakeAccept()
{
    AcceptWindow window(new Window);
    window->Create(280, 120);
    return window;
}

// Message values are integers, so a text travels as its address. The characters must outlive the
// SendMsg call; the literals used here do.
std::intptr_t AcceptText(const char* text)
{
    return reinterpret_cast<std::intptr_t>(text);
}

// The window manager only for its replay hooks: every window event written is counted.
class AcceptDialogs : public ::testing::Test {
protected:
    // The order matters: the hooks need the window manager to exist, and the host is made after
    // it.
    AcceptDialogs()
    {
        UIWindowMgr::CreateInstance();
        SWindowMgrHooks hooks;
        // Recording is reported as on, so that the dialogs' window events reach the counter in the
        // next hook.
        hooks.isReplayRecording = [] { return true; };
        hooks.recordReplayEvent = [this](std::span<const std::uint8_t>, char) { ++recorded; };
        g_WindowMgr->SetHooks(hooks);
        host = std::make_unique<NpcDialogHost>();
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
    }
    ~AcceptDialogs() override
    {
        // Undoes the constructor in reverse: the sender that captures this fixture goes first,
        // then the host, then the window manager. The client info and the archives are global and
        // would otherwise leak into the next test.
        SetWindowPacketSender(nullptr);
        host.reset();
        UIWindowMgr::DestroyInstance();
        ResetClientInfo();
        CFileMgr::RemoveArchives();
    }
    // Writes a configuration with the given service type under the test's data root and loads it,
    // replacing the one loaded before. The destructor resets it.
    void UseService(const char* service)
    {
        pictures.root.WriteFile("data/clientinfo.xml",
            std::string("<clientinfo><servicetype>") + service + "</servicetype><servertype>primary</servertype></clientinfo>");
        LoadClientInfo(kDefaultClientInfoFile, false);
    }

    // The friend question needs a place for the name, so message 818 gets a format here: "Pal"
    // shows as "(Pal)m818".
    LoginFlowMessageTable messages { { { 818, "(%s)m818" } } };
    InterfacePictures pictures;
    // Held by pointer so that it can be made after the window manager and destroyed before it.
    std::unique_ptr<NpcDialogHost> host;
    int recorded = 0;
    std::vector<std::vector<std::uint8_t>> sent;
};

// One dialog: how it is made and filled, the text it then shows, and what each of the two answers
// must cause. The mode messages and deleted ids are compared in order, so a row also fixes their
// sequence.
struct SAcceptCase {
    const char* name;
    std::function<AcceptWindow()> make;
    int fillMessage;
    // A fill value is a plain number or the address of a text, depending on the dialog.
    std::intptr_t fill1;
    std::intptr_t fill2;
    std::intptr_t fill3;
    std::string text;
    // The accepting button differs (207 for the shop, 167 for the others), while 168 refuses in
    // each row.
    int okButton;
    std::vector<SNpcModeMsg> ok;
    std::vector<int> okDeleted;
    std::vector<SNpcModeMsg> cancel;
    std::vector<int> cancelDeleted;
    // True when an answer writes exactly one window event to the replay, false when it writes
    // none; the same holds for accepting and refusing.
    bool records;
};

} // namespace

TEST_F(AcceptDialogs, FillAnswerAndDeletionOfEveryDialog)
{
    // In most rows both answers send the same message and differ in one value. The friend row
    // sends 175 with 11 and 12 from the fill, then 1 for yes or 0 for no; the trade row sends 50
    // with 3 or 4. An empty list means that the answer sends no mode message, as when the adoption
    // proposal is accepted.
    const SAcceptCase cases[] = {
        { "shop", MakeAccept<UIChooseSellBuyWnd>, 28, 7, 0, 0, "m92", 207, { { 38, 7, 0, 0, 0, "" } }, {},
            { { 40, 0, 0, 0, 0, "" } }, { 25 }, true },
        { "trade", MakeAccept<UIExchangeAcceptWnd>, 50, AcceptText("Bob"), 0, 0, "(Bob)m93", 167,
            { { 50, 3, 0, 0, 0, "" } }, { 32 }, { { 50, 4, 0, 0, 0, "" } }, { 32 }, true },
        { "party", MakeAccept<UIJoinPartyAcceptWnd>, 56, 5, AcceptText("Pty"), 0, "(Pty)m94", 167,
            { { 60, 5, 1, 0, 0, "" } }, { 35 }, { { 60, 5, 0, 0, 0, "" } }, { 35 }, true },
        { "guild", MakeAccept<UIJoinGuildAcceptWnd>, 73, 6, AcceptText("Gld"), 0, "(Gld)m377", 167,
            { { 114, 6, 1, 0, 0, "" } }, { 70, 214, 213, 212 }, { { 114, 6, 0, 0, 0, "" } }, { 70 }, true },
        { "ally", MakeAccept<UIAllyGuildAcceptWnd>, 74, 8, AcceptText("Ally"), 0, "(Ally)m393", 167,
            { { 120, 8, 1, 0, 0, "" } }, { 72 }, { { 120, 8, 0, 0, 0, "" } }, { 72 }, true },
        { "couple", MakeAccept<UICoupleAcceptWnd>, 90, 9, AcceptText("Love"), 0, "(Love)m737", 167,
            { { 167, 9, 1, 0, 0, "" } }, { 104 }, { { 167, 9, 0, 0, 0, "" } }, { 104 }, false },
        { "adoption", MakeAccept<UIBabyAcceptWnd>, 91, 10, AcceptText("Kid"), 0, "(Kid)m794", 167, {}, { 105 },
            { { 173, 10, 0, 0, 0, "" } }, { 105 }, true },
        { "friend", MakeAccept<UIJoinFriendAcceptWnd>, 95, 11, 12, AcceptText("Pal"), "(Pal)m818", 167,
            { { 175, 11, 12, 1, 0, "" } }, { 109 }, { { 175, 11, 12, 0, 0, "" } }, { 109 }, true },
        { "adoption confirmed", MakeAccept<UIBabyAcceptWnd2>, 91, 13, 0, 0, "m2965", 167,
            { { 173, 13, 1, 0, 0, "" } }, { 110 }, { { 173, 13, 0, 0, 0, "" } }, { 110 }, true },
        { "star place", MakeAccept<UIStarPlaceAcceptWnd>, 91, 10, 0, 0, "m1263", 167, { { 190, 10, 0, 0, 0, "" } },
            { 119 }, {}, { 119 }, true },
        { "bind item", MakeAccept<UIYourItemWnd>, 91, 5, 0x10, 0, "m1327", 167, {}, { 138 }, {}, { 138 }, false },
        { "mix", MakeAccept<UIMixAcceptWnd>, 91, 0, 0, 0, "m1584", 167, { { 264, 0, 0, 0, 0, "" } },
            { 163, 160, 161 }, {}, { 163 }, false },
    };
    for (const SAcceptCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool ok : { true, false }) {
            // A new window for each answer, so that the refusal is not tested on a dialog that has
            // already been accepted.
            AcceptWindow window = c.make();
            window->SendMsg(nullptr, c.fillMessage, c.fill1, c.fill2, c.fill3, 0);
            EXPECT_EQ(window->GetShownText(), c.text);
            // Cleared after the fill, so that what is compared below comes from the answer alone.
            host->modeMessages.clear();
            host->deletedIds.clear();
            recorded = 0;
            // Message 6 is a button press with the button's id as its first value.
            window->SendMsg(nullptr, 6, ok ? c.okButton : 168, 0, 0, 0);
            EXPECT_EQ(host->modeMessages, ok ? c.ok : c.cancel) << ok;
            EXPECT_EQ(host->deletedIds, ok ? c.okDeleted : c.cancelDeleted) << ok;
            EXPECT_EQ(recorded, c.records ? 1 : 0) << ok;
        }
    }
}

TEST_F(AcceptDialogs, EnterAcceptsATradeAndBuysAtAShop)
{
    // Neither window is filled, which is why the shop's message carries 0 where a filled shop
    // sends its id.
    AcceptWindow trade = MakeAccept<UIExchangeAcceptWnd>();
    AcceptWindow shop = MakeAccept<UIChooseSellBuyWnd>();
    // Message 0 stands for the Enter key: the trade answers as with its OK button (50 with 3) and
    // the shop as with buy (38).
    trade->SendMsg(nullptr, 0, 0, 0, 0, 0);
    shop->SendMsg(nullptr, 0, 0, 0, 0, 0);
    shop->SendMsg(nullptr, 6, 206, 0, 0, 0);
    const std::vector<SNpcModeMsg> expected = { { 50, 3, 0, 0, 0, "" }, { 38, 0, 0, 0, 0, "" } };
    EXPECT_EQ(host->modeMessages, expected) << "the shop choice is hidden after buying: sell does nothing";
}

// A guild name holding a forbidden word is shown with the word masked; other names as sent.
TEST_F(AcceptDialogs, AGuildInvitationMasksForbiddenWordsInTheGuildName)
{
    // The word list is global and the fixture does not reset it, so the test clears it at its end.
    // The checks between are EXPECTs, which do not return early and skip that.
    g_MannerWords.Add("badword");
    AcceptWindow window = MakeAccept<UIJoinGuildAcceptWnd>();
    window->SendMsg(nullptr, 73, 6, AcceptText("Xbadword"), 0, 0);
    // Each of the seven letters of the word becomes an asterisk, and the X before it stays.
    EXPECT_EQ(window->GetShownText(), "(X*******)m377");
    // Filling the same window again replaces the earlier question.
    window->SendMsg(nullptr, 73, 6, AcceptText("Fine"), 0, 0);
    EXPECT_EQ(window->GetShownText(), "(Fine)m377");
    g_MannerWords.Clear();
}

TEST_F(AcceptDialogs, AdoptionNeedsTwoOksAndTheConfirmationAnswersForTheRequester)
{
    AcceptWindow confirm = MakeAccept<UIBabyAcceptWnd2>();
    // Registered under 110 beforehand, so that the proposal finds this window when it asks for the
    // confirmation.
    host->windowsById[110] = confirm.get();
    AcceptWindow proposal = MakeAccept<UIBabyAcceptWnd>();
    proposal->SendMsg(nullptr, 91, 77, AcceptText("Kid"), 0, 0);
    proposal->SendMsg(nullptr, 6, 167, 0, 0, 0);
    // The first OK sends no answer; it just asks for window 110.
    EXPECT_TRUE(host->modeMessages.empty());
    EXPECT_EQ(host->madeIds, std::vector<int> { 110 });
    confirm->SendMsg(nullptr, 6, 167, 0, 0, 0);
    // The test never fills the confirmation, so the 77 in its answer was handed over by the
    // proposal.
    EXPECT_EQ(host->modeMessages, (std::vector<SNpcModeMsg> { { 173, 77, 1, 0, 0, "" } }));
}

TEST_F(AcceptDialogs, BindingAnItemSendsItsRequestItself)
{
    AcceptWindow window = MakeAccept<UIYourItemWnd>();
    window->SendMsg(nullptr, 91, 5, 0x10, 0, 0);
    window->SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    // The id 0x0998 low byte first, then 5 in two bytes and 0x10 in four, eight bytes in all.
    EXPECT_EQ(sent[0], (std::vector<std::uint8_t> { 0x98, 0x09, 0x05, 0x00, 0x10, 0x00, 0x00, 0x00 }));
}

TEST_F(AcceptDialogs, TheTradeRequestShowsTheRequestersCodeAndLevel)
{
    EXPECT_EQ(UIExchangeAcceptWnd::TradeCode(10203), "BACAD");
    EXPECT_EQ(UIExchangeAcceptWnd::TradeCode(1234567890), "DEFGHJKA") << "no letter above the 100,000,000 place";
    struct SCase {
        const char* service;
        std::intptr_t characterId;
        std::intptr_t level;
        std::string second;
    };
    // The rows vary one thing at a time. Brazil changes "Lv." to "Nv.", and Indonesia drops the
    // code but keeps the level with its spaces. A character id of 0, a level of 0 or a level of
    // 100 removes the whole addition.
    const SCase cases[] = {
        { "korea", 10203, 55, "PN : BACAD     Lv.55" },
        { "brazil", 10203, 55, "PN : BACAD     Nv.55" },
        { "indonesia", 10203, 55, "     Lv.55" },
        { "korea", 0, 55, "" },
        { "korea", 10203, 0, "" },
        { "korea", 10203, 100, "" },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + std::to_string(c.characterId) + " " + std::to_string(c.level));
        // Loaded before the window is made and filled, because the text depends on the service
        // type.
        UseService(c.service);
        AcceptWindow window = MakeAccept<UIExchangeAcceptWnd>();
        window->SendMsg(nullptr, 50, AcceptText("Bob"), c.characterId, c.level, 0);
        EXPECT_EQ(window->GetShownText(), "(Bob)m93" + c.second);
    }
}

TEST_F(AcceptDialogs, ReplayStatesRoundTripAndStopAtBrokenBlocks)
{
    struct SCase {
        const char* name;
        std::function<AcceptWindow()> make;
        int fillMessage;
        std::intptr_t fill1;
        std::intptr_t fill2;
        std::intptr_t fill3;
        // The exact bytes expected of the state. Left empty, the row checks just the round trip.
        std::vector<std::uint8_t> golden;
    };
    // Kept in a variable because the table stores the address of its characters, which must stay
    // valid through the loop.
    const std::string longName(30, 'n');
    // A block is a two-byte tag, a four-byte length and the data, low bytes first. The party state
    // opens with tag 0x54F6 and length 0, then has 0x54F8 with length 4 and "P(a)", and closes
    // with 0x54F7 and length 0. It holds the bare name, not the finished question.
    const SCase cases[] = {
        { "shop", MakeAccept<UIChooseSellBuyWnd>, 28, 7, 0, 0, { 0x72, 0x51, 0, 0, 0, 0, 0x73, 0x51, 0, 0, 0, 0 } },
        { "trade", MakeAccept<UIExchangeAcceptWnd>, 50, AcceptText(longName.c_str()), 0, 0, {} },
        { "party", MakeAccept<UIJoinPartyAcceptWnd>, 56, 5, AcceptText("P(a)"), 0,
            { 0xF6, 0x54, 0, 0, 0, 0, 0xF8, 0x54, 4, 0, 0, 0, 'P', '(', 'a', ')', 0xF7, 0x54, 0, 0, 0, 0 } },
        { "guild", MakeAccept<UIJoinGuildAcceptWnd>, 73, 6, AcceptText("Gld"), 0, {} },
        { "adoption", MakeAccept<UIBabyAcceptWnd>, 91, 10, AcceptText("Kid"), 0, {} },
        { "friend", MakeAccept<UIJoinFriendAcceptWnd>, 95, 11, 12, AcceptText("Pal"), {} },
        { "star place", MakeAccept<UIStarPlaceAcceptWnd>, 91, 10, 0, 0,
            { 0xC4, 0x54, 0, 0, 0, 0, 0xC6, 0x54, 1, 0, 0, 0, 10, 0xC5, 0x54, 0, 0, 0, 0 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcceptWindow window = c.make();
        window->SendMsg(nullptr, c.fillMessage, c.fill1, c.fill2, c.fill3, 0);
        const std::vector<std::uint8_t> state = window->GetReplayData();
        if (!c.golden.empty()) {
            EXPECT_EQ(state, c.golden);
        }
        AcceptWindow restored = c.make();
        // Message 123 restores a state from its address and size, so the vector must live until
        // the call returns.
        restored->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(state.data()), std::intptr_t(state.size()), 0, 0);
        // The shop's state is two blocks without data, so it carries no text that could be
        // compared.
        if (std::string_view(c.name) != "shop") {
            EXPECT_EQ(restored->GetShownText(), window->GetShownText());
        }
        // Loads each proper prefix of the state, from no bytes up to one byte short, which cuts
        // through tags, lengths and data alike. No result is compared: the load just has to
        // return. At cut 0 the vector is empty and its address may be null.
        for (std::size_t cut = 0; cut < state.size(); ++cut) {
            const std::vector<std::uint8_t> shorter(state.begin(), state.begin() + std::ptrdiff_t(cut));
            AcceptWindow partial = c.make();
            partial->SendMsg(
                nullptr, 123, reinterpret_cast<std::intptr_t>(shorter.data()), std::intptr_t(shorter.size()), 0, 0);
        }
    }

    // The restores above may have left ids in the list, and the check below needs it empty.
    host->deletedIds.clear();
    AcceptWindow shop = MakeAccept<UIChooseSellBuyWnd>();
    // After a valid opening block, tag 0x5174 claims 9 bytes where a single one follows.
    const std::vector<std::uint8_t> unended = { 0x72, 0x51, 0, 0, 0, 0, 0x74, 0x51, 9, 0, 0, 0, 1 };
    shop->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(unended.data()), std::intptr_t(unended.size()), 0, 0);
    EXPECT_TRUE(host->deletedIds.empty()) << "a lying length ends the walk before the end block";
    // The state comes from a window that was never created or filled; a temporary is enough
    // because the bytes are copied out.
    std::vector<std::uint8_t> wrongTag = UIExchangeAcceptWnd().GetReplayData();
    // Flipping one bit of the first byte makes the opening tag a different one, and the window
    // must keep its initial text.
    wrongTag[0] ^= 1;
    AcceptWindow trade = MakeAccept<UIExchangeAcceptWnd>();
    trade->SendMsg(nullptr, 123, reinterpret_cast<std::intptr_t>(wrongTag.data()), std::intptr_t(wrongTag.size()), 0, 0);
    EXPECT_EQ(trade->GetShownText(), "deal");
}
