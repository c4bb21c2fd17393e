// The box model that ships beside the test programs, for scenes built through the C interface alone.
#pragma once

#include <unistd.h>

#include <climits>
#include <string>

// data/models/car_box.ase beside the program (a 4.5 x 1.8 x 1.4 m box; body_SetSize scales it).
inline std::wstring ShippedModel() {
    char program[PATH_MAX] = {};
    ssize_t n = ::readlink("/proc/self/exe", program, sizeof program - 1);
    std::string path(program, n > 0 ? size_t(n) : 0);
    path = path.substr(0, path.rfind('/')) + "/data/models/car_box.ase";
    return std::wstring(path.begin(), path.end());
}
