#pragma once

#include "3dlib/screenquad.h"

#include <cstdint>

// One clip of an action frame, ready to draw: the image's texture and its rectangle in it, the
// image's drawn size, and where the clip places it.
struct SActSpriteClip {
    ScreenTexture* texture = nullptr; // null draws untextured
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // The drawn size: the stored size, doubled on an axis the image was stored halved on.
    int width = 0;
    int height = 0;
    // The image's left and top edges relative to the drawing point, in unzoomed pixels.
    int offsetX = 0;
    int offsetY = 0;
    float zoomX = 1;
    float zoomY = 1;
    bool mirrored = false; // bit 0 of the clip's mirror flag: drawn mirrored left to right
};

// An action file with its sprite file as the modes draw them (the cursor, digits on the
// screen). The resources' owner adapts the two files and the renderer's sprite texture cache
// to this; main thread only.
class IActSprite {
public:
    virtual ~IActSprite() = default;
    // The number of frames (motions) of an action; 0 for an action the file lacks.
    virtual int FrameCount(int action) const = 0;
    // The number of clips the frame declares.
    virtual int ClipCount(int action, int frame) const = 0;
    // Clip `index` of the frame; false when it draws nothing (image index -1, or an image the
    // sprite file lacks).
    virtual bool GetClip(int action, int frame, int index, SActSpriteClip& out) = 0;
};
