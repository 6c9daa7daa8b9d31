#pragma once

namespace plat {

// Keeps memory the program frees for its own reuse instead of handing it back to the system at
// once: effects make and free tens of large primitives every frame, and giving those pages back
// only to fault them in again costs more than the frame. Call once, early in main.
void KeepFreedMemory();

} // namespace plat
