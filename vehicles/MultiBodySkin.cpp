// MultiBody skin: loading the skinned mesh whose bones follow the parts, the bind matrices of the
// bones, and the colour of the whole.
#include <cwchar>
#include <cwctype>
#include <string>

#include "geometry/Log.h"
#include "geometry/ModelReaders.h"
#include "vehicles/MultiBody.h"

namespace {

// The lower-cased extension of the file name, from its last "." after the last separator; empty when
// the name has none. A folder named "x.zrs" does not make its files zrs files.
std::wstring Extension(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
    std::wstring extension = path.substr(dot);
    for (wchar_t& c : extension) c = wchar_t(std::towlower(c));
    return extension;
}

}  // namespace

bool MultiBody::SetSurface(const wchar_t* path) {
    try {
        StopEvaluation();
        std::wstring name = path ? path : L"";
        bool fits = name.size() < size_t(kPathCapacity);
        if (!fits) Log(L"... MultiBody::SetSurface path too long <%.100ls...>", name.c_str());
        std::wstring extension = fits ? Extension(name) : std::wstring();
        RefPtr<SkinnedMesh> loaded;
        bool read = false;
        if (extension == L".ass") read = ReadASE(name.c_str(), loaded);
        if (extension == L".zrs") read = ReadZRS(name.c_str(), loaded);
        if (read && loaded) {
            loaded->Update(kUpdateAll, nullptr);
            skin = loaded;
            std::wcsncpy(skinPath, name.c_str(), kPathCapacity);
            return true;
        }
    } catch (...) {
        Log(L"... MultiBody::SetSurface failed");
    }
    skin.Release();
    skinPath[0] = L'\0';
    return false;
}

Matrix4 MultiBody::GetOffsetMatrix(int bodyId) const {
    int i = FindEntryById(bodyId);
    return i >= 0 ? bodies[i].offsetMatrix : Matrix4::Identity();
}

bool MultiBody::SetOffsetMatrix(int bodyId, const Matrix4& m) {
    bool found = false;
    for (BodyEntry& entry : bodies) {
        if (!entry.body || entry.body->id != bodyId) continue;
        entry.offsetMatrix = m;
        found = true;
    }
    return found;
}

void MultiBody::SetColor(const Vector4& rgba) {
    MeshBase::SetColor(rgba);
    for (BodyEntry& entry : bodies)
        if (entry.body) entry.body->SetColor(rgba);
}
