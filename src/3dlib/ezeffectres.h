#pragma once

#include "resource/res.h"
#include "resource/strfile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CTexture;

// An effect animation (".str", folder "texture\effect\"): layers of key frames that the effect
// player steps and draws as textured quads. The resource hands out each layer's textures,
// fetched from the texture manager on first use and held (one use each) until the resource is
// reset or deleted. Loaded under the resource manager's lock; the textures are asked for by the
// effect player on the main thread.
class CEZeffectRes : public CRes {
public:
    // The name every texture slot past a layer's texture count stands for.
    static constexpr std::string_view kUnusedSlotName = "1.bmp";

    CEZeffectRes() = default;
    ~CEZeffectRes() override;

    std::unique_ptr<CRes> Clone() const override;
    // Shows "Str::Cannot find File : <name>" for a missing file and "LoadAniClip: Version is
    // incorrect" for another version; a file whose counts pass the fixed limits (60 layers,
    // 110 textures a layer) or the file's end is refused without a box. The resource is
    // cleared on every failure.
    bool Load(const std::string& fullName) override;
    // Gives back every texture a layer holds, then clears the resource.
    void Reset() override;

    // The texture of a layer's slot: the default texture for a slot at or past the layer's
    // texture count (and for a layer or slot outside the file); otherwise the texture of
    // "effect\" + the name (".bmp" added when the name has no "."), fetched and held on first
    // use. Never null.
    CTexture* GetTexture(int layer, int index);
    // The same with "effect\" + subFolder + the name.
    CTexture* GetTextureIn(int layer, int index, std::string_view subFolder);

    // The name of a layer's slot; kUnusedSlotName past the texture count, empty outside.
    std::string_view GetTextureName(int layer, int index) const;

    std::int32_t GetFrameCount() const { return m_file.frameCount; }
    std::int32_t GetHeaderValue() const { return m_file.headerValue; }
    int GetLayerCount() const { return int(m_file.layers.size()); }
    const SStrFile& File() const { return m_file; }
    // Null for a layer outside the file.
    const SStrLayer* GetLayer(int layer) const;

private:
    CTexture* Fetch(int layer, int index, std::string_view subFolder);

    SStrFile m_file;
    // Per layer, the texture held for each name slot (null until first use).
    std::vector<std::array<CTexture*, SStrFile::kMaxTextures>> m_textures;
};
