/*
 * Tests the sprites, effects and overhead windows that an actor hangs on itself when messages
 * arrive. For a mark the actor asks its host for a sprite and puts the object's id into
 * m_followers and, if that mark has a slot, into m_marks, where a filled slot blocks a second one.
 * An off message ends the mark and empties the slot, while the follower entry goes when the mark
 * detaches. Overhead windows are kept by serial, with 0 for none. Auras and numbered effects are
 * read from made, and changes to global client state are put back.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"

#include "state/clientstate.h"
#include "ui/controls/uichatroomtitle.h"
#include "ui/controls/uimerchantshoptitle.h"
#include "ui/controls/uitransballoontext.h"

namespace {

using ActorMarksTest = ActorWorldFixture;

// The sender of the message identifies the mark. The follower list is the gate: an object found
// there loses its entry and one slot, and an object missing from it changes nothing, even if
// another slot still holds its id.
TEST_F(ActorMarksTest, ADetachingMarkClearsTheFirstSlotThatHoldsItAndLeavesTheFollowers)
{
    auto* actor = AddActor(1);
    auto* mark = AddActor(2); // any object stands in for the mark
    const std::uint64_t id = mark->ObjectId();
    // Held in Mark9 and Mark10: Mark10 comes first in the detach order.
    actor->m_marks[std::size_t(ActorMark::Mark9)] = id;
    actor->m_marks[std::size_t(ActorMark::Mark10)] = id;
    actor->m_followers = { 7, id };
    actor->SendMsg(mark, AMSG_MSG_EFFECT_DETACH, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Mark10)], 0u);
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Mark9)], id);
    EXPECT_EQ(actor->m_followers, (std::vector<std::uint64_t> { 7 }));

    // Not a follower (any more): nothing changes.
    actor->SendMsg(mark, AMSG_MSG_EFFECT_DETACH, 0, 0, 0, 0);
    // The first message already took the mark off the follower list, so this repeat must not reach
    // the second slot.
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Mark9)], id);
    actor->SendMsg(nullptr, AMSG_MSG_EFFECT_DETACH, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_followers.size(), 1u);
}

// The first override saves the current tint, and later ones replace the colour without saving
// again, so the original is not lost. The values are red, green and blue under a full alpha: 50,
// 150 and 255 are 0x32, 0x96 and 0xFF, hence 0xFF3296FF.
TEST_F(ActorMarksTest, ColourOverrideSavesTheTintOnceUntilReset)
{
    auto* actor = AddActor(1);
    actor->m_tint = 0x80102030;
    actor->SendMsg(nullptr, AMSG_COLOR_SET, 50, 150, 255, 0);
    EXPECT_EQ(actor->m_tint, 0xFF3296FFu);
    EXPECT_EQ(actor->m_overrideColor, 0xFF3296FFu);
    EXPECT_EQ(actor->m_savedColor, 0x80102030u);
    EXPECT_EQ(actor->m_tintLocked, 1);

    actor->SendMsg(nullptr, AMSG_COLOR_SET, 1, 2, 3, 0);
    EXPECT_EQ(actor->m_savedColor, 0x80102030u); // the first save stays

    actor->SendMsg(nullptr, AMSG_COLOR_RESET, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_savedColor, 0u);
    EXPECT_EQ(actor->m_tintLocked, 0);
    // The reset gives up the lock and the saved colour but does not write the tint back, so the
    // last override colour is still there.
    EXPECT_EQ(actor->m_tint, 0xFF010203u); // untouched by the reset
    actor->SendMsg(nullptr, AMSG_COLOR_SET, 9, 9, 9, 0);
    // With the saved colour back at 0 the next override saves again, and what it finds is the tint
    // left by the previous one.
    EXPECT_EQ(actor->m_savedColor, 0xFF010203u);

    // Values beyond a byte spill into the tint as the 32-bit arithmetic does, not into the
    // override colour; 64-bit values keep their low 32 bits.
    actor->SendMsg(nullptr, AMSG_COLOR_SET, 0x1FF, -1, std::intptr_t(0x1234500000077), 0);
    // The override colour takes the low byte of each value: 0xFF from 0x1FF, 0xFF from -1 and 0x77
    // from the long value. In the tint the -1 fills the bits above the lowest byte, so both come
    // to the same number here.
    EXPECT_EQ(actor->m_overrideColor, 0xFFFFFF77u);
    EXPECT_EQ(actor->m_tint, 0xFFFFFF77u);
}


// The kinds of the sprites the host was asked for, in order.
std::vector<int> MarkKinds(const FakeActorHost& host)
{
    std::vector<int> out;
    for (const auto& request : host.sprites) {
        out.push_back(request.kind);
    }
    return out;
}

// The stun mark has a slot, so the second message makes no second sprite. Mark 12 has none and is
// made on each message.
TEST_F(ActorMarksTest, SlottedMarksShowOnceAndEndOnTheirOffMessages)
{
    auto* actor = AddActor(1);
    actor->SendMsg(nullptr, AMSG_MARK_STUN_OFF, 0, 0, 0, 0); // no mark: nothing
    actor->SendMsg(nullptr, AMSG_MARK_STUN, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_MARK_STUN, 0, 0, 0, 0);
    ASSERT_EQ(sprites.size(), 1u);
    FakeMsgEffect* stun = sprites[0];
    EXPECT_EQ(stun->request.kind, 8);
    EXPECT_EQ(stun->request.owner, 1);
    EXPECT_EQ(stun->request.value, 1);
    EXPECT_EQ(stun->owner, actor->ObjectId()); // attached
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Stun)], stun->ObjectId());
    EXPECT_EQ(actor->m_followers, (std::vector<std::uint64_t> { stun->ObjectId() }));

    actor->SendMsg(nullptr, AMSG_MARK_STUN_OFF, 0, 0, 0, 0);
    EXPECT_EQ(stun->got.back(), AMSG_END);
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Stun)], 0u);
    // Ending a mark empties its slot at once, but the follower entry stays until the mark itself
    // detaches, which the double does here by hand.
    stun->Detach(*m_world); // the ended mark leaves the followers when it goes
    EXPECT_TRUE(actor->m_followers.empty());

    // A mark without a slot is made every time; the freeze marks follow the hiding state.
    actor->m_option = 1 << 1;
    actor->SendMsg(nullptr, AMSG_MARK_12, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_MARK_12, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_MARK_FREEZE, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_MARK_FREEZE_OFF2, 0, 0, 0, 0);
    actor->SendMsg(nullptr, -1, 0, 0, 0, 0); // no row ends with an id of -1
    // The off messages and the id of -1 ask the host for nothing, so the list holds just the four
    // marks that were made.
    EXPECT_EQ(MarkKinds(m_host), (std::vector<int> { 8, 12, 12, 3 }));
    EXPECT_EQ(sprites[1]->request.value, 1);
    EXPECT_EQ(sprites[3]->request.value, 0);
    EXPECT_EQ(sprites[3]->got.back(), AMSG_END);

    // Without a game mode nothing is made or stored.
    SetActorHost(nullptr);
    actor->SendMsg(nullptr, AMSG_MARK_CURSE, 0, 0, 0, 0);
    SetActorHost(&m_host);
    // The slot must stay empty when no sprite could be made; a filled one would block the mark
    // once a host is back.
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Curse)], 0u);
}

// The sleep mark remembers the action it interrupts: 6 becomes 10 and returns to 6 at the end. An
// off message without a mark has nothing to restore and must leave the action alone.
TEST_F(ActorMarksTest, TheSleepMarkSleepsAndItsEndRestoresTheFormerAction)
{
    auto* actor = AddActor(1);
    actor->SendMsg(nullptr, AMSG_MARK_SLEEP_OFF, 0, 0, 0, 0); // no mark: the action stays
    EXPECT_EQ(actor->m_actionKind, 0);
    actor->SetAction(6, 1);
    actor->SendMsg(nullptr, AMSG_MARK_SLEEP, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_actionKind, 10);
    actor->SendMsg(nullptr, AMSG_MARK_SLEEP_OFF, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_actionKind, 6);
}

TEST_F(ActorMarksTest, CartsFalconsAndMountsByJob)
{
    struct SCase {
        int message;
        int job;
        int cartType;
        int option;
        std::vector<int> want;
    };
    // The sprite depends on the job and, for carts, on the cart type as well: type 5 gives 21 for
    // job 23 but 30 for job 4045. An empty list means that neither a sprite nor a slot entry may
    // appear.
    const SCase cases[] = {
        { AMSG_CART_ON, 5, 3, 0, { 17 } },
        { AMSG_CART_ON, 23, 5, 0, { 21 } }, // the job-23 set takes the first cart
        { AMSG_CART_ON, 4045, 5, 0, { 30 } }, // ... small for a scaled job
        { AMSG_CART_ON, 4030, 13, 0, { 66 } },
        { AMSG_CART_ON, 5, 99, 0, {} }, // a type outside the table shows no cart
        { AMSG_CART_ON, 5, -1, 0, {} },
        { AMSG_CART_ON, 5, 3, 1 << 2, {} }, // hidden
        { AMSG_FALCON_ON, 11, 0, 0, { 14 } },
        { AMSG_FALCON_ON, 4012, 0, 0, { 23 } },
        { AMSG_FALCON_ON, 4098, 0, 0, { 53 } },
        { AMSG_MOUNT_ON, 4084, 0, 0, { 35 } },
        { AMSG_MOUNT_ON, 4111, 0, 0, { 42 } },
        { AMSG_MOUNT_ON, 11, 0, 0, {} },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.job * 1000 + c.cartType);
        // The host's log keeps growing over the rows, so it is cleared to compare the kinds of
        // this row alone.
        m_host.sprites.clear();
        auto* actor = AddActor(2);
        actor->m_job = c.job;
        actor->m_cartType = c.cartType;
        actor->m_option = c.option;
        actor->SendMsg(nullptr, c.message, 0, 0, 0, 0);
        actor->SendMsg(nullptr, c.message, 0, 0, 0, 0); // a filled slot makes nothing more
        EXPECT_EQ(MarkKinds(m_host), c.want);
        // Carts and mounts share one slot, which is why AMSG_MOUNT_OFF below also removes a cart.
        // The falcon has its own slot and its own off message.
        const ActorMark slot = c.message == AMSG_FALCON_ON ? ActorMark::Companion : ActorMark::Cart;
        EXPECT_EQ(actor->m_marks[std::size_t(slot)] != 0, !c.want.empty());
        if (c.message == AMSG_FALCON_ON) {
            // Each falcon row expects a sprite, so the last one made belongs to this row.
            EXPECT_FLOAT_EQ(sprites.back()->m_frameDelay, 6.0f);
            actor->SendMsg(nullptr, AMSG_FALCON_OFF, 0, 0, 0, 0);
        } else {
            actor->SendMsg(nullptr, AMSG_MOUNT_OFF, 0, 0, 0, 0);
        }
        EXPECT_EQ(actor->m_marks[std::size_t(slot)], 0u);
        m_world->RemoveObject(actor);
    }
}

// Ordinary emotions have no slot and may pile up, while 34 is held in one and shown once. The six
// messages give three sprites and a single GMSG_EMOTION_DONE; neither -4 nor 93 makes a sprite.
TEST_F(ActorMarksTest, EmotionsAndTheHeldEmotion34)
{
    auto* actor = AddActor(3);
    actor->SendMsg(nullptr, AMSG_EMOTION, 5, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_EMOTION, 5, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_EMOTION, 34, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_EMOTION, 34, 0, 0, 0); // held: nothing new
    actor->SendMsg(nullptr, AMSG_EMOTION, -4, 0, 0, 0); // from the server: shows nothing
    actor->SendMsg(nullptr, AMSG_EMOTION, 93, 0, 0, 0);
    EXPECT_EQ(MarkKinds(m_host), (std::vector<int> { 5, 5, 34 }));
    EXPECT_EQ(m_host.sprites[0].launcher, 2);
    ASSERT_EQ(m_host.sent.size(), 1u);
    EXPECT_EQ(m_host.sent[0].message, GMSG_EMOTION_DONE);
    EXPECT_EQ(actor->m_followers.size(), 3u);

    // 118 takes the held one out of the world, its slot and the followers at once.
    const std::uint64_t held = actor->m_marks[std::size_t(ActorMark::Emotion34)];
    ASSERT_EQ(held, sprites[2]->ObjectId());
    actor->SendMsg(nullptr, AMSG_WORLD_REMOVE_MARK, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_marks[std::size_t(ActorMark::Emotion34)], 0u);
    EXPECT_EQ(m_world->FindObject(held), nullptr);
    EXPECT_EQ(actor->m_followers.size(), 2u);
    // The slot is already empty, so this repeat does nothing. Emotion 34 can then be shown again,
    // which makes the fourth sprite.
    actor->SendMsg(nullptr, AMSG_WORLD_REMOVE_MARK, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_EMOTION, 34, 0, 0, 0);
    EXPECT_EQ(m_host.sprites.size(), 4u);
}

// With the option off the message makes no sprite and is not counted, so three messages leave a
// count of 2. The colour is passed on unchanged as the sprite's value.
TEST_F(ActorMarksTest, TheMissMarkFollowsTheOptionAndCountsInARow)
{
    auto* actor = AddActor(4);
    actor->SendMsg(nullptr, AMSG_MISS_MARK, std::intptr_t(0xFFFF0000), 0, 0, 0);
    EXPECT_TRUE(m_host.sprites.empty());
    g_clientState.m_bMakeMissEffect = 1;
    actor->SendMsg(nullptr, AMSG_MISS_MARK, std::intptr_t(0xFFFF0000), 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_MISS_MARK, std::intptr_t(0xFFFFFFFF), 0, 0, 0);
    g_clientState.m_bMakeMissEffect = 0;
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(m_host.sprites[0].launcher, 1);
    EXPECT_EQ(sprites[0]->request.value, std::intptr_t(0xFFFF0000));
    EXPECT_EQ(sprites[0]->owner, actor->ObjectId());
    EXPECT_EQ(actor->m_missMarkCount, 2);
    EXPECT_EQ(actor->m_followers.size(), 2u);
}

// The record is an array of four words, and the last of them ends up in m_entryState. The message
// without a record must leave that 77 in place.
TEST_F(ActorMarksTest, StatusWordsAndEffectMessages)
{
    auto* actor = AddActor(5);
    const std::int32_t words[4] = { 0, 0, 0, 77 };
    actor->SendMsg(nullptr, AMSG_SET_STATES, reinterpret_cast<std::intptr_t>(words), 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_SET_STATES, 0, 0, 0, 0); // no record: nothing
    EXPECT_EQ(actor->m_entryState, 77);
    for (const int message : { AMSG_WARP_EFFECT, AMSG_EFFECT_68, AMSG_EFFECT_336, AMSG_EFFECT_790 }) {
        actor->SendMsg(nullptr, message, 0, 0, 0, 0);
    }
    ASSERT_EQ(made.size(), 4u);
    std::vector<int> ids;
    for (const FakeQenEffect* effect : made) {
        ids.push_back(effect->GetEffectId());
    }
    EXPECT_EQ(ids, (std::vector<int> { 7, 68, 336, 790 }));
    // Just effect 790 is ended; the others stay attached, as the check on 336 shows.
    actor->SendMsg(nullptr, AMSG_EFFECT_790_OFF, 0, 0, 0, 0);
    EXPECT_FALSE(actor->HasEffect(790));
    EXPECT_TRUE(actor->HasEffect(336));
}

using ActorSignTest = ActorMarksTest;

// A null or empty text makes no balloon and leaves the time at 5. A real text stores the clock in
// m_balloonTime, passes the second value on as the show time and keeps the window's width on the
// actor.
TEST_F(ActorSignTest, TheChatBalloonShowsTheConvertedText)
{
    auto* actor = AddActor(6);
    actor->m_balloonTime = 5;
    actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, reinterpret_cast<std::intptr_t>(""), 0, 0, 0);
    EXPECT_EQ(actor->m_balloonWnd, 0u);
    EXPECT_EQ(actor->m_balloonTime, 5u);

    actor->m_chatColor = 3;
    m_clock.SetMs(2000);
    actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, reinterpret_cast<std::intptr_t>("Hello %s %n there"), 7000, 0, 0);
    auto* balloon = dynamic_cast<UITransBalloonText*>(g_WindowMgr->FindWindowBySerial(actor->m_balloonWnd));
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(actor->m_balloonTime, 2000u);
    ASSERT_FALSE(balloon->GetLines().empty());
    EXPECT_EQ(balloon->GetLines()[0], "Hello %s %n there"); // data, never a format
    EXPECT_EQ(balloon->GetShowTime(), 7000u);
    EXPECT_EQ(actor->m_balloonWidth, balloon->GetWidth());

    // A second text reuses the balloon.
    const std::uint32_t serial = actor->m_balloonWnd;
    actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, reinterpret_cast<std::intptr_t>("again"), 0, 0, 0);
    EXPECT_EQ(actor->m_balloonWnd, serial);
}

// The lifetime is counted from m_balloonTime and ignores the second value. From 10000 the balloon
// is still there after 4999 ms and gone after 5001 ms.
TEST_F(ActorSignTest, TheChatBalloonLeavesFiveSecondsAfterItsText)
{
    // A coloured NPC line hands its colour on as the balloon's second value: white, or red,
    // whose values say nothing of how long the balloon stays.
    for (const std::intptr_t second : { std::intptr_t(0), std::intptr_t(0x00FFFFFF), std::intptr_t(0x000000FF) }) {
        SCOPED_TRACE(second);
        auto* actor = AddActor(16);
        m_clock.SetMs(10000);
        actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, reinterpret_cast<std::intptr_t>("Hello"), second, 0, 0);
        m_clock.SetMs(14999);
        actor->UpdateOverheadWindows();
        EXPECT_NE(actor->m_balloonWnd, 0u);
        m_clock.SetMs(15001);
        actor->UpdateOverheadWindows();
        EXPECT_EQ(actor->m_balloonWnd, 0u);
        m_world->RemoveObject(actor);
    }
}

TEST_F(ActorSignTest, TheOwnBalloonTakesTheOwnBalloonStyle)
{
    // Style 3 measures its lines in a font kind of its own: the balloon's height tells the style.
    const auto heightWith = [this](int gid, std::int8_t ownStyle, std::int16_t actorStyle) {
        // The style is set before the message because the balloon is measured when the text
        // arrives. Each call uses another id, so no earlier balloon is reused.
        g_clientState.m_mapSession.ownBalloonStyle = ownStyle;
        auto* actor = AddActor(gid);
        actor->m_chatColor = actorStyle;
        actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, reinterpret_cast<std::intptr_t>("Hi"), 0, 0, 0);
        const UIWindow* balloon = g_WindowMgr->FindWindowBySerial(actor->m_balloonWnd);
        return balloon ? balloon->GetHeight() : -1;
    };
    const int plain = heightWith(8, 0, 0);
    const int styled = heightWith(9, 0, 3);
    // If the two heights were equal, the comparisons below could not tell which style was used.
    ASSERT_NE(plain, styled);
    g_clientState.m_accountId = 10;
    EXPECT_EQ(heightWith(10, 3, 0), styled) << "the own actor takes the own style";
    g_clientState.m_accountId = 11;
    EXPECT_EQ(heightWith(11, 0, 3), plain) << "not its own chat colour";
    g_clientState.m_accountId = 0;
    g_clientState.m_mapSession.ownBalloonStyle = 0;
}

// Room titles, shop signs and buy signs sit in slots 0, 1 and 3 of m_overheadWnd, so they can
// exist side by side and end separately.
TEST_F(ActorSignTest, TitleBoardsAreMadeOnceAndShopSignsFollowTheShowFlag)
{
    auto* actor = AddActor(7);
    SChatRoomInfo room;
    room.title = "room";
    actor->SendMsg(nullptr, AMSG_CHATROOM_TITLE, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_CHATROOM_TITLE, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
    const std::uint32_t title = actor->m_overheadWnd[0];
    EXPECT_NE(dynamic_cast<UIChatRoomTitle*>(g_WindowMgr->FindWindowBySerial(title)), nullptr);

    actor->SendMsg(nullptr, AMSG_SHOP_SIGN, reinterpret_cast<std::intptr_t>("shop"), 0, 0, 0);
    auto* shop = dynamic_cast<UIMerchantShopTitle*>(g_WindowMgr->FindWindowBySerial(actor->m_overheadWnd[1]));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetOwnerId(), 7);
    EXPECT_NE(shop->IsShown(), 0);

    // With the flag off the sign is still made and keeps its slot, but it starts hidden.
    g_WindowMgr->ShowShopTitles(false);
    actor->SendMsg(nullptr, AMSG_BUY_SIGN, reinterpret_cast<std::intptr_t>("buy"), 0, 0, 0);
    auto* buy = dynamic_cast<UIMerchantShopTitle*>(g_WindowMgr->FindWindowBySerial(actor->m_overheadWnd[3]));
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->IsShown(), 0);
    g_WindowMgr->ShowShopTitles(true);

    actor->SendMsg(nullptr, AMSG_CHATROOM_TITLE_OFF, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_SHOP_SIGN_OFF, 0, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_BUY_SIGN_OFF, 0, 0, 0, 0);
    EXPECT_EQ(actor->m_overheadWnd[0], 0u);
    EXPECT_EQ(actor->m_overheadWnd[1], 0u);
    EXPECT_EQ(actor->m_overheadWnd[3], 0u);
}

// Runs each test with the full-aura switch on, and clears the switch and the aura settings
// afterwards because both are global.
class ActorAuraTest : public ActorMarksTest {
protected:
    void SetUp() override
    {
        ActorMarksTest::SetUp();
        g_clientState.m_cmdAura = 1;
    }
    void TearDown() override
    {
        g_clientState.m_cmdAura = 0;
        g_clientState.m_levelAuras = {};
        ActorMarksTest::TearDown();
    }
    // Returns the ids launched since the last call and empties the list, so that each check sees
    // just its own launches.
    std::vector<int> Launched()
    {
        std::vector<int> out;
        for (const FakeQenEffect* effect : made) {
            out.push_back(effect->GetEffectId());
        }
        made.clear();
        return out;
    }
};

// The message picks a pair of effects, and for some messages the job changes the pair:
// AMSG_JOB_AURA gives 1022 and 1023 for job 7, but 978 and 979 for job 6005.
TEST_F(ActorAuraTest, AurasByMessageAndJobOncePerGeneration)
{
    struct SCase {
        int message;
        int job;
        std::vector<int> want;
    };
    const SCase cases[] = {
        { AMSG_LEVEL_AURA, 7, { 200, 976 } },
        { AMSG_LEVEL_AURA, 4030, { 200, 976 } }, // baby: the defaults where nothing is set
        { AMSG_LEVEL_AURA, 1002, {} }, // monster
        { AMSG_LEVEL_AURA, 1340, {} },
        { AMSG_LEVEL_AURA, 1732, {} },
        { AMSG_LEVEL_AURA, 4000, {} }, // no aura family
        { AMSG_JOB_AURA, 7, { 1022, 1023 } },
        { AMSG_JOB_AURA2, 7, { 978, 979 } },
        { AMSG_JOB_AURA3, 6005, { 1226, 1227 } },
        { AMSG_JOB_AURA, 6005, { 978, 979 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.message * 10000 + c.job);
        auto* actor = AddActor(8);
        actor->m_job = c.job;
        actor->SendMsg(nullptr, c.message, 0, 0, 0, 0);
        // The repeat must add nothing, so the expected list holds each effect once.
        actor->SendMsg(nullptr, c.message, 0, 0, 0, 0);
        EXPECT_EQ(Launched(), c.want);
        // The pending state is set in every row, including those whose job shows no aura.
        EXPECT_EQ(actor->m_jobStatePending, 1);
        m_world->RemoveObject(actor);
    }

    // A setting replaces its default; without the full-aura switch only the second shows;
    // a hidden actor shows none.
    g_clientState.m_levelAuras[1] = 555;
    g_clientState.m_cmdAura = 0;
    auto* actor = AddActor(9);
    actor->m_job = 7;
    actor->SendMsg(nullptr, AMSG_LEVEL_AURA, 0, 0, 0, 0);
    EXPECT_EQ(Launched(), (std::vector<int> { 555 }));
    // The old aura is removed and its launches are drained first. Otherwise the rule of showing an
    // aura once could explain the empty list below, and not the hidden option.
    actor->RemoveAura();
    Launched();
    actor->m_option = 1 << 6;
    actor->SendMsg(nullptr, AMSG_LEVEL_AURA, 0, 0, 0, 0);
    EXPECT_TRUE(Launched().empty());
}

} // namespace
