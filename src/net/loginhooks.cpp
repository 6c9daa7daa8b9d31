/*
 * Keeps the login's extension points: named step lists that owners fill and the login runs,
 * gathered in one process-wide record created on first use. A table pairs the record's members
 * with their names, so a listing can tell which of them are set.
 */
#include "net/loginhooks.h"

#include "nlib/hookmembers.h"

#include <algorithm>

void CLoginHookList::Add(std::string_view name, std::function<void()> step)
{
    // The name is the key. Replacing in place keeps the position, so an owner that registers twice
    // neither runs twice nor moves behind later owners.
    const auto found
        = std::find_if(m_steps.begin(), m_steps.end(), [name](const SStep& entry) { return entry.name == name; });
    if (found != m_steps.end()) {
        found->run = std::move(step);
        return;
    }
    m_steps.push_back({ std::string(name), std::move(step) });
}

void CLoginHookList::Remove(std::string_view name)
{
    std::erase_if(m_steps, [name](const SStep& entry) { return entry.name == name; });
}

void CLoginHookList::Run() const
{
    // A step may change the list (an owner going away); run over a copy.
    const std::vector<SStep> steps = m_steps;
    // A step removed by an earlier one still runs in this pass; one added now waits for the next.
    for (const SStep& step : steps) {
        // Calling an empty std::function throws, so a step without a callable is skipped.
        if (step.run) {
            step.run();
        }
    }
}

SLoginHooks& LoginHooks()
{
    static SLoginHooks hooks;
    return hooks;
}

namespace {

constexpr NHookMemberList kLoginHookMembers {
    HookMember("onLoginInit", &SLoginHooks::onLoginInit),
    HookMember("onEnterLoginWindow", &SLoginHooks::onEnterLoginWindow),
    HookMember("onAccountServerConnect", &SLoginHooks::onAccountServerConnect),
    HookMember("onCharServerConnect", &SLoginHooks::onCharServerConnect),
    HookMember("onEnterCharacterSelection", &SLoginHooks::onEnterCharacterSelection),
    HookMember("onMapServerConnect", &SLoginHooks::onMapServerConnect),
    HookMember("onFrame", &SLoginHooks::onFrame),
    HookMember("onLoginExit", &SLoginHooks::onLoginExit),
    HookMember("isPingLogOn", &SLoginHooks::isPingLogOn),
};
static_assert(kLoginHookMembers.Count() == AggregateMemberCount<SLoginHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListLoginHooks(const SLoginHooks& hooks)
{
    return kLoginHookMembers.States(hooks);
}
