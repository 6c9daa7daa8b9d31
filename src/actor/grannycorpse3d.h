#pragma once

#include "actor/grannydraw.h"
#include "world/gameobject.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class C3dGrannyModelRes;

// The corpse of a 3-D model actor: its model plays the death animation, opaque for 356 steps,
// then fades out and ends on its 602nd step. Made by the game mode, which then sets the
// position and the yaw. Owned by the world's object list; main thread only.
class CGrannyCorpse3d final : public CGameObject {
public:
    explicit CGrannyCorpse3d(std::string modelName);
    ~CGrannyCorpse3d() override;

    bool OnProcess() override;
    void Render(const CMatrix& viewMatrix) override;
    std::array<float, 3> Position() const override { return m_pos; }

    std::array<float, 3> m_pos {};
    C3dGrannyModelRes* m_modelRes = nullptr; // one reference held
    plat::GrannyModelInstance* m_modelInstance = nullptr; // its own, owned
    plat::GrannyControl* m_control = nullptr; // the death animation's; freed once it completed
    std::vector<plat::GrannyPnt332> m_meshBuffer;
    std::uint32_t m_clockMs = 0;
    float m_animTime = 0;
    std::int32_t m_frameCount = 0;
    float m_yaw = 0;
    std::uint8_t m_modelAlpha = 255;
    std::string m_modelName;
};
