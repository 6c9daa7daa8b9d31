/*
 * Turns a value pair into a whole percentage, and a percentage into a bar's width: a gauge 60 wide
 * at 50 gives 28.
 */
#include "ui/controls/uigage.h"

#include "resource/floattoint.h"

float UIGage::Percent(std::int32_t current, std::int32_t maximum)
{
    return float(std::int64_t(current) * 100 / maximum);
}

int UIGage::FillWidth(float percent) const
{
    return TruncToInt32(float(m_width) * percent / 100.0f - 2.0f).value_or(0);
}
