/*
 * Steps and draws an effect primitive through the table row of its kind, which holds the step and
 * draw functions and a few switches. OnProcess runs at most one logic step per call and returns
 * false when the master is gone, when a row with canEnd reports its end, or when the counter
 * passes the duration. Render first settles whether the primitive may be seen, then calls the draw
 * function or queues the records of the last drawing again if its inputs are unchanged.
 */
#include "effect/primitives/effectprim.h"

#include "3dlib/renderer.h"

#include "effect/effectmath.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primkindreport.h"
#include "effect/primitives/primkinds.h"
#include "effect/primitives/primshared.h"
#include "state/optionbits.h"

namespace {
constexpr int kTwoActorEffect = 232;
}

bool CEffectPrim::OnProcess()
{
    if (!m_master) {
        return false;
    }
    // Launches asked for while drawing start here, also in frames without a due step, so
    // that nothing joins the world during its drawing.
    RunDrawLaunches();
    const SPrimKindRow* row = PrimKindRow(m_kind);
    if (row && row->follows) {
        m_pos = m_master->Position();
    }
    // With no step due the counter stands still, so the duration counts steps and not frames; a
    // row's everyFrame hook can still ask for the step.
    if (PrimStepsThisFrame() == 0 && !(row && row->everyFrame && row->everyFrame(*this))) {
        return true;
    }
    m_launchedThisStep.fill(false);
    if (!row) {
        g_primKindReport.ReportIllegal(m_kind);
    } else if (!row->step) {
        g_primKindReport.ReportNotBuilt(m_kind);
    } else if (!row->step(*this) && row->canEnd) {
        return false;
    }
    // Counted before the test: from a counter of 0, a duration of 3 returns true for three steps
    // and false on the fourth.
    ++m_counter;
    return m_counter <= m_duration;
}

void CEffectPrim::Render(const CMatrix& viewMatrix)
{
    // Read before the rewind, because RequeueRecords needs to know how many records the last
    // drawing used.
    const int lastUsed = m_cursor.Used();
    m_cursor.Rewind();
    const SPrimKindRow* row = PrimKindRow(m_kind);
    if (!m_visible || !ShouldDraw() || !row || !row->draw) {
        // A hidden frame leaves no used records, so keeping the old inputs would make the next
        // visible frame requeue nothing.
        m_lastDrawInputs.reset();
        return;
    }
    if (!row->reusesDraw) {
        m_lastDrawInputs.reset();
        row->draw(*this, viewMatrix);
        return;
    }
    // Between logic steps most frames draw a primitive exactly as the frame before.
    SDrawInputs inputs = DrawInputs(viewMatrix);
    if (m_lastDrawInputs == inputs) {
        RequeueRecords(lastUsed);
        return;
    }
    row->draw(*this, viewMatrix);
    m_lastDrawInputs = std::move(inputs);
}

CEffectPrim::SDrawInputs CEffectPrim::DrawInputs(const CMatrix& view) const
{
    const IPrimMaster::SColorOverride color
        = m_master ? m_master->ColorOverride() : IPrimMaster::SColorOverride {};
    // A draw function that is reused must depend on nothing that changes outside these values, or
    // a stale picture stays up.
    return { m_part, m_pos, m_scale, m_renderFlags, m_master, { color.red, color.green, color.blue, color.destBlend },
        TextureAt(0), view.m, g_Renderer, g_Renderer ? g_Renderer->Width() : 0,
        g_Renderer ? g_Renderer->Height() : 0 };
}

void CEffectPrim::RequeueRecords(int used)
{
    m_cursor.Rewind(used);
    for (int i = 0; i < used; ++i) {
        Queue(m_cursor.Record(i));
    }
}

bool CEffectPrim::IsActorHidden(const SPrimActorView& actor) const
{
    return (actor.visible == 0 && actor.spriteBody) || actor.bodyVisible == 0 || IsOptionBit2(actor.option);
}

bool CEffectPrim::ShouldDraw() const
{
    if (!m_master) {
        return true;
    }
    const IPrimEnv& env = PrimEnv();
    // Force render wins over the effects switch: a forced master is drawn even with effects off.
    if (!env.EffectsShown() || m_master->IsForceRender()) {
        return m_master->IsForceRender();
    }
    const auto owner = env.ViewOf(m_master->Owner());
    const std::uint32_t ownId = env.OwnAccountId();
    if (!owner || owner->aid == 0 || owner->aid == ownId) {
        return true;
    }
    const auto actor = env.ViewOfActor(owner->aid);
    if (!actor || actor->stateByte != 0) {
        return true;
    }
    const bool partyMap = env.IsPartyRuleMap();
    if (partyMap && env.IsOnlinePartyMember(owner->aid)) {
        return true;
    }
    if (IsActorHidden(*actor)) {
        return false;
    }
    if (m_master->EffectId() != kTwoActorEffect) {
        return true;
    }
    std::uint32_t secondId = m_master->TrackedPointId(1);
    if (secondId == 0) {
        // Without a tracked id, the y coordinate of the tracked point carries the second actor's
        // id.
        secondId = std::uint32_t(WholeDegrees(m_master->TrackedPoint()[1]));
    }
    if (secondId == ownId) {
        return true;
    }
    const auto second = env.ViewOfActor(secondId);
    if (!second || (partyMap && env.IsOnlinePartyMember(secondId))) {
        return true;
    }
    return !IsActorHidden(*second);
}
