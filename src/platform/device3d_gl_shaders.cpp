/*
 * Turns fixed-function style texture stage, alpha test and fog settings into GLSL programs. The
 * current states and bound textures are reduced to a key, the key alone determines the fragment
 * source text, and the program cache compiles and links that text the first time the key is asked
 * for. One vertex shader, compiled when the cache is constructed, is shared by the programs.
 * Building the key and the source text makes no GL calls, while constructing, using and destroying
 * the cache needs the context to be current.
 */
#include "platform/device3d_gl.h"
#include "platform/devicestates.h"

// Must come before the include: glcorearb.h declares the gl* functions themselves, not only their
// pointer types, when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdio>
#include <string>

namespace plat {

namespace {

std::string Num(int value)
{
    return std::to_string(value);
}

// Builds the GLSL vec4 for one stage argument. The low four bits pick the source and the flag bits
// wrap it, alpha replication first and complement second, so a texture argument with both flags at
// stage 1 gives "(vec4(1.0) - vec4(t1.a))". The outer parentheses matter because OpExpr appends
// ".rgb" or ".a" to the result.
std::string ArgExpr(std::uint8_t arg, int stage)
{
    std::string expr;
    switch (arg & 0x0F) {
    case kArgDiffuse:
        expr = "vDiffuse";
        break;
    case kArgTexture:
        expr = "t" + Num(stage);
        break;
    default:
        expr = "cur";
        break;
    }
    if (arg & kArgAlphaReplicate) {
        expr = "vec4(" + expr + ".a)";
    }
    if (arg & kArgComplement) {
        expr = "(vec4(1.0) - " + expr + ")";
    }
    return expr;
}

// Ops other than the two selects count as reading both arguments.
bool UsesArg1(std::uint8_t op)
{
    return op != std::uint8_t(TextureOp::SelectArg2);
}
bool UsesArg2(std::uint8_t op)
{
    return op != std::uint8_t(TextureOp::SelectArg1);
}

// Tells whether the stage's generated code mentions its texel variable tN. It has to agree with
// ArgExpr and OpExpr, since the variable is declared only when this is true and a missed use would
// leave an undeclared name in the shader. BlendTextureAlpha reads the texel's alpha whatever its
// arguments are.
bool StageSamples(const GlStageKey& stage)
{
    auto isTexture = [](std::uint8_t arg) { return (arg & 0x0F) == kArgTexture; };
    auto opSamples = [&](std::uint8_t op, std::uint8_t arg1, std::uint8_t arg2) {
        return op == std::uint8_t(TextureOp::BlendTextureAlpha) || (UsesArg1(op) && isTexture(arg1))
            || (UsesArg2(op) && isTexture(arg2));
    };
    return opSamples(stage.colorOp, stage.colorArg1, stage.colorArg2)
        || (stage.alphaOp != std::uint8_t(TextureOp::Disable)
            && opSamples(stage.alphaOp, stage.alphaArg1, stage.alphaArg2));
}

// One stage operation on the components `part` (".rgb" or ".a") of its two arguments.
std::string OpExpr(std::uint8_t op, const std::string& arg1, const std::string& arg2, int stage, const char* part)
{
    const std::string a = arg1 + part;
    const std::string b = arg2 + part;
    switch (static_cast<TextureOp>(op)) {
    case TextureOp::SelectArg1:
        return a;
    case TextureOp::SelectArg2:
        return b;
    case TextureOp::Modulate:
        return a + " * " + b;
    case TextureOp::Modulate2x:
        return "2.0 * " + a + " * " + b;
    case TextureOp::Add:
        return a + " + " + b;
    case TextureOp::AddSigned:
        return a + " + " + b + " - 0.5";
    case TextureOp::BlendDiffuseAlpha:
        // mix() returns its first operand at weight 0, so argument 1 shows fully where the diffuse
        // alpha is 1 and argument 2 where it is 0.
        return "mix(" + b + ", " + a + ", vDiffuse.a)";
    case TextureOp::BlendTextureAlpha:
        return "mix(" + b + ", " + a + ", t" + Num(stage) + ".a)";
    case TextureOp::ModulateAlphaAddColor:
        // Takes arg1 without the component suffix, because the factor is its alpha even when the
        // rgb part is being computed.
        return a + " + " + arg1 + ".a * " + b;
    case TextureOp::Disable:
        break;
    }
    return a;
}

// Null means that no comparison can pass, and the caller then emits an unconditional discard.
// MakeShaderKey stores 0 instead of Always, so a key made there does not bring Always here.
const char* CompareOp(std::uint8_t func)
{
    switch (static_cast<CompareFunc>(func)) {
    case CompareFunc::Never:
        return nullptr;
    case CompareFunc::Less:
        return "<";
    case CompareFunc::Equal:
        return "==";
    case CompareFunc::LessEqual:
        return "<=";
    case CompareFunc::Greater:
        return ">";
    case CompareFunc::NotEqual:
        return "!=";
    case CompareFunc::GreaterEqual:
    case CompareFunc::Always:
        break;
    }
    return ">=";
}

} // namespace

GlShaderKey MakeShaderKey(const DeviceStates& states, const std::array<GlStageTexture, kTextureStages>& textures)
{
    GlShaderKey key;
    const bool colorKey = states.Render(RenderState::ColorKeyEnable) != 0;
    for (int s = 0; s < kTextureStages; ++s) {
        GlStageKey& stage = key.stages[s];
        auto get = [&](StageState state) { return std::uint8_t(states.Stage(s, state)); };
        stage.colorOp = get(StageState::ColorOp);
        if (s > 0 && !textures[s].bound) {
            stage.colorOp = std::uint8_t(TextureOp::Disable);
        }
        // Stopping here leaves the remaining fields and later stages at zero, so states that
        // differ only in ignored settings share one key and one program. With stage 1 unbound,
        // stages[1] holds just Disable and stages[2] is all zero.
        if (stage.colorOp == std::uint8_t(TextureOp::Disable)) {
            break;
        }
        stage.colorArg1 = get(StageState::ColorArg1);
        stage.colorArg2 = get(StageState::ColorArg2);
        stage.alphaOp = get(StageState::AlphaOp);
        // A disabled alpha op passes the previous alpha through, so its arguments are left out of
        // the key.
        if (stage.alphaOp != std::uint8_t(TextureOp::Disable)) {
            stage.alphaArg1 = get(StageState::AlphaArg1);
            stage.alphaArg2 = get(StageState::AlphaArg2);
        }
        stage.texCoordIndex = get(StageState::TexCoordIndex);
        stage.opaqueTexels = textures[s].keyed;
        stage.keyDiscard = textures[s].keyed && colorKey;
    }
    const auto alphaFunc = std::uint8_t(states.Render(RenderState::AlphaFunc));
    // Always passes like a disabled test, so both give 0 and need no separate program.
    if (states.Render(RenderState::AlphaTestEnable) && alphaFunc != std::uint8_t(CompareFunc::Always)) {
        key.alphaFunc = alphaFunc;
    }
    key.fog = states.Render(RenderState::FogEnable) != 0;
    return key;
}

std::string GlVertexShaderSource()
{
    // Adding 0.5 puts a whole coordinate at a pixel centre: with a 640-wide target, x = 0 becomes
    // 1/640 - 1, the middle of the first column. Depth goes from 0..1 to -1..1. Multiplying by w
    // cancels the later perspective division, and the max() keeps an rhw of zero from dividing by
    // zero.
    return R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aUV0;
layout(location = 4) in vec2 aUV1;
uniform vec2 uTarget;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vUV0;
out vec2 vUV1;
void main()
{
    // Pixel centres sit at whole coordinates; row 0 of the target is the top of the screen.
    float w = 1.0 / max(aPos.w, 1e-20);
    vec3 ndc = vec3((aPos.x + 0.5) * 2.0 / uTarget.x - 1.0, (aPos.y + 0.5) * 2.0 / uTarget.y - 1.0,
        aPos.z * 2.0 - 1.0);
    gl_Position = vec4(ndc * w, w);
    vDiffuse = aDiffuse;
    vSpecular = aSpecular;
    vUV0 = aUV0;
    vUV1 = aUV1;
}
)";
}

std::string GlFragmentShaderSource(const GlShaderKey& key)
{
    std::string src = "#version 330 core\n"
                      "in vec4 vDiffuse;\nin vec4 vSpecular;\nin vec2 vUV0;\nin vec2 vUV1;\n"
                      "uniform sampler2D uTex0;\nuniform sampler2D uTex1;\nuniform sampler2D uTex2;\n"
                      "uniform float uAlphaRef;\nuniform vec3 uFogColor;\n"
                      "out vec4 fragColor;\n"
                      "void main()\n{\n    vec4 cur = vDiffuse;\n";
    for (int s = 0; s < kTextureStages; ++s) {
        const GlStageKey& stage = key.stages[s];
        // Zero is what MakeShaderKey leaves in stages after the last active one.
        if (stage.colorOp == std::uint8_t(TextureOp::Disable) || stage.colorOp == 0) {
            break;
        }
        const std::string t = "t" + Num(s);
        if (StageSamples(stage)) {
            src += "    vec4 " + t + " = texture(uTex" + Num(s) + ", vUV" + Num(stage.texCoordIndex) + ");\n";
            // The key test has to read the sampled alpha before the next step overwrites it with
            // 1.0. A stage that never samples its texture discards nothing.
            if (stage.keyDiscard) {
                src += "    if (" + t + ".a < 0.5) discard;\n";
            }
            if (stage.opaqueTexels) {
                src += "    " + t + ".a = 1.0;\n";
            }
        }
        const std::string c1 = ArgExpr(stage.colorArg1, s);
        const std::string c2 = ArgExpr(stage.colorArg2, s);
        // The colour goes into its own variable first, so the alpha expression below still reads
        // the previous stage's cur. Clamping at each stage stops an overbright result, such as 2.0
        // * 0.8 * 0.8 = 1.28, from carrying into the next one.
        src += "    vec3 c" + Num(s) + " = clamp(" + OpExpr(stage.colorOp, c1, c2, s, ".rgb") + ", 0.0, 1.0);\n";
        std::string alpha = "cur.a";
        if (stage.alphaOp != std::uint8_t(TextureOp::Disable)) {
            const std::string a1 = ArgExpr(stage.alphaArg1, s);
            const std::string a2 = ArgExpr(stage.alphaArg2, s);
            alpha = "clamp(" + OpExpr(stage.alphaOp, a1, a2, s, ".a") + ", 0.0, 1.0)";
        }
        src += "    cur = vec4(c" + Num(s) + ", " + alpha + ");\n";
    }
    if (key.alphaFunc != 0) {
        if (const char* op = CompareOp(key.alphaFunc)) {
            // Alpha is compared as a rounded 0..255 value, so uAlphaRef must be on that scale: an
            // alpha of 0.5 becomes floor(128.0) = 128. Whole numbers also make == and !=
            // dependable.
            src += "    if (!(floor(cur.a * 255.0 + 0.5) " + std::string(op) + " uAlphaRef)) discard;\n";
        } else {
            src += "    discard;\n";
        }
    }
    if (key.fog) {
        // A specular alpha of 1 keeps the colour unfogged and 0 gives pure fog colour. Alpha is
        // left as it was.
        src += "    cur.rgb = mix(uFogColor, cur.rgb, vSpecular.a);\n";
    }
    src += "    fragColor = cur;\n}\n";
    return src;
}

namespace {

// Returns a shader name the caller must delete, or 0 after logging the compiler's message together
// with the source.
GLuint CompileShader(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "3-D device: shader does not compile: %s\n%s\n", log, text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgramCache::GlProgramCache(int targetWidth, int targetHeight)
    : m_vertexShader(CompileShader(GL_VERTEX_SHADER, GlVertexShaderSource()))
    , m_targetWidth(targetWidth)
    , m_targetHeight(targetHeight)
{
}

GlProgramCache::~GlProgramCache()
{
    // Entries that failed to build hold name 0, which glDeleteProgram ignores.
    for (const auto& [key, program] : m_programs) {
        glDeleteProgram(program.name);
    }
    glDeleteShader(m_vertexShader);
}

const GlProgramCache::Program& GlProgramCache::Get(const GlShaderKey& key)
{
    auto found = m_programs.find(key);
    if (found != m_programs.end()) {
        return found->second;
    }
    // The entry is inserted before building, so a failed key stays cached with name 0 and is
    // neither rebuilt nor logged again. References to std::map elements survive later insertions,
    // so the returned one is good for the cache's lifetime.
    Program& program = m_programs[key];
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, GlFragmentShaderSource(key));
    if (fragment == 0 || m_vertexShader == 0) {
        return program;
    }
    const GLuint name = glCreateProgram();
    glAttachShader(name, m_vertexShader);
    glAttachShader(name, fragment);
    glLinkProgram(name);
    // Only marks the shader for deletion while it is attached; GL frees it along with the program.
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(name, sizeof log, nullptr, log);
        std::fprintf(stderr, "3-D device: shader program does not link: %s\n", log);
        glDeleteProgram(name);
        return program;
    }
    // glUniform* acts on the program in use, so a first-time Get leaves the new program current,
    // whereas a cached hit changes no GL state.
    glUseProgram(name);
    for (int unit = 0; unit < kTextureStages; ++unit) {
        // Samplers the generated code does not use have location -1, which glUniform1i silently
        // ignores.
        glUniform1i(glGetUniformLocation(name, ("uTex" + Num(unit)).c_str()), unit);
    }
    glUniform2f(glGetUniformLocation(name, "uTarget"), float(m_targetWidth), float(m_targetHeight));
    // Set only after a successful link, so a nonzero name means a usable program. The alpha and
    // fog locations are -1 when the key has that feature off.
    program.name = name;
    program.alphaRefLocation = glGetUniformLocation(name, "uAlphaRef");
    program.fogColorLocation = glGetUniformLocation(name, "uFogColor");
    program.targetLocation = glGetUniformLocation(name, "uTarget");
    return program;
}

} // namespace plat
