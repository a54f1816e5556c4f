// A control that paints itself through a handler on a drawing surface and
// reports mouse moves (with the held buttons), releases, clicks and leaving.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

#include "surface/QdCanvas.h"

namespace qd {

class TPaintBox : public QWidget {
public:
  explicit TPaintBox(QWidget* parent);
  std::function<void(TCanvas&)> OnPaint;
  std::function<void(Qt::MouseButtons buttons, int x, int y)> OnMouseMove;
  std::function<void()> OnMouseUp;
  // A left press and release at nearly the same point.
  std::function<void(int x, int y)> OnClick;
  std::function<void()> OnMouseLeave;
  // What the box shows now, drawn afresh; at a scale other than 1 in that
  // many pixels per unit, the image carrying the scale as its ratio.
  QImage Picture(double scale = 1.0);
  // The same drawing steps replayed on painter (a vector device) over a
  // surface of the box's size.
  void Record(QPainter& painter);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void Render(double scale);
  QImage FBuffer;
  QPoint FPressed{-1, -1};
};

} // namespace qd
