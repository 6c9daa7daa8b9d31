#pragma once

#include <cstdint>
#include <vector>

// The mesh of a model node as the normal computation needs it: vertex positions and faces of
// three vertex indices, each face with its smoothing-group numbers. Filled by the model
// reader, which owns it with the node.
struct SMeshFace {
    std::uint16_t vertex[3] {};
    std::vector<std::uint32_t> smoothingGroups;
};

class CNodeMesh {
public:
    std::vector<float> vertices; // three floats per vertex
    std::vector<SMeshFace> faces;
    std::vector<float> faceNormals; // three floats per face
    std::vector<float> cornerNormals; // three floats per corner, three corners per face

    // Empties the mesh (both are the same: the arrays own their memory).
    void Init();
    void Free();

    // Fills the face normals ((p1 - p2) x (p0 - p2), unit length) and the smoothed corner
    // normals: a corner sums the normals of every face at its vertex that shares one of its
    // face's smoothing groups, once per shared group, itself included. A degenerate face or a
    // face without any group keeps a zero normal rather than a NaN. False, and nothing filled,
    // when a face names a vertex the mesh does not have.
    bool ComputeNormals();
};
