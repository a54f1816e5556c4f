// A fresh main window per test, shown on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <memory>
#include <ostream>

#include "ui/QdForm.h"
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
    Form = std::make_unique<TQuendleForm>();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }
  void TearDown() override { Form.reset(); }

  // Colour of a pixel as a plain RGB triple.
  static QColor At(const QImage& image, int x, int y) {
    return QColor(image.convertToFormat(QImage::Format_RGB32).pixel(x, y)).toRgb();
  }

  std::unique_ptr<TQuendleForm> Form;
};

} // namespace qd
