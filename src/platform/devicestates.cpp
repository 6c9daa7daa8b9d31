/*
 * Holds the render and stage states of a device and decides which values are accepted. Normalize
 * checks a value and, for on/off render states, reduces it to 0 or 1; the setters store what
 * passes, and a refused value leaves the old one in place. The Check methods run the same rules
 * without changing the object, so a caller can ask first whether a set would be refused, change
 * nothing or take effect.
 */
#include "platform/devicestates.h"

#include <bit>

namespace plat {

namespace {

bool InRange(std::uint32_t value, std::uint32_t low, std::uint32_t high)
{
    return value >= low && value <= high;
}

// The cast accepts any number, so the listed cases are the real test. A new operation is refused
// until it has a case here.
bool IsTextureOp(std::uint32_t value)
{
    switch (static_cast<TextureOp>(value)) {
    case TextureOp::Disable:
    case TextureOp::SelectArg1:
    case TextureOp::SelectArg2:
    case TextureOp::Modulate:
    case TextureOp::Modulate2x:
    case TextureOp::Add:
    case TextureOp::AddSigned:
    case TextureOp::BlendDiffuseAlpha:
    case TextureOp::BlendTextureAlpha:
    case TextureOp::ModulateAlphaAddColor:
        return true;
    }
    return false;
}

bool IsTextureArg(std::uint32_t value)
{
    // The two modifiers may be combined with any argument, so they are masked off first. Any other
    // extra bit stays in the value and takes part in the comparison.
    const std::uint32_t flags = kArgComplement | kArgAlphaReplicate;
    return (value & ~flags) <= kArgTexture;
}

} // namespace

// Writes the arrays directly, past the checks in SetRender and SetStage, so nothing tests the
// values chosen here.
DeviceStates::DeviceStates()
{
    // The values of a freshly made device, which the engine was written against; its start-up
    // sets its own on top of them.
    auto set = [this](RenderState state, std::uint32_t value) { m_render[StateIndex(state)] = value; };
    set(RenderState::ZEnable, 1);
    set(RenderState::ZWriteEnable, 1);
    set(RenderState::ZFunc, std::uint32_t(CompareFunc::LessEqual));
    set(RenderState::AlphaFunc, std::uint32_t(CompareFunc::Always));
    set(RenderState::SrcBlend, std::uint32_t(BlendFactor::One));
    set(RenderState::DestBlend, std::uint32_t(BlendFactor::Zero));
    set(RenderState::CullMode, std::uint32_t(CullMode::CounterClockwise));
    set(RenderState::FogEnd, std::bit_cast<std::uint32_t>(1.0f));
    set(RenderState::FogDensity, std::bit_cast<std::uint32_t>(1.0f));
    set(RenderState::Lighting, 1);
    set(RenderState::TexturePerspective, 1);
    for (int stage = 0; stage < kTextureStages; ++stage) {
        auto& s = m_stages[stage];
        // Only stage 0 starts active; the later ones have both operations disabled.
        const bool first = stage == 0;
        s[StateIndex(StageState::ColorOp)] = std::uint32_t(first ? TextureOp::Modulate : TextureOp::Disable);
        s[StateIndex(StageState::ColorArg1)] = kArgTexture;
        s[StateIndex(StageState::ColorArg2)] = kArgCurrent;
        s[StateIndex(StageState::AlphaOp)] = std::uint32_t(first ? TextureOp::SelectArg1 : TextureOp::Disable);
        s[StateIndex(StageState::AlphaArg1)] = kArgTexture;
        s[StateIndex(StageState::AlphaArg2)] = kArgCurrent;
        // Stages past the second share index 1, because Normalize accepts no coordinate index
        // above 1.
        s[StateIndex(StageState::TexCoordIndex)] = stage < 2 ? std::uint32_t(stage) : 1u;
        s[StateIndex(StageState::AddressU)] = std::uint32_t(TextureAddress::Wrap);
        s[StateIndex(StageState::AddressV)] = std::uint32_t(TextureAddress::Wrap);
        s[StateIndex(StageState::MagFilter)] = std::uint32_t(TextureFilter::Point);
        s[StateIndex(StageState::MinFilter)] = std::uint32_t(TextureFilter::Point);
        s[StateIndex(StageState::MipFilter)] = std::uint32_t(TextureFilter::None);
    }
}

// May rewrite value, so callers must store or compare the value as it is after the call, not the
// one they were given.
bool DeviceStates::Normalize(RenderState state, std::uint32_t& value)
{
    switch (state) {
    case RenderState::ZEnable:
    case RenderState::ZWriteEnable:
    case RenderState::AlphaTestEnable:
    case RenderState::AlphaBlendEnable:
    case RenderState::ColorKeyEnable:
    case RenderState::FogEnable:
    case RenderState::RangeFogEnable:
    case RenderState::Lighting:
    case RenderState::TexturePerspective:
        // Any non-zero number means on. Reducing it to 1 lets CheckRender see that setting 5 over
        // 1 changes nothing.
        value = value != 0 ? 1 : 0;
        return true;
    case RenderState::ZFunc:
    case RenderState::AlphaFunc:
        return InRange(value, 1, 8);
    case RenderState::AlphaRef:
        return value <= 255;
    // The source accepts higher numbers than the destination, since SetRender turns the values
    // from BothSrcAlpha up into a pair of factors.
    case RenderState::SrcBlend:
        return InRange(value, 1, 13);
    case RenderState::DestBlend:
        return InRange(value, 1, 11);
    case RenderState::CullMode:
        return InRange(value, 1, 3);
    case RenderState::FogTableMode:
    case RenderState::FogVertexMode:
        return value <= 3;
    // Any bit pattern passes. FogEnd, for one, holds the bits of a float, as the constructor sets
    // it, so an integer range would not test its value.
    case RenderState::FogColor:
    case RenderState::FogStart:
    case RenderState::FogEnd:
    case RenderState::FogDensity:
        return true;
    // Count only gives the number of states and is refused like an unknown value.
    case RenderState::Count:
        break;
    }
    return false;
}

// Unlike the render version, this one only checks and leaves value as it was.
bool DeviceStates::Normalize(StageState state, std::uint32_t& value)
{
    switch (state) {
    case StageState::ColorOp:
        return IsTextureOp(value);
    case StageState::AlphaOp:
        // ModulateAlphaAddColor is accepted as a colour operation only.
        return IsTextureOp(value) && value != std::uint32_t(TextureOp::ModulateAlphaAddColor);
    case StageState::ColorArg1:
    case StageState::ColorArg2:
    case StageState::AlphaArg1:
    case StageState::AlphaArg2:
        return IsTextureArg(value);
    case StageState::TexCoordIndex:
        return value <= 1;
    case StageState::AddressU:
    case StageState::AddressV:
        return InRange(value, 1, 4);
    case StageState::BorderColor:
        return true;
    case StageState::MagFilter:
    case StageState::MinFilter:
        return InRange(value, 2, 3);
    case StageState::MipFilter:
        return InRange(value, 1, 3);
    case StageState::Count:
        break;
    }
    return false;
}

DeviceStates::Change DeviceStates::CheckRender(RenderState state, std::uint32_t value) const
{
    // Tries the set on a copy, because one SrcBlend value can change two entries. With SrcAlpha
    // and InvSrcAlpha already in place, BothSrcAlpha gives Same, though its number matches neither
    // entry.
    DeviceStates after = *this;
    if (!after.SetRender(state, value)) {
        return Change::Refused;
    }
    return after.m_render == m_render ? Change::Same : Change::Changed;
}

DeviceStates::Change DeviceStates::CheckStage(int stage, StageState state, std::uint32_t value) const
{
    // The same test as in SetStage; the two must stay alike, or a caller could count a change that
    // is then refused. The stage is tested first, so the lookup below never leaves the array.
    if (stage < 0 || stage >= kTextureStages || !Normalize(state, value)) {
        return Change::Refused;
    }
    return Stage(stage, state) == value ? Change::Same : Change::Changed;
}

// Returns true for an accepted value even if it was already set; CheckRender is what tells the two
// apart.
bool DeviceStates::SetRender(RenderState state, std::uint32_t value)
{
    if (!Normalize(state, value)) {
        return false;
    }
    // The pair is stored as its two plain factors, so BothSrcAlpha itself never lands in m_render,
    // and reading SrcBlend back gives SrcAlpha. This replaces an earlier DestBlend, and a
    // DestBlend set later replaces the pair's half in turn.
    if (state == RenderState::SrcBlend && value >= std::uint32_t(BlendFactor::BothSrcAlpha)) {
        // A source factor that stands for a pair of factors.
        const bool inverse = value == std::uint32_t(BlendFactor::BothInvSrcAlpha);
        m_render[StateIndex(RenderState::SrcBlend)]
            = std::uint32_t(inverse ? BlendFactor::InvSrcAlpha : BlendFactor::SrcAlpha);
        m_render[StateIndex(RenderState::DestBlend)]
            = std::uint32_t(inverse ? BlendFactor::SrcAlpha : BlendFactor::InvSrcAlpha);
        return true;
    }
    m_render[StateIndex(state)] = value;
    return true;
}

bool DeviceStates::SetStage(int stage, StageState state, std::uint32_t value)
{
    if (stage < 0 || stage >= kTextureStages || !Normalize(state, value)) {
        return false;
    }
    m_stages[stage][StateIndex(state)] = value;
    return true;
}

} // namespace plat
