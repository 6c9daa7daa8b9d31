/*
 * Stores borrowed pointers and reads through them on request; if either is null, ReadValues leaves
 * both outputs untouched.
 */
#include "ui/controls/uibargraph3.h"

void UIBarGraph3::SetValuePointers(const std::int32_t* current, const std::int32_t* maximum)
{
    m_current = current;
    m_maximum = maximum;
}

bool UIBarGraph3::ReadValues(std::int32_t& current, std::int32_t& maximum) const
{
    if (!m_current || !m_maximum) {
        return false;
    }
    current = *m_current;
    maximum = *m_maximum;
    return true;
}
