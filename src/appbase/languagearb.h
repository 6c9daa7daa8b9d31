#pragma once

#include "appbase/language.h"

// The Arabic service's language object. It only records the writing direction, which nothing
// reads yet; typing follows the base class.
class CLanguageARB final : public CLanguage {
public:
    using CLanguage::CLanguage;

    bool IsRightToLeft() const { return m_rightToLeft; }

private:
    bool m_rightToLeft = false;
};
