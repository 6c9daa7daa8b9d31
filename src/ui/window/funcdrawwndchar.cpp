#include "ui/window/funcdrawwndchar.h"

#include "3dlib/actres.h"
#include "3dlib/characterrender.h"
#include "3dlib/charlayerhooks.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/paletteres.h"
#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "3dlib/uiresourcemgr.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kActExt = 0;
constexpr int kSprExt = 1;

// trunc(anchor / scale - other), or anchor - other where the scale cannot divide.
int ScaledAnchorDistance(int anchor, float scale, int other)
{
    if (scale == 0.0f || !std::isfinite(scale)) {
        return anchor - other;
    }
    return TruncToInt32(float(anchor) / scale - float(other)).value_or(anchor - other);
}

} // namespace

FuncDrawWNDChar::FuncDrawWNDChar(UIWindow* owner, int x, int y, int sex, int job, int costume, int head,
    int accessory0, int accessory1, int accessory2, int robe, int riding, int altBody, int bodyPalette,
    int headPalette, int action, int motion, int animClock)
    : m_owner(owner)
    , m_x(x)
    , m_y(y)
    , m_sex(std::uint8_t(sex))
    , m_job(std::int16_t(job))
    , m_costume(std::int16_t(costume))
    , m_head(std::int16_t(head))
    , m_accessory { std::int16_t(accessory0), std::int16_t(accessory1), std::int16_t(accessory2) }
    , m_robe(robe)
    , m_riding(std::uint8_t(riding))
    , m_altBody(altBody)
    , m_bodyPalette(bodyPalette)
    , m_headPalette(headPalette)
    , m_action(action)
    , m_motion(motion)
    , m_animClock(animClock)
{
    RefreshRobeRules();
}

void FuncDrawWNDChar::RefreshRobeRules()
{
    m_robeIsHelm = CCharacterRender::IsHelmRobe(m_robe, m_robeIsHelm != 0) ? 1 : 0;
    m_robeOnTop = g_clientState.DrawOnTop(m_action, m_motion, m_riding) ? 1 : 0;
    m_headOffsetX = 0;
    m_headOffsetY = 0;
}

int FuncDrawWNDChar::ItemId(int id) const
{
    switch (id) {
    case 3:
        return m_accessory[2];
    case 4:
        return m_accessory[1];
    case 5:
        return m_accessory[0];
    case 6:
        return m_robe;
    default:
        return 0;
    }
}

int FuncDrawWNDChar::BodyJob() const
{
    return m_riding == 1 ? CClientState::GetRobeJob(m_job) : m_job;
}

std::vector<int> FuncDrawWNDChar::BuildLayerOrder() const
{
    struct SGear {
        int id;
        int layerArgument;
    };
    std::map<int, int> gearByPriority;
    for (const SGear gear : { SGear { 3, 4 }, SGear { 4, 3 }, SGear { 5, 2 }, SGear { 6, 2 } }) {
        const int item = ItemId(gear.id);
        if (item < 1 || (gear.id == 6 && !m_robeIsHelm)) {
            continue;
        }
        gearByPriority.try_emplace(CCharacterRender::GetHeadgearPriority(0, gear.layerArgument, item), gear.id);
    }
    std::vector<int> order;
    if (m_robe > 0 && !m_robeOnTop) {
        order.push_back(0);
    }
    order.push_back(1);
    if (m_robe > 0 && m_robeOnTop) {
        order.push_back(7);
    }
    order.push_back(2);
    for (const auto& [priority, id] : gearByPriority) {
        order.push_back(id);
    }
    return order;
}

void FuncDrawWNDChar::LoadLayerSprites(const std::vector<int>& order)
{
    if (!g_UIResourceMgr) {
        return;
    }
    const CUIResourceMgr& names = *g_UIResourceMgr;
    for (const int id : order) {
        std::string spr;
        std::string act;
        if (id == 1) {
            spr = names.GetBodyName(kSprExt, BodyJob(), m_sex, m_costume);
            act = names.GetBodyName(kActExt, BodyJob(), m_sex, m_costume);
            m_bodyPaletteName = names.GetBodyPaletteName(BodyJob(), m_sex, m_bodyPalette, m_costume);
        } else if (id == 2) {
            int head = m_head;
            spr = names.GetHeadName(kSprExt, m_job, m_sex, &head);
            act = names.GetHeadName(kActExt, m_job, m_sex, &head);
            m_head = std::int16_t(head);
            m_headPaletteName = names.GetHeadPaletteName(m_head, m_job, m_sex, m_headPalette);
        } else if (id >= 3 && id <= 6) {
            spr = names.GetAccessoryName(kSprExt, m_job, m_sex, m_head, ItemId(id));
            act = names.GetAccessoryName(kActExt, m_job, m_sex, m_head, ItemId(id));
        } else if ((id == 0 || id == 7) && m_altBody == 0) {
            spr = names.GetRobeName(kSprExt, m_job, m_sex, m_robe, m_riding != 0);
            act = names.GetRobeName(kActExt, m_job, m_sex, m_robe, m_riding != 0);
        }
        if (spr.empty() || act.empty()) {
            continue;
        }
        auto* sprite = InstanceCResMgr().GetAs<CSprRes>(spr);
        auto* action = InstanceCResMgr().GetAs<CActRes>(act);
        if (sprite && action) {
            m_layerPairs[id] = CSpriteResPair(sprite, action);
        }
    }
}

CSpriteResPair FuncDrawWNDChar::GetLayerPair(int id) const
{
    const auto it = m_layerPairs.find(id);
    return it != m_layerPairs.end() ? it->second : CSpriteResPair {};
}

void FuncDrawWNDChar::Draw(int mode)
{
    if (!m_owner) {
        return;
    }
    const std::vector<int> order = BuildLayerOrder();
    LoadLayerSprites(order);
    const bool hideHead = CClientState::IsSpecialHeadView(m_accessory[1], m_accessory[2], m_accessory[0]);
    const int ownSex = g_clientState.m_sex;

    for (const int id : order) {
        const CSpriteResPair pair = GetLayerPair(id);
        if (!pair.IsValid()) {
            continue;
        }
        int offX = 0;
        int offY = 0;
        if (CClientState::IsDoramJob(m_job)) {
            int direction = m_action % 8 + (m_motion == 1 ? 1 : m_motion == 2 ? -1 : 0);
            direction = direction < 0 ? 7 : direction > 7 ? 0 : direction;
            CCharacterRender::GetDoramOffset(ItemId(id), direction, ownSex, offX, offY);
        }
        const CMotion* motion = &pair.Action()->GetMotion(m_action, m_motion);
        if (id == 2) {
            const CSpriteResPair body = GetLayerPair(1);
            const CMotion& bodyMotion
                = body.IsValid() ? body.Action()->GetMotion(m_action, m_motion) : CMotion::EmptyMotion();
            int dx = 0;
            int dy = 0;
            if (AttachOffset(bodyMotion, *motion, dx, dy)) {
                if (m_altBody != 0) {
                    const CAttachPoint& anchor = bodyMotion.attachPoints.front();
                    const CAttachPoint& own = motion->attachPoints.front();
                    const CSprClip& bodyClip = bodyMotion.GetClip(0);
                    dx = ScaledAnchorDistance(anchor.x, bodyClip.zoomX, own.x);
                    dy = ScaledAnchorDistance(anchor.y, bodyClip.zoomY, own.y);
                }
                offX += dx;
                offY += dy;
                m_headOffsetX = dx;
                m_headOffsetY = dy;
            }
        } else if (id >= 3 && id <= 6) {
            const CSpriteResPair head = GetLayerPair(2);
            const CMotion& headMotion
                = head.IsValid() ? head.Action()->GetMotion(m_action, m_motion) : CMotion::EmptyMotion();
            int shown = 0;
            const CMotion* animated = StartItemAnimation(
                head.Action(), pair.Action(), m_action, m_motion, std::uint32_t(m_animClock), shown);
            if (animated && shown != m_motion) {
                motion = animated;
            }
            int dx = 0;
            int dy = 0;
            AttachOffset(headMotion, *motion, dx, dy);
            dx += m_headOffsetX;
            dy += m_headOffsetY;
            if (id == 4 && (m_accessory[1] == 181 || m_accessory[1] == 197)) {
                dy -= 7;
            } else if (id == 4 && m_accessory[1] == 200 && ownSex == 0) {
                dy -= 4;
            }
            offX += dx;
            offY += dy;
        }

        const std::uint32_t* palette = pair.Sprite()->Palette().data();
        const std::string* paletteName = id == 1 && m_bodyPalette > 0 ? &m_bodyPaletteName
            : id == 2 && m_headPalette > 0                         ? &m_headPaletteName
                                                                   : nullptr;
        if (paletteName) {
            if (const auto* pal = InstanceCResMgr().GetAs<CPaletteRes>(*paletteName)) {
                palette = pal->Palette().data();
            }
        }
        if (id == 2 && hideHead) {
            continue;
        }
        const CSprClip& clip = motion->GetClip(id == 2 ? 1 : 0);
        const CSprImg* image = clip.imageIndex == -1 ? nullptr : pair.Sprite()->GetImage(clip.kind, clip.imageIndex);
        if (!image) {
            continue;
        }
        if (mode == 1) {
            m_owner->DrawTexture(m_x + offX, m_y + offY, pair.Action(), pair.Sprite(), image, &clip,
                LayerJobScale(m_job), 0, m_owner->GetColor(), palette, 1.0f);
            continue;
        }
        CDCBitmap* surface = m_owner->Surface();
        if (mode != 0 || !surface || !g_Renderer) {
            continue;
        }
        const CTexture* texture = image->texture.get();
        SSpriteTexCoords uv;
        if (!texture) {
            texture = g_Renderer->SpriteTexture(&image->image, palette, uv);
        }
        if (!texture) {
            continue;
        }
        const int left = m_x + offX + clip.x;
        const int top = m_y + offY + clip.y;
        const int cut = top < 0 ? top : 0;
        const int sourceX = TruncToInt32(uv.left * float(texture->Width())).value_or(0);
        const int sourceY = TruncToInt32(uv.top * float(texture->Height()) - float(cut)).value_or(0);
        surface->DrawTextureRegion(left, std::max(top, 0), *texture, sourceX, sourceY, image->image.width,
            image->image.height + cut, (clip.mirror & 1) != 0, 1 + image->halfWidth, 1 + image->halfHeight);
    }
}
