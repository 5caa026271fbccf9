// The pictures of the design (platform/picture.h) painted with GDI.
#pragma once

#include <string_view>

#include "frontends/win32/win32_common.h"

namespace kestrane::win32 {

// Whether the control of that form shows a picture.
bool HasPicture(std::string_view form, std::string_view control);
// Draws it at the top left of `dc`.
void DrawPicture(HDC dc, std::string_view form, std::string_view control, SIZE area);

}  // namespace kestrane::win32
