// DxfPalette: the colour numbers of DXF drawings and the RGB palette they index.
#pragma once

#include <cstdint>

#include "geometry/Vector4.h"

// 256 entries (red, green, blue), indexed by the colour number: 10 to 249 are the 24 hues of the
// standard colour index in steps of 15 degrees, ten shades each (full colour and a half-saturated tint
// at the brightness levels 255, 165, 127, 76 and 38); 0 to 9 and 250 to 255 are the library's own.
extern const uint8_t AciPalette[256][3];

// A colour number as read, held to the palette: 0 and below give 0, 255 and above 255.
int LimitedColorNumber(int number);
// The palette entry of the limited number divided by 255, alpha 1.
Vector4 PaletteColor(int number);
