// BackgroundImage: the picture that a renderer other than the software one shows behind the 3D view.
#pragma once

#include "geometry/Vector2.h"

class BackgroundImage {
public:
    // Room of the file name, the terminator included.
    static constexpr int kNameRoom = 260;

    // Null empties the name; a longer name keeps its first kNameRoom - 1 characters.
    void SetFileName(const wchar_t* name);
    // The stored name, valid until the next SetFileName.
    const wchar_t* GetFileName() const { return fileName; }

    // The time the renderer shows for the display time t, s.
    double BackgroundTime(double t) const { return t * timeScale - timeOffset; }

    double size = 1.0;
    double timeOffset = 0;  // s
    double timeScale = 1.0;
    bool show = true;
    Vector2 position{0, 0};

private:
    wchar_t fileName[kNameRoom] = {};
};

// The background of the process; it keeps its values across new simulations and view destruction.
extern BackgroundImage g_backgroundImage;
