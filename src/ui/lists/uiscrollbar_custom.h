#pragma once

#include "ui/lists/uiscrollbar.h"

#include <string_view>

// A vertical bar drawn from images its owner names. The images belong to the resource
// manager; the bar only refers to them. A piece without an image is not drawn.
class UIScrollBar_Custom : public UIScrollBar {
public:
    // Full names, loaded as given (not resolved for the skin); each call redraws the bar.
    void SetArrowBitmaps(std::string_view up, std::string_view down);
    void SetTrackBitmaps(std::string_view top, std::string_view middle, std::string_view bottom);
    void SetThumbBitmaps(std::string_view top, std::string_view middle, std::string_view bottom);
    void OnDraw() override;

private:
    CBitmapRes* m_trackTop = nullptr;
    CBitmapRes* m_trackMiddle = nullptr;
    CBitmapRes* m_trackBottom = nullptr;
    CBitmapRes* m_arrowUp = nullptr;
    CBitmapRes* m_arrowDown = nullptr;
    CBitmapRes* m_thumbTop = nullptr;
    CBitmapRes* m_thumbMiddle = nullptr;
    CBitmapRes* m_thumbBottom = nullptr;
};
