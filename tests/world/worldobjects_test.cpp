/*
 * Checks how a CWorld files, finds, steps and deletes its objects, using probes whose step and
 * destructor run callbacks supplied by the tests. Fixture tests hand probes to the world, which
 * owns them from then on, and keep plain pointers to compare with what the look-ups return. Such a
 * pointer is good only until the world deletes the object; one dropped during a step is deleted
 * when the walk is over. The fixture sets the global client state and object factory before a test
 * and resets them afterwards, because both outlive the world under test.
 */
#include "state/clientstate.h"
#include "world/gameobject.h"
#include "world/serverid.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// An object with the ids and flags the world reads; its step runs a callback and ends after a
// number of steps when asked to.
class WorldObjectsProbe : public CGameObject {
public:
    explicit WorldObjectsProbe(std::uint32_t id, std::uint32_t charId = 0, std::uint8_t kind = 0)
        : m_id(std::int32_t(id))
        , m_charId(charId)
        , m_kind(kind)
    {
    }
    // The callback runs in the destructor body, while the probe's own members are still alive, so
    // it can query the world in the middle of a deletion.
    ~WorldObjectsProbe() override
    {
        if (onDelete) {
            onDelete();
        }
    }
    // The result tells the world whether to keep the object: false ends it. With endAfter 2 the
    // first step gives true and the second false; 0 never ends it. Both counters are read after
    // the callback, so a probe removed by its own callback has to stay allocated until this
    // returns.
    bool OnProcess() override
    {
        ++steps;
        if (onStep) {
            onStep();
        }
        return !(endAfter > 0 && steps >= endAfter);
    }
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        lastSender = sender;
        lastMessage = message;
        lastValue = value1;
        return 1;
    }
    std::uint32_t ServerId() const override { return std::uint32_t(std::int32_t(m_id)); }
    void SetServerIdListed(bool listed) override { m_id.SetListed(listed); }
    std::uint32_t CharId() const override { return m_charId; }
    std::uint8_t ObjectKind() const override { return m_kind; }
    bool IsBusy() const override { return busy; }
    // Assignment replaces the number but keeps the listed mark, which is how renaming a filed
    // actor moves CServerId::Generation.
    void SetId(std::uint32_t id) { m_id = std::int32_t(id); }

    int steps = 0;
    int endAfter = 0;
    bool busy = false;
    std::function<void()> onStep;
    std::function<void()> onDelete;
    CGameObject* lastSender = nullptr;
    int lastMessage = -1;
    std::intptr_t lastValue = 0;

private:
    CServerId m_id;
    std::uint32_t m_charId;
    std::uint8_t m_kind;
};

class WorldObjectsTest : public testing::Test {
protected:
    // The account id equals the id of the probe the factory makes, so the player answers to a
    // look-up by account id. The world member already exists here, but the player comes from
    // CreatePlayer, so setting the factory now is early enough.
    void SetUp() override
    {
        g_clientState.m_accountId = 2000001;
        g_clientState.m_hasHomun = false;
        SetWorldObjectFactory({ [] { return std::make_unique<WorldObjectsProbe>(2000001); }, {}, {} });
    }
    void TearDown() override
    {
        SetWorldObjectFactory({});
        g_clientState.m_accountId = 0;
        g_clientState.m_hasHomun = false;
    }
    // One helper serves every list because add is a pointer to the world's member function. The
    // raw pointer is taken before the move, which leaves the unique_ptr empty.
    template <class AddFn> WorldObjectsProbe* Add(AddFn add, std::uint32_t id, std::uint32_t charId = 0, std::uint8_t kind = 0)
    {
        auto object = std::make_unique<WorldObjectsProbe>(id, charId, kind);
        auto* raw = object.get();
        (world.*add)(std::move(object));
        return raw;
    }

    CWorld world;
};

TEST_F(WorldObjectsTest, LookUpsFindTheFirstMatchOfTheirOwnListAndThePlayerOnlyThroughTheAnyForm)
{
    world.CreatePlayer();
    ASSERT_NE(world.Player(), nullptr);
    auto* actor = Add(&CWorld::AddActor, 7, 300, 0);
    // Shares character id 301 with the next actor and stands before it, so a look-up that ignored
    // the object kind would return this one.
    auto* follower = Add(&CWorld::AddActor, 8, 301, 2);
    auto* sameChar = Add(&CWorld::AddActor, 9, 301, 0);
    auto* item = Add(&CWorld::AddItem, 7);
    auto* skill = Add(&CWorld::AddSkill, 7);

    EXPECT_EQ(world.GetAnyActorByAID(2000001), world.Player());
    EXPECT_EQ(world.GetGameActorByAID(2000001), nullptr) << "the player is not in the actor list";
    EXPECT_EQ(world.GetAnyActorByAID(7), actor);
    EXPECT_EQ(world.GetItemByAID(7), item);
    EXPECT_EQ(world.GetSkillByAID(7), skill);
    EXPECT_EQ(world.GetActorByCharId(301), sameChar) << "object kind 0 only";
    EXPECT_NE(world.GetActorByCharId(301), follower);
    EXPECT_EQ(world.GetItemByAID(8), nullptr);
    // One player, three actors, one item and one skill make 6; the two removals below bring it to
    // 4.
    EXPECT_EQ(world.ObjectCount(), 6u);

    EXPECT_TRUE(world.RemoveItem(7));
    EXPECT_FALSE(world.RemoveItem(7));
    EXPECT_EQ(world.GetItemByAID(7), nullptr);
    EXPECT_EQ(world.GetGameActorByAID(7), actor) << "ids of other lists are other objects";
    EXPECT_TRUE(world.RemoveActor(7));
    EXPECT_EQ(world.GetGameActorByAID(7), nullptr);
    EXPECT_EQ(world.ObjectCount(), 4u);
}

TEST_F(WorldObjectsTest, ActorLookUpsFollowIdChangesAndTheFirstOfTwoWithOneId)
{
    auto* first = Add(&CWorld::AddActor, 7);
    auto* second = Add(&CWorld::AddActor, 7);
    auto* other = Add(&CWorld::AddActor, 9);
    EXPECT_EQ(world.GetGameActorByAID(7), first);

    // Ids change after the actor is in the world: reused for another, dead, the own character.
    first->SetId(8);
    EXPECT_EQ(world.GetGameActorByAID(8), first);
    EXPECT_EQ(world.GetGameActorByAID(7), second);
    other->SetId(7);
    EXPECT_EQ(world.GetGameActorByAID(9), nullptr);
    EXPECT_EQ(world.GetGameActorByAID(7), second) << "the first in the list keeps the id";

    // Removal by id takes the first match too. The list holds ids 8, 7 and 7, so second goes, and
    // first stays because it no longer has 7.
    EXPECT_TRUE(world.RemoveActor(7));
    EXPECT_EQ(world.GetGameActorByAID(7), other) << "the next with the id answers once the first is gone";
    auto* added = Add(&CWorld::AddActor, 7);
    EXPECT_EQ(world.GetGameActorByAID(7), other);
    EXPECT_TRUE(world.RemoveActor(7));
    EXPECT_EQ(world.GetGameActorByAID(7), added);
    EXPECT_EQ(world.GetGameActorByAID(8), first);
}

// Items and skill objects are looked up by id as often as actors (a flood names thousands): the
// same rules hold for their lists.
TEST_F(WorldObjectsTest, ItemAndSkillLookUpsFollowIdChangesAndTheFirstOfTwoWithOneId)
{
    struct SList {
        const char* name;
        CGameObject* (CWorld::*add)(std::unique_ptr<CGameObject>);
        CGameObject* (CWorld::*find)(std::uint32_t) const;
        bool (CWorld::*remove)(std::uint32_t);
    };
    const SList lists[] = {
        { "items", &CWorld::AddItem, &CWorld::GetItemByAID, &CWorld::RemoveItem },
        { "skills", &CWorld::AddSkill, &CWorld::GetSkillByAID, &CWorld::RemoveSkill },
    };
    for (const SList& list : lists) {
        auto* first = Add(list.add, 7);
        auto* second = Add(list.add, 7);
        auto* other = Add(list.add, 9);
        EXPECT_EQ((world.*list.find)(7), first) << list.name;
        first->SetId(8);
        EXPECT_EQ((world.*list.find)(8), first) << list.name;
        EXPECT_EQ((world.*list.find)(7), second) << list.name;
        other->SetId(7);
        EXPECT_EQ((world.*list.find)(9), nullptr) << list.name;
        EXPECT_EQ((world.*list.find)(7), second) << list.name << ": the first in the list keeps the id";
        EXPECT_TRUE((world.*list.remove)(7)) << list.name;
        EXPECT_EQ((world.*list.find)(7), other) << list.name << ": the next with the id answers";
        EXPECT_EQ(world.GetGameActorByAID(7), nullptr) << list.name << ": no actor has the id";
        world.ClearObjects();
        EXPECT_EQ((world.*list.find)(8), nullptr) << list.name;
    }
}

TEST_F(WorldObjectsTest, OnlyIdChangesOfActorsInTheListMakeTheIndexRebuild)
{
    // New actors take their id before the world files them, as the appearance packets make them.
    auto made = std::make_unique<WorldObjectsProbe>(0);
    // Read before the id is set and before either add, so the equality below proves that neither
    // an unlisted id change nor filing an actor moves the generation.
    const std::uint32_t before = CServerId::Generation();
    made->SetId(31);
    auto* added = static_cast<WorldObjectsProbe*>(world.AddActor(std::move(made)));
    auto* other = Add(&CWorld::AddActor, 32);
    EXPECT_EQ(world.GetGameActorByAID(31), added);
    EXPECT_EQ(CServerId::Generation(), before);

    // The actor is filed now, so its id carries the mark and this change has to move the
    // generation; otherwise a look-up could still answer from the old index.
    added->SetId(33);
    EXPECT_NE(CServerId::Generation(), before);
    EXPECT_EQ(world.GetGameActorByAID(33), added);
    EXPECT_EQ(world.GetGameActorByAID(31), nullptr);

    // Dropped actors live on until the step walk ends; their ids no longer count.
    other->onStep = [this, added, other] {
        // Removes the very actor whose step is running. The generation is read after that, so
        // whatever the removal does to it stays out of the comparison.
        world.RemoveActor(32);
        const std::uint32_t dropped = CServerId::Generation();
        other->SetId(33);
        EXPECT_EQ(world.GetGameActorByAID(33), added);
        world.ClearObjects();
        // ClearObjects has dropped this actor as well, yet it remains allocated until the walk
        // ends, which is what makes the write valid.
        added->SetId(34);
        EXPECT_EQ(CServerId::Generation(), dropped);
        EXPECT_EQ(world.GetGameActorByAID(33), nullptr);
    };
    world.OnProcess();
    EXPECT_EQ(world.ObjectCount(), 0u);

    // A copy of an id is a plain id; assigning one keeps the target's mark.
    CServerId listed(5);
    listed.SetListed(true);
    EXPECT_FALSE(CServerId(listed).IsListed());
    CServerId plain;
    plain = listed;
    listed = plain;
    EXPECT_EQ(std::int32_t(plain), 5);
    EXPECT_FALSE(plain.IsListed());
    EXPECT_TRUE(listed.IsListed());
}

TEST_F(WorldObjectsTest, ABusySkillWaitsOnceAndGoesInTheFirstStepAfterItStopsBeingBusy)
{
    auto* skill = Add(&CWorld::AddSkill, 40);
    skill->busy = true;
    // False here means not deleted yet: the busy skill stays and its id is queued. The second
    // refusal must not queue it again, so the list holds a single 40.
    EXPECT_FALSE(world.RemoveSkill(40));
    EXPECT_FALSE(world.RemoveSkill(40));
    EXPECT_EQ(world.DeferredSkills(), std::vector<std::uint32_t> { 40 });
    world.OnProcess();
    EXPECT_EQ(world.GetSkillByAID(40), skill) << "still busy";

    skill->busy = false;
    world.OnProcess();
    EXPECT_EQ(world.GetSkillByAID(40), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(world.DeferredSkills().empty()) << "the id goes with its object";

    // If 40 had stayed queued, this unrelated and idle skill would be deleted by the next step.
    auto* reused = Add(&CWorld::AddSkill, 40);
    world.OnProcess();
    EXPECT_EQ(world.GetSkillByAID(40), reused) << "a new object with the old id is not deleted";
    EXPECT_FALSE(world.RemoveSkill(41));
}

TEST_F(WorldObjectsTest, AnEndedObjectLeavesEveryListInTheSameStep)
{
    auto* actor = Add(&CWorld::AddActor, 5);
    auto* item = Add(&CWorld::AddItem, 6);
    auto* skill = Add(&CWorld::AddSkill, 7);
    actor->endAfter = 1;
    item->endAfter = 1;
    skill->endAfter = 2;
    world.OnProcess();
    EXPECT_EQ(world.GetGameActorByAID(5), nullptr);
    EXPECT_EQ(world.GetItemByAID(6), nullptr) << "ended items do not linger in their list";
    EXPECT_EQ(world.GetSkillByAID(7), skill);
    world.OnProcess();
    EXPECT_EQ(world.GetSkillByAID(7), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(WorldObjectsTest, AStepMayRemoveItselfItsSuccessorOrEverythingAndAddObjects)
{
    auto* first = Add(&CWorld::AddActor, 1);
    auto* second = Add(&CWorld::AddActor, 2);
    auto* third = Add(&CWorld::AddActor, 3);
    int deleted = 0;
    bool secondStepped = false;
    second->onStep = [&secondStepped] { secondStepped = true; };
    for (auto* object : { first, second, third }) {
        // The counter is a local captured by reference, so all three probes must be deleted before
        // the body returns; the clear in the second walk sees to the third.
        object->onDelete = [&deleted] { ++deleted; };
    }
    // The running object removes itself and the one due next, so the walk can rely on neither to
    // find its way on to third.
    first->onStep = [this] {
        world.RemoveActor(1);
        world.RemoveActor(2);
        EXPECT_EQ(world.GetGameActorByAID(1), nullptr) << "unlinked at once";
        Add(&CWorld::AddItem, 9);
    };
    world.OnProcess();
    EXPECT_FALSE(secondStepped) << "a removed successor is not stepped";
    EXPECT_EQ(third->steps, 1);
    EXPECT_EQ(deleted, 2);
    ASSERT_NE(world.GetItemByAID(9), nullptr);
    EXPECT_EQ(world.ObjectCount(), 2u);

    third->onStep = [this] { world.ClearObjects(); };
    world.OnProcess();
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_EQ(world.GetItemByAID(9), nullptr);
}

TEST_F(WorldObjectsTest, MessagesReachTheObjectOfTheSixtyFourBitIdOnly)
{
    // Both probes have server id 0, so only the object id can tell them apart.
    auto* target = Add(&CWorld::AddObject, 0);
    auto* sender = Add(&CWorld::AddObject, 0);
    const std::uint64_t id = target->ObjectId();
    world.SendMsgToObject(sender, std::uint32_t(id), std::uint32_t(id >> 32), 14, 99, 0, 0, 0);
    EXPECT_EQ(target->lastMessage, 14);
    EXPECT_EQ(target->lastSender, sender);
    EXPECT_EQ(target->lastValue, 99);
    EXPECT_EQ(world.FindObject(id), target);

    target->lastMessage = -1;
    world.SendMsgToObject(sender, 0, 0, 15, 0, 0, 0, 0);
    // The low half is right and the high half differs, so a match on 32 bits alone would deliver
    // message 15.
    world.SendMsgToObject(sender, std::uint32_t(id), 1, 15, 0, 0, 0, 0);
    EXPECT_EQ(target->lastMessage, -1);
    EXPECT_EQ(sender->lastMessage, -1);
    world.RemoveObject(target);
    EXPECT_EQ(world.FindObject(id), nullptr);
}

TEST_F(WorldObjectsTest, ObjectsAreFoundByIdOnlyWhileListedAndNotAtAll)
{
    // The order of the adds matters: ending has to step before watcher, whose callback then sees
    // it already ended within the same walk.
    auto* ending = Add(&CWorld::AddObject, 0);
    auto* removed = Add(&CWorld::AddActor, 5);
    auto* watcher = Add(&CWorld::AddObject, 0);
    const std::uint64_t endingId = ending->ObjectId();
    const std::uint64_t removedId = removed->ObjectId();
    ending->endAfter = 1;
    // Seen from inside the walk: a removed object and one whose step ended are gone at once.
    std::vector<CGameObject*> seen;
    watcher->onStep = [&] {
        world.RemoveObject(removed);
        seen = { world.FindObject(endingId), world.FindObject(removedId) };
    };
    world.OnProcess();
    EXPECT_EQ(seen, (std::vector<CGameObject*> { nullptr, nullptr }));
    EXPECT_EQ(world.FindObject(watcher->ObjectId()), watcher);

    // An object deleted with the world finds nothing, not a half-destroyed neighbour.
    const std::uint64_t watcherId = watcher->ObjectId();
    auto doomed = std::make_unique<CWorld>();
    auto* first = static_cast<WorldObjectsProbe*>(doomed->AddObject(std::make_unique<WorldObjectsProbe>(0)));
    const std::uint64_t secondId = doomed->AddObject(std::make_unique<WorldObjectsProbe>(0))->ObjectId();
    // unique_ptr::reset stores null before it deletes the old object, so the callback needs its
    // own pointer to reach the world being destroyed.
    CWorld* doomedWorld = doomed.get();
    // Starts as a non-null pointer, so ending up null shows that the callback ran and found
    // nothing.
    CGameObject* foundWhileDying = watcher;
    first->onDelete = [&] { foundWhileDying = doomedWorld->FindObject(secondId); };
    doomed.reset();
    EXPECT_EQ(foundWhileDying, nullptr);

    world.ClearObjects();
    EXPECT_EQ(world.FindObject(watcherId), nullptr);
}

TEST_F(WorldObjectsTest, MarkedActorsAreKeptOnlyWithAHomunculus)
{
    Add(&CWorld::AddActor, 10);
    world.MarkActor(10);
    EXPECT_FALSE(world.IsMarkedActor(10));

    g_clientState.m_hasHomun = true;
    world.MarkActor(10);
    world.MarkActor(10);
    world.MarkActor(11);
    EXPECT_TRUE(world.IsMarkedActor(10));
    world.PruneMarkedActors();
    EXPECT_TRUE(world.IsMarkedActor(10));
    EXPECT_FALSE(world.IsMarkedActor(11)) << "no such actor";

    // Actor 10 is still in the world, so it is the missing homunculus alone that makes pruning
    // drop the mark.
    g_clientState.m_hasHomun = false;
    world.PruneMarkedActors();
    EXPECT_FALSE(world.IsMarkedActor(10));
}

TEST_F(WorldObjectsTest, WithoutAPlayerFactoryThereIsNoPlayer)
{
    SetWorldObjectFactory({});
    world.CreatePlayer();
    EXPECT_EQ(world.Player(), nullptr);
    EXPECT_EQ(world.GetAnyActorByAID(2000001), nullptr);
    // The step has to cope with a null player; it is enough here that the call returns.
    world.OnProcess();
}

} // namespace

TEST(WorldMapFlags, MapPropertiesNineAndNineteenReadTheFirstAndSecondFlags)
{
    CWorld world;
    world.m_mapFlagA = 1;
    EXPECT_TRUE(world.MapPropertyFlag(9));
    EXPECT_FALSE(world.MapPropertyFlag(19));
    world.m_mapFlagB = 1;
    EXPECT_TRUE(world.MapPropertyFlag(19));
    // All four flags are set by now, so the false for 15 cannot come from a flag that is still 0.
    world.m_mapFlagC = world.m_mapFlagD = 1;
    EXPECT_FALSE(world.MapPropertyFlag(15)) << "no other property sets a flag";
}
