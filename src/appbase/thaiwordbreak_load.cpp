/*
 * Load reads into a new lexicon object, so references from Lexicon() end.
 */
#include "appbase/thaiwordbreak.h"

bool CThaiWordBreak::Load()
{
    m_lexicon = std::make_unique<CThaiLexicon>();
    m_lexicon->LoadFile(kLexiconName, true);
    return true;
}
