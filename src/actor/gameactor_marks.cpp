/*
 * Attaches small sprites to an actor, such as status marks, cart, companion and emotions, and ends
 * them again as messages ask. OnMarkMessage tries the mark table first, then its own cases, then
 * the aura and sign handlers. Attached marks are listed by object id in m_followers, and a mark
 * that may exist only once also holds a slot in m_marks, where 0 means free. The objects live in
 * the world and are looked up by id when needed; a mark that detaches reports back, and
 * OnMarkDetach then clears both entries.
 */
#include "actor/gameactor.h"

#include "actor/abletomakeeffect.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "world/world.h"

#include <algorithm>
#include <cstring>

namespace {

// The order in which a detaching mark's slot is looked for.
constexpr ActorMark kDetachOrder[] = { ActorMark::Cart, ActorMark::Companion, ActorMark::Emotion, ActorMark::Freeze,
    ActorMark::Curse, ActorMark::Sleep, ActorMark::Stun, ActorMark::Mark10, ActorMark::Mark11, ActorMark::Mark9,
    ActorMark::Emotion34, ActorMark::Mark31 };
// A slot added to the enum but not to this list stops the build; its mark would otherwise never
// free the slot on detaching.
static_assert(std::size(kDetachOrder) == std::size_t(ActorMark::Count));

// The status and message marks: the message that shows one and those that end it (-1 none),
// its sprite kind, its slot (Count: none, a new mark every time) and whether it shows by the
// actor's hiding state rather than always.
struct SMarkRow {
    int show;
    int off;
    int off2;
    int kind;
    ActorMark slot;
    bool byHiding;
};

// A new mark needs only a row here, unless it also changes the actor's action as sleep does. A row
// without a slot must have no ending message, because its slot value is no valid index into
// m_marks.
constexpr SMarkRow kMarkRows[] = {
    { AMSG_MARK_EMOTION, AMSG_MARK_EMOTION_OFF, -1, 2, ActorMark::Emotion, false },
    { AMSG_MARK_FREEZE, AMSG_MARK_FREEZE_OFF, AMSG_MARK_FREEZE_OFF2, 3, ActorMark::Freeze, true },
    { AMSG_MARK_FREEZE_ONCE, -1, -1, 4, ActorMark::Count, true },
    { AMSG_MARK_SMOKE, -1, -1, 5, ActorMark::Count, false },
    { AMSG_MARK_CURSE, AMSG_MARK_CURSE_OFF, -1, 6, ActorMark::Curse, false },
    { AMSG_MARK_SLEEP, AMSG_MARK_SLEEP_OFF, -1, 7, ActorMark::Sleep, false },
    { AMSG_MARK_STUN, AMSG_MARK_STUN_OFF, -1, 8, ActorMark::Stun, false },
    { AMSG_MARK_9, AMSG_MARK_9_OFF, -1, 9, ActorMark::Mark9, false },
    { AMSG_MARK_10, AMSG_MARK_10_OFF, -1, 10, ActorMark::Mark10, false },
    { AMSG_MARK_11, AMSG_MARK_11_OFF, -1, 11, ActorMark::Mark11, false },
    { AMSG_MARK_12, -1, -1, 12, ActorMark::Count, false },
    { AMSG_MARK_13, -1, -1, 13, ActorMark::Count, false },
    { AMSG_MARK_22, -1, -1, 22, ActorMark::Count, false },
    { AMSG_MARK_31, AMSG_MARK_31_OFF, -1, 31, ActorMark::Mark31, false },
};

// The cart sprite kinds by cart type: the normal and the small (scaled-job) variant.
constexpr int kCartKinds[2][14] = {
    { 21, 1, 16, 17, 18, 19, 45, 47, 49, 51, 54, 56, 58, 65 },
    { 30, 25, 26, 27, 28, 29, 46, 48, 50, 52, 55, 57, 59, 66 },
};

// The bird (or its stand-in) that follows a display job.
int FalconKind(int displayJob)
{
    switch (displayJob) {
    case 4012:
        return 23;
    case 4034:
        return 24;
    case 4050:
        return 32;
    case 4051:
        return 33;
    case 4052:
        return 34;
    case 4056:
    case 4062:
    case 4098:
        return 53;
    default:
        return 14;
    }
}

// The riding beast of a display job; -1 for a job that rides none.
int MountKind(int displayJob)
{
    // Both job ids of a riding pair are listed, such as 4056 and 4084, so the beast is the same
    // before and after the display job changes.
    switch (displayJob) {
    case 4056:
    case 4062:
    case 4084:
    case 4085:
        return 35;
    case 4098:
    case 4111:
        return 42;
    default:
        return -1;
    }
}

} // namespace

void CGameActor::OnMarkDetach(const CGameObject* mark)
{
    if (!mark) {
        return;
    }
    const std::uint64_t id = mark->ObjectId();
    const auto it = std::find(m_followers.begin(), m_followers.end(), id);
    // A mark that is no longer listed was already let go by the actor, so its report is ignored.
    if (it == m_followers.end()) {
        return;
    }
    for (const ActorMark slot : kDetachOrder) {
        if (m_marks[std::size_t(slot)] == id) {
            m_marks[std::size_t(slot)] = 0;
            break;
        }
    }
    // The iterator is still valid here, as the loop above changes only the slots.
    m_followers.erase(it);
}

void CGameActor::OnColorSet(std::intptr_t red, std::intptr_t green, std::intptr_t blue)
{
    m_tintLocked = 1;
    // Only the first of several colour sets saves the tint, so a later one does not save an
    // override as the original. 0 means that nothing is saved.
    if (m_savedColor == 0) {
        m_savedColor = m_tint;
    }
    const auto r = std::uint32_t(red);
    const auto g = std::uint32_t(green);
    const auto b = std::uint32_t(blue);
    // Each part is cut to its low byte and the alpha is full: red 255, green 128 and blue 0 give
    // 0xFFFF8000.
    m_overrideColor = 0xFF000000u | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
    m_tint = 0xFF000000u | r << 16 | g << 8 | b;
}

bool CGameActor::MarksShown() const
{
    // The own player still sees the marks on a hidden own character.
    if (IsOwnCharacter()) {
        return true;
    }
    const auto option = std::uint32_t(m_option);
    return !IsOptionBit1(option) && !IsOptionBit2(option) && !IsOptionBit6(option);
}

bool CGameActor::IsMarkedForHomunculus() const
{
    const IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    return g_clientState.m_hasHomun && world && world->IsMarkedActor(std::uint32_t(m_gid));
}

void CGameActor::ShowPointerMark(bool marked)
{
    // Going through the messages makes repeated calls harmless: the table row's slot allows one
    // pointer and ignores an end without a start.
    SendMsg(this, marked ? AMSG_MARK_31 : AMSG_MARK_31_OFF, 0, 0, 0, 0);
}

CGameObject* CGameActor::AttachFollower(CGameObject* mark)
{
    // Null is passed through, so callers can hand in a launch result directly. The id is listed
    // before the attach message, so that a detach report would already find it.
    if (mark) {
        m_followers.push_back(mark->ObjectId());
        mark->SendMsg(this, AMSG_ATTACH_TO_OWNER, 0, 0, 0, 0);
    }
    return mark;
}

CGameObject* CGameActor::ShowMark(int kind, bool shown)
{
    IActorHost* host = ActorHost();
    return host ? AttachFollower(host->LaunchMessageSprite(kind, m_pos, m_gid, shown ? 1 : 0)) : nullptr;
}

bool CGameActor::ShowSlotMark(ActorMark slot, int kind, bool shown)
{
    std::uint64_t& held = m_marks[std::size_t(slot)];
    if (held != 0) {
        return false;
    }
    if (const CGameObject* mark = ShowMark(kind, shown)) {
        held = mark->ObjectId();
    }
    // True means that the slot was free, not that a mark was made: without a host the slot stays 0
    // and the answer is still true.
    return true;
}

bool CGameActor::EndSlotMark(ActorMark slot)
{
    std::uint64_t& held = m_marks[std::size_t(slot)];
    if (held == 0) {
        return false;
    }
    const std::uint64_t id = held;
    // The slot is free before the mark is told to end, so a new one can be shown at once. The id
    // stays in m_followers until the mark reports its detaching.
    held = 0;
    if (CGameObject* mark = FindWorldObject(id)) {
        mark->SendMsg(this, AMSG_END, 0, 0, 0, 0);
    }
    return true;
}

bool CGameActor::OnMarkRow(int message)
{
    const auto row = std::find_if(std::begin(kMarkRows), std::end(kMarkRows),
        [message](const SMarkRow& r) {
            // The test for a message of at least 0 keeps -1 from matching the rows that use -1 for
            // no ending message.
            return r.show == message || (message >= 0 && (r.off == message || r.off2 == message));
        });
    if (row == std::end(kMarkRows)) {
        return false;
    }
    if (message != row->show) {
        const bool ended = EndSlotMark(row->slot);
        // The earlier action returns only if a sleep mark was really held, so a stray ending
        // message does not disturb what the actor is doing.
        if (ended && message == AMSG_MARK_SLEEP_OFF) {
            SetAction(m_prevActionKind, 1);
        }
        return true;
    }
    const bool shown = row->byHiding ? MarksShown() : true;
    if (row->slot == ActorMark::Count) {
        ShowMark(row->kind, shown);
    } else if (ShowSlotMark(row->slot, row->kind, shown) && message == AMSG_MARK_SLEEP) {
        // This runs only when the slot was free, so a repeated sleep message does not start the
        // action again.
        SetAction(10, 1);
    }
    return true;
}

void CGameActor::OnCartOn()
{
    const auto option = std::uint32_t(m_option);
    if (IsOptionBit1(option) || IsOptionBit2(option) || m_marks[std::size_t(ActorMark::Cart)] != 0) {
        return;
    }
    const int job = GetDisplayJob();
    // Jobs of this set use the first cart kind whatever the cart type says.
    const int index = CClientState::IsJobSet23(job) ? 0 : m_cartType;
    // The cart type comes from the server; a type the table lacks shows no cart.
    if (index < 0 || index >= int(std::size(kCartKinds[0]))) {
        return;
    }
    // Cart type 2 gives kind 16, or 26 for a scaled job. The riding beast uses the same slot, so
    // an actor shows one or the other.
    ShowSlotMark(ActorMark::Cart, kCartKinds[CClientState::IsScaledJob(job) ? 1 : 0][index], true);
}

void CGameActor::OnFalconOn()
{
    if (m_marks[std::size_t(ActorMark::Companion)] != 0) {
        return;
    }
    // The slot is filled by hand here, because the sprite itself is needed to set its frame delay.
    CGameObject* mark = ShowMark(FalconKind(GetDisplayJob()), true);
    if (!mark) {
        return;
    }
    if (auto* sprite = dynamic_cast<CRenderObject*>(mark)) {
        sprite->SetFrameDelay(6.0f);
    }
    m_marks[std::size_t(ActorMark::Companion)] = mark->ObjectId();
}

void CGameActor::OnEmotion(std::intptr_t emotion)
{
    IActorHost* host = ActorHost();
    if (!host) {
        return;
    }
    // Ids from 93 up show no sprite; the host is only told that the emotion is done.
    if (emotion >= 93) {
        host->SendMsg(GMSG_EMOTION_DONE, 0, 0, 0);
        return;
    }
    // Emotion ids come from the server: a negative one shows nothing.
    if (emotion < 0) {
        return;
    }
    std::uint64_t& held = m_marks[std::size_t(ActorMark::Emotion34)];
    // Emotion 34 is the one kept in a slot, so that it can be removed later and is not shown
    // twice. Other emotions get a new sprite each time.
    if (emotion == 34 && held != 0) {
        return;
    }
    const CGameObject* mark = AttachFollower(host->LaunchEmotion(m_pos, int(emotion), m_gid));
    if (mark && emotion == 34) {
        held = mark->ObjectId();
    }
}

void CGameActor::RemoveEmotion34Mark()
{
    std::uint64_t& held = m_marks[std::size_t(ActorMark::Emotion34)];
    if (held == 0) {
        return;
    }
    // The slot and the followers let go first: the mark's detach message may come while it is
    // removed, or not at all.
    const std::uint64_t id = held;
    held = 0;
    std::erase(m_followers, id);
    IActorHost* host = ActorHost();
    CWorld* world = host ? host->World() : nullptr;
    // A mark is found only if there is a world, so the world pointer needs no further test inside.
    if (CGameObject* mark = world ? world->FindObject(id) : nullptr) {
        world->RemoveObject(mark);
    }
}

bool CGameActor::OnMarkMessage(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3)
{
    if (OnMarkRow(message)) {
        return true;
    }
    switch (message) {
    case AMSG_CART_ON:
        OnCartOn();
        return true;
    case AMSG_CART_OFF:
    case AMSG_MOUNT_OFF:
        // Cart and riding beast share the slot, so either message ends whichever is shown.
        EndSlotMark(ActorMark::Cart);
        return true;
    case AMSG_MOUNT_ON:
        if (const int kind = MountKind(GetDisplayJob()); kind >= 0) {
            ShowSlotMark(ActorMark::Cart, kind, true);
        }
        return true;
    case AMSG_FALCON_ON:
        OnFalconOn();
        return true;
    case AMSG_FALCON_OFF:
        EndSlotMark(ActorMark::Companion);
        return true;
    case AMSG_EMOTION:
        OnEmotion(value1);
        return true;
    case AMSG_WORLD_REMOVE_MARK:
        RemoveEmotion34Mark();
        return true;
    case AMSG_WARP_EFFECT:
        LaunchEffect(7);
        return true;
    case AMSG_EFFECT_68:
        LaunchEffect(68);
        return true;
    case AMSG_EFFECT_336:
        LaunchEffect(336);
        return true;
    case AMSG_EFFECT_790:
        LaunchEffect(790);
        return true;
    case AMSG_EFFECT_790_OFF:
        SendMsg(nullptr, AMSG_EFFECT_STOP, 790, 0, 0, 0);
        return true;
    case AMSG_SET_STATES:
        if (value1 != 0) {
            // The value points to four 32-bit words, 16 bytes that the sender must provide. They
            // are copied out before use.
            std::int32_t words[4];
            std::memcpy(words, reinterpret_cast<const void*>(value1), sizeof words);
            SetStateWords(words[0], words[1], words[2], true);
            m_entryState = words[3];
        }
        return true;
    case AMSG_MSG_EFFECT_DETACH:
        OnMarkDetach(sender);
        return true;
    case AMSG_COLOR_SET:
        OnColorSet(value1, value2, value3);
        return true;
    case AMSG_COLOR_RESET:
        // With nothing saved, the next colour set records the tint afresh.
        m_savedColor = 0;
        m_tintLocked = 0;
        return true;
    default:
        // The sign handler sees only messages that the aura handler did not take, and its answer
        // becomes the result.
        return OnAuraMessage(message) || OnSignMessage(message, value1, value2);
    }
}
