/*
 * Turns a language id or a service type into the code page that typed text uses. A language id
 * goes through two tables, first to a GDI character set and then to that set's code page, while a
 * service type has a table of its own with no character set in between. The functions keep no
 * state, and each switch ends in a default, so unknown input still gets an answer.
 */
#include "appbase/languagecodes.h"

int CharsetFromLanguage(std::uint16_t languageId)
{
    // The low ten bits are the primary language and the upper six the region: 0x0419 & 0x3FF is
    // 25, so Russian gives 204 whatever its region.
    switch (languageId & 0x3FF) {
    case 1:
        return 178;
    case 2:
    case 25:
    case 34:
    case 35:
        return 204;
    // A bare 0x0004, whose region is 0, also falls to 136.
    case 4:
        // Chinese by region: the PRC (2) and Singapore (4) write Simplified characters,
        // Taiwan (1), Hong Kong (3) and Macao (5) Traditional ones.
        return (languageId >> 10) == 2 || (languageId >> 10) == 4 ? 134 : 136;
    case 8:
        return 161;
    case 5:
    case 14:
    case 21:
    case 24:
    case 26:
    case 27:
    case 36:
    case 47:
        return 238;
    case 13:
        return 177;
    case 17:
        return 128;
    case 18:
        return 129;
    case 30:
        return 222;
    case 31:
        return 162;
    case 37:
    case 38:
    case 39:
        return 186;
    case 42:
        return 163;
    default:
        return 0;
    }
}

int CodePageFromCharset(int charset)
{
    switch (charset) {
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 1252;
    }
}

// For example 0x0411 has primary language 17, which gives set 128 and code page 932; 0x0409 has 9,
// which gives set 0 and code page 1252.
int CodePageFromLanguage(std::uint16_t languageId)
{
    return CodePageFromCharset(CharsetFromLanguage(languageId));
}

int ServiceCodePage(int serviceType)
{
    switch (serviceType) {
    case 0:
        return 949;
    case 2:
        return 932;
    case 3:
        return 936;
    case 4:
        return 950;
    case 5:
        return 874;
    case 19:
        return 1256;
    // Listed although 1252 is the usual fallback elsewhere, because the default here is 0.
    case 12:
    case 18:
        return 1252;
    case 14:
        return 1251;
    case 15:
        return 1258;
    case 17:
        return 1145;
    default:
        return 0;
    }
}
