// MarkStrings: the fixed wide-character fields of the scene marks (labels, faces, image names).
#pragma once

#include <cstddef>
#include <cwchar>

// Copies the text into the field, cut to capacity - 1 characters and terminated; null empties it.
template <std::size_t Capacity>
void CopyCut(wchar_t (&field)[Capacity], const wchar_t* text) {
    std::size_t n = 0;
    if (text)
        for (; n + 1 < Capacity && text[n]; ++n) field[n] = text[n];
    field[n] = 0;
}
