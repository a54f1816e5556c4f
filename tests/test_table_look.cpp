// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The truth table's look through the real window: the subformula columns,
// values as 1 and 0, numbered rows, and copies that carry them.
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMimeData>
#include <QToolTip>

#include "FormFixture.h"

namespace qd {
namespace {

class TableLookTest : public FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    Form->SelectTab(TTab::Table);
    Form->SetEditorText(QStringLiteral("a & b | !c"));
  }
  QCheckBox* Box(const char* name) const { return Child<QCheckBox>(name); }
  void Click(const char* name) const {
    QCheckBox* box = Box(name);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  }
  QImage Shown() const {
    return Form->Table().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The first lines of the table as copied: tab-separated text.
  QStringList CopiedLines(int count) const {
    QGuiApplication::clipboard()->clear();
    Form->CopyTable();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data == nullptr ? QStringList() : data->text().split(u'\n').mid(0, count);
  }
  QString CopiedHtml() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data == nullptr ? QString() : data->html();
  }
};

TEST_F(TableLookTest, SubformulasAddAColumnEachAndTheCopyCarriesThem) {
  ASSERT_EQ(Form->Table().ColCount(), 4);
  const QImage plain = Shown();
  EXPECT_EQ(CopiedLines(2), QStringList({QStringLiteral("a\tb\tc\tРезультат"),
                                         QStringLiteral("ложь\tложь\tложь\tистина")}));
  Click("tableSubformulas");
  ASSERT_EQ(Form->Table().ColCount(), 6);
  EXPECT_EQ(Form->Table().HeaderText(3), QStringLiteral("a & b"));
  EXPECT_EQ(Form->Table().HeaderText(5), QStringLiteral("a & b | !c"));
  EXPECT_EQ(CopiedLines(2),
            QStringList({QStringLiteral("a\tb\tc\ta & b\t!c\ta & b | !c"),
                         QStringLiteral("ложь\tложь\tложь\tложь\tистина\tистина")}));
  EXPECT_TRUE(CopiedHtml().contains(QStringLiteral("<th>a &amp; b | !c</th>")))
      << CopiedHtml().toStdString();
  // On the first row !c is true: its cell is filled, and the header of a
  // step differs from the whole formula's grey one.
  const QImage steps = Shown();
  const TRect notC = Form->Table().CellRect(4, 1), notCHeader = Form->Table().CellRect(4, 0);
  EXPECT_EQ(At(steps, notC.Left + 6, notC.Top + 6), QColor(128, 96, 192));
  EXPECT_NE(At(steps, notCHeader.Left + 2, notCHeader.Top + 2), QColor(128, 128, 128));
  Click("tableSubformulas");
  EXPECT_EQ(Form->Table().ColCount(), 4);
  EXPECT_EQ(Shown(), plain);
}

TEST_F(TableLookTest, DigitsAndRowNumbersShowAndCopy) {
  Click("tableDigits");
  Click("tableRowNumbers");
  EXPECT_EQ(Form->Table().ColCount(), 5);
  EXPECT_EQ(Form->Table().HeaderText(0), QStringLiteral("№"));
  Form->Document().SelectRows(6, 7);
  EXPECT_EQ(CopiedLines(3),
            QStringList({QStringLiteral("№\ta\tb\tc\tРезультат"), QStringLiteral("7\t1\t1\t0\t1"),
                         QStringLiteral("8\t1\t1\t1\t1")}));
  // The look goes with the picture of the table too.
  const QImage picture = Form->VisibleViewPicture();
  Form->Table().SetLook({});
  EXPECT_NE(Form->VisibleViewPicture(), picture);
}

TEST_F(TableLookTest, BarShowsOnlyOnTheTablesTabAndFollowsTheLook) {
  EXPECT_TRUE(Box("tableSubformulas")->isVisible());
  Form->SelectTab(TTab::Tree);
  EXPECT_FALSE(Box("tableSubformulas")->isVisible());
  Form->Table().SetLook({true, true, false});
  EXPECT_TRUE(Box("tableSubformulas")->isChecked());
  EXPECT_TRUE(Box("tableDigits")->isChecked());
  EXPECT_FALSE(Box("tableRowNumbers")->isChecked());
}

// A new formula brings its own columns; a long one's header is cut in the
// cell but kept whole for its tip and the copy.
TEST_F(TableLookTest, ColumnsFollowTheFormula) {
  Click("tableSubformulas");
  QString longFormula = QStringLiteral("a");
  for (int i = 0; i < 200; ++i)
    longFormula += i % 2 ? QStringLiteral(" & b") : QStringLiteral(" | !c");
  Form->SetEditorText(longFormula);
  const std::int32_t last = Form->Table().ColCount() - 1;
  EXPECT_EQ(Form->Table().HeaderText(last), longFormula);
  // The tip over the whole formula's header names it in full.
  Form->Table().SetLeftCol(last);
  const TRect cell = Form->Table().CellRect(last, 0);
  const QPoint at((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  QHelpEvent tip(QEvent::ToolTip, at, Form->Table().viewport()->mapToGlobal(at));
  QApplication::sendEvent(Form->Table().viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), longFormula);
  EXPECT_EQ(CopiedLines(1).value(0).section(u'\t', -1), longFormula);
  Form->SetEditorText(QStringLiteral("x"));
  EXPECT_EQ(Form->Table().ColCount(), 2);
  EXPECT_EQ(Form->Table().HeaderText(1), QStringLiteral("x"));
}

} // namespace
} // namespace qd
