// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small controls of the main window: the panel, the flat buttons, the
// expression editor and the status line.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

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

// A flat button with a 16 x 16 picture and a tooltip. On a scaled screen the
// picture grows by whole steps of its pixels, never smoothed.
class TSpeedButton : public QToolButton {
public:
  TSpeedButton(QWidget* parent, const QString& picture, const QString& hint);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QPixmap FPicture;
};

// The expression editor. Enter breaks no line; a typed Tab is told. Undo takes back one typed word
// or one paste at a time.
class TExpressionEditor : public QTextEdit {
  Q_OBJECT

public:
  explicit TExpressionEditor(QWidget* parent);

  // The text as typed: a non-breaking space, U+2028 and U+2029 stay what
  // they are (the plain text of the editor turns them into spaces and breaks).
  QString Text() const;
  // Inserts text at the caret as one undo step.
  void InsertPlain(const QString& text);
  // Replaces the whole text as one edit, with no undo history and the caret
  // at the start. It hides QTextEdit's own, which empties the editor first:
  // a long text was then laid out twice, and an empty one parsed in between.
  void setPlainText(const QString& text);

  void insertFromMimeData(const QMimeData* source) override; // a paste or a drop

signals:
  void TabTyped();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  // Where the last typed character ended and the undo steps then, so the
  // next one can join its word's step.
  int FTypedEnd = -1;
  int FTypedSteps = -1;
  bool FTypedSpace = false;
};

// The read-only one-line status box; it tells when it is clicked. A
// message longer than the box wraps at its words: the box shows the first
// line with "…" at its right end, the wheel and the arrow keys scroll
// through the rest, and the tooltip holds the whole message.
class TStatusEdit : public QPlainTextEdit {
  Q_OBJECT

public:
  explicit TStatusEdit(QWidget* parent);

  // Whether the message is longer than the box shows.
  bool Overflows() const;
  const QLabel& MoreMark() const { return *FMore; }

signals:
  void Clicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  void FitBox();
  void FitMessage();

  QLabel* FMore;      // in the margin kept right of the text
  int FWheelTurn = 0; // eighths of a degree not yet scrolled
};

// The tab bar under the views. It tells before its index changes, whether
// by a click or by code, so the new page is ready when the tab shows.
class TTabSet : public QTabBar {
  Q_OBJECT

public:
  explicit TTabSet(QWidget* parent);
  // Selects tab index; the same index again does nothing.
  void Select(int index);

signals:
  void Changing(int newTab);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

} // namespace qd
