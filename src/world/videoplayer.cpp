/*
 * Plays one video by pulling frames from a runtime stream when they fall due and writing them into
 * a texture. Open creates the stream, Advance decodes and moves on, and CopyToTexture is meant to
 * follow each Advance that returned true. The stream pointer and the state are separate: closing
 * drops the former and leaves the latter.
 */
#include "world/videoplayer.h"

#include "3dlib/texture.h"
#include "appbase/errormsg.h"
#include "platform/devicetexture.h"
#include "platform/fs.h"
#include "resource/file.h"

CVideoPlayer::CVideoPlayer() = default;

// Members are destroyed in reverse order of declaration, which would free the file before the
// stream; Close drops the stream first.
CVideoPlayer::~CVideoPlayer()
{
    Close();
}

bool CVideoPlayer::Open(std::string_view path, int loopMode, bool fromArchives)
{
    Close();
    m_error.clear();
    if (fromArchives) {
        auto file = std::make_unique<CFile>();
        if (!file->Open(path, CFile::kModeRead) || file->GetSize() == 0) {
            return false;
        }
        const std::uint32_t size = file->GetSize();
        const std::uint8_t* bytes = file->Advance(size);
        m_stream = plat::Video().OpenMemory({ bytes, size }, m_error);
        if (m_stream) {
            // The stream was opened on the file's own bytes, so the file has to live as long as
            // the stream does.
            m_file = std::move(file);
        }
    } else if (const auto resolved = plat::ResolvePath(path, plat::PathUse::Read)) {
        m_stream = plat::Video().OpenFile(*resolved, m_error);
    } else {
        m_error = "Cannot find the video file";
    }
    if (!m_stream) {
        ErrorMsg(m_error);
        return false;
    }
    m_loopMode = loopMode;
    m_state = kPlaying;
    return true;
}

void CVideoPlayer::Close()
{
    m_stream.reset();
    m_file.reset();
}

bool CVideoPlayer::Advance()
{
    // The stream is tested as well as the state, because Close, or an Open that failed, can leave
    // kPlaying standing with no stream.
    if (m_state != kPlaying || !m_stream || m_stream->Wait()) {
        return false;
    }
    m_stream->DoFrame();
    // Bounded: a stream that asks to skip every frame still shows one per frame count.
    for (std::uint32_t skipped = 0; skipped < m_stream->FrameCount() && m_stream->ShouldSkip(); ++skipped) {
        m_stream->NextFrame();
        m_stream->DoFrame();
    }
    // Frame numbers count from 1 here: the current frame equals the count once the last one is
    // decoded.
    if (m_stream->CurrentFrame() == m_stream->FrameCount()) {
        if (m_loopMode == kPlayOnce) {
            Close();
            // Set after Close, which does not touch the state itself.
            m_state = kEnded;
            return false;
        }
        m_stream->SetCurrentFrame(0);
    }
    m_stream->NextFrame();
    return true;
}

bool CVideoPlayer::CopyToTexture(CTexture* texture)
{
    if (!texture || !m_stream) {
        return false;
    }
    const std::uint32_t width = m_stream->Width();
    const std::uint32_t height = m_stream->Height();
    plat::DeviceTexture* texels = texture->DeviceTexture();
    if (width == 0 || height == 0 || texture->UsedWidth() != width || texture->UsedHeight() != height || !texels
        || texture->Format() != kTexFormat8888) {
        return false;
    }
    // The frame goes straight into the texture's 32-bit texels, which hold ARGB words as the
    // stream writes them: no copy in between.
    plat::TexLock lock;
    const plat::TexRect used { 0, 0, width, height };
    if (!texels->Lock(0, &used, lock)) {
        return false;
    }
    // The pitch is passed in 32-bit words: 2560 bytes make 640. It may exceed the width, so it is
    // taken from the lock and not from the video.
    m_stream->CopyToBuffer(reinterpret_cast<std::uint32_t*>(lock.bits), std::uint32_t(lock.pitchBytes) / 4, height);
    texels->Unlock();
    // Whether a video's pixels are all opaque is not known (a video may carry alpha).
    texture->SetDrawnOpaque(false);
    // The smaller levels are derived from the new frame, so this follows the unlock.
    texture->UpdateMipmaps({ 0, 0, std::int32_t(width), std::int32_t(height) });
    return true;
}
