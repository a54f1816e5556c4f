// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fresh main window per test, shown on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <memory>
#include <ostream>

#include "ui/QdControls.h"
#include "ui/QdMainWindow.h"
#include "views/QdDiagramView.h"
#include "views/QdTableView.h"
#include "views/QdTreeView.h"

// Readable failure messages for Qt values.
inline void PrintTo(const QColor& color, std::ostream* os) {
  *os << "rgb(" << color.red() << ", " << color.green() << ", " << color.blue() << ")";
}
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace qd {

class FormTest : public testing::Test {
protected:
  void SetUp() override {
    Form = std::make_unique<TMainWindow>();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }
  void TearDown() override { Form.reset(); }

  // The window's controls that have no accessor, by their object names.
  template <class T> T* Child(const char* name) const {
    T* child = Form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  TStatusEdit* StatusLine() const { return Child<TStatusEdit>("statusLine"); }
  QCheckBox* ComposeAtOnce() const { return Child<QCheckBox>("composeAtOnce"); }
  QLabel* DiagramHint() const { return Child<QLabel>("diagramHint"); }
  QLabel* StaleNote() const { return Child<QLabel>("staleNote"); }
  QLabel* RowStatusLabel() const { return Child<QLabel>("rowStatus"); }
  TSpeedButton* ClearButton() const { return Child<TSpeedButton>("clearButton"); }
  TSpeedButton* ResetCirclesButton() const { return Child<TSpeedButton>("resetCirclesButton"); }
  TSpeedButton* CopyPictureButton() const { return Child<TSpeedButton>("copyPictureButton"); }
  QWidget* Panel() const { return Child<QWidget>("panel"); }
  QLabel* StatusCaption() const {
    for (QLabel* label : Form->findChildren<QLabel*>())
      if (label->text() == QStringLiteral("Статус :"))
        return label;
    return nullptr;
  }
  TTabSet* Tabs() const { return Form->findChild<TTabSet*>(); }
  QTimer* RecomposeTimer() const { return Child<QTimer>("recomposeTimer"); }

  // Where a control lies in the window's client area.
  QRect InClient(const QWidget* control) const {
    return QRect(control->mapTo(Form->centralWidget(), QPoint(0, 0)), control->size());
  }

  // Colour of a pixel as a plain RGB triple.
  static QColor At(const QImage& image, int x, int y) {
    return QColor(image.convertToFormat(QImage::Format_RGB32).pixel(x, y)).toRgb();
  }

  std::unique_ptr<TMainWindow> Form;
};

// A link of the manual followed as a click on it would.
inline void OpenHelpLink(QTextBrowser& help, const QString& url) {
  emit help.anchorClicked(QUrl(url));
}

} // namespace qd
