// Small controls of the main window: the panel, the flat buttons, the
// expression editor, the status line and the paint box.
#pragma once

#include <QImage>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "surface/QdCanvas.h"

namespace qd {

// A panel with its own background and etched lines along the top and bottom.
class TPanel : public QWidget {
public:
  explicit TPanel(QWidget* parent);
  static constexpr int EdgeHeight = 2; // the client area begins below the top line

protected:
  void paintEvent(QPaintEvent* event) override;
};

// A flat button with a 16 x 16 picture and a tooltip.
class TSpeedButton : public QToolButton {
public:
  TSpeedButton(QWidget* parent, const QString& picture, const QString& hint);
};

// The rich-text expression editor. Enter breaks no line; a typed character
// is offered to OnKeyPress first.
class TExpressionEditor : public QTextEdit {
public:
  explicit TExpressionEditor(QWidget* parent);
  std::function<void(QChar&)> OnKeyPress;

  void insertFromMimeData(const QMimeData* source) override; // a paste or a drop

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The read-only one-line status box; a click is reported to OnClick.
class TStatusEdit : public QPlainTextEdit {
public:
  explicit TStatusEdit(QWidget* parent);
  std::function<void()> OnClick;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// A control that paints itself through a handler on a drawing surface and
// reports mouse moves (with the held buttons) and releases.
class TPaintBox : public QWidget {
public:
  explicit TPaintBox(QWidget* parent);
  std::function<void(TCanvas&)> OnPaint;
  std::function<void(Qt::MouseButtons buttons, int x, int y)> OnMouseMove;
  std::function<void()> OnMouseUp;
  // What the box shows now, drawn afresh.
  QImage Picture();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void Render();
  QImage FBuffer;
};

} // namespace qd
