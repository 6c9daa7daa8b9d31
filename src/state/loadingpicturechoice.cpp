#include "state/loadingpicturechoice.h"

CLoadingPictureChoice g_loadingPictureChoice;

std::string CLoadingPictureChoice::Next(std::span<const std::string> pictures, int (*draw)())
{
    if (m_airplane) {
        return kAirplanePicture;
    }
    if (m_random) {
        if (pictures.empty()) {
            return kFirstPicture;
        }
        // The generator gives no negative value; one would still pick a picture of the list.
        const int value = draw();
        const std::size_t index = static_cast<std::size_t>(value < 0 ? -(value + 1) : value) % pictures.size();
        return pictures[index];
    }
    if (m_next >= pictures.size()) {
        m_next = 0;
        return kFirstPicture;
    }
    return pictures[m_next++];
}
