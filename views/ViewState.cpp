// ViewState: the process-wide state of the views.
#include "views/ViewState.h"

int TraceBodyId = -1;
