/*
 * Reads the fixed start of a face record and empties or releases a mesh's arrays.
 */
#include "resource/modelmesh.h"

SMeshFace ReadMeshFace20(NByteReader& reader)
{
    SMeshFace face;
    for (std::uint16_t& index : face.vertex) {
        index = reader.ReadU16();
    }
    for (std::uint16_t& index : face.texCoord) {
        index = reader.ReadU16();
    }
    face.texture = reader.ReadU16();
    // Seven u16 values take 14 bytes, so this skip puts the flag at byte 16.
    reader.Skip(2);
    face.twoSided = reader.ReadI32();
    return face;
}

void SModelMesh::Init()
{
    vertices.clear();
    texCoords.clear();
    faces.clear();
    faceNormals.clear();
    cornerNormals.clear();
    for (auto& list : lists) {
        list.clear();
    }
    extra.clear();
}

void SModelMesh::Free()
{
    *this = SModelMesh {};
}
