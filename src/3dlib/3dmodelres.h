#pragma once

#include "resource/modelfile.h"
#include "resource/res.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class C3dNodeRes;

// The shared, read-only data of a 3-D model file: a forest of named nodes with meshes,
// textures and key tracks, and the model's volume boxes. C3dModelResV1 (".rsm") and
// C3dModelResV2 (".rsm2") load it; the world places instances of it, which read these fields.
// Loaded on the main thread or the world loader's thread under the resource manager's lock;
// once loaded it is only read.
class C3dModelRes : public CRes {
public:
    C3dModelRes();
    ~C3dModelRes() override;

    // Frees every node and box; the scalar fields and the file name stay.
    void Reset() override;

    // The first node in file order with this name, or null.
    const C3dNodeRes* FindNode(std::string_view name) const;
    void ForEachRootName(const std::function<void(const std::string&)>& callback) const;

    // The file's major version: the world places first- or second-generation instances by it.
    std::int32_t Version() const { return m_version; }
    const std::vector<std::unique_ptr<C3dNodeRes>>& Nodes() const { return m_nodes; }
    const std::vector<std::string>& RootNames() const { return m_rootNames; }
    // One mesh per distinct node name: the mesh of the last node of that name.
    const std::map<std::string, const SModelMesh*>& MeshByName() const { return m_meshByName; }
    const std::vector<SVolumeBox>& VolumeBoxes() const { return m_volumeBoxes; }
    const std::string& FileName() const { return m_fileName; }
    std::int32_t ShadeType() const { return m_shadeType; }
    std::uint8_t Alpha() const { return m_alpha; }
    const std::vector<std::string>& VideoNames() const { return m_videoNames; }
    // The animation length in frames.
    std::int32_t AnimLength() const { return m_animLength; }

protected:
    using ReadFn = ModelReadStatus (*)(std::span<const std::uint8_t>, SModelFile&);

    // Opens the file, reads it with `read` and builds the nodes with MakeNode. A missing file
    // or a corrupt one answers false without a box (the resource manager reports the name); a
    // file that is no model or of an unknown version shows its box.
    bool LoadModel(const std::string& fullName, ReadFn read);
    virtual std::unique_ptr<C3dNodeRes> MakeNode(SModelFileNode& node) = 0;
    // The fields a generation adds, from the file.
    virtual void TakeFileFields(const SModelFile&) { }

private:
    void LinkParents();

    std::int32_t m_version = 0;
    std::vector<std::unique_ptr<C3dNodeRes>> m_nodes;
    std::vector<std::string> m_rootNames;
    std::map<std::string, const SModelMesh*> m_meshByName;
    std::vector<SVolumeBox> m_volumeBoxes;
    std::string m_fileName;
    std::int32_t m_shadeType = 0;
    std::uint8_t m_alpha = 255;
    std::vector<std::string> m_videoNames;
    std::int32_t m_animLength = 0;
};
