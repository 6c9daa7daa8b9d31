#include "actor/gameactor.h"

#include "actor/actormsg.h"

#include <algorithm>

namespace {

// The order in which a detaching mark's slot is looked for.
constexpr ActorMark kDetachOrder[] = { ActorMark::Cart, ActorMark::Companion, ActorMark::Emotion, ActorMark::Freeze,
    ActorMark::Curse, ActorMark::Sleep, ActorMark::Stun, ActorMark::Mark10, ActorMark::Mark11, ActorMark::Mark9,
    ActorMark::Emotion34, ActorMark::Mark31 };
static_assert(std::size(kDetachOrder) == std::size_t(ActorMark::Count));

} // namespace

void CGameActor::OnMarkDetach(const CGameObject* mark)
{
    if (!mark) {
        return;
    }
    const std::uint64_t id = mark->ObjectId();
    const auto it = std::find(m_followers.begin(), m_followers.end(), id);
    if (it == m_followers.end()) {
        return;
    }
    for (const ActorMark slot : kDetachOrder) {
        if (m_marks[std::size_t(slot)] == id) {
            m_marks[std::size_t(slot)] = 0;
            break;
        }
    }
    m_followers.erase(it);
}

void CGameActor::OnColorSet(std::intptr_t red, std::intptr_t green, std::intptr_t blue)
{
    m_tintLocked = 1;
    if (m_savedColor == 0) {
        m_savedColor = m_tint;
    }
    const auto r = std::uint32_t(red);
    const auto g = std::uint32_t(green);
    const auto b = std::uint32_t(blue);
    m_overrideColor = 0xFF000000u | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
    m_tint = 0xFF000000u | r << 16 | g << 8 | b;
}

bool CGameActor::OnMarkMessage(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3)
{
    switch (message) {
    case AMSG_MSG_EFFECT_DETACH:
        OnMarkDetach(sender);
        return true;
    case AMSG_COLOR_SET:
        OnColorSet(value1, value2, value3);
        return true;
    case AMSG_COLOR_RESET:
        m_savedColor = 0;
        m_tintLocked = 0;
        return true;
    default:
        return false;
    }
}
