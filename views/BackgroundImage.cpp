// BackgroundImage: the bounded copy of the file name, and the process-wide background.
#include "views/BackgroundImage.h"

#include <cwchar>

constinit BackgroundImage g_backgroundImage;

void BackgroundImage::SetFileName(const wchar_t* name) {
    int length = 0;
    if (name)
        while (length < kNameRoom - 1 && name[length]) ++length;
    if (length > 0) std::wmemcpy(fileName, name, size_t(length));
    fileName[length] = L'\0';
}
