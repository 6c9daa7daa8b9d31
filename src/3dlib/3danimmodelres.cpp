/*
 * Turns an animated model file into linked nodes that hold counted textures. Load parses the whole
 * file, moves each record into a node of its own, links the nodes by name and keeps the remaining
 * data as the header. Reset, which the destructor also runs, gives the textures back before it
 * drops the nodes.
 */
#include "3dlib/3danimmodelres.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "appbase/errormsg.h"
#include "resource/file.h"
#include "resource/nodeparents.h"

C3dAnimModelRes::~C3dAnimModelRes()
{
    Reset();
}

bool C3dAnimModelRes::Load(const std::string& fullName)
{
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        return false;
    }
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Advance(size);
    SAnimModelFile model;
    // A null pointer from Advance becomes an empty span, so the parser never receives a size
    // without data.
    if (!ReadAnimModel(std::span<const std::uint8_t>(bytes, bytes ? size : 0), model)) {
        ErrorMsg("data corrupt");
        return false;
    }

    // Every texture of the table is loaded, used by a node or not.
    for (const std::string& name : model.textureNames) {
        g_TexMgr.GetTexture(name, false, false);
    }
    m_nodes.reserve(model.nodes.size());
    for (SAnimModelFileNode& record : model.nodes) {
        auto node = std::make_unique<SAnimNode>();
        for (const std::uint32_t index : record.textureIndexes) {
            CTexture* texture = g_TexMgr.GetTexture(model.textureNames[index], false, false);
            // One use is taken per entry in a node's list, even for a repeated texture; Reset
            // releases one per entry to match.
            texture->AddUse();
            node->textures.push_back(texture);
        }
        // Sized before the move below, which takes the faces out of the record.
        node->faceNormals.assign(record.faces.size(), {});
        node->data = std::move(record);
        m_nodes.push_back(std::move(node));
    }
    LinkParents();
    m_rootNames.push_back(model.rootName);
    // The records were moved from, so the emptied shells are dropped before the rest becomes the
    // header.
    model.nodes.clear();
    m_header = std::move(model);
    return true;
}

void C3dAnimModelRes::Reset()
{
    m_frameCache.clear();
    for (const auto& node : m_nodes) {
        for (CTexture* texture : node->textures) {
            texture->ReleaseUse();
            g_TexMgr.ReleaseTexture(texture);
        }
    }
    m_nodes.clear();
}

void C3dAnimModelRes::LinkParents()
{
    LinkNodeParents(
        m_nodes, [](const SAnimNode& node) -> const std::string& { return node.data.name; },
        [](const SAnimNode& node) -> const std::string& { return node.data.parentName; },
        [](SAnimNode& child, SAnimNode& parent) {
            child.parent = &parent;
            parent.children.push_back(&child);
        });
}
