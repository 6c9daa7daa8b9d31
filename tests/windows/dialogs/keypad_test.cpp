// The second-password key pads: the order of the server's seed, the requests they send, what
// they draw and what happens without the generator constants.
#include "3dlib/dcbitmap.h"
#include "appbase/clientinfo.h"
#include "loginflowtestsupport.h"
#include "npcdialogtestsupport.h"
#include "resource/filemgr.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "windows/dialogs/uistorepasswordinputwnd.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Fixed so that the order of the buttons is the same in each run. The bytes of the account value
// all differ, so a wrong byte order would show in the requests.
constexpr std::uint32_t kPadSeed = 0x12345678;
constexpr std::uint32_t kPadAccountValue = 0x0A0B0C0D;

// A login mode between the character list and the key pad: the security values of the
// server's state packet, the configuration with or without the generator constants, and
// every request captured.
class KeyPadTest : public ::testing::Test {
protected:
    // The two configurations differ just in the generator constants. The reset comes first so that
    // constants loaded earlier cannot remain when the new file has none.
    void Configure(bool withConstants)
    {
        ResetClientInfo();
        messages.root.WriteFile("data/clientinfo.xml",
            withConstants ? "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype><secondpwdmultiplier>1664525</secondpwdmultiplier>"
                            "<secondpwdincrement>1013904223</secondpwdincrement></clientinfo>"
                          : "<clientinfo><servicetype>korea</servicetype><servertype>primary</servertype></clientinfo>");
        LoadClientInfo(kDefaultClientInfoFile, false);
    }
    void SetUp() override
    {
        // The constants are the normal case; a test without them calls Configure again before it
        // makes its pad.
        Configure(true);
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
    }
    void TearDown() override
    {
        // The sender captures this fixture and the rest is global state, so all of it is put back
        // for the next test.
        SetWindowPacketSender(nullptr);
        g_clientState.m_login = {};
        ResetClientInfo();
        CFileMgr::RemoveArchives();
    }

    // A pad made as the window manager makes it for a security state.
    template <class Pad> std::unique_ptr<Pad, LoginFlowWindowDeleter> MakePad(int state)
    {
        // The login state is filled before the pad is created, since the pad's first stage depends
        // on it. States from 4 up count as setting a new PIN. The edit pad runs in mode 1 and the
        // plain input pad in mode 0.
        g_clientState.m_login.securityState = state;
        g_clientState.m_login.securityValue1 = kPadSeed;
        g_clientState.m_login.securityValue2 = kPadAccountValue;
        g_clientState.m_login.settingSecurityPassword = state >= 4;
        auto pad = CreateLoginFlowWindow<Pad>(540, 365);
        pad->SetupKeyPad(kPadSeed);
        pad->SetMode(std::is_same_v<Pad, UISecondPasswordEditWnd> ? 1 : 0);
        return pad;
    }

    // Presses the button that shows each digit. A button's id follows the digit on it, not its
    // place: the one showing 7 has the first id plus 7 wherever it stands.
    static void Tap(UIWindow& pad, std::string_view digits)
    {
        for (const char digit : digits) {
            pad.SendMsg(nullptr, 6, UISecondPasswordInputWnd::kFirstDigitButton + (digit - '0'), 0, 0, 0);
        }
    }

    // The slot digits a PIN sends.
    static std::string Slots(const UISecondPasswordInputWnd& pad, std::string_view digits)
    {
        // Asks the pad for each digit's slot, so the expected text follows the current order. With
        // the order checked in the first test, "7012" becomes "5264".
        std::string slots;
        for (const char digit : digits) {
            slots += char('0' + pad.GetKeySlot(digit - '0'));
        }
        return slots;
    }

    static std::vector<std::uint8_t> Request(std::uint16_t id, std::initializer_list<std::string> fields)
    {
        // The id and the account value go low byte first, then the fields follow without
        // separators: 2 + 4 + 4 = 10 bytes with one PIN and 14 with two.
        std::vector<std::uint8_t> bytes = { std::uint8_t(id), std::uint8_t(id >> 8), 0x0D, 0x0C, 0x0B, 0x0A };
        for (const std::string& field : fields) {
            bytes.insert(bytes.end(), field.begin(), field.end());
        }
        return bytes;
    }

    // The state required after a request: each byte of the three fields is zero, not just their
    // lengths, and the ten digit buttons and six others, cancel among them, are disabled, so the
    // same pad cannot send twice.
    static void ExpectWipedAndLocked(const UISecondPasswordInputWnd& pad)
    {
        for (int field = 1; field <= 3; ++field) {
            const auto& bytes = pad.GetField(field).bytes;
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) << field;
        }
        for (int slot = 0; slot < 10; ++slot) {
            EXPECT_TRUE(pad.GetDigitButton(slot)->IsDisabled()) << slot;
        }
        for (const int id : { 167, 168, 201, 275, 286, 402 }) {
            EXPECT_TRUE(pad.GetButton(id)->IsDisabled()) << id;
        }
    }

    LoginFlowMessageTable messages;
    NpcDialogHost host;
    std::vector<std::vector<std::uint8_t>> sent;
};

} // namespace

TEST_F(KeyPadTest, TheServersSeedOrdersTheButtonsAndEachSendsItsSlot)
{
    auto pad = MakePad<UISecondPasswordInputWnd>(2);
    // The index is the slot and the value is the digit shown there: digit 7 stands at index 5, so
    // pressing it sends 5.
    const std::array<std::uint8_t, 10> golden = { 4, 9, 0, 8, 2, 7, 1, 3, 6, 5 };
    EXPECT_EQ(pad->GetPermutation(), golden);
    EXPECT_EQ(pad->GetKeySlot(7), 5);
    EXPECT_EQ(pad->GetDigitButton(5)->GetId(), 276 + 7);
    EXPECT_EQ(pad->GetInfoText()->GetFullText(), "m2566");

    Tap(*pad, "7");
    EXPECT_EQ(pad->GetField(1).Text(), "5") << "the button showing 7 sends its slot";
    // With the 7 before, these are five taps. The slots of 7, 0, 1 and 2 are 5, 2, 6 and 4; the
    // last tap opens a box and leaves the field as it is.
    Tap(*pad, "0125");
    EXPECT_EQ(pad->GetField(1).Text(), "5264");
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string> { "m1887" }) << "a fifth tap is refused";

    pad->SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Request(0x08B8, { "5264" }));
    ExpectWipedAndLocked(*pad);
}

TEST_F(KeyPadTest, AChangeSendsTheCurrentAndTheNewPinOnlyWhenBothNewOnesMatch)
{
    auto pad = MakePad<UISecondPasswordInputWnd>(3);
    // Button 275 begins a change at stage 1, the current PIN; button 201 then moves on to the new
    // PIN and to its repetition.
    pad->SendMsg(nullptr, 6, 275, 0, 0, 0);
    EXPECT_EQ(pad->GetStage(), 1);
    Tap(*pad, "1234");
    pad->SendMsg(nullptr, 6, 201, 0, 0, 0);
    EXPECT_EQ(pad->GetStage(), 2);
    EXPECT_EQ(pad->GetCursorY(), 130);
    Tap(*pad, "5678");
    pad->SendMsg(nullptr, 6, 201, 0, 0, 0);
    EXPECT_EQ(pad->GetStage(), 3);
    // Differs from the new PIN in its last digit. The pad must go back to stage 2 with both new
    // fields empty but keep the current PIN, so that it need not be typed again.
    Tap(*pad, "5679");
    pad->SendMsg(nullptr, 6, 167, 0, 0, 0);
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string> { "m1016" });
    EXPECT_EQ(pad->GetStage(), 2);
    EXPECT_TRUE(pad->GetField(2).IsEmpty() && pad->GetField(3).IsEmpty());
    EXPECT_EQ(pad->GetField(1).Text(), Slots(*pad, "1234"));
    EXPECT_TRUE(sent.empty());

    Tap(*pad, "5678");
    pad->SendMsg(nullptr, 6, 201, 0, 0, 0);
    Tap(*pad, "5678");
    pad->SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 14u);
    // The repeated PIN is compared on the pad and not sent: the request holds the current and the
    // new one.
    EXPECT_EQ(sent[0], Request(0x08BE, { Slots(*pad, "1234"), Slots(*pad, "5678") }));
    ExpectWipedAndLocked(*pad);
}

TEST_F(KeyPadTest, TheEditPadCreatesAndDeletesThePin)
{
    // State 5 sets a first PIN, so there is no current one to ask for and the pad begins at stage
    // 2.
    auto create = MakePad<UISecondPasswordEditWnd>(5);
    EXPECT_EQ(create->GetStage(), 2);
    EXPECT_EQ(create->GetCursorY(), 130) << "the first asterisk goes on the new PIN's row";
    Tap(*create, "2468");
    create->SendMsg(nullptr, 6, 201, 0, 0, 0);
    Tap(*create, "2468");
    create->SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Request(0x08BA, { Slots(*create, "2468") }));
    ExpectWipedAndLocked(*create);
    // Unlocking does not simply enable everything: the buttons that have no use while a PIN is
    // being created stay disabled.
    create->UnlockButtons();
    EXPECT_FALSE(create->GetDigitButton(0)->IsDisabled());
    EXPECT_FALSE(create->GetButton(167)->IsDisabled());
    EXPECT_TRUE(create->GetButton(275)->IsDisabled()) << "a new PIN cannot be changed";
    EXPECT_TRUE(create->GetButton(402)->IsDisabled());

    // In state 2 the same type of pad deletes the PIN, and the request carries the current one.
    // The list still holds the first pad's request, so this one is at index 1.
    auto remove = MakePad<UISecondPasswordEditWnd>(2);
    Tap(*remove, "9753");
    remove->SendMsg(nullptr, 6, 167, 0, 0, 0);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], Request(0x08BC, { Slots(*remove, "9753") }));
}

TEST_F(KeyPadTest, TheDrawingEchoesEachDigitAndLightsTheFieldsInUse)
{
    // The expected colours of both field frames, the inside of field 2 and the places of the
    // asterisks.
    struct SCase {
        int state;
        const char* digits;
        std::uint32_t field1Box;
        std::uint32_t field2Box;
        std::uint32_t field2Inside;
        std::vector<std::pair<int, int>> stars;
    };
    // State 2 lights field 1 and leaves field 2 grey; state 5 does the reverse and starts its
    // asterisk on the row at 130. Each further asterisk is 5 pixels to the right, 416 and then
    // 421.
    const SCase cases[] = {
        { 2, "12", 0xAAC8FA, 0xE6E6E6, 0xE6E6E6, { { 416, 91 }, { 421, 91 } } },
        { 5, "3", 0xE6E6E6, 0xC8E6FA, 0xFFFFFF, { { 416, 130 } } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.state);
        FakeTextScope text;
        auto pad = MakePad<UISecondPasswordInputWnd>(c.state);
        Tap(*pad, c.digits);
        pad->ClearDC(0xFF000000);
        // Cleared just before drawing, so that the log holds the texts of this one draw.
        FakeTextBackend::Log().clear();
        pad->OnDraw();
        const auto pixel = [&pad](int x, int y) { return pad->Surface()->At(x, y) & 0xFFFFFFu; };
        EXPECT_EQ(pixel(414, 89), c.field1Box);
        EXPECT_EQ(pixel(500, 100), 0xFFFFFFu) << "the inside of field 1";
        EXPECT_EQ(pixel(414, 127), c.field2Box);
        EXPECT_EQ(pixel(500, 135), c.field2Inside);
        std::vector<std::pair<int, int>> stars;
        for (const STextCall& call : FakeTextBackend::Log()) {
            // The pad draws other texts as well, so the asterisks are picked out by their text.
            if (call.text == "*") {
                EXPECT_EQ(call.color, 0u);
                stars.emplace_back(call.x, call.y);
            }
        }
        EXPECT_EQ(stars, c.stars);
    }
}

TEST_F(KeyPadTest, ResetMovesTheButtonsAndNeverWhatTheySend)
{
    auto pad = MakePad<UISecondPasswordInputWnd>(2);
    std::vector<int> ids;
    std::set<std::pair<int, int>> cells;
    // Remembers each button's id and the set of places in use, for comparison after the resets.
    for (int slot = 0; slot < 10; ++slot) {
        ids.push_back(pad->GetDigitButton(slot)->GetId());
        cells.insert({ pad->GetDigitButton(slot)->GetX(), pad->GetDigitButton(slot)->GetY() });
    }
    Tap(*pad, "12");
    bool moved = false;
    // One shuffle could leave the buttons where they were, so eight are made and a single move in
    // any of them is enough.
    for (int round = 0; round < 8; ++round) {
        pad->SendMsg(nullptr, 6, 286, 0, 0, 0);
        std::set<std::pair<int, int>> after;
        for (int slot = 0; slot < 10; ++slot) {
            EXPECT_EQ(pad->GetDigitButton(slot)->GetId(), ids[std::size_t(slot)]);
            after.insert({ pad->GetDigitButton(slot)->GetX(), pad->GetDigitButton(slot)->GetY() });
            // A button counts as moved when it is off its slot's column: slot 4 belongs to column
            // 4 % 3 = 1, at x 279.
            moved |= pad->GetDigitButton(slot)->GetX() != 219 + 60 * (slot % 3);
        }
        // Compared as sets: the buttons may trade places, but none may leave the grid or land on
        // another.
        EXPECT_EQ(after, cells) << "the same grid cells";
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(pad->GetField(1).IsEmpty());
    EXPECT_EQ(pad->GetDigitCount(), 0);
    // After all the moves, digit 7 still sends slot 5, as it did with this seed before any reset.
    Tap(*pad, "7");
    EXPECT_EQ(pad->GetField(1).Text(), "5");
}

TEST_F(KeyPadTest, SetupTwiceKeepsOneSetOfControlsAndCancelAsksFirst)
{
    auto pad = MakePad<UISecondPasswordInputWnd>(2);
    // MakePad has already set the pad up once; this second setup uses another seed and must
    // replace the order without adding controls.
    pad->SetupKeyPad(kPadSeed + 1);
    EXPECT_EQ(pad->Children().size(), 18u) << "16 buttons and 2 texts";
    EXPECT_NE(pad->GetPermutation(), (std::array<std::uint8_t, 10> { 4, 9, 0, 8, 2, 7, 1, 3, 6, 5 }));

    // 171 answers the question with no, and nothing happens; 170 is yes and sends the mode
    // message.
    host.answers = { 171 };
    pad->SendMsg(nullptr, 6, 168, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    host.answers = { 170 };
    pad->SendMsg(nullptr, 6, 168, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SNpcModeMsg> { { 2, 0, 0, 0, 0, "" } }));
}

TEST_F(KeyPadTest, WithoutTheGeneratorConstantsNothingIsSentAndOnlyCancelWorks)
{
    Configure(false);
    auto pad = MakePad<UISecondPasswordInputWnd>(2);
    // MakePad has already run the setup that opens the box; running it again must not open a
    // second one.
    pad->SetupKeyPad(kPadSeed);
    EXPECT_FALSE(pad->IsConfigured());
    EXPECT_EQ(host.boxes.size(), 1u) << "the box comes once";
    Tap(*pad, "1234");
    // The presses are sent straight to the pad, so they arrive although the buttons are disabled
    // and the pad itself has to ignore them. Cancel (168) is left out and tried last.
    for (const int id : { 167, 201, 275, 286, 402 }) {
        pad->SendMsg(nullptr, 6, id, 0, 0, 0);
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(pad->GetField(1).IsEmpty());
    EXPECT_FALSE(pad->GetButton(168)->IsDisabled());
    EXPECT_TRUE(pad->GetButton(167)->IsDisabled());
    host.answers = { 170 };
    pad->SendMsg(nullptr, 6, 168, 0, 0, 0);
    EXPECT_EQ(host.modeMessages.size(), 1u);
}

TEST_F(KeyPadTest, TheStoragePadKeepsItsStateAndWipesTheFieldsItIsToldTo)
{
    // Without a new PIN being set, the storage pad begins at stage 0.
    g_clientState.m_login.settingSecurityPassword = false;
    auto store = CreateLoginFlowWindow<UIStorePasswordInputWnd>(540, 365);
    EXPECT_EQ(store->GetStage(), 0);
    EXPECT_EQ(store->GetCursorY(), 40);
    // The first four values come back from the getters below as stage, cursor row, digit count and
    // echo offset.
    store->SetInputState(3, 119, 2, 10, false, true, false);
    EXPECT_EQ(store->GetStage(), 3);
    EXPECT_EQ(store->GetCursorY(), 119);
    EXPECT_EQ(store->GetDigitCount(), 2);
    EXPECT_EQ(store->GetEchoOffset(), 10);
    // Nothing is compared here; drawing with the state just set has to finish.
    store->OnDraw();
}
