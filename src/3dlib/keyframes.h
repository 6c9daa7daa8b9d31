#pragma once

#include "resource/modelfile.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

class CMatrix;

// The evaluation of model node key lists at a frame time, over the key records the model
// reader fills. Key lists are taken in file order (ascending frames, not sorted here).
//
// First generation (integer frames): each operation starts from the identity the node gives
// it and, where the text says so, leaves the matrix untouched. The node matrix is
// (scale x rotation) x position. Between two keys of equal frames the factor is 0.
//
// Second generation (float time): the node matrix starts as identity; scale writes it, then
// rotation multiplies it and position sets its translation row, with the node's base matrix
// from the file standing in before the first key.

using TexChannelMap = std::map<std::int32_t, std::vector<STexAnimKey>>;

// Spherical interpolation of the first generation: the short way, linear weights when the
// quaternions are within 10^-6 of each other, the result not normalised.
SRotKey SlerpKeysV1(const SRotKey& q0, const SRotKey& q1, float t);
// Of the second generation: q0 negated for the short way, linear weights above a dot product
// of 0.95.
SRotKey SlerpKeysV2(const SRotKey& q0, const SRotKey& q1, float t);

// No keys: identity; one key: its translation; else the segment around the frame, and the
// matrix untouched once no key lies after it.
void EvalPositionV1(std::span<const SPosKey> keys, std::int32_t frame, CMatrix& out);
// As the position; a segment of two identity keys (w exactly 1) gives identity.
void EvalRotationV1(std::span<const SRotKey> keys, std::int32_t frame, CMatrix& out);
// No keys: identity; one key: its scaling; two or more: untouched.
void EvalScaleV1(std::span<const SScaleKey> keys, std::int32_t frame, CMatrix& out);

// out = the scaling at the time: (1, 1, 1) at frame 0 before the first key, the last key's
// from the last frame on.
void EvalScaleV2(std::span<const SScaleKey> keys, float time, CMatrix& out);
// inOut = inOut x the rotation at the time: the base matrix when there are no keys, the
// base's rotation at frame 0 before the first key.
void EvalRotationV2(std::span<const SRotKey> keys, float time, const CMatrix& base, CMatrix& inOut);
// Sets only inOut's translation row: the base's translation when there are no keys and at
// frame 0 before the first key.
void EvalPositionV2(std::span<const SPosKey> keys, float time, const CMatrix& base, CMatrix& inOut);
// The values of the channels 0 to 4 that the set holds (with keys); the others keep theirs.
void EvalTexChannels(const TexChannelMap& channels, float time, std::array<float, 5>& out);
