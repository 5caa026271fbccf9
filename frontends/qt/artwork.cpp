#include "frontends/qt/artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <numbers>

namespace kestrane {
namespace {

// The pictures are 160 x 120 pixels in the sixteen colours of the classic palette.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
const QColor kCyan(0, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);

QFont CaptionFont() {
  QFont font;
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

void Conductor(QPainter& p, const QPainterPath& path) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kBlack, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.setPen(QPen(kYellow, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
}

void ArrowHead(QPainter& p, QPointF tip, double angle) {
  const double size = 6;
  QPolygonF head;
  head << tip
       << QPointF(tip.x() - size * std::cos(angle - 0.45), tip.y() - size * std::sin(angle - 0.45))
       << QPointF(tip.x() - size * std::cos(angle + 0.45), tip.y() - size * std::sin(angle + 0.45));
  p.setPen(Qt::NoPen);
  p.setBrush(kBlack);
  p.drawPolygon(head);
}

// Three conductors running to a round load, under a double arrow labelled "Voltage drop".
QPixmap ThreePhase() {
  QPixmap picture(kWidth, kHeight);
  picture.fill(kCyan);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 3; ++i) {
    QPainterPath wire;
    const double y = 58 + i * 14;
    wire.moveTo(10, y);
    wire.lineTo(112, y);
    wire.lineTo(124, 72 + (i - 1) * 8);
    Conductor(p, wire);
  }
  p.setPen(QPen(kBlack, 2));
  p.setBrush(kGrey);
  p.drawEllipse(QPointF(134, 72), 16, 16);

  p.setPen(QPen(kBlack, 2));
  p.drawLine(QPointF(16, 40), QPointF(104, 40));
  ArrowHead(p, QPointF(10, 40), std::numbers::pi);
  ArrowHead(p, QPointF(110, 40), 0);
  p.setPen(kBlack);
  p.setFont(CaptionFont());
  p.drawText(QRectF(10, 14, 100, 20), Qt::AlignCenter, QStringLiteral("Voltage drop"));
  return picture;
}

// Two conductors forming a loop to a square load, arrows along the loop and the words
// "Voltage drop" inside it.
QPixmap SinglePhase() {
  QPixmap picture(kWidth, kHeight);
  picture.fill(kCyan);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath out;
  out.moveTo(10, 26);
  out.lineTo(118, 26);
  QPainterPath back;
  back.moveTo(118, 94);
  back.lineTo(10, 94);
  Conductor(p, out);
  Conductor(p, back);
  p.setPen(QPen(kBlack, 2));
  p.setBrush(kGrey);
  p.drawRect(QRectF(114, 20, 34, 80));

  p.setPen(QPen(kBlack, 2));
  p.drawLine(QPointF(24, 40), QPointF(92, 40));
  ArrowHead(p, QPointF(98, 40), 0);
  p.setPen(QPen(kBlack, 2));  // the arrow head left the pen off
  p.drawLine(QPointF(98, 80), QPointF(30, 80));
  ArrowHead(p, QPointF(24, 80), std::numbers::pi);
  p.setPen(kBlack);
  p.setFont(CaptionFont());
  p.drawText(QRectF(10, 48, 100, 24), Qt::AlignCenter, QStringLiteral("Voltage drop"));
  return picture;
}

struct Artwork {
  std::string_view form;
  std::string_view control;
  QPixmap (*draw)();
};

constexpr std::array kArtwork = {
    Artwork{"Phases", "Picture1", &ThreePhase},
    Artwork{"Phases", "Picture2", &SinglePhase},
};

}  // namespace

QPixmap DesignPicture(std::string_view form, std::string_view control) {
  for (const Artwork& art : kArtwork) {
    if (art.form == form && art.control == control) return art.draw();
  }
  return {};
}

}  // namespace kestrane
