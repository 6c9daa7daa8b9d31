#pragma once

// Internal to the OpenGL device: shared by its source files and by the tests that make the
// device on their own offscreen window. Includes no SDL or OpenGL header.

#include "platform/device3d.h"

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Window;

namespace plat {

class DeviceStates;

// Makes the OpenGL 3.3 core device on an SDL window made with SDL_WINDOW_OPENGL: creates the
// context (current on the calling thread from then on) and a width x height back buffer.
// Null, with the reason in `error`, on failure.
std::unique_ptr<Device3D> CreateGlDevice3D(SDL_Window* window, int width, int height, std::string* error);

// What the fragment shader of a draw depends on. Each distinct key is one generated program.
struct GlStageKey {
    std::uint8_t colorOp = 0, colorArg1 = 0, colorArg2 = 0;
    std::uint8_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    std::uint8_t texCoordIndex = 0;
    bool opaqueTexels = false; // Rgb565Keyed texture: its texels count as opaque
    bool keyDiscard = false; // ... and its key texels are not drawn
    auto operator<=>(const GlStageKey&) const = default;
};
struct GlShaderKey {
    std::array<GlStageKey, kTextureStages> stages {};
    std::uint8_t alphaFunc = 0; // CompareFunc; 0 when the alpha test is off
    bool fog = false;
    auto operator<=>(const GlShaderKey&) const = default;
};

// What the shader of a draw needs to know of the texture bound to a stage.
struct GlStageTexture {
    bool bound = false;
    bool keyed = false; // a Rgb565Keyed texture
};

// The key for the current states and bound textures. A stage after the first with no texture
// bound ends the blending there, as a disabled stage does: the engine leaves the second stage
// in its lightmap operation between lightmap draws, and that must not tint plain draws.
GlShaderKey MakeShaderKey(const DeviceStates& states, const std::array<GlStageTexture, kTextureStages>& textures);

// GLSL 3.30 sources. The vertex shader turns (x, y, z, rhw) back into the clip position
// (x'w, y'w, z'w, w) with w = 1 / rhw, so that the division gives the pixel and depth while
// colours and texture coordinates stay perspective-correct.
std::string GlVertexShaderSource();
std::string GlFragmentShaderSource(const GlShaderKey& key);

// Generated programs, made on first use and kept. Needs the device's context.
class GlProgramCache {
public:
    struct Program {
        std::uint32_t name = 0;
        int alphaRefLocation = -1;
        int fogColorLocation = -1;
        int targetLocation = -1; // the size of the target drawn into
    };

    GlProgramCache(int targetWidth, int targetHeight);
    ~GlProgramCache();
    GlProgramCache(const GlProgramCache&) = delete;
    GlProgramCache& operator=(const GlProgramCache&) = delete;

    // The program of a key; name 0 when it does not compile (logged once).
    const Program& Get(const GlShaderKey& key);
    std::size_t Size() const { return m_programs.size(); }

private:
    std::uint32_t m_vertexShader = 0;
    int m_targetWidth, m_targetHeight;
    std::map<GlShaderKey, Program> m_programs;
};

// Copies a texture's changed rectangles to its GL texture (made on the first call) through
// texture unit `scratchUnit`. Needs the device's context.
void SyncGlTexture(DeviceTexture& texture, int scratchUnit);
void DeleteGlTexture(std::uint32_t name);

} // namespace plat
