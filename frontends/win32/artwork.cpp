#include "frontends/win32/artwork.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/picture.h"

namespace kestrane::win32 {
namespace {

std::vector<POINT> Points(const DrawOp& op) {
  std::vector<POINT> points;
  points.reserve(op.points.size());
  for (const PicturePoint& p : op.points) {
    points.push_back(
        POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))});
  }
  return points;
}

RECT Rect(const PictureRect& r) {
  return RECT{static_cast<LONG>(std::lround(r.left)), static_cast<LONG>(std::lround(r.top)),
              static_cast<LONG>(std::lround(r.right)), static_cast<LONG>(std::lround(r.bottom))};
}

void Paint(HDC dc, const DrawOp& op) {
  const COLORREF pen = ToColorRef(op.pen);
  const auto width = static_cast<int>(std::lround(op.penWidth));
  switch (op.kind) {
    case DrawKind::Polyline: {
      LOGBRUSH brush{BS_SOLID, pen, 0};
      HPEN round = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                static_cast<DWORD>(width), &brush, 0, nullptr);
      HGDIOBJ old = SelectObject(dc, round);
      const std::vector<POINT> points = Points(op);
      Polyline(dc, points.data(), static_cast<int>(points.size()));
      SelectObject(dc, old);
      DeleteObject(round);
      break;
    }
    case DrawKind::Line: {
      HPEN plain = CreatePen(PS_SOLID, width, pen);
      HGDIOBJ old = SelectObject(dc, plain);
      const std::vector<POINT> points = Points(op);
      MoveToEx(dc, points[0].x, points[0].y, nullptr);
      LineTo(dc, points[1].x, points[1].y);
      SelectObject(dc, old);
      DeleteObject(plain);
      break;
    }
    case DrawKind::Polygon: {
      const std::vector<POINT> points = Points(op);
      HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
      HGDIOBJ oldBrush = SelectObject(dc, BrushOf(ToColorRef(op.fill)));
      Polygon(dc, points.data(), static_cast<int>(points.size()));
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      break;
    }
    case DrawKind::Ellipse:
    case DrawKind::Rectangle: {
      HPEN outline = CreatePen(PS_SOLID, width, pen);
      HGDIOBJ oldPen = SelectObject(dc, outline);
      HGDIOBJ oldBrush = SelectObject(dc, BrushOf(ToColorRef(op.fill)));
      const RECT r = Rect(op.rect);
      if (op.kind == DrawKind::Ellipse) {
        Ellipse(dc, r.left, r.top, r.right, r.bottom);
      } else {
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
      }
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      DeleteObject(outline);
      break;
    }
    case DrawKind::Text: {
      LOGFONTW face{};
      face.lfHeight = -op.textPixels;
      face.lfWeight = op.bold ? FW_BOLD : FW_NORMAL;
      face.lfCharSet = DEFAULT_CHARSET;
      wcscpy(face.lfFaceName, L"MS Shell Dlg");
      HFONT font = CreateFontIndirectW(&face);
      HGDIOBJ old = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, pen);
      RECT r = Rect(op.rect);
      const std::wstring text = ToWide(op.text);
      DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, old);
      DeleteObject(font);
      break;
    }
  }
}

}  // namespace

bool HasPicture(std::string_view form, std::string_view control) {
  return PictureOf(form, control) != nullptr;
}

void DrawPicture(HDC dc, std::string_view form, std::string_view control, SIZE area) {
  const Picture* picture = PictureOf(form, control);
  if (picture == nullptr || area.cx <= 0 || area.cy <= 0) return;
  // Drawn in the pixels of the picture, scaled to fill the control at any dots per inch (what
  // reaches past it is cut off, as at 96).
  const float scale = std::max(static_cast<float>(area.cx) / static_cast<float>(picture->width),
                               static_cast<float>(area.cy) / static_cast<float>(picture->height));
  const int mode = SetGraphicsMode(dc, GM_ADVANCED);
  XFORM previous{};
  GetWorldTransform(dc, &previous);
  const XFORM scaled{scale, 0, 0, scale, 0, 0};
  SetWorldTransform(dc, &scaled);
  const RECT ground{0, 0, picture->width, picture->height};
  FillRect(dc, &ground, BrushOf(ToColorRef(picture->background)));
  for (const DrawOp& op : picture->ops) Paint(dc, op);
  SetWorldTransform(dc, &previous);
  SetGraphicsMode(dc, mode);
}

}  // namespace kestrane::win32
