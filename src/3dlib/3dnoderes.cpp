/*
 * Builds a node by moving names and mesh out of the file record, and holds one use of each listed
 * texture until destruction.
 */
#include "3dlib/3dnoderes.h"

#include "3dlib/modelnormals.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"

C3dNodeRes::C3dNodeRes(C3dModelRes& model, SModelFileNode& node, std::uint8_t alpha)
    : m_name(std::move(node.name))
    , m_parentName(std::move(node.parentName))
    , m_model(model)
    , m_mesh(std::move(node.mesh))
    , m_alpha(alpha)
{
    m_textures.reserve(node.textureNames.size());
    for (const std::string& name : node.textureNames) {
        CTexture* texture = g_TexMgr.GetTexture(name, false, false);
        texture->AddUse();
        m_textures.push_back(texture);
    }
    // Works on m_mesh, since the record's mesh has been moved from.
    BuildModelNormals(m_mesh);
}

C3dNodeRes::~C3dNodeRes()
{
    for (CTexture* texture : m_textures) {
        // Undoes the constructor's steps in reverse: the use first, then the manager's texture.
        texture->ReleaseUse();
        g_TexMgr.ReleaseTexture(texture);
    }
}
