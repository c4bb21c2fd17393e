// RenderState: the process-wide toggles.
#include "views/RenderState.h"

constinit RenderState g_renderState;
