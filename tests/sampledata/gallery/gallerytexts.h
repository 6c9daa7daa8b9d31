#pragma once
// The texts a window draws while the gallery takes its picture: every text job of the window
// layer is made through a recording job that hands each call on to the program's own job and
// keeps what was drawn, on which surface, where and how. And the message ids of a text: the
// built-in message table read backwards.
#include "support/realtextrecorder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CDC;
class UIWindow;

// A text drawn, at its place on its surface.
using SGalleryText = SRecordedText;

// While it lives, every window text drawn is recorded (one at a time: it sets the window
// layer's text job factory and puts the program's own back when it goes). Main thread only.
class CGalleryTextRecorder {
public:
    CGalleryTextRecorder();
    ~CGalleryTextRecorder();
    CGalleryTextRecorder(const CGalleryTextRecorder&) = delete;
    CGalleryTextRecorder& operator=(const CGalleryTextRecorder&) = delete;

    const std::vector<SGalleryText>& Texts() const;
};

// The texts' places on the screen: a text drawn on the surface of `window` or of one of its
// children, at that window's screen position; texts of other surfaces (scratch surfaces of
// measuring) are left out.
struct SGalleryPlacedText {
    SGalleryText drawn;
    int screenX = 0;
    int screenY = 0;
    std::string ownerClass; // the class of the window whose surface it was drawn on
};
std::vector<SGalleryPlacedText> PlaceTexts(const std::vector<SGalleryText>& texts, const UIWindow& window);

// The built-in message table's ids whose text is exactly `text`; none for an empty text.
std::vector<int> MessageIdsOf(const std::string& text);
