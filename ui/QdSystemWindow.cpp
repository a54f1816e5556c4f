// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdSystemWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/QdReportWriter.h"
#include "document/QdDocument.h"
#include "ui/QdValuesInput.h"

namespace qd {

// Builds the table and the labels under it, then runs Check once so that the verdict has its text
// even with no rows. Column 0 holds the function as typed; columns 1 to 5 are results that Check
// rewrites.
TSystemWindow::TSystemWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Полнота системы функций"));
  resize(560, 420);
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(QStringLiteral(
      "Функция — формула (a & b) или вектор значений (0110 1001, Σm(1,3,5,6)). Дважды "
      "щёлкните строку, чтобы изменить её."));
  hint->setWordWrap(true);
  layout->addWidget(hint);
  FTable = new QTableWidget(0, 6);
  FTable->setHorizontalHeaderLabels({QStringLiteral("Функция"), QStringLiteral("T0"),
                                     QStringLiteral("T1"), QStringLiteral("S"), QStringLiteral("M"),
                                     QStringLiteral("L")});
  FTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c <= 5; ++c)
    FTable->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  FTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  layout->addWidget(FTable, 1);
  auto* buttons = new QHBoxLayout;
  FAdd = new QPushButton(QStringLiteral("&Добавить"));
  FRemove = new QPushButton(QStringLiteral("&Удалить"));
  FFromEditor = new QPushButton(QStringLiteral("Формулу из &редактора"));
  for (QPushButton* button : {FAdd, FRemove, FFromEditor})
    buttons->addWidget(button);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  FVerdict = new QLabel;
  FVerdict->setObjectName(QStringLiteral("systemVerdict"));
  FVerdict->setWordWrap(true);
  QFont bold = FVerdict->font();
  bold.setBold(true);
  FVerdict->setFont(bold);
  layout->addWidget(FVerdict);
  FBases = new QLabel;
  FBases->setWordWrap(true);
  FBases->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(FBases);
  connect(FAdd, &QPushButton::clicked, this, &TSystemWindow::AddRow);
  connect(FRemove, &QPushButton::clicked, this, &TSystemWindow::RemoveCurrentRow);
  // Check and AddFunction write cells themselves, and each write emits itemChanged. Without
  // FFilling, Check would call itself again from inside its own loop.
  connect(FTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!FFilling && item->column() == 0)
      Check();
  });
  Check();
}

// Inserts the row with the signal handler muted, then checks once when the row is complete. The
// flag is lowered before Check, which raises and lowers it on its own.
void TSystemWindow::AddFunction(const QString& text) {
  FFilling = true;
  const int row = FTable->rowCount();
  FTable->insertRow(row);
  FTable->setItem(row, 0, new QTableWidgetItem(text));
  FFilling = false;
  Check();
}

// The blank row does not count as a function, so the verdict stays as it was while the user types.
// AddFunction has already created the item that is opened for editing here.
void TSystemWindow::AddRow() {
  AddFunction(QString());
  const int row = FTable->rowCount() - 1;
  FTable->setCurrentCell(row, 0);
  FTable->editItem(FTable->item(row, 0));
}

void TSystemWindow::RemoveCurrentRow() {
  const int row = FTable->currentRow();
  // currentRow is -1 when no cell is current.
  if (row < 0)
    return;
  FTable->removeRow(row);
  // The rows below have moved up, so their labels, the error text and the bases must be worked out
  // anew.
  Check();
}

void TSystemWindow::NumberRows() {
  QStringList labels;
  for (int row = 0; row < FTable->rowCount(); ++row)
    labels << QStringLiteral("f%1").arg(row + 1);
  FTable->setVerticalHeaderLabels(labels);
}

// Fills the five result cells of a row. Class c goes to column c + 1, so the order of the array
// has to match the header: T0, T1, S, M, L. A cross carries the witness against membership as its
// tooltip.
void TSystemWindow::ShowClasses(int row, const std::array<TPostMembership, 5>& classes) {
  for (int c = 0; c < 5; ++c) {
    const TPostMembership& m = classes[static_cast<std::size_t>(c)];
    auto* item = new QTableWidgetItem(m.Member ? QStringLiteral("✓") : QStringLiteral("✗"));
    // Leaving out ItemIsEditable keeps the results read-only although the table allows editing.
    // setItem below deletes the item it replaces.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(Qt::AlignCenter);
    item->setForeground(m.Member ? QColor(0, 128, 0) : QColor(200, 0, 0));
    const std::string_view name = PostClassNames[static_cast<std::size_t>(c)];
    item->setToolTip(m.Member ? QStringLiteral("лежит в классе ") +
                                    QString::fromLatin1(name.data(), name.size())
                              : FromUtf8(m.Witness));
    FTable->setItem(row, c + 1, item);
  }
}

// Empties the result cells, so that no marks from an earlier text remain, and puts the reason on
// the whole row, the function cell included. A blank row passes an empty reason, which removes an
// old tooltip.
void TSystemWindow::ClearClasses(int row, const QString& why) {
  for (int c = 1; c <= 5; ++c) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled);
    item->setToolTip(why);
    FTable->setItem(row, c, item);
  }
  if (QTableWidgetItem* text = FTable->item(row, 0))
    text->setToolTip(why);
}

// Blank rows are left out; a row with an error is named in the verdict.
void TSystemWindow::SetSyntax(TSyntax syntax) {
  if (syntax == FSyntax)
    return;
  // The typed texts stay; Check reads them again in the new notation.
  FSyntax = syntax;
  Check();
}

// Recomputes everything from the texts in column 0: it reads each row, checks the functions that
// could be read as one system, then writes the marks, the verdict and the bases. Nothing is kept
// between calls, so each change to the rows or the notation must end here.
void TSystemWindow::Check() {
  FFilling = true;
  NumberRows();
  std::vector<TSystemFunction> system;
  // Maps a function's index in system to its table row, as blank and faulty rows are left out.
  // With row 0 blank and functions in rows 1 and 2, rows is {1, 2}.
  std::vector<std::size_t> rows;
  QString error;
  for (int row = 0; row < FTable->rowCount(); ++row) {
    const QTableWidgetItem* item = FTable->item(row, 0);
    const QString text = item != nullptr ? item->text() : QString();
    if (text.trimmed().isEmpty()) {
      ClearClasses(row, QString());
      continue;
    }
    TSystemEntry entry = ReadSystemFunction(text.toStdString(), FSyntax);
    if (entry.Error) {
      const QString why = QStringLiteral("символ %1: %2")
                              .arg(entry.Error->Start)
                              .arg(FromUtf8(entry.Error->Message));
      ClearClasses(row, why);
      // The verdict names the first faulty row; the others show their errors in tooltips.
      if (error.isEmpty())
        error = QStringLiteral("Ошибка в f%1, %2").arg(row + 1).arg(why);
      continue;
    }
    system.push_back(std::move(entry.Function));
    rows.push_back(static_cast<std::size_t>(row));
  }
  // Done before the error is looked at, so rows that were read get their marks even when another
  // row is faulty.
  const TCompleteness completeness = CheckCompleteness(system);
  for (std::size_t i = 0; i < rows.size(); ++i)
    ShowClasses(static_cast<int>(rows[i]), completeness.Classes[i]);
  // Must come before the early returns below, or later edits would be ignored.
  FFilling = false;
  if (!error.isEmpty()) {
    FVerdict->setText(error);
    FBases->clear();
    return;
  }
  if (system.empty()) {
    FVerdict->setText(QStringLiteral("Добавьте функции системы"));
    FBases->clear();
    return;
  }
  FVerdict->setText(QStringLiteral("Система ") +
                    (completeness.Complete ? QStringLiteral("полна")
                                           : FromUtf8(CompletenessVerdict(completeness))));
  QStringList bases;
  // Taken by value because the indices are overwritten, while completeness is const. With rows {1,
  // 2}, a basis {0, 1} becomes {1, 2}.
  for (auto basis : completeness.Bases) {
    for (std::size_t& index : basis)
      index = rows[index]; // named by their rows
    bases << FromUtf8(BasisText(basis));
  }
  QString text;
  if (completeness.Complete)
    text = QStringLiteral("Базисы (минимальные полные подсистемы): ") +
           bases.join(QStringLiteral(", "));
  // Bases may hold fewer than were counted; the total then follows the list.
  if (completeness.BasisCount > completeness.Bases.size())
    text += QStringLiteral(" … всего %1").arg(completeness.BasisCount);
  FBases->setText(text);
}

QString TSystemWindow::VerdictText() const { return FVerdict->text(); }

QString TSystemWindow::BasesText() const { return FBases->text(); }

} // namespace qd
