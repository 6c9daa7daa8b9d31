/*
 * Makes the program's 3-D device by handing the window's SDL handle to the OpenGL maker.
 */
#include "platform/device3d.h"
#include "platform/device3d_gl.h"
#include "platform/sdlwindow.h"

namespace plat {

std::unique_ptr<Device3D> CreateDevice3D(Window& window, int width, int height, std::string* error)
{
    return CreateGlDevice3D(SdlWindowOf(window), width, height, error);
}

} // namespace plat
