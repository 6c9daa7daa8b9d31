/*
 * Computes flat face normals and smoothed corner normals for a mesh held in flat float arrays.
 * ComputeNormals first checks the indices, then works in two passes: the corner pass reads the
 * unit face normals that the face pass has just written. A temporary table from vertex to faces
 * lets each corner visit only the faces around its vertex.
 */
#include "3dlib/nodemesh.h"
#include "3dlib/floatmath.h"

#include <algorithm>

namespace {

void NormalizeInPlace(float* v)
{
    const float length = SqrtF(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is, since dividing by its length would give NaN.
    if (length > 0.0f) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

bool SharesGroup(const SMeshFace& face, std::uint32_t group)
{
    return std::find(face.smoothingGroups.begin(), face.smoothingGroups.end(), group) != face.smoothingGroups.end();
}

} // namespace

void CNodeMesh::Init()
{
    Free();
}

void CNodeMesh::Free()
{
    vertices.clear();
    faces.clear();
    faceNormals.clear();
    cornerNormals.clear();
}

bool CNodeMesh::ComputeNormals()
{
    // Whole vertices only: 10 floats give 3 vertices, and the odd float is never reached. The
    // check runs before the first write, so a false return leaves earlier normals as they were.
    const std::size_t vertexCount = vertices.size() / 3;
    for (const SMeshFace& face : faces) {
        for (std::uint16_t index : face.vertex) {
            if (index >= vertexCount) {
                return false;
            }
        }
    }
    faceNormals.assign(faces.size() * 3, 0.0f);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const float* p0 = &vertices[faces[f].vertex[0] * 3u];
        const float* p1 = &vertices[faces[f].vertex[1] * 3u];
        const float* p2 = &vertices[faces[f].vertex[2] * 3u];
        // With p0 = (1,0,0), p1 = (0,1,0) and p2 at the origin, a = (0,1,0) and b = (1,0,0), so n
        // = (0,0,-1).
        const float a[3] = { p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2] };
        const float b[3] = { p0[0] - p2[0], p0[1] - p2[1], p0[2] - p2[2] };
        float* n = &faceNormals[f * 3];
        n[0] = a[1] * b[2] - a[2] * b[1];
        n[1] = a[2] * b[0] - a[0] * b[2];
        n[2] = a[0] * b[1] - a[1] * b[0];
        NormalizeInPlace(n);
    }

    std::vector<std::vector<std::size_t>> facesOfVertex(vertexCount);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        // A face that names a vertex twice is listed twice there, which adds nothing because its
        // normal is zero.
        for (std::uint16_t index : faces[f].vertex) {
            facesOfVertex[index].push_back(f);
        }
    }

    cornerNormals.assign(faces.size() * 9, 0.0f);
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (int corner = 0; corner < 3; ++corner) {
            float* n = &cornerNormals[f * 9 + std::size_t(corner) * 3];
            for (std::size_t g : facesOfVertex[faces[f].vertex[corner]]) {
                // Groups weight the sum: for a face with groups 1 and 2, a neighbour with both
                // adds its normal twice, and one with only group 2 adds it once.
                for (std::uint32_t group : faces[f].smoothingGroups) {
                    if (SharesGroup(faces[g], group)) {
                        n[0] += faceNormals[g * 3];
                        n[1] += faceNormals[g * 3 + 1];
                        n[2] += faceNormals[g * 3 + 2];
                    }
                }
            }
            NormalizeInPlace(n);
        }
    }
    return true;
}
