/*
 * Moves and animates one effect sprite for a frame. A pending end is settled first; then the
 * sprite is placed relative to its owner, frame sounds play, and motion, colour and scale are
 * worked out from m_kind, with a result that tells the caller whether the effect lives on.
 * Placement has to precede animation, because the bouncing kinds start from the anchor just
 * refreshed from the owner. For gliding kinds the same anchor is instead the displacement added
 * per step, timed by m_gliding and m_stepCounter.
 */
#include "actor/msgeffect.h"

#include "3dlib/actres.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/framemath.h"
#include "actor/gameactor.h"
#include "actor/isoneof.h"
#include "resource/floattoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kGuardWave = "effect\\kyrie_guard.wav";
constexpr int kMarkerMotion = 15;

// The ground under a point; the owner's height where there is no map.
float GroundHeightAt(const std::array<float, 3>& pos, const CGameActor& owner)
{
    return ActorGroundHeight(pos[0], pos[2], owner.m_pos[1]);
}

// Truncates and clamps to 0..255, so fades may run below zero: 250 - 3 * 90 = -20 gives 0. A value
// that does not convert counts as 0.
std::uint32_t AlphaOf(float alpha)
{
    return std::uint32_t(std::clamp(TruncToInt32(alpha).value_or(0), 0, 255));
}

// Kinds whose frames carry no sound events worth playing.
bool IsSilentKind(int kind)
{
    return (kind >= 13 && kind <= 18) || kind == 21 || kind == 22 || kind == 25 || kind == 114;
}

} // namespace

bool CMsgEffect::OnProcess()
{
    IActorHost* host = ActorHost();
    if (!host || host->StepsThisFrame() == 0) {
        return true;
    }
    bool alive = true;
    if (m_ending && StepEnding(alive)) {
        return alive;
    }
    CGameActor* owner = Owner();
    if (owner) {
        FollowOwner(*owner);
    }
    if (!IsSilentKind(m_kind)) {
        PlayFrameSounds();
    }
    return Animate(owner);
}

// A true result settles the frame with alive as the answer; false lets the normal path run.
// Animate sets m_ending at step 24 of a kind 18 glide, so steps 25 to 35 still animate, and at 36
// both flags are cleared and the sprite goes back to following its owner. For other kinds a
// pending end is final.
bool CMsgEffect::StepEnding(bool& alive)
{
    if (m_kind != 18 || !m_shown || !m_gliding) {
        alive = false;
        return true;
    }
    if (m_stepCounter > 35) {
        m_gliding = 0;
        m_ending = 0;
        alive = true;
        return true;
    }
    return false;
}

void CMsgEffect::FollowOwner(CGameActor& owner)
{
    const std::array<float, 3>& at = owner.m_pos;
    const float h = at[1];
    const float markerLift = m_actionKind == kLoopMarker ? 10.0f : 20.0f;
    switch (m_kind) {
    case 1:
    case 2:
    case 8:
    case 9:
    case 10:
        m_pos = { at[0], h - markerLift, at[2] };
        break;
    case 3: {
        m_curAction = m_baseAction + GetViewDirection(m_dirAngle);
        const float d = GetDistance(at[0], at[2]);
        // Stops 5 units short of the owner. The walk frame comes from distance covered, not time:
        // 100 units at a frame delay of 4 give 100 * 0.23 * 4 / 4 = 23 frames before looping.
        if (d > 5) {
            m_travelled += MoveToward(owner, d - 5);
            const double frames = double(m_travelled) * 0.23 * 4 / double(FrameDelay());
            m_curMotion = LoopFrame(frames, MotionCount());
        }
        LookAt(at[0], at[2]);
        m_pos[1] = GroundHeightAt(m_pos, owner);
        break;
    }
    case 4:
    case 11:
        m_pos = { at[0], h - 15, at[2] };
        break;
    case 5:
        m_pos = at;
        break;
    // Listed so that they stay where they are; the default case would overwrite their anchor and
    // flags.
    case 6:
    case 19:
    case 20:
    case 23:
        break;
    case 7: {
        m_pos = { at[0], h - 15, at[2] };
        m_dirAngle = owner.m_dirAngle;
        const int view = GetViewDirection(m_dirAngle);
        m_curAction = m_baseAction + view;
        m_depthBias = view >= 2 && view <= 5 ? 3 : -3;
        break;
    }
    case 12:
    case 26:
        m_pos = { at[0], h - 20, at[2] };
        break;
    case 18:
        FollowCompanion(owner);
        break;
    case 27:
    case 31:
        FollowMount(owner);
        break;
    case 28:
    case 29:
    case 30:
    case 34:
    case 35:
    case 36:
        m_pos = { at[0] - 3, h - markerLift, at[2] };
        break;
    case 32:
        m_pos = { at[0], h - 25, at[2] };
        break;
    case 33:
        m_pos = { at[0], h - float(owner.m_disguiseValue) - 10, at[2] };
        break;
    case 114:
        m_pos[0] = at[0];
        m_pos[2] = at[2];
        break;
    default:
        // The position is left alone here, since Bounce derives it afresh from the anchor.
        m_anchor[0] = at[0];
        m_anchor[2] = at[2];
        m_renderListFlags = 512;
        break;
    }
}

// Moves across the ground by at most the remaining distance, so the sprite cannot overshoot, and
// returns the length moved for m_travelled. With the owner 3 and 4 away on the two axes, d is 5
// and a step of 2 moves 1.2 and 1.6. The d > 0 test also prevents dividing by zero.
float CMsgEffect::MoveToward(const CGameActor& owner, float step)
{
    const float dx = owner.m_pos[0] - m_pos[0];
    const float dz = owner.m_pos[2] - m_pos[2];
    const float d = std::sqrt(dx * dx + dz * dz);
    if (!(d > 0) || !std::isfinite(step)) {
        return 0;
    }
    const float moved = std::min(step, d);
    m_pos[0] += dx / d * moved;
    m_pos[2] += dz / d * moved;
    return moved;
}

void CMsgEffect::FollowCompanion(CGameActor& owner)
{
    // A glide steers the sprite itself, its height included, until it settles.
    if (m_gliding) {
        return;
    }
    const float d = GetDistance(owner.m_pos[0], owner.m_pos[2]);
    // The first approach closes 1/25 of the gap per step, 4 units at 100, until within 25. From
    // then on the speed is 1 unit beyond 12, d / 20 down to 3, then nothing.
    if (!m_nearOwner) {
        if (d <= 25) {
            m_nearOwner = 1;
        }
        m_travelled += MoveToward(owner, d / 25);
        m_curMotion = 8;
    } else if (d > 12) {
        m_travelled += MoveToward(owner, 1);
    } else if (d > 3) {
        m_travelled += MoveToward(owner, d / 20);
    }
    LookAt(owner.m_pos[0], owner.m_pos[2]);
    m_curAction = m_baseAction + GetViewDirection(m_dirAngle);
    m_pos[1] = GroundHeightAt(m_pos, owner) - 25;
}

void CMsgEffect::FollowMount(CGameActor& owner)
{
    const int view = GetViewDirection(m_dirAngle);
    const float d = GetDistance(owner.m_pos[0], owner.m_pos[2]);
    if (m_gliding) {
        // Picks block 16 with the view turned half round: view 0 gives 20 and view 5 gives 17.
        m_curAction = m_baseAction + view + 12 + (view <= 3 ? 8 : 0);
    } else if (d > 15) {
        // The distance left after this step. At 20 it is 19.3, a step of 0.7; at 15.5 it would be
        // 14.8, so 14.9 is used, which ends the walk just inside the limit of 15.
        float keep = d - 0.7f;
        if (!(keep > 15)) {
            keep = 14.9f;
        }
        m_travelled += MoveToward(owner, d - keep);
        m_curAction = m_baseAction + view + 8;
        if (owner.m_actionKind == 0 && GetDistance(owner.m_pos[0], owner.m_pos[2]) < 16) {
            m_curAction = m_baseAction + view;
        }
    } else if (owner.m_actionKind == 4) {
        m_curAction = m_baseAction + view + 24;
    } else if (owner.m_actionKind == 3) {
        m_curAction = m_baseAction + view + 32;
    } else if (owner.m_actionKind == 0 || d <= 14) {
        // Between 14 and 15, with the owner in some other action, the current pose is kept, which
        // avoids flicker at the edge.
        m_curAction = m_baseAction + view;
    }
    LookAt(owner.m_pos[0], owner.m_pos[2]);
    m_pos[1] = GroundHeightAt(m_pos, owner);
}

bool CMsgEffect::Animate(CGameActor* owner)
{
    const float t = ElapsedTicks();
    const int m = MotionCount();
    const double frames = double(t) / double(FrameDelay());
    switch (m_kind) {
    case 0:
    case 1:
    case 2:
    case 17:
        if (m_kind == 1 && m_actionKind == kLoopMarker) {
            // The marker holds one frame and does not expire; with fewer than 16 frames it holds
            // the last.
            m_curMotion = std::min(kMarkerMotion, m - 1);
            SetColor(255, 250, 80, 80);
            return true;
        }
        m_curMotion = LoopFrame(frames, m);
        if (frames >= double(m)) {
            if (m_kind == 1 && owner && owner->IsOwnCharacter()) {
                if (IActorHost* host = ActorHost()) {
                    host->SendMsg(GMSG_EMOTION_DONE, 0, 0, 0);
                }
            }
            return false;
        }
        return true;
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 26:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
        m_curMotion = LoopFrame(frames, m);
        return true;
    case 6:
        m_curMotion = LoopFrame(double(t) * 1.2, m);
        return double(t) * 1.2 < double(m);
    case 11:
    case 12:
        if (owner && TruncToInt32(t).value_or(1) % 34 == 0) {
            owner->SendMsg(this, AMSG_PC_77, 0, 0, 0, 0);
        }
        return true;
    case 13:
        m_curAction = m_baseAction;
        m_pos[1] = m_baseHeight - 0.54f * t;
        SetColor(int(AlphaOf(250 - 3 * t)), -1, -1, -1);
        m_scale = 1;
        return t <= 80;
    case 14:
    case 21:
        Bounce(owner, t, 0.8f);
        m_scale = std::max(1.2f, m_startScale - 0.24f * t);
        SetColor(int(AlphaOf(250 - 3.4f * t)), -1, -1, -1);
        return t <= 70;
    case 15:
        Bounce(owner, t, 0.5f);
        m_scale = std::max(1.0f, m_startScale - 0.144f * t);
        // Plays at half a frame per tick, then holds the last frame instead of looping.
        if (m_curMotion < m - 1) {
            m_curMotion = LoopFrame(0.5 * double(t), m);
        }
        SetColor(int(AlphaOf(255 - 3.45f * t)), -1, -1, -1);
        return t <= 70;
    case 16:
        Bounce(owner, t, 0.5f);
        m_scale = std::max(1.3f, m_startScale - 0.24f * t);
        SetColor(int(AlphaOf(250 - 3.4f * t)), -1, -1, -1);
        return t <= 70;
    case 18:
        if (!m_gliding) {
            const int every = std::max(1, TruncToInt32(FrameDelay()).value_or(1));
            if (m_stepCounter % every == 0) {
                m_curMotion = (m_curMotion + 1) % m;
            }
        } else {
            if (owner) {
                m_dirAngle = owner->m_dirAngle - 180;
            }
            m_curAction = GetViewDirection(m_dirAngle) + 8;
            m_pos[0] += m_anchor[0];
            m_pos[2] += m_anchor[2];
            // Height changes on steps 0 to 10 and 25 to 35, eleven each. With the factor -1.9
            // applied at step 24, a first change of 11 * y is followed by one of -20.9 * y.
            if (m_stepCounter < 11 || m_stepCounter > 24) {
                m_pos[1] += m_anchor[1];
            }
            m_curMotion = 0;
            if (m_stepCounter == 24) {
                m_ending = 1;
                m_anchor[1] *= -1.9f;
            }
        }
        ++m_stepCounter;
        return true;
    case 22:
        m_pos[1] = m_baseHeight - 0.1f * t;
        SetColor(int(AlphaOf(t > 90 ? 250 - (t - 90) * 8 : 250)), -1, -1, -1);
        // Adds to the scale already reached, so growth speeds up with t until the cap of 3.
        m_scale = std::min(3.0f, m_scale + 0.18f * t);
        return t <= 120;
    case 24:
        if (m_stepCounter++ == 0) {
            PlayEventSound(kGuardWave);
        }
        m_curMotion = std::min(m_curMotion + 1, m - 1);
        SetColor(250, -1, -1, -1);
        m_scale = m_startScale = 1.2f;
        return t <= 10;
    case 25: {
        m_curMotion = 0;
        m_pos[1] = m_baseHeight - 0.1f * t - 15;
        const float b = t > 90 ? (t - 90) * 8 : 0;
        if (b <= 210) {
            SetColor(int(AlphaOf(210 - b)), 150, 150, 255);
        } else {
            SetColor(0, -1, -1, -1);
        }
        m_scale = std::min(2.0f, m_scale + 0.15f * t);
        return t <= 120;
    }
    case 27:
    case 31:
        m_curMotion = LoopFrame(double(m_stepCounter) / double(FrameDelay()), m);
        if (m_gliding) {
            if (m_curMotion == m - 1) {
                m_gliding = 0;
            } else if (m_stepCounter < 8) {
                for (std::size_t i = 0; i < 3; ++i) {
                    m_pos[i] += m_anchor[i];
                }
            }
        }
        ++m_stepCounter;
        return true;
    case 114:
        m_curAction = m_baseAction;
        m_pos[1] = m_baseHeight - 0.18f * t;
        SetColor(int(AlphaOf(250 - 2 * t)), -1, -1, -1);
        m_scale = std::max(1.0f, m_startScale - 0.24f * t);
        return t <= 120;
    default:
        return true;
    }
}

void CMsgEffect::Bounce(const CGameActor* owner, float t, float step)
{
    // The direction is chosen once, on the first call with an owner, and then kept; without an
    // owner the sprite bounces on the spot. Angles outside 0 to 269 take the last branch.
    if (owner && m_bounceDirX == 0 && m_bounceDirZ == 0) {
        const int facing = TruncToInt32(owner->m_dirAngle).value_or(0);
        if (facing >= 0 && facing < 90) {
            m_bounceDirX = -step;
            m_bounceDirZ = step;
        } else if (facing >= 90 && facing < 180) {
            m_bounceDirX = -step;
            m_bounceDirZ = -step;
        } else if (facing >= 180 && facing < 270) {
            m_bounceDirX = step;
            m_bounceDirZ = -step;
        } else {
            m_bounceDirX = step;
            m_bounceDirZ = step;
        }
    }
    m_pos[0] = m_anchor[0] + (t / 3) * m_bounceDirX + 3 * m_bounceDirX;
    m_pos[2] = m_anchor[2] + (t / 3) * m_bounceDirZ + 3 * m_bounceDirZ;
    // The parabola (2 - t / 30) * t is 0 at t = 0, 30 at t = 30 and 0 again at t = 60.
    // m_bounceLift is set after use, so a new value counts from the next step.
    m_pos[1] = m_baseHeight + 8 - (2 - t / 30) * t + m_bounceLift;
    if (m_pos[1] != 0) {
        m_bounceLift = 4.0f / 3.0f;
    }
}
