// PathBuffers: the process-wide path buffers.
#include "views/PathBuffers.h"

PathBuffers g_pathBuffers;
