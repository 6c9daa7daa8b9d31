#pragma once

#include "appbase/language.h"

// The language configuration of a service: its type, its code page and whether players type in
// other languages than the service's.
inline SLanguageConfig LanguageService(int serviceType, int codePage, bool multiLanguage = false)
{
    SLanguageConfig config;
    config.serviceType = serviceType;
    config.serviceCodePage = codePage;
    config.multiLanguageInput = multiLanguage;
    return config;
}
