#pragma once

namespace korvash::framework {

// The page's script engine compiles the page's code no further than its baseline tier. The page is
// interface code that waits on the player and the core: the optimising tiers make none of it visibly
// faster, yet their compiled code and profiles held about 9 MiB of the web process once the start page
// showed. WebKit's web processes read the engine's options from the environment they inherit, so this
// is called before the first web view exists; an option the environment sets already is kept.
void keep_script_engine_at_baseline_tier();

}  // namespace korvash::framework
