/*
 * Loads the word breaker's lexicon while the Thai language object is constructed.
 */
#include "appbase/languageth.h"

// m_wordBreak must stay declared before m_hasLexicon, so that it exists when Load runs.
CLanguageTH::CLanguageTH(const SLanguageConfig& config)
    : CLanguage(config)
    , m_hasLexicon(m_wordBreak.Load())
{
}
