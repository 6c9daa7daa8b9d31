/*
 * Sets up and steers a sprite tied to an actor through messages, with the kind deciding each
 * branch. The owner message has to come first, because start, digit, attach and glide all read the
 * kind it stores. Start or digit then places the sprite and picks its files, attach links it to
 * the owner by object id, and glide prepares a movement step. Ending is just a flag set here, and
 * the destructor reports to the owner while the link still holds.
 */
#include "actor/msgeffect.h"

#include "3dlib/actres.h"
#include "3dlib/trigtables.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "actor/isoneof.h"
#include "platform/clock.h"
#include "resource/floattoint.h"

#include <algorithm>

namespace {

constexpr int kLoopAction = 1000;
constexpr int kMarkerAction = 10;

// Kinds 14, 16, 21, 22 and 114 show damage digits; these files hold the twelve digit frames.
constexpr const char* kDigitSprite = "이팩트\\숫자.spr";
constexpr const char* kDigitAction = "이팩트\\숫자.act";

std::array<float, 3> ReadPoint(const float* point)
{
    return { point[0], point[1], point[2] };
}

} // namespace

// Kind 14 stays when its owner leaves, while kind 18 gets the ending flag.
bool MsgEffectOutlivesOwner(int kind)
{
    return kind == 6 || (kind >= 13 && kind <= 17) || kind == 21 || kind == 22 || kind == 25;
}

CMsgEffect::CMsgEffect()
{
    m_screenDepth = 1;
    m_depthBias = -1;
    m_baseAction = 0;
    m_curMotion = 0;
}

CMsgEffect::~CMsgEffect()
{
    // After message 49 the id is 0, so this lookup gives null and no detach is sent to an owner
    // that is already leaving.
    if (CGameActor* owner = Owner()) {
        owner->SendMsg(this, AMSG_MSG_EFFECT_DETACH, 0, 0, 0, 0);
    }
}

CGameActor* CMsgEffect::Owner() const
{
    // Looking the id up on each call avoids holding a pointer to an actor that may be gone; an
    // object of another class also gives null.
    return m_owner != 0 ? dynamic_cast<CGameActor*>(FindWorldObject(m_owner)) : nullptr;
}

std::intptr_t CMsgEffect::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case AMSG_EFFECT_OWNER:
        OnOwner(value1, value2);
        return 0;
    case AMSG_EFFECT_START:
        OnStart(FromArg<const float>(value1), value2, value3);
        return 0;
    case AMSG_EFFECT_OBJ_64:
        OnDigit(FromArg<const float>(value1), value2, value3);
        return 0;
    case AMSG_ATTACH_TO_OWNER:
        OnAttach(sender);
        return 0;
    case AMSG_SPARE_49:
        m_owner = 0;
        if (!MsgEffectOutlivesOwner(m_kind)) {
            m_ending = 1;
        }
        return 0;
    case AMSG_END:
        m_ending = 1;
        return 0;
    case AMSG_ATTACK_ONCE:
        OnGlide(FromArg<const float>(value1));
        return 0;
    default:
        return CAbleToMakeEffect::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void CMsgEffect::OnOwner(std::intptr_t ownerId, std::intptr_t kind)
{
    m_ownerId = std::int32_t(ownerId);
    m_kind = std::int32_t(kind);
    // Kinds not listed keep the depth values from the constructor.
    switch (m_kind) {
    case 3:
    case 27:
    case 31:
        m_screenDepth = 0;
        m_depthBias = 0;
        m_shadowVisible = 1;
        m_shadowScale = m_kind == 27 ? 2.0f : 1.0f;
        break;
    case 4:
        SetColor(127, 255, 0, 0);
        break;
    case 7:
        SetColor(127, -1, -1, -1);
        [[fallthrough]];
    case 5:
    case 6:
        m_screenDepth = 0;
        m_depthBias = 5;
        break;
    case 18:
        m_screenDepth = 0;
        m_depthBias = 0;
        break;
    default:
        break;
    }
}

void CMsgEffect::OnStart(const float* position, std::intptr_t files, std::intptr_t action)
{
    m_visible = 1;
    m_actionStartTime = plat::Ms32();
    if (const auto* pair = FromArg<const SSpriteFilePair>(files)) {
        SetSprName(pair->sprite);
        SetActName(pair->action);
    }
    // The value 1000 is a request for the looping marker, not an action number. Any other value is
    // clamped before narrowing, so -5 becomes action 0 and a huge value cannot wrap.
    if (action == kLoopAction) {
        SetMotionDelay(kMarkerAction, 0, 0);
        m_actionKind = kLoopMarker;
        m_tint = 0xFFFF0000;
    } else {
        SetMotionDelay(int(std::clamp<std::intptr_t>(action, 0, 0x7FFFFFFF)), 0, 1);
    }
    // A null position means the sprite starts where it already is.
    const std::array<float, 3> at = position ? ReadPoint(position) : m_pos;
    // Keeps the given point as the position and puts only the base height 12 lower in value: y 30
    // stays 30 with a base of 18. The start scale is stored beside the current one, so it survives
    // later changes to m_scale.
    const auto placeLow = [this, &at](float scale, int motion) {
        m_pos = at;
        m_baseHeight = at[1] - 12;
        m_curMotion = motion;
        m_scale = m_startScale = scale;
        m_depthBias = -5;
    };
    switch (m_kind) {
    case 3:
    case 27:
    case 31:
        // The position is left alone here; OnAttach sets x and z beside the owner.
        break;
    case 6:
        m_pos = at;
        break;
    case 11:
    case 12:
        m_curMotion = 1;
        // Undoes the visibility set at the top of this method, so these kinds start hidden.
        m_visible = 0;
        break;
    case 13:
        placeLow(5, 0);
        break;
    case 15:
    case 25:
        placeLow(3, 1);
        m_tint = 0xFFAAAAAA;
        break;
    case 19:
        m_pos = at;
        m_baseHeight = at[1] - 12;
        m_curMotion = 0;
        m_depthBias = -5;
        break;
    case 24:
        placeLow(1, 0);
        // Has to follow placeLow, which has just stored an offset of 12; y 30 ends with a base
        // height of 28.
        m_baseHeight = at[1] - 2;
        break;
    default:
        m_pos = { at[0], at[1] - 20, at[2] };
        break;
    }
    // Taken after the switch so that it holds the adjusted point, for example y 10 for a default
    // kind started at y 30.
    m_anchor = m_pos;
}

void CMsgEffect::OnDigit(const float* position, std::intptr_t digit, std::intptr_t offset)
{
    // This kind only records its current x; the position, digit and offset of the message are
    // ignored.
    if (m_kind == 13) {
        m_spareX = m_pos[0];
        return;
    }
    if (!IsOneOf(m_kind, { 14, 16, 21, 22, 114 }) || !position) {
        return;
    }
    SetSprName(kDigitSprite);
    SetActName(kDigitAction);
    m_baseAction = m_curAction = 0;
    m_visible = 1;
    m_pos = ReadPoint(position);
    // From y 30, kind 22 starts at 3 and the other digit kinds at 18. The base height and anchor
    // are copied afterwards and so include this shift.
    m_pos[1] -= m_kind == 22 ? 27.0f : 12.0f;
    m_baseHeight = m_pos[1];
    m_anchor = m_pos;
    // The digit is used directly as the frame index, so anything outside the twelve frames falls
    // back to frame 0.
    m_curMotion = digit >= 0 && digit <= 11 ? int(digit) : 0;
    m_spriteShiftX = m_digitOffset = std::int32_t(offset);
    m_scale = m_startScale = 5;
    m_depthBias = -2;
    m_actionStartTime = plat::Ms32();
}

void CMsgEffect::OnAttach(CGameObject* sender)
{
    // A null sender or one that is not a game actor leaves the present link unchanged.
    auto* owner = dynamic_cast<CGameActor*>(sender);
    if (!owner) {
        return;
    }
    m_owner = owner->ObjectId();
    // The owner tells its followers when it leaves; listing this sprite there once is what
    // lets the owner clear it before it goes.
    if (std::find(owner->m_followers.begin(), owner->m_followers.end(), ObjectId()) == owner->m_followers.end()) {
        owner->m_followers.push_back(ObjectId());
    }
    const std::array<float, 3>& at = owner->m_pos;
    if (IsOneOf(m_kind, { 3, 18, 27, 31 })) {
        // The angle is cut to a whole number for the sine and cosine lookups, and one that cannot
        // be converted counts as 0. Facing 0 puts the sprite 5 units along z from the owner; the
        // height is not touched.
        const int facing = TruncToInt32(owner->m_dirAngle).value_or(0);
        m_pos[0] = at[0] - GetSin(facing) * 5;
        m_pos[2] = at[2] + GetCos(facing) * 5;
    } else if (m_kind == 6) {
        m_pos = at;
    }
}

void CMsgEffect::OnGlide(const float* point)
{
    if (!IsOneOf(m_kind, { 18, 27, 31 }) || !point) {
        return;
    }
    // Replaces the start point in m_anchor with a tenth of the way to the target: from x 10 to x
    // 60 the step is 5. The position itself does not move here.
    for (std::size_t i = 0; i < 3; ++i) {
        m_anchor[i] = (point[i] - m_pos[i]) / 10;
    }
    m_gliding = 1;
    if (m_kind == 18) {
        m_nearOwner = 0;
    } else {
        m_stepCounter = 0;
    }
}

void CMsgEffect::Render(const CMatrix& viewMatrix)
{
    // This flag is separate from m_visible, so SetShown can suppress drawing without disturbing
    // the visibility that the messages set.
    if (m_shown) {
        CRenderObject::Render(viewMatrix);
    }
}

int CMsgEffect::MotionCount() const
{
    return GetActRes() ? GetActRes()->GetMotionCount(m_curAction) : 1;
}

float CMsgEffect::FrameDelay() const
{
    // A negative delay takes the fallback as well as zero, so callers get a positive value they
    // can divide by.
    return m_frameDelay > 0 ? m_frameDelay : 4.0f;
}
