// The C interface for hosts of the video compression choice.
#include "nxplatform.h"
#include "platform/AviWriter.h"

NXPLAT_API void nxvideo_SetCompression(int choice) {
    plat::SetVideoCompression(choice);
}

NXPLAT_API int nxvideo_GetCompression(void) {
    return plat::GetVideoCompression();
}
