#pragma once

#include <string>
#include <vector>

// Keeps the error boxes that the data readers of one thread ask for while it exists, instead
// of showing them (ShowErrorBox and ShowErrorNumberBox look here first). Once play has begun
// the resource manager loads through one, so that a file that fails shows no box and is
// reported once by its name with the texts kept here. Captures nest: the innermost one of the
// thread keeps the texts. Made and destroyed on the same thread, in nested order.
class CErrorBoxCapture {
public:
    CErrorBoxCapture();
    ~CErrorBoxCapture();
    CErrorBoxCapture(const CErrorBoxCapture&) = delete;
    CErrorBoxCapture& operator=(const CErrorBoxCapture&) = delete;

    // The texts of the boxes held back, oldest first.
    const std::vector<std::string>& Texts() const { return m_texts; }

    // Keeps the text in the calling thread's innermost capture; false when it has none.
    static bool Keep(const std::string& text);

private:
    CErrorBoxCapture* m_outer;
    std::vector<std::string> m_texts;
};
