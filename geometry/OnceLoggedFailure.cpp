// OnceLoggedFailure: counting and the first failure's log line.
#include "geometry/OnceLoggedFailure.h"

#include "geometry/Log.h"

void OnceLoggedFailure::Count() {
    if (count.fetch_add(1, std::memory_order_relaxed) == 0) Log(L"%ls", logLine);
}
