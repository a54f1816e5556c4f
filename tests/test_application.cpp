// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An error escaping an event handler reaches the standard error box and the
// program goes on; the program names its desktop entry and carries its
// scalable icon. This suite runs under the program's own application object.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QSvgRenderer>
#include <QTimer>
#include <cstdlib>
#include <stdexcept>

#include "ui/QdApplication.h"
#include "ui/QdMainWindow.h"

namespace qd {
namespace {

class TThrower : public QObject {
public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User)
      throw std::runtime_error("Сбой обработчика");
    return QObject::event(event);
  }
};

TEST(Application, ErrorFromAHandlerIsShownAndTheLoopGoesOn) {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // The loop goes on after the error: an event posted once the error box
  // is closed still arrives.
  bool after = false;
  QEventLoop loop;
  // Closes the error box as soon as it is up, noting what it said.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->accept();
      QMetaObject::invokeMethod(
          &loop,
          [&] {
            after = true;
            loop.quit();
          },
          Qt::QueuedConnection);
    }
  });
  closer.start(10);
  TThrower thrower;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QTimer::singleShot(60000, &loop, &QEventLoop::quit); // only if all else fails
  loop.exec();
  EXPECT_TRUE(after);
  EXPECT_EQ(title.toStdString(), "Логический калькулятор");
  EXPECT_EQ(text.toStdString(), "Сбой обработчика");
  EXPECT_EQ(icon, QMessageBox::Critical);
}

// The one .desktop file the build makes is the program's desktop file name,
// and its icon is the one installed under that name.
TEST(Application, DesktopFileNameIsTheDesktopEntrysName) {
  const QStringList entries =
      QDir(QStringLiteral(QD_PACKAGING_DIR)).entryList({QStringLiteral("*.desktop")});
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ((QGuiApplication::desktopFileName() + QStringLiteral(".desktop")).toStdString(),
            entries[0].toStdString());
  QSettings entry(QStringLiteral(QD_PACKAGING_DIR "/") + entries[0], QSettings::IniFormat);
  EXPECT_EQ(entry.value(QStringLiteral("Desktop Entry/Icon")).toString().toStdString(),
            QGuiApplication::desktopFileName().toStdString());
}

// The window's icon is the packaging's SVG drawn at any size, not a small
// picture scaled up.
TEST(Application, WindowIconIsTheScalableIcon) {
  TMainWindow form(nullptr, false);
  const QIcon icon = form.windowIcon();
  EXPECT_EQ(icon.pixmap(512).size(), QSize(512, 512));
  const QImage big = icon.pixmap(256).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(big.size(), QSize(256, 256));
  QImage drawn(256, 256, QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  QPainter painter(&drawn);
  QSvgRenderer(QStringLiteral(QD_SOURCE_DIR "/packaging/icons/quendle.svg")).render(&painter);
  painter.end();
  const QImage upscaled = icon.pixmap(16)
                              .toImage()
                              .scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
  // Pixels off the SVG's own drawing by more than a rounding step.
  auto off = [&big](const QImage& other) {
    int count = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const QRgb a = big.pixel(x, y), b = other.pixel(x, y);
        count += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b)) >
                 8;
      }
    return count;
  };
  EXPECT_EQ(off(drawn), 0);
  EXPECT_GT(off(upscaled), 256 * 256 / 50);
}

} // namespace
} // namespace qd

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qd::TQuendleApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
