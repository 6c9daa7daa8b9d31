#include "resource/floattoint.h"

std::optional<std::int32_t> TruncToInt32(float value)
{
    // 2^31 is exact in float; the negated test also rejects NaN.
    if (!(value > -2147483904.0f && value < 2147483648.0f)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}
