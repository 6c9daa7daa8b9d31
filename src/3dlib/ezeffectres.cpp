/*
 * Reads an effect file into m_file and lends out its layers' textures. Load sizes m_textures to
 * match the layers, Fetch fills a slot when it is first asked for, and Reset gives the held
 * textures back and empties both.
 */
#include "3dlib/ezeffectres.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "resource/errorbox.h"
#include "resource/file.h"

CEZeffectRes::~CEZeffectRes()
{
    Reset();
}

// The clone is empty, with no layers or textures, until its own Load succeeds.
std::unique_ptr<CRes> CEZeffectRes::Clone() const
{
    return std::make_unique<CEZeffectRes>();
}

bool CEZeffectRes::Load(const std::string& fullName)
{
    // Clearing first gives back the textures of an earlier load and leaves the resource empty on
    // each failure path below.
    Reset();
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        ShowErrorBox("Str::Cannot find File : " + fullName);
        return false;
    }
    const std::uint8_t* bytes = file.Advance(file.GetSize());
    SStrReadResult read = ReadStrFile({ bytes, bytes ? file.GetSize() : 0 });
    if (!read.file) {
        if (read.error == StrError::BadVersion) {
            ShowErrorBox("LoadAniClip: Version is incorrect");
        }
        return false;
    }
    m_file = std::move(*read.file);
    // One array per layer, all slots null. Fetch checks a layer only against m_file, so the two
    // vectors must keep the same length.
    m_textures.assign(m_file.layers.size(), {});
    return true;
}

void CEZeffectRes::Reset()
{
    // The manager resets a resource before deleting it; the uses the layers hold go back here,
    // or those textures could never be unloaded.
    for (auto& slots : m_textures) {
        for (CTexture* texture : slots) {
            if (texture) {
                // Undoes the AddUse made in Fetch before the texture goes back to the manager.
                texture->ReleaseUse();
                g_TexMgr.ReleaseTexture(texture);
            }
        }
    }
    m_textures.clear();
    m_file = SStrFile {};
}

const SStrLayer* CEZeffectRes::GetLayer(int layer) const
{
    if (layer < 0 || std::size_t(layer) >= m_file.layers.size()) {
        return nullptr;
    }
    return &m_file.layers[std::size_t(layer)];
}

std::string_view CEZeffectRes::GetTextureName(int layer, int index) const
{
    const SStrLayer* found = GetLayer(layer);
    if (!found || index < 0 || std::size_t(index) >= SStrFile::kMaxTextures) {
        return {};
    }
    if (std::size_t(index) >= found->textureNames.size()) {
        return kUnusedSlotName;
    }
    return found->textureNames[std::size_t(index)];
}

CTexture* CEZeffectRes::GetTexture(int layer, int index)
{
    return Fetch(layer, index, {});
}

CTexture* CEZeffectRes::GetTextureIn(int layer, int index, std::string_view subFolder)
{
    return Fetch(layer, index, subFolder);
}

CTexture* CEZeffectRes::Fetch(int layer, int index, std::string_view subFolder)
{
    const SStrLayer* found = GetLayer(layer);
    if (!found || index < 0 || std::size_t(index) >= found->textureNames.size()) {
        return &CTexture::Default();
    }
    // The slot is known by layer and index alone, so subFolder counts only on the first fetch;
    // later calls return the held texture whatever folder they name.
    CTexture*& held = m_textures[std::size_t(layer)][std::size_t(index)];
    if (!held) {
        const std::string& textureName = found->textureNames[std::size_t(index)];
        std::string name = "effect\\";
        name += subFolder;
        name += textureName;
        // Only the texture's own name is searched for a dot: "fire" in subfolder "a\" becomes
        // "effect\a\fire.bmp".
        if (textureName.find('.') == std::string::npos) {
            name += ".bmp";
        }
        held = g_TexMgr.GetTexture(name, false, false);
        held->AddUse();
    }
    return held;
}
