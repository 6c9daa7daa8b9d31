/*
 * Puts a keyboard mode back to its start state between compositions.
 */
#include "appbase/inputmode.h"

CInputMode::~CInputMode() = default;

void CInputMode::Reset()
{
    m_lastModifier = kNoKey;
    m_tone = -1;
    m_shape = -1;
}
