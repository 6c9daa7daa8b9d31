#pragma once

#include <cstdint>

// The language tables of the window system that typed text depends on: the character set of
// a Windows language id, and the code page of a character set.

// The character set (GDI numbering) of a language id, by its primary language; 0 (ANSI) for
// the languages without their own.
int CharsetFromLanguage(std::uint16_t languageId);
// The code page of a character set; 1252 for ANSI and every set without its own.
int CodePageFromCharset(int charset);
int CodePageFromLanguage(std::uint16_t languageId);
// The code page of a service type; 0 (the install's ANSI code page) for services without one.
int ServiceCodePage(int serviceType);
