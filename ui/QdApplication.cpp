// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdApplication.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <exception>
#include <new>

// Resources in a static library are registered by hand.
static void InitResources() { Q_INIT_RESOURCE(quendle); }

namespace qd {

const QString ApplicationTitle = QStringLiteral("Логический калькулятор");

TQuendleApplication::TQuendleApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // One identity for the desktop: the .desktop file's name without
  // ".desktop" is the window's app id on Wayland, and the application name
  // is the class of its WM_CLASS on X11; the shell matches either to the menu
  // entry and its icon. People see the display name.
  setApplicationName(QStringLiteral(QD_APP_ID));
  setDesktopFileName(QStringLiteral(QD_APP_ID));
  setApplicationDisplayName(ApplicationTitle);
}

bool TQuendleApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    ShowError(QStringLiteral("Недостаточно памяти для выполнения операции."));
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowError(QStringLiteral("Неизвестная ошибка."));
  }
  return false;
}

void TQuendleApplication::ShowError(const QString& message) {
  QMessageBox::critical(nullptr, ApplicationTitle, message);
}

QFont LoadEmbeddedFonts() {
  static const bool loaded = [] {
    InitResources();
    for (const char* name :
         {":/fonts/tahoma.ttf", ":/fonts/tahomabd.ttf", ":/fonts/LiberationMono-Regular.ttf",
          ":/fonts/LiberationMono-Bold.ttf"})
      QFontDatabase::addApplicationFont(QString::fromLatin1(name));
    return true;
  }();
  (void)loaded;
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  // Drawn in one bit per pixel, the face is hinted in full and some advances
  // come out a pixel too wide ("си мвол"). Smoothed and hinted vertically
  // only, the glyphs keep their design advances and read evenly.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

} // namespace qd
