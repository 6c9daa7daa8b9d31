/*
 * Turns the current pose of a skinned model into lit, projected triangles and queues them with the
 * renderer. DrawGrannyModel lends the caller's buffer to the model for the duration of the call,
 * then fetches each mesh, checks it, lets the hooks swap its texture and writes its vertices.
 * Positions go from bone to model to world to screen. Normals take the same turns without the
 * moves and set the vertex brightness. The caller must have sampled the pose beforehand.
 */
#include "actor/grannydraw.h"

#include "3dlib/3dgrannymodelres.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/renderlist.h"
#include "3dlib/renderprim.h"
#include "resource/floattoint.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace {

// Uses just the 3 x 3 part of the matrix, so a direction is turned but not moved.
std::array<float, 3> Turn(const CMatrix& m, const float v[3])
{
    return { v[0] * m.m[0] + v[1] * m.m[3] + v[2] * m.m[6], v[0] * m.m[1] + v[1] * m.m[4] + v[2] * m.m[7],
        v[0] * m.m[2] + v[1] * m.m[5] + v[2] * m.m[8] };
}

// A point through a bone matrix of row vectors.
std::array<float, 3> ThroughBone(const float matrix[4][4], const float p[3], bool translate)
{
    std::array<float, 3> out {};
    for (int c = 0; c < 3; ++c) {
        // Row 3 holds the translation, which positions need and normals must not get.
        out[std::size_t(c)]
            = p[0] * matrix[0][c] + p[1] * matrix[1][c] + p[2] * matrix[2][c] + (translate ? matrix[3][c] : 0.0f);
    }
    return out;
}

} // namespace

float GrannyTipRadians(std::string_view modelName)
{
    // The digits count anywhere in the name, so one containing "190" also gets the quarter turn.
    return modelName.find("90") != std::string_view::npos ? std::numbers::pi_v<float> / 2 : std::numbers::pi_v<float>;
}

CMatrix GrannyModelMatrix(const SGrannyPlacement& placement)
{
    CMatrix matrix;
    matrix.MakeXRotation(placement.tipRadians);
    // The yaw is offset by half a turn: 0 degrees becomes pi and 90 becomes 1.5 pi. It is appended
    // before the translation, so the model turns about its own origin and not the world's.
    matrix.AppendYRotation((placement.yawDegrees + 180.0f) / 180.0f * std::numbers::pi_v<float>);
    const float at[3] = { placement.position[0], placement.position[1], placement.position[2] };
    matrix.AppendTranslation(at);
    return matrix;
}

int DrawGrannyModel(C3dGrannyModelRes& model, std::vector<plat::GrannyPnt332>& buffer, const CMatrix& view,
    const SGrannyPlacement& placement, IGrannyMeshHooks* hooks)
{
    if (!g_Renderer) {
        return 0;
    }
    const std::size_t vertices = std::size_t(model.GetMaxVertexBytes()) / sizeof(plat::GrannyPnt332);
    // The buffer grows but does not shrink here, so a caller that keeps it avoids a new allocation
    // for each draw.
    if (buffer.size() < vertices) {
        buffer.resize(vertices);
    }
    model.SetDeformBuffer(buffer.empty() ? nullptr : buffer.data());
    const CMatrix place = GrannyModelMatrix(placement);
    // The extra roll affects the normals alone; positions keep using the unrolled matrix.
    CMatrix light = place;
    if (placement.lightRollDegrees != 0) {
        light.AppendZRotation(placement.lightRollDegrees / 180.0f * std::numbers::pi_v<float>);
    }
    const int meshes = model.GetMeshCount();
    if (meshes > kMaxGrannyMeshes) {
        // One flag serves the whole program, so after the first such report no other model is
        // reported either.
        static bool reported = false;
        if (!reported) {
            std::fprintf(stderr, "A model has %d meshes; %d are drawn.\n", meshes, kMaxGrannyMeshes);
            reported = true;
        }
    }
    int drawn = 0;
    for (int mesh = 0; mesh < std::min(meshes, kMaxGrannyMeshes); ++mesh) {
        SGrannyMeshRenderData data;
        const plat::GrannyPnt332* source = model.GetMeshRenderData(mesh, data);
        if (!source || data.triangleCount <= 0 || !data.indices) {
            continue;
        }
        const auto count = std::uint32_t(data.triangleCount) * 3;
        // Indices come from the model file: one past the vertices the mesh has skips the mesh.
        const auto available = std::uint32_t(model.GetVertexCount(mesh));
        // An index outside the mesh's vertices would make the vertex loop read past the source
        // data.
        const bool inside = std::all_of(
            data.indices, data.indices + count, [available](std::uint16_t index) { return index < available; });
        if (!inside) {
            continue;
        }
        CTexture* texture = data.texture;
        if (hooks) {
            // Row 3 of the bone matrix is the bone's origin. The hook sees meshes that passed the
            // checks, and the mesh number still counts the skipped ones.
            const std::array<float, 3> origin { data.matrix[3][0], data.matrix[3][1], data.matrix[3][2] };
            if (CTexture* replaced = hooks->OnMesh(mesh, origin)) {
                texture = replaced;
            }
        }
        // The vertices are written out unindexed, three per triangle, so 10 triangles take 30.
        D3DTLVERTEX* out = g_Renderer->AllocVertices(count);
        if (!out) {
            // Leaves the loop but not the function, because the deform buffer must still be
            // detached below.
            break;
        }
        for (std::uint32_t k = 0; k < count; ++k) {
            const plat::GrannyPnt332& v = source[data.indices[k]];
            const std::array<float, 3> local = ThroughBone(data.matrix, v.position, true);
            const std::array<float, 3> world = place.Apply(local.data());
            g_Renderer->ProjectVertex(world.data(), view, out[k]);
            const std::array<float, 3> boneNormal = ThroughBone(data.matrix, v.normal, false);
            const std::array<float, 3> normal = Turn(light, boneNormal.data());
            const float dot = normal[0] * placement.lightDir[0] + normal[1] * placement.lightDir[1]
                + normal[2] * placement.lightDir[2];
            // A normal turned away from the light gets the base alone. With the default weight 128
            // and base 127, a dot of 0.5 gives 191, or 0xFFBFBFBF when opaque.
            const float intensity = std::clamp(dot, 0.0f, 1.0f) * placement.weight + placement.base;
            // A value with no integer result counts as 0, and the clamp keeps the level from
            // spilling into the neighbouring colour channel.
            const auto level = std::uint32_t(std::clamp(TruncToInt32(intensity).value_or(0), 0, 255));
            out[k].diffuse = std::uint32_t(placement.alpha) << 24 | level << 16 | level << 8 | level;
            out[k].u = v.uv[0];
            out[k].v = v.uv[1];
        }
        SRenderPrim* prim = g_Renderer->BorrowPolygonPrimitive();
        prim->vertices = out;
        prim->vertexCount = std::int32_t(count);
        prim->texture = texture;
        prim->indices = nullptr;
        prim->indexCount = 0;
        prim->primitiveType = kPrimTriangleList;
        // Blending is asked for just when the model is not fully opaque.
        g_Renderer->AddPrimitive(prim, placement.alpha == 255 ? 0u : std::uint32_t(kRenderBlend));
        ++drawn;
    }
    // The buffer belongs to the caller, who may resize or free it after the call, so the model
    // must not keep the pointer.
    model.SetDeformBuffer(nullptr);
    return drawn;
}
