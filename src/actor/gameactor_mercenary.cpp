/*
 * Draws a mercenary actor as a stack of sprite layers: the body from the actor's own resources,
 * then a head, a weapon layer, an effect layer and head gear whose file names are worked out from
 * the job number. RenderMercenary projects the actor once, then for each layer gets the name,
 * loads the matching .act and .spr pair, lines the frame up by attach points and draws its clips.
 * The layers must run in rising order, because the gear takes its place from the offset and frame
 * the head layer left behind. A layer with no name or no loaded files is skipped and the rest
 * still draw.
 */
#include "actor/gameactor.h"

#include "3dlib/actres.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/screenscales.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"

#include <optional>
#include <string>

namespace {

constexpr int kLayers = 8;

// The head gear of layer 4 for jobs 6017 to 6046.
constexpr const char* kHeadGear[30] = { "여\\여_털모자", "여\\여_골든헤드기어", "여\\여_대형금방울", "여\\여_엘리스모자",
    "여\\여_가부키가면", "여\\여_여왕의투구", "여\\여_지르타스가면", "여\\여_실버티아라", "여\\여_고양이모자",
    "여\\여_예쁜리본", "남\\남_간호모", "남\\남_검은눈가리개", "남\\남_고블린가면4호", "남\\남_양모자",
    "남\\남_귀찮은너구리", "남\\남_돈잃은자의마음", "남\\남_마리오넷모자", "남\\남_라이온마스크",
    "남\\남_클로스헬멧", "남\\남_로드카호의뿔", "남\\남_반창고", "남\\남_분노입", "남\\남_코끼리모자",
    "남\\남_야구모자", "남\\남_장례건", "남\\남_부용", "남\\남_타이거마스크", "남\\남_초승달투구",
    "남\\남_엔젤링모자", "남\\남_태양신의모자" };

// Layers 5 to 7 of the three top jobs; null draws nothing (job 6046 names no file for 5).
const char* TopJobAccessory(int job, int layer)
{
    static constexpr const char* kRows[3][3] = {
        { "여\\여_꽃잎", "여\\여_요정의귀", "여\\여_미스틱로즈" },
        { "남\\남_토스트", "남\\남_요정의귀", "남\\남_타키우스눈가리개" },
        { nullptr, "남\\남_요정의귀", "남\\남_사이클롭스아이" },
    };
    // Other jobs get -1 here, so the table is not indexed for them. A caller must pass layer 5, 6
    // or 7, which become columns 0 to 2.
    const int row = job == 6026 ? 0 : job == 6036 ? 1 : job == 6046 ? 2 : -1;
    return row < 0 ? nullptr : kRows[row][layer - 5];
}

} // namespace

// Gives the file name without its extension, or an empty string for a layer to skip. Jobs 6017 to
// 6026 take the first set of names, 6027 to 6036 the second, and any other job falls through to
// the third.
std::string MercenaryLayerName(int job, int layer)
{
    const bool archer = job >= 6017 && job <= 6026;
    const bool lancer = job >= 6027 && job <= 6036;
    switch (layer) {
    case 1:
        // The head number runs from 1 to 23: job 6017 leaves 14 when divided by 23, so it uses
        // head 15.
        return (archer ? "인간족\\머리통\\여\\" : "인간족\\머리통\\남\\") + std::to_string(job % 23 + 1)
            + (archer ? "_여" : "_남");
    case 2:
        return archer ? "인간족\\용병\\활용병_활" : lancer ? "인간족\\용병\\창용병_창" : "인간족\\용병\\검용병_검";
    case 3:
        return archer ? "" : lancer ? "인간족\\용병\\창용병_창_검광" : "인간족\\용병\\검용병_검_검광";
    case 4:
        // The range test keeps the index inside the 30 entries: 6017 gives 0 and 6046 gives 29.
        return job >= 6017 && job <= 6046 ? std::string("악세사리\\") + kHeadGear[job - 6017] : "";
    case 5:
    case 6:
    case 7:
        if (const char* name = TopJobAccessory(job, layer)) {
            return std::string("악세사리\\") + name;
        }
        return "";
    default:
        return "";
    }
}

namespace {

// The first attach point of a frame.
std::optional<CAttachPoint> AttachOf(const CMotion& motion)
{
    if (motion.attachPoints.empty()) {
        return std::nullopt;
    }
    return motion.attachPoints.front();
}

// a's attach point less b's when both have one of the same kind; else no shift.
void AddAttachShift(const CMotion& a, const CMotion& b, int& dx, int& dy)
{
    const auto pa = AttachOf(a);
    const auto pb = AttachOf(b);
    if (pa && pb && pa->attribute == pb->attribute) {
        dx += pa->x - pb->x;
        dy += pa->y - pb->y;
    }
}

} // namespace

void CGameActor::RenderMercenary(const CMatrix& viewMatrix, int job)
{
    if (!g_Renderer || !GetActRes() || !GetSprRes()) {
        return;
    }
    SBodyAnchor anchor;
    anchor.cameraZ = viewMatrix.Apply(m_pos.data())[2];
    g_Renderer->ProjectPoint(m_pos.data(), viewMatrix, anchor.sx, anchor.sy, anchor.rhw);
    const float sc = g_Renderer->GetScreenScale(anchor.rhw);
    // A zero text scale would divide by zero, so the plain scale is kept then. The overhead
    // windows read m_screenScale to work out their lift.
    m_screenScale = g_screenScales.textScale != 0 ? sc / g_screenScales.textScale : sc;
    anchor.shiftX = float(m_spriteShiftX) * m_scale * g_Renderer->GetScaleX() * m_screenScale;

    const bool topJob = job == 6026 || job == 6036 || job == 6046;
    // Actions 0 to 7 hold the body, head and gear on frame 0, while layers 2 and 3 still follow
    // m_curMotion.
    const int bodyMotion = m_curAction < 8 ? 0 : m_curMotion;
    const CMotion& body = GetActRes()->GetMotion(m_curAction, bodyMotion);
    const CMotion* head = nullptr;
    int headX = 0, headY = 0;
    int layerOrder = 0;
    CResMgr& resources = InstanceCResMgr();
    for (int layer = 0; layer < (topJob ? kLayers : 5); ++layer) {
        const CActRes* act = GetActRes();
        const CSprRes* spr = GetSprRes();
        if (layer > 0) {
            const std::string name = MercenaryLayerName(job, layer);
            if (name.empty()) {
                continue;
            }
            act = resources.GetAs<CActRes>(name + ".act");
            spr = resources.GetAs<CSprRes>(name + ".spr");
            if (!act || !spr) {
                continue;
            }
        }
        const bool currentFrame = layer == 2 || layer == 3;
        const CMotion& motion = layer == 0 ? body
            : currentFrame                 ? act->GetMotion(m_curAction, m_curMotion)
                                           : act->GetMotion(m_curAction, bodyMotion);
        int ox = 0, oy = 0;
        if (layer == 1) {
            // With the body's point at y -50 and the head's at -10, the head moves by -40. The
            // result stays in headX and headY for the gear layers.
            AddAttachShift(body, motion, headX, headY);
            head = &motion;
            ox = headX;
            oy = headY;
        } else if (layer >= 4) {
            ox = headX;
            oy = headY;
            if (head) {
                // Gear is hung on the head, so its shift adds to the head's: after a head shift of
                // -40, points at -10 on the head and -12 on the gear give -40 + 2 = -38.
                AddAttachShift(*head, motion, ox, oy);
            }
        }
        SScreenBox box { float(g_Renderer->Width()), float(g_Renderer->Height()), 0, 0, anchor.rhw };
        bool drawn = false;
        for (const CSprClip& clip : motion.clips) {
            const CSprImg* image = clip.imageIndex == -1 ? nullptr : spr->GetImage(clip.kind, clip.imageIndex);
            SSpriteQuad quad;
            SClipRect rect;
            if (!image || !RenderBody(layerOrder, sc, clip, *image, anchor, ox, oy, false, quad, rect)) {
                continue;
            }
            // Counts drawn clips across all layers, not per layer, so a clip that fails to draw
            // leaves no gap in the order.
            ++layerOrder;
            drawn = true;
            if (m_pickable) {
                ExtendBox(box, quad);
            }
            std::uint32_t flags = (quad.color >> 24) < 255 ? 1 : 257;
            if (layer >= 4) {
                flags = 1;
                // Lifts each gear layer a little more than the one before: 0.0001 for layer 4 up
                // to 0.00022 for layer 7.
                const float rise = float(layer - 4) * 4e-5f + 1e-4f;
                quad.wBottom += rise;
                quad.wTop += rise;
            }
            const std::uint32_t* palette = layer == 0 ? BodyPalette(*spr) : spr->Palette().data();
            if (layer <= 1) {
                RenderPulse(quad, rect, anchor.shiftX, palette);
            }
            DrawSpriteQuad(quad, palette, flags, 0, 0);
        }
        // RegisterPickBox ends with SetOffset itself, so the offset is set on both branches.
        if (drawn) {
            RegisterPickBox(box, anchor.sx, anchor.sy);
        } else {
            SetOffset(anchor.sx, anchor.sy);
        }
    }
}
