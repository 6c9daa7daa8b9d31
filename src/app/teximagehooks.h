#pragma once

// Gives the texture manager its images: the bitmap resources (every picture type, GIF frames
// and emblems included) of the process's resource manager. Called once at start-up, after
// the resource types are registered.
void InstallTexImageHooks();
