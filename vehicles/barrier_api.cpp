// barrier_api: the barrier_ family: level, centre-of-gravity height and defaults of a barrier, by id.
#include "nadrix.h"
#include "vehicles/BarrierAccess.h"

NX_API void NX_CALL barrier_SetDefault(int id) {
    EditBarrier(id, [](Barrier& b) { b.SetDefault(); });
}

NX_API void NX_CALL barrier_SetLevel(int id, double level) {
    EditBarrier(id, [&](Barrier& b) { b.SetLevel(level); });
}

NX_API int NX_CALL barrier_GetLevel(int id, double* level) {
    // The 1 comes from the lambda having run, so it tells the host that there was a barrier to
    // read, not that a value was written: with level null the answer is still 1.
    return WithBarrier(id, 0, [&](Barrier& b) { SetIfNotNull(level, b.GetLevel()); return 1; });
}

NX_API void NX_CALL barrier_SetCOGheight(int id, double height) {
    EditBarrier(id, [&](Barrier& b) { b.SetCOGheight(height); });
}

NX_API int NX_CALL barrier_GetCOGheight(int id, double* height) {
    return WithBarrier(id, 0, [&](Barrier& b) { SetIfNotNull(height, b.GetCOGheight()); return 1; });
}
