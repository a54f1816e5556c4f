// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// An error escaping an event handler reaches the standard error box and the
// program goes on; the program has one identity with its desktop entry, icon
// and AppStream component, and carries its scalable icon. This suite runs
// under the program's own application object.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QSvgRenderer>
#include <QTimer>
#include <QXmlStreamReader>
#include <cstdlib>
#include <map>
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

// One name ties the running window to its menu entry, icon and AppStream
// component: the application name (on X11 the class of the window's
// WM_CLASS), the desktop file name (on Wayland the window's app id), the one
// .desktop file the build makes with its StartupWMClass and Icon, the one
// metainfo file with its id and launchable, and the names the package
// installs them under. People see the Russian display name.
TEST(Application, OneIdentityOnTheDesktop) {
  const QString id = QGuiApplication::desktopFileName();
  EXPECT_EQ(QCoreApplication::applicationName().toStdString(), id.toStdString());
  EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), "Логический калькулятор");
  const QDir packaging(QStringLiteral(QD_PACKAGING_DIR));
  const QStringList entries = packaging.entryList({QStringLiteral("*.desktop")});
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries[0].toStdString(), (id + QStringLiteral(".desktop")).toStdString());
  QSettings entry(packaging.filePath(entries[0]), QSettings::IniFormat);
  for (const char* key : {"Desktop Entry/StartupWMClass", "Desktop Entry/Icon"})
    EXPECT_EQ(entry.value(QLatin1String(key)).toString().toStdString(), id.toStdString()) << key;

  const QStringList components = packaging.entryList({QStringLiteral("*.metainfo.xml")});
  ASSERT_EQ(components.size(), 1);
  EXPECT_EQ(components[0].toStdString(), (id + QStringLiteral(".metainfo.xml")).toStdString());
  QFile component(packaging.filePath(components[0]));
  ASSERT_TRUE(component.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&component);
  QStringList names;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement &&
        (xml.name() == u"id" || xml.name() == u"launchable"))
      names << xml.readElementText();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(names.join(u' ').toStdString(),
            (id + u' ' + id + QStringLiteral(".desktop")).toStdString());
}

// The package's list of files (which tools/package.sh --check holds the
// package to): the entry, the component and the icons go under that name.
TEST(Application, PackageInstallsUnderThatName) {
  const QString id = QGuiApplication::desktopFileName();
  QFile list(QStringLiteral(QD_SOURCE_DIR "/packaging/quendle.files"));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList suffixes = {QStringLiteral(".desktop"), QStringLiteral(".metainfo.xml"),
                                QStringLiteral(".png"), QStringLiteral(".svg")};
  std::map<QString, int> installed; // by suffix
  for (const QString& path : QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    if (!path.startsWith(QStringLiteral("/usr/share/applications/")) &&
        !path.startsWith(QStringLiteral("/usr/share/metainfo/")) &&
        !path.startsWith(QStringLiteral("/usr/share/icons/")))
      continue;
    const QString name = QFileInfo(path).fileName();
    EXPECT_TRUE(name.startsWith(id) && suffixes.contains(name.mid(id.size())))
        << path.toStdString();
    ++installed[name.mid(id.size())];
  }
  EXPECT_EQ(installed[QStringLiteral(".desktop")], 1);
  EXPECT_EQ(installed[QStringLiteral(".metainfo.xml")], 1);
  EXPECT_GT(installed[QStringLiteral(".png")], 0);
  EXPECT_EQ(installed[QStringLiteral(".svg")], 1);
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
