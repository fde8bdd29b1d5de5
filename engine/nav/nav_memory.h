// Memory for the navigation library: blocks are kept on free lists by size
// and handed out again, so remaking a tile (a door's cut moved) reuses the
// memory of the tile it replaces instead of going to the heap.
#pragma once

namespace morva {

// Routes the navigation library's allocations through the kept free lists.
// Called before the library allocates anything; later calls do nothing.
void InstallNavMemory();

}  // namespace morva
