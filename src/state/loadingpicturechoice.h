#pragma once

#include <span>
#include <string>

// Which picture a map load shows behind its progress bar. Successive loads go through the list
// of loading pictures in order; a random-picture switch (a chat command) picks one at random
// instead ("/loading" turns it on and off; off at start), and a map change by airplane always
// shows the airplane picture. Process-wide
// (g_loadingPictureChoice); main thread only.
class CLoadingPictureChoice {
public:
    static constexpr const char* kFirstPicture = "유저인터페이스\\loading00.jpg";
    static constexpr const char* kAirplanePicture = "유저인터페이스\\loading_airplane.jpg";

    // The picture of the next load from the list of loading pictures; `draw` gives a value of
    // the C library's generator and is called only while random pictures are on. In order,
    // the counter that runs past the end of the list starts again and shows the first picture
    // once more for that load.
    std::string Next(std::span<const std::string> pictures, int (*draw)());

    void SetRandom(bool random) { m_random = random; }
    bool IsRandom() const { return m_random; }
    // The mark of a map change by airplane, which shows the airplane picture.
    void SetAirplaneMark(bool mark) { m_airplane = mark; }
    bool HasAirplaneMark() const { return m_airplane; }

private:
    std::size_t m_next = 0;
    bool m_random = false;
    bool m_airplane = false;
};

extern CLoadingPictureChoice g_loadingPictureChoice;
