#include "3dlib/modelnormals.h"

#include "resource/modelmesh.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec3 = std::array<float, 3>;

Vec3 Difference(const Vec3& a, const Vec3& b)
{
    return { a[0] - b[0], a[1] - b[1], a[2] - b[2] };
}

Vec3 CrossProduct(const Vec3& a, const Vec3& b)
{
    return { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
}

// The unit vector of v, or zero for a vector too short to have a direction.
Vec3 Normalised(const Vec3& v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 1e-12f)) {
        return {};
    }
    return { v[0] / length, v[1] / length, v[2] / length };
}

// The summed normal of the faces around one vertex that hold one smoothing group.
struct SGroupSum {
    std::uint32_t vertex;
    std::int32_t group;
    Vec3 sum;
};

bool ByVertexAndGroup(const SGroupSum& a, const SGroupSum& b)
{
    return a.vertex != b.vertex ? a.vertex < b.vertex : a.group < b.group;
}

} // namespace

void BuildModelNormals(SModelMesh& mesh)
{
    const std::size_t faceCount = mesh.faces.size();
    mesh.faceNormals.assign(faceCount, {});
    mesh.cornerNormals.assign(faceCount * 3, {});
    for (std::size_t f = 0; f < faceCount; ++f) {
        const auto& v = mesh.faces[f].vertex;
        const Vec3& a = mesh.vertices[v[0]];
        const Vec3& b = mesh.vertices[v[1]];
        const Vec3& c = mesh.vertices[v[2]];
        mesh.faceNormals[f] = Normalised(CrossProduct(Difference(b, c), Difference(a, c)));
    }

    // A corner's sum is, for each group of its face, the normals of the faces around its
    // vertex that hold that group. Summing those once per (vertex, group) keeps the cost at
    // the faces' corners times their groups, whatever the valence: a file with thousands of
    // faces on one vertex must not take seconds.
    std::vector<SGroupSum> sums;
    for (std::size_t f = 0; f < faceCount; ++f) {
        const SMeshFace& face = mesh.faces[f];
        std::vector<std::int32_t> groups = face.smoothingGroups;
        std::sort(groups.begin(), groups.end());
        groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
        for (const std::uint16_t vertex : face.vertex) {
            for (const std::int32_t group : groups) {
                sums.push_back({ vertex, group, mesh.faceNormals[f] });
            }
        }
    }
    std::sort(sums.begin(), sums.end(), ByVertexAndGroup);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        if (kept > 0 && sums[kept - 1].vertex == sums[i].vertex && sums[kept - 1].group == sums[i].group) {
            for (int k = 0; k < 3; ++k) {
                sums[kept - 1].sum[k] += sums[i].sum[k];
            }
        } else {
            sums[kept++] = sums[i];
        }
    }
    sums.resize(kept);

    for (std::size_t f = 0; f < faceCount; ++f) {
        const SMeshFace& face = mesh.faces[f];
        for (int corner = 0; corner < 3; ++corner) {
            Vec3 sum {};
            for (const std::int32_t group : face.smoothingGroups) {
                const SGroupSum key { face.vertex[corner], group, {} };
                const auto found = std::lower_bound(sums.begin(), sums.end(), key, ByVertexAndGroup);
                for (int k = 0; k < 3; ++k) {
                    sum[k] += found->sum[k]; // the face's own entry is always there
                }
            }
            const Vec3 normal = Normalised(sum);
            mesh.cornerNormals[f * 3 + corner] = normal == Vec3 {} ? mesh.faceNormals[f] : normal;
        }
    }
}
