/* Compiled as C99: the library's header must be plain C. The test program calls this through the C ABI. */
#include "nadrix.h"

#include <stddef.h>

static void CountPaint(NxWindow* window, void* user) {
    (void)window;
    ++*(int*)user;
}

/* A host's smallest session: a new simulation, one body, a synchronous run of 0.5 s painting one window.
 * Returns the number of paints, or -1 when a call does not answer as the header says. */
int RunSessionFromC(void) {
    int paints = 0;
    NxWindow* window = nxwindow_Create(8, 8);
    if (window == NULL) return -1;
    nxwindow_SetPaintHandler(window, CountPaint, &paints);
    sim_New();
    sim_SetMaxTime(0.5);
    if (sim_AddBody(-1) != 1 || sim_GetNumKeys() != 101) paints = -1;
    sim_EvalSynchronous(window, NULL, 0.0, -1, 0, -1, -1);
    if (sim_EvalStatus() != 1.0) paints = -1;
    sim_Delete();
    nxwindow_Destroy(window);
    return paints;
}
