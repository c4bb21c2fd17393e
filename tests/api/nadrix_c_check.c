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

/* The display settings from C: a clamped value, an unclamped colour and the bounded background name.
 * Returns 1 when each reads back as the header says. */
int CheckThemeFromC(void) {
    double size = 0, red = 0;
    const wchar_t* name = NULL;
    theme_SetContactSize(20.0);
    theme_GetContactSize(&size);
    theme_SetSelectionColor(2.0, 0.0, 0.0, 1.0);
    theme_GetSelectionColor(&red, NULL, NULL, NULL);
    wnd_SetBackground(L"back.png");
    return size == 10.0 && red == 2.0 && wnd_GetBackground(&name) == 1 && name != NULL &&
           wcscmp(name, L"back.png") == 0;
}
