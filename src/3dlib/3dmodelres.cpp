/*
 * Turns a parsed model file into a tree of nodes. LoadModel hands the file's bytes to the
 * generation's reader, copies the scalar fields, has the derived class build each node, and links
 * parents once all nodes exist. m_nodes owns the nodes; the mesh map and the parent and child
 * links are bare pointers into them.
 */
#include "3dlib/3dmodelres.h"

#include "3dlib/3dnoderes.h"
#include "appbase/errormsg.h"
#include "resource/file.h"
#include "resource/nodeparents.h"

C3dModelRes::C3dModelRes() = default;

C3dModelRes::~C3dModelRes()
{
    Reset();
}

void C3dModelRes::Reset()
{
    // The map points at meshes inside the nodes, so it is emptied before they are freed.
    m_meshByName.clear();
    m_nodes.clear();
    m_rootNames.clear();
    m_volumeBoxes.clear();
    m_videoNames.clear();
}

const C3dNodeRes* C3dModelRes::FindNode(std::string_view name) const
{
    for (const auto& node : m_nodes) {
        if (node->Name() == name) {
            return node.get();
        }
    }
    return nullptr;
}

void C3dModelRes::ForEachRootName(const std::function<void(const std::string&)>& callback) const
{
    for (const std::string& name : m_rootNames) {
        callback(name);
    }
}

bool C3dModelRes::LoadModel(const std::string& fullName, ReadFn read)
{
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        return false;
    }
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Advance(size);
    SModelFile model;
    // A null result from Advance becomes an empty span, so the reader never gets a null pointer
    // with a nonzero size.
    const ModelReadStatus status = read(std::span<const std::uint8_t>(bytes, bytes ? size : 0), model);
    switch (status) {
    case ModelReadStatus::Ok:
        break;
    case ModelReadStatus::NotModel:
        ErrorMsg("모델파일이 아닙니다. 형식을 다시한번 확인해주세요.");
        return false;
    case ModelReadStatus::UnsupportedVersion:
        ErrorMsg("지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다");
        return false;
    case ModelReadStatus::Corrupt:
        return false;
    }

    // Set before the nodes are built, because C3dModelResV1::MakeNode reads Alpha() for each one.
    m_version = model.version;
    m_animLength = model.animLength;
    m_shadeType = model.shadeType;
    m_alpha = model.alpha;
    TakeFileFields(model);
    m_nodes.reserve(model.nodes.size());
    for (SModelFileNode& record : model.nodes) {
        std::unique_ptr<C3dNodeRes> node = MakeNode(record);
        // The record's name has been moved into the node, so the key comes from there. With two
        // nodes "a", the second mesh replaces the first here, while FindNode returns the first
        // node.
        m_meshByName[node->Name()] = &node->Mesh();
        m_nodes.push_back(std::move(node));
    }
    LinkParents();
    m_rootNames = std::move(model.rootNames);
    m_volumeBoxes = std::move(model.volumeBoxes);
    m_videoNames = std::move(model.videoNames);
    m_fileName = fullName;
    return true;
}

void C3dModelRes::LinkParents()
{
    LinkNodeParents(
        m_nodes, [](const C3dNodeRes& node) -> const std::string& { return node.m_name; },
        [](const C3dNodeRes& node) -> const std::string& { return node.m_parentName; },
        [](C3dNodeRes& child, C3dNodeRes& parent) {
            child.m_parent = &parent;
            parent.m_children.push_back(&child);
        });
}
