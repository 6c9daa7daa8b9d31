/*
 * Follows a dropped item from its appear record to its place on the ground. The helpers fill a
 * record and send it to a new item in the world as the appear message; the tests then set the
 * clock and call OnProcess, so falling and blinking depend only on the time since the item's start
 * time.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/item.h"

#include <cstring>

namespace {

class ItemTest : public ActorWorldFixture {
protected:
    CItem* AddItem(const SItemAppearRecord& record)
    {
        auto* item = static_cast<CItem*>(m_world->AddItem(std::make_unique<CItem>()));
        // The record travels as an address in an integer argument. Callers pass temporaries, so
        // the item has to take its values during this call.
        item->SendMsg(nullptr, AMSG_APPEAR, ToArg(&record), 0, 0, 0);
        return item;
    }
    static SItemAppearRecord Record(const char* idText)
    {
        SItemAppearRecord record;
        // The field holds 32 characters. The copy is capped there and does not bring the
        // terminator along, so a longer text would fill the field to its end.
        std::memcpy(record.idText.data(), idText, std::min<std::size_t>(std::strlen(idText), 32));
        record.objectId = 4242;
        record.cellX = 52;
        record.cellY = 50;
        record.subX = 8;
        record.subY = 8;
        return record;
    }
};

TEST_F(ItemTest, ItemStandsOnTheGroundOrFallsIntoPlace)
{
    CItem* lying = AddItem(Record("512"));
    EXPECT_EQ(lying->m_itemId, 512);
    EXPECT_EQ(lying->m_itemObjectId, 4242);
    EXPECT_EQ(m_world->GetItemByAID(4242), lying);
    // Cell 52 starts at (52 - 50) x 5 = 10, and sub-position 8 adds half a cell, 2.5.
    EXPECT_FLOAT_EQ(lying->m_pos[0], 12.5f);
    EXPECT_FLOAT_EQ(lying->m_pos[1], 0.0f); // no map: the ground lies at 0
    EXPECT_EQ(lying->m_falling, 0);

    SItemAppearRecord record = Record("512");
    record.dropFlag = 1;
    CItem* dropped = AddItem(record);
    // Up is negative y: the drop starts 15 units above the ground at 0 and first goes further
    // below -15.
    EXPECT_FLOAT_EQ(dropped->m_pos[1], -15.0f);
    m_clock.AdvanceMs(24 * 3);
    dropped->OnProcess();
    EXPECT_LT(dropped->m_pos[1], -15.0f); // it rises first
    // A tick is 24 ms. From here the time is set from the item's start and not added up, so each
    // check lands on an exact tick: 7, 8, 17 and 18.
    m_clock.SetMs(dropped->m_actionStartTime + 24 * 7);
    dropped->OnProcess();
    EXPECT_LT(dropped->m_pos[1], -15.0f);
    m_clock.SetMs(dropped->m_actionStartTime + 24 * 8);
    dropped->OnProcess();
    EXPECT_GT(dropped->m_pos[1], -15.0f); // back past its start after about 7.2 ticks
    m_clock.SetMs(dropped->m_actionStartTime + 24 * 17);
    dropped->OnProcess();
    EXPECT_EQ(dropped->m_falling, 1);
    m_clock.SetMs(dropped->m_actionStartTime + 24 * 18);
    dropped->OnProcess();
    EXPECT_EQ(dropped->m_falling, 0); // on the ground after about 17.5 ticks
    EXPECT_FLOAT_EQ(dropped->m_pos[1], 0.0f);
}

TEST_F(ItemTest, BlinksTwoOfEveryNinetyTwoTicks)
{
    CItem* item = AddItem(Record("512"));
    int highlighted = 0;
    // 184 ticks are two full periods of 92, each with two highlighted ticks, so four in all.
    for (int tick = 0; tick < 184; ++tick) {
        m_clock.SetMs(item->m_actionStartTime + std::uint32_t(tick * 24));
        item->OnProcess();
        highlighted += item->m_highlighted;
    }
    EXPECT_EQ(highlighted, 4);
}

TEST_F(ItemTest, DropKindEffects)
{
    struct SCase {
        std::int16_t kind;
        int effect; // -1: none
    };
    // Kinds 1 and 5 are the ends of the range, and both fit 1186 + kind. Kinds 0 and 6 lie just
    // outside and start nothing.
    const SCase cases[] = { { 1, 1187 }, { 5, 1191 }, { 0, -1 }, { 6, -1 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        made.clear();
        SItemAppearRecord record = Record("512");
        record.effectFlag = 1;
        record.dropKind = c.kind;
        AddItem(record);
        if (c.effect < 0) {
            EXPECT_TRUE(made.empty());
        } else {
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0]->GetEffectId(), c.effect);
        }
    }
}

TEST_F(ItemTest, HostileIdTextsAndOtherMessages)
{
    // All 32 characters are digits with no terminator, so the parser must stop at the end of the
    // array. The number is far too large for an int and is held at INT32_MAX.
    std::array<char, 32> unterminated;
    unterminated.fill('7');
    EXPECT_EQ(ItemIdOfText(unterminated), INT32_MAX);
    CItem* big = AddItem(Record("99999999999"));
    EXPECT_EQ(big->m_itemId, INT32_MAX);
    SItemAppearRecord full = Record("");
    full.idText = unterminated;
    CItem* item = AddItem(full);
    EXPECT_EQ(item->m_itemId, INT32_MAX);
    EXPECT_EQ(ItemIdOfText(Record("abc").idText), 0);

    CItem* plain = AddItem(Record("512"));
    SItemAppearRecord other = Record("513");
    // The extra high bit makes this a different message number. If it were cut to 16 bits it would
    // pass for an appear message and change the id to 513.
    plain->SendMsg(nullptr, AMSG_APPEAR | 0x10000, ToArg(&other), 0, 0, 0);
    EXPECT_EQ(plain->m_itemId, 512);
}

} // namespace
