#pragma once

// Gives the texture manager its images: the bitmap resources (every picture type, GIF frames
// and emblems included) of the process's resource manager, and the videos of the current
// world's video screens, which every world now keeps. Called once at start-up, after the
// resource types are registered.
void InstallTexImageHooks();
