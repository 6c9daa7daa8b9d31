/*
 * Keeps the single process-wide record of object makers, replaced as a whole by its setter and
 * read by reference, with a name table for listing its members.
 */
#include "world/worldobjectfactory.h"

#include "nlib/hookmembers.h"

#include <utility>

namespace {

SWorldObjectFactory s_objectFactory;

} // namespace

void SetWorldObjectFactory(SWorldObjectFactory factory)
{
    s_objectFactory = std::move(factory);
}

const SWorldObjectFactory& WorldObjectFactory()
{
    return s_objectFactory;
}

namespace {

// A new member of the record needs a row here at the matching place; the assertion checks just the
// number.
constexpr NHookMemberList kWorldObjectFactoryMembers {
    HookMember("createPlayer", &SWorldObjectFactory::createPlayer),
    HookMember("createEffectEmitter", &SWorldObjectFactory::createEffectEmitter),
    HookMember("createSoundEmitter", &SWorldObjectFactory::createSoundEmitter),
};
static_assert(
    kWorldObjectFactoryMembers.Count() == AggregateMemberCount<SWorldObjectFactory>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListWorldObjectFactory(const SWorldObjectFactory& hooks)
{
    return kWorldObjectFactoryMembers.States(hooks);
}
