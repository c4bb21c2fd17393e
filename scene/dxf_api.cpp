// dxf_api: the dxf_ family: the one site drawing held for the views and the terrain builder.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "scene/DxfParser.h"
#include "scene/DxfStore.h"

NX_API void NX_CALL dxf_Import(const wchar_t* path) {
    Guarded([&] { ImportDxf(path, g_dxfStore); });
}

NX_API void NX_CALL dxf_Reset(void) {
    Guarded([] { g_dxfStore.Clear(); });
}
