// ScreenPoints: the process-wide screen-point buffers.
#include "views/ScreenPoints.h"

ScreenPoints g_screenPoints;
