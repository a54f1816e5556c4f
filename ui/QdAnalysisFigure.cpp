// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdAnalysisFigure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLayout>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>

#include "parser/QdParser.h"
#include "ui/QdAnalysisWindow.h"

namespace qd {

namespace {

bool Parses(const QString& text) { return ParseExpression(text.toStdString()).Ok; }

// Lays the window out again after a change, without waiting for the event
// loop: a word-wrapped label's height follows its width, so the sections
// settle in a few rounds.
void Settle(QWidget& window) {
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QLayout* layout : window.findChildren<QLayout*>())
      layout->activate();
  }
}

} // namespace

QImage RenderAnalysisSection(const QString& section, const QString& formula,
                             const QString& comparand, int width, int height, int waitMs) {
  if (width <= 0 || height <= 0 || !Parses(formula) || (!comparand.isEmpty() && !Parses(comparand)))
    return QImage();
  // The application's font, as the window shown from the menu has: a window
  // does not inherit the main window's font.
  TAnalysisWindow window;
  QWidget* box = window.Section(section);
  if (box == nullptr)
    return QImage();
  window.setAttribute(Qt::WA_DontShowOnScreen);
  window.ComparisonEdit()->setPlainText(comparand);
  window.FollowText(formula, true);
  window.resize(width + 40, 2 * height + 200); // room for the section; its width is fixed below
  window.show();
  Settle(window);
  window.resize(window.width() + width - box->width(), window.height());
  Settle(window);

  // The work runs in the window's own thread; only its answer is awaited here,
  // never the user's input.
  QEventLoop loop;
  QObject::connect(&window, &TAnalysisWindow::ResultShown, &loop, &QEventLoop::quit);
  QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
  window.AnalyseNow();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (window.Busy() || window.Result() == nullptr)
    return QImage();
  Settle(window);

  QImage image(width, height, QImage::Format_RGB32);
  image.fill(window.palette().color(QPalette::Window));
  QPainter painter(&image);
  box->render(&painter, QPoint(), QRegion(0, 0, width, height));
  return image;
}

} // namespace qd
