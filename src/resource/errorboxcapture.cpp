/*
 * Forms a per-thread stack of captures: each constructor saves the previous innermost one, and its
 * destructor puts that back.
 */
#include "resource/errorboxcapture.h"

namespace {

thread_local CErrorBoxCapture* t_innermost = nullptr;

} // namespace

CErrorBoxCapture::CErrorBoxCapture()
    : m_outer(t_innermost)
{
    t_innermost = this;
}

CErrorBoxCapture::~CErrorBoxCapture()
{
    t_innermost = m_outer;
}

bool CErrorBoxCapture::Keep(const std::string& text)
{
    if (!t_innermost) {
        return false;
    }
    t_innermost->m_texts.push_back(text);
    return true;
}
