/*
 * Turns an appearance record into an item on the ground and animates it. SendMsg hands the record
 * to SetUp, which fixes the position, resource names, ids and display name and stores the start
 * time. OnProcess derives both the blink and the fall from the time since then, so neither depends
 * on the frame rate. Render skips an invisible item, and RegisterPickBox records where it can be
 * picked.
 */
#include "actor/item.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/pickspan.h"
#include "actor/qeneffectbase.h"

#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/iteminfomgr.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "world/actorpicknode.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float kTickMs = 24.0f;
constexpr float kDropLift = 15.0f;
constexpr float kDropSpeed = -0.6f;
constexpr float kFallAcceleration = 0.083f;
constexpr int kBlinkPeriod = 92;
constexpr int kBlinkFrom = 89;
constexpr float kPickDepthBonus = 300.0f;
// The least pick size on a 640-pixel-wide screen.
constexpr int kItemPickMinimum = 34;
constexpr std::int32_t kItemPickJob = 32001;
constexpr int kFirstKindEffect = 1187;

std::string IdTextOf(const std::array<char, 32>& idText)
{
    // The search stops at the array's end, so a text that fills all 32 characters without a zero
    // is read whole.
    const auto end = std::find(idText.begin(), idText.end(), '\0');
    return std::string(idText.begin(), end);
}

} // namespace

std::int32_t ItemIdOfText(const std::array<char, 32>& idText)
{
    const std::string text = IdTextOf(idText);
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll leaves end at the start when it read no digits. Text after the digits is ignored, so
    // "501abc" gives 501.
    if (end == text.c_str()) {
        return 0;
    }
    // Out-of-range numbers stop at the limits instead of wrapping: "3000000000" becomes
    // 2147483647.
    return std::int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

CItem::CItem()
{
    m_shadowVisible = 1;
    m_pickable = 1;
    m_scale = 1.0f;
    m_highlightColor = 0xFFFFFF00;
}

std::intptr_t CItem::SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == AMSG_APPEAR) {
        // A null record leaves the item as it was, and the message still counts as handled.
        if (const auto* record = FromArg<const SItemAppearRecord>(value1)) {
            SetUp(*record);
        }
        return 0;
    }
    return CAbleToMakeEffect::SendMsg(sender, message, value1, value2, value3, value4);
}

void CItem::SetUp(const SItemAppearRecord& record)
{
    const std::string idText = IdTextOf(record.idText);
    m_itemObjectId = record.objectId;
    m_name = idText;
    if (const IActorHost* host = ActorHost()) {
        host->CellToWorldSub(record.cellX, record.cellY, record.subX, record.subY, m_pos[0], m_pos[2]);
    }
    // The ground height depends on x and z, so this must follow the cell conversion. Without a
    // host, x and z keep their former values.
    m_pos[1] = ActorGroundHeight(m_pos[0], m_pos[2], 0);
    if (record.dropFlag) {
        m_falling = 1;
        m_fallSpeed = kDropSpeed;
        // Smaller y is higher, so subtracting lifts the item 15 units above the ground before it
        // drops.
        m_pos[1] -= kDropLift;
    } else {
        m_falling = 0;
    }
    m_fallStartY = m_pos[1];
    const std::string resName = g_clientState.GetItemResName(idText, record.identified != 0);
    SetSprName(resName + ".spr");
    SetActName(resName + ".act");
    m_itemId = ItemIdOfText(record.idText);
    m_itemValue = record.itemValue;
    m_amount = record.amount;
    // Keeps only the low 16 bits as a signed number: 70000 becomes 4464. m_itemId holds the full
    // id.
    m_itemIdShort = std::int16_t(m_itemId);
    m_identified = record.identified;
    SItemInfo info;
    info.m_itemId = idText;
    info.m_isIdentified = record.identified;
    // Replaces the plain id text stored in m_name above with the formatted full name and amount.
    m_name = FormatMsg(183, info.GetFullName(), record.amount);
    m_actionStartTime = plat::Ms32();
    if (record.effectFlag != 1) {
        return;
    }
    const std::array<float, 3> point { m_pos[0], ActorGroundHeight(m_pos[0], m_pos[2], 0), m_pos[2] };
    // A negative id stands for no effect, which is also the result when there is no item manager.
    const int dropEffect = g_ItemInfoMgr ? g_ItemInfoMgr->GetDropEffect(m_itemId) : -1;
    if (dropEffect >= 0) {
        StartDropEffect(dropEffect, record.objectId, point);
    }
    if (record.dropKind >= 1 && record.dropKind <= 5) {
        // Kinds 1 to 5 map to effects 1187 to 1191. This effect starts in addition to the item's
        // own drop effect, not instead of it.
        StartDropEffect(kFirstKindEffect + record.dropKind - 1, record.objectId, point);
    }
}

void CItem::StartDropEffect(int effectId, std::int32_t ownerId, const std::array<float, 3>& point)
{
    const SActorEffectHooks& hooks = ActorEffectHooks();
    // Returning true from the hook ends the search. Otherwise the launched effect gets its
    // position here, provided the launch gave one.
    if (hooks.createEffect && hooks.createEffect(std::uint32_t(ownerId), effectId, point, false)) {
        return;
    }
    if (CQenEffectBase* effect = LaunchEffect(effectId)) {
        effect->m_pos = point;
    }
}

bool CItem::OnProcess()
{
    const float t = float(plat::Ms32() - m_actionStartTime) / kTickMs;
    // The remainder runs from 0 to 91 and only 90 and 91 highlight, so the item lights up for 2
    // ticks (48 ms) in every 92 (2208 ms). A tick count that does not fit 32 bits counts as 0.
    m_highlighted = TruncToInt32(t).value_or(0) % kBlinkPeriod > kBlinkFrom ? 1 : 0;
    if (m_falling) {
        // Computed from the start height each time, so no error builds up. The negative speed
        // first carries the item up for about 3.6 ticks; on level ground it lands after about 17.5
        // ticks, or 420 ms.
        m_pos[1] = (t * kFallAcceleration + m_fallSpeed) * t + m_fallStartY;
        const float ground = ActorGroundHeight(m_pos[0], m_pos[2], 0);
        if (m_pos[1] > ground) {
            m_pos[1] = ground;
            m_falling = 0;
        }
    }
    return true;
}

void CItem::Render(const CMatrix& viewMatrix)
{
    if (!m_visible) {
        return;
    }
    DrawShadow(viewMatrix, m_scale * 0.4f);
    DrawBody(viewMatrix, false);
}

void CItem::RegisterPickBox(const SScreenBox& box, float sx, float sy)
{
    if (m_pickable) {
        const int minimum = ScaledPickMinimum(kItemPickMinimum);
        SPickRecord record;
        // The box may come with left and right swapped, so they are ordered before the span is
        // widened.
        record.left = std::min(box.left, box.right);
        record.top = box.top;
        record.nearDepth = box.rhw + kPickDepthBonus;
        record.right = std::max(box.left, box.right);
        record.bottom = box.bottom;
        record.farDepth = box.rhw + kPickDepthBonus;
        record.objectId = m_itemObjectId;
        record.classId = kItemPickJob;
        record.kind = 1;
        record.extra = 0;
        WidenPickSpan(record.left, record.right, minimum);
        WidenPickSpan(record.top, record.bottom, minimum);
        g_ActorPickNode.AddRecord(record);
    }
    // The offset is set even for an item that cannot be picked.
    SetOffset(sx, sy);
}
