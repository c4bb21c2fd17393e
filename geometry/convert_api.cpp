// The model conversion export: any model the library reads, written as a zrm file.
#include "geometry/ExportGuard.h"
#include "geometry/ModelReaders.h"
#include "nadrix.h"

NX_API int NX_CALL helpers_ConvertToZRM(const wchar_t* sourceFile, const wchar_t* targetFile) {
    return Guarded(0, [&] { return ConvertToZRM(sourceFile, targetFile) ? 1 : 0; });
}
