#pragma once

#include "platform/video/videoruntime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CFile;
class CTexture;

// One open video, decoded at its own pace through the video runtime and copied frame by frame
// into a texture of its size. A video from the archives is kept whole in memory while it plays.
// Belongs to the thread that advances it (the main thread).
class CVideoPlayer {
public:
    static constexpr int kIdle = 0;
    static constexpr int kPlaying = 1;
    static constexpr int kEnded = 2;
    static constexpr int kPlayOnce = 0;
    static constexpr int kLoop = 1;

    CVideoPlayer();
    ~CVideoPlayer();
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    // Closes what was open, then opens `path` behind "data\" through the file manager (from
    // archives) or below the install root on the disk. A file the file manager cannot give is
    // false without a box; a video the runtime refuses shows the error box with its reason
    // (LastError keeps it too). Playing afterwards.
    bool Open(std::string_view path, int loopMode, bool fromArchives);
    // Closes the stream and drops the file; the state stays as it is.
    void Close();
    // True when a new frame was decoded and is ready for CopyToTexture. The last frame of a
    // video played once is never shown: decoding it ends the video (closed, state kEnded). A
    // looping video goes on with its first frame.
    bool Advance();
    // Copies the decoded frame into a 32-bit texture of exactly the video's size, straight into
    // its texels; false without a texture, a stream, or for a texture of another size or format.
    bool CopyToTexture(CTexture* texture);

    int GetState() const { return m_state; }
    int GetLoopMode() const { return m_loopMode; }
    // The open stream, null when nothing is open.
    plat::VideoStream* Stream() const { return m_stream.get(); }
    const std::string& LastError() const { return m_error; }

private:
    std::unique_ptr<plat::VideoStream> m_stream;
    int m_state = kIdle;
    int m_loopMode = kPlayOnce;
    std::unique_ptr<CFile> m_file;
    std::string m_error;
};
