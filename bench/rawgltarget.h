#pragma once

// The OpenGL entry points are called directly, as the driver exports them.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

#include <cstdlib>

// A hidden offscreen SDL window for OpenGL; null when SDL video cannot start.
inline SDL_Window* MakeBenchWindow(int width, int height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return nullptr;
    }
    return SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

// What a raw OpenGL reference loop draws into: its own window, an OpenGL 3.3 core context and an
// off-screen back buffer shaped like the device's (RGB8 colour, 16-bit depth), bound and current
// after construction. A scene that owns one declares it first, so that the scene's own GL
// objects are deleted while the context still exists.
class RawGlTarget {
public:
    RawGlTarget(int width, int height)
        : m_window(MakeBenchWindow(width, height))
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
        if (!m_context) {
            return;
        }
        glGenTextures(1, &m_color);
        glBindTexture(GL_TEXTURE_2D, m_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        glViewport(0, 0, width, height);
    }

    ~RawGlTarget()
    {
        if (m_context) {
            MakeCurrent();
            glDeleteFramebuffers(1, &m_framebuffer);
            glDeleteRenderbuffers(1, &m_depth);
            glDeleteTextures(1, &m_color);
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window) {
            SDL_DestroyWindow(m_window);
        }
    }

    RawGlTarget(const RawGlTarget&) = delete;
    RawGlTarget& operator=(const RawGlTarget&) = delete;

    bool Ready() const { return m_context != nullptr; }
    void MakeCurrent() const { SDL_GL_MakeCurrent(m_window, m_context); }

private:
    SDL_Window* m_window;
    SDL_GLContext m_context = nullptr;
    GLuint m_framebuffer = 0;
    GLuint m_color = 0;
    GLuint m_depth = 0;
};
