// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time helper: renders the icon's SVG into a square PNG of one size, so
// the hicolor pixel sizes always match the scalable picture.
//   qd_render_icon SOURCE.svg SIZE OUTPUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  bool sizeOk = false;
  const int size = args.size() == 4 ? args[2].toInt(&sizeOk) : 0;
  if (!sizeOk || size < 1 || size > 1024) {
    std::fputs("usage: qd_render_icon SOURCE.svg SIZE OUTPUT.png\n", stderr);
    return 2;
  }
  QSvgRenderer renderer(args[1]);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "qd_render_icon: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  if (!image.save(args[3], "PNG")) {
    std::fprintf(stderr, "qd_render_icon: cannot write %s\n", qPrintable(args[3]));
    return 1;
  }
  return 0;
}
