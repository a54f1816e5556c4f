// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of a function by its values (Ctrl+U) and of a system's
// completeness (F4), driven from the main window; and the vector line of
// the analysis window.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "FormFixture.h"
#include "ui/QdAnalysisWindow.h"
#include "ui/QdFunctionDialog.h"
#include "ui/QdSystemWindow.h"
#include "views/QdKarnaughView.h"

namespace qd {
namespace {

class ValuesWindowTest : public FormTest {
protected:
  TFunctionDialog& OpenDialog() {
    QTest::keyClick(&Form->Editor(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_NE(Form->FunctionDialog(), nullptr);
    return *Form->FunctionDialog();
  }
  // Types the text and waits for its forms.
  static bool Enter(TFunctionDialog& dialog, const QString& text) {
    QSignalSpy shown(&dialog, &TFunctionDialog::ResultShown);
    dialog.Input()->setText(text);
    return dialog.Pending() && shown.wait(60000);
  }
};

// A vector typed gives its table and map at once, its forms when worked
// out; a button puts a form into the editor as one edit, which undo takes back.
TEST_F(ValuesWindowTest, VectorToEditorAsOneUndoableEdit) {
  Form->SetEditorText(QStringLiteral("a & b & c"));
  TFunctionDialog& dialog = OpenDialog();
  ASSERT_TRUE(Enter(dialog, QStringLiteral("0001 0111")));
  EXPECT_EQ(dialog.Table()->rowCount(), 8);
  EXPECT_EQ(dialog.Table()->item(3, 3)->text(), QStringLiteral("1"));
  EXPECT_TRUE(dialog.Karnaugh()->isVisible());
  EXPECT_EQ(dialog.FormText(TFunctionDialog::fmMinDnf), QStringLiteral("a & b | b & c | a & c"));
  EXPECT_EQ(dialog.FormText(TFunctionDialog::fmMinCnf),
            QStringLiteral("(a | b) & (a | c) & (b | c)"));
  EXPECT_EQ(dialog.FormText(TFunctionDialog::fmZhegalkin),
            QStringLiteral("a & b xor a & c xor b & c"));
  dialog.InsertButton(TFunctionDialog::fmMinDnf)->click();
  EXPECT_EQ(Form->Editor().Text(), QStringLiteral("a & b | b & c | a & c"));
  EXPECT_TRUE(Form->Document().Valid());
  Form->Editor().undo();
  EXPECT_EQ(Form->Editor().Text(), QStringLiteral("a & b & c"));
}

// A wrong character or length says where; no form can be put into the
// editor then, and the editor keeps its text.
TEST_F(ValuesWindowTest, InvalidInputSaysWhereAndChangesNothing) {
  Form->SetEditorText(QStringLiteral("a | b"));
  TFunctionDialog& dialog = OpenDialog();
  ASSERT_TRUE(Enter(dialog, QStringLiteral("0110")));
  dialog.Input()->setText(QStringLiteral("01a0"));
  EXPECT_EQ(dialog.Message().left(33), QStringLiteral("символ 3: Недопустимый символ «a»"));
  EXPECT_EQ(dialog.Function(), nullptr);
  for (int form = 0; form < 4; ++form)
    EXPECT_FALSE(dialog.InsertButton(static_cast<TFunctionDialog::TForm>(form))->isEnabled());
  dialog.Input()->setText(QStringLiteral("0110 100"));
  EXPECT_TRUE(dialog.Message().startsWith(QStringLiteral("символы 6–8: В векторе 7 значений")))
      << dialog.Message().toStdString();
  dialog.VariableCount()->setValue(3);
  dialog.Input()->setText(QStringLiteral("Σm(1, 9)"));
  EXPECT_TRUE(dialog.Message().startsWith(QStringLiteral("символ 7: Строки 9 нет")))
      << dialog.Message().toStdString();
  EXPECT_EQ(Form->Editor().Text(), QStringLiteral("a | b"));
}

// Undefined rows: a dash in the table and the map; the minimal forms use
// them, the СДНФ reads them as 0. Custom names name the columns and forms.
TEST_F(ValuesWindowTest, UndefinedRowsAndCustomNames) {
  TFunctionDialog& dialog = OpenDialog();
  dialog.NameStyle()->setCurrentIndex(2);
  dialog.CustomNames()->setText(QStringLiteral("p, q"));
  ASSERT_TRUE(Enter(dialog, QStringLiteral("Σm(1) d(3)")));
  EXPECT_EQ(dialog.Table()->horizontalHeaderItem(0)->text(), QStringLiteral("p"));
  EXPECT_EQ(dialog.Table()->item(3, 2)->text(), QStringLiteral("–"));
  EXPECT_TRUE(dialog.Karnaugh()->Undefined(3));
  EXPECT_FALSE(dialog.Karnaugh()->Undefined(1));
  EXPECT_EQ(dialog.FormText(TFunctionDialog::fmSdnf), QStringLiteral("!p & q"));
  EXPECT_EQ(dialog.FormText(TFunctionDialog::fmMinDnf), QStringLiteral("q"));
  EXPECT_EQ(dialog.FormText(TFunctionDialog::fmMinCnf), QStringLiteral("q"));
  dialog.CustomNames()->setText(QStringLiteral("p, or"));
  EXPECT_TRUE(dialog.Message().startsWith(QStringLiteral("в именах, символы 4–5: «or»")))
      << dialog.Message().toStdString();
}

// Names x1…xn are the extended notation's: offered only while the editor
// reads it, and the forms they give go into the editor as valid text.
TEST_F(ValuesWindowTest, IndexedNamesFollowTheEditorsNotation) {
  const auto offered = [](TFunctionDialog& dialog) {
    const auto* model = qobject_cast<QStandardItemModel*>(dialog.NameStyle()->model());
    return model != nullptr && model->item(1)->isEnabled();
  };
  Form->Actions().Extended->setChecked(false);
  TFunctionDialog& dialog = OpenDialog();
  EXPECT_FALSE(offered(dialog));
  Form->Actions().Extended->setChecked(true);
  ASSERT_TRUE(offered(dialog));
  dialog.NameStyle()->setCurrentIndex(1);
  ASSERT_TRUE(Enter(dialog, QStringLiteral("0111")));
  EXPECT_EQ(dialog.Table()->horizontalHeaderItem(1)->text(), QStringLiteral("x2"));
  EXPECT_EQ(dialog.FormText(TFunctionDialog::fmMinDnf), QStringLiteral("x1 | x2"));
  dialog.InsertButton(TFunctionDialog::fmSdnf)->click();
  EXPECT_EQ(Form->Editor().Text(), QStringLiteral("!x1 & x2 | x1 & !x2 | x1 & x2"));
  EXPECT_TRUE(Form->Document().Valid());
  dialog.NameStyle()->setCurrentIndex(2);
  dialog.CustomNames()->setText(QStringLiteral("y1, y_2"));
  EXPECT_TRUE(Enter(dialog, QStringLiteral("0001")));
  EXPECT_EQ(dialog.FormText(TFunctionDialog::fmMinDnf), QStringLiteral("y1 & y2"));

  Form->Actions().Extended->setChecked(false); // back to the classic notation
  EXPECT_FALSE(offered(dialog));
  EXPECT_TRUE(dialog.Message().contains(QStringLiteral("«y1» — имя с индексом")))
      << dialog.Message().toStdString();
}

TEST_F(ValuesWindowTest, AnalysisWindowShowsTheVectorAndNumber) {
  Form->SetEditorText(QStringLiteral("a xor b xor c"));
  Form->ShowAnalysis(false);
  TAnalysisWindow& window = *Form->AnalysisWindow();
  QSignalSpy shown(&window, &TAnalysisWindow::ResultShown);
  ASSERT_TRUE(window.Pending() && shown.wait(60000));
  EXPECT_EQ(window.VectorText(), QStringLiteral("f = (0110 1001), номер 105"));
}

// F4: functions added and edited in place; the Post table with witnesses
// on hover, the verdict and the bases.
TEST_F(ValuesWindowTest, SystemWindowChecksCompleteness) {
  Form->SetEditorText(QStringLiteral("a & b"));
  QTest::keyClick(&Form->Editor(), Qt::Key_F4);
  TSystemWindow* system = Form->SystemWindow();
  ASSERT_NE(system, nullptr);
  system->FromEditorButton()->click();
  system->AddFunction(QStringLiteral("a | b"));
  EXPECT_EQ(system->VerdictText(),
            QStringLiteral("Система не полна: все функции лежат в классах T0, T1, M"));
  QTableWidget& table = *system->Table();
  EXPECT_EQ(table.item(0, 3)->text(), QStringLiteral("✗"));
  EXPECT_EQ(table.item(0, 3)->toolTip(), QStringLiteral("не самодвойственна: 01 → 0, 10 → 0"));
  system->AddFunction(QStringLiteral("10"));
  EXPECT_EQ(system->VerdictText(), QStringLiteral("Система полна"));
  EXPECT_EQ(system->BasesText(),
            QStringLiteral("Базисы (минимальные полные подсистемы): {f1, f3}, {f2, f3}"));
  table.item(2, 0)->setText(QStringLiteral("1-"));
  EXPECT_TRUE(system->VerdictText().startsWith(QStringLiteral("Ошибка в f3, символ 2:")))
      << system->VerdictText().toStdString();
  table.setCurrentCell(2, 0);
  system->RemoveCurrentRow();
  EXPECT_EQ(table.rowCount(), 2);
  EXPECT_TRUE(system->VerdictText().startsWith(QStringLiteral("Система не полна")));
}

} // namespace
} // namespace qd
