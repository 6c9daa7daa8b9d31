#pragma once

#include "appbase/language.h"
#include "appbase/thaiwordbreak.h"

// The Thai language object: the base class's typing, and the word breaker with its lexicon,
// loaded when the object is made (so after the file manager is ready).
class CLanguageTH final : public CLanguage {
public:
    explicit CLanguageTH(const SLanguageConfig& config);

    // Whether the lexicon object exists after loading; whether its file was read is
    // WordBreak().IsLoaded().
    bool HasLexicon() const { return m_hasLexicon; }
    CThaiWordBreak& WordBreak() { return m_wordBreak; }

private:
    CThaiWordBreak m_wordBreak;
    bool m_hasLexicon = false;
};
