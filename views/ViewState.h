// ViewState: what the views show that is not a display setting of the theme.
#pragma once

// What the 3D view and the video follow: negative nothing, 2000 the film camera, 1000 + n scene camera
// n, any other value a body id. Host thread only; a new simulation sets it to -1.
extern int TraceBodyId;
