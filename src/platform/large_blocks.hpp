#pragma once

namespace korvash::platform {

// Makes the process's allocator give every large block back to the system as soon as it is freed. By
// default it learns from the large blocks freed so far to keep later ones in its heap, which then holds
// the peak of the largest replies read for as long as the launcher runs in the tray.
void return_large_blocks_when_freed();

}  // namespace korvash::platform
