/*
 * Checks the conversion between clipboard UTF-8 and a code page in both directions; line ends are
 * rewritten on paste.
 */
#include "platform/clipboardtext.h"
#include "support/utf8text.h"

#include <gtest/gtest.h>

using namespace plat;


TEST(ClipboardText, PasteConvertsToTheCodePageWithCrLfLineEnds)
{
    struct Case {
        const char8_t* utf8;
        int codePage;
        std::string pasted;
    };
    // Only a line feed without a carriage return before it gains one; a lone carriage return stays
    // as it is.
    const Case cases[] = {
        { u8"a\nb", 1252, "a\r\nb" },
        { u8"a\r\nb\n", 1252, "a\r\nb\r\n" }, // existing CR LF stays one line end
        { u8"\n\n", 1252, "\r\n\r\n" },
        { u8"\r", 1252, "\r" },
        { u8"가\n나", 949, "\xB0\xA1\r\n\xB3\xAA" },
        { u8"é", 1252, "\xE9" },
        { u8"", 949, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClipboardToCodePage(Utf8(c.utf8), c.codePage), c.pasted) << c.codePage;
    }
}

TEST(ClipboardText, CopyConvertsCodePageBytesToUtf8)
{
    // The literal is split because the letter a would otherwise be read as another hex digit of
    // \xA1.
    EXPECT_EQ(ClipboardFromCodePage("\xB0\xA1"
                                    "a",
                  949),
        Utf8(u8"가a"));
    EXPECT_EQ(ClipboardFromCodePage("\x82\xA0", 932), Utf8(u8"あ"));
}
