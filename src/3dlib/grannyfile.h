#pragma once

namespace plat {
struct GrannyFile;
}

// Steps that model resources and motion files share.

// False, after the box "doesn't match the .h file used during compilation", when the model
// runtime is of another version than the program expects.
bool CheckGrannyVersion();
// Frees the sections of a file that instantiated models and textures no longer need (1, 2, 4
// and 5); the rest stays until the file is freed.
void FreeGrannyFileSections(plat::GrannyFile* file);
