#include "3dlib/modelnormals.h"

#include "resource/modelmesh.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec3 = std::array<float, 3>;

Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return { a[0] - b[0], a[1] - b[1], a[2] - b[2] };
}

Vec3 Cross(const Vec3& a, const Vec3& b)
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

bool SharesGroup(const std::vector<std::int32_t>& groups, std::int32_t group)
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

} // namespace

void BuildModelNormals(SModelMesh& mesh)
{
    const std::size_t faceCount = mesh.faces.size();
    const std::size_t vertexCount = mesh.vertices.size();
    mesh.faceNormals.assign(faceCount, {});
    mesh.cornerNormals.assign(faceCount * 3, {});
    for (std::size_t f = 0; f < faceCount; ++f) {
        const auto& v = mesh.faces[f].vertex;
        const Vec3& a = mesh.vertices[v[0]];
        const Vec3& b = mesh.vertices[v[1]];
        const Vec3& c = mesh.vertices[v[2]];
        mesh.faceNormals[f] = Normalised(Cross(Sub(b, c), Sub(a, c)));
    }

    // The faces of each vertex, as one array cut by offsets: a corner looks only at its
    // neighbours, so a large model costs its faces times their neighbours, not faces squared.
    std::vector<std::uint32_t> offsets(vertexCount + 1, 0);
    for (const SMeshFace& face : mesh.faces) {
        for (const std::uint16_t vertex : face.vertex) {
            ++offsets[vertex + 1];
        }
    }
    for (std::size_t i = 0; i < vertexCount; ++i) {
        offsets[i + 1] += offsets[i];
    }
    std::vector<std::uint32_t> facesOfVertex(offsets[vertexCount]);
    std::vector<std::uint32_t> fill(offsets.begin(), offsets.end() - 1);
    for (std::size_t f = 0; f < faceCount; ++f) {
        for (const std::uint16_t vertex : mesh.faces[f].vertex) {
            facesOfVertex[fill[vertex]++] = static_cast<std::uint32_t>(f);
        }
    }

    for (std::size_t f = 0; f < faceCount; ++f) {
        const SMeshFace& face = mesh.faces[f];
        for (int corner = 0; corner < 3; ++corner) {
            const std::uint16_t vertex = face.vertex[corner];
            Vec3 sum {};
            for (std::uint32_t i = offsets[vertex]; i < offsets[vertex + 1]; ++i) {
                const std::uint32_t g = facesOfVertex[i];
                for (const std::int32_t group : face.smoothingGroups) {
                    if (SharesGroup(mesh.faces[g].smoothingGroups, group)) {
                        for (int k = 0; k < 3; ++k) {
                            sum[k] += mesh.faceNormals[g][k];
                        }
                    }
                }
            }
            const Vec3 normal = Normalised(sum);
            mesh.cornerNormals[f * 3 + corner] = normal == Vec3 {} ? mesh.faceNormals[f] : normal;
        }
    }
}
