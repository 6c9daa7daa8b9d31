#pragma once

#include <cstdint>
#include <string_view>

// Where the language object's two desktop languages come from here. The window system gave
// the keyboard layout's language and the user's default language; on this desktop both follow
// the locale, and the keyboard's can be set apart in the settings store because the layout
// in use is not known to the program.

// The Windows language id of a POSIX locale name ("ru_RU.UTF-8" -> 0x0419, "zh_TW" -> 0x0404);
// English (0x0409) for "C", "POSIX", an empty name and languages not in the table.
std::uint16_t LanguageIdFromLocale(std::string_view locale);

// The language of the process's locale: LC_ALL, else LANG.
std::uint16_t LocaleLanguageId();

// The keyboard layout's language: the 32-bit value "KeyboardLanguage" under the user key
// "Software\Holvane\QuenmarkOnline" when it is set, else the locale's language.
std::uint16_t KeyboardLanguageSetting();
