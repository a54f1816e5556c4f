// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdAnalysisSteps.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/QdStepsWriter.h"
#include "document/QdDocument.h"
#include "ui/QdAnalysisJob.h"

namespace qd {

namespace {

// Shows how the minimal forms and the Zhegalkin triangle are worked out, in three sections that
// are filled lazily. AddSections must run before Show, because it finds each section's header
// button and ties it to Fill. Show stores the result, marks the sections unfilled and fills those
// already open; opening another one later fills it from the same stored result. Fill sends the
// first two sections to FillMinimization, for the ДНФ and the КНФ, and the third to FillTriangle.
// Both read the truth table kept in the result, not the report's own, which may have been dropped.
QFont Mono() {
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setPixelSize(13);
  return mono;
}

// Without wrapping, a long line scrolls sideways and text aligned by columns stays aligned in the
// fixed-width font.
QPlainTextEdit* TextBox() {
  auto* box = new QPlainTextEdit;
  box->setReadOnly(true);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setFont(Mono());
  box->setMaximumHeight(240);
  return box;
}

// The note written in FillMinimization names these colours in words, so the two must change
// together.
const QColor EssentialColor(200, 235, 200), ChosenColor(205, 225, 245), StruckColor(225, 225, 225);

} // namespace

// The first two sections use Rounds, Grid and Choice and leave Triangle null; the third has only
// Triangle and leaves those three null. Filled tells whether the widgets already show the current
// result.
struct TAnalysisSteps::TSection {
  QString Title;
  QWidget* Content = nullptr;
  QToolButton* Header = nullptr;
  QLabel* Note = nullptr;
  QPlainTextEdit* Rounds = nullptr; // the gluing, or the triangle's text
  QTableWidget* Grid = nullptr;     // the covering table
  QPlainTextEdit* Choice = nullptr;
  QTextBrowser* Triangle = nullptr;
  bool Filled = false;
};

TAnalysisSteps::TAnalysisSteps(QObject* parent) : QObject(parent) {
  // The order matters: Fill tells the sections apart by their place in FSections, and the
  // constructor gives the grid to indices 0 and 1 only.
  const char* titles[] = {DnfStepsTitle, CnfStepsTitle, TriangleStepsTitle};
  for (std::size_t i = 0; i < FSections.size(); ++i) {
    auto section = std::make_unique<TSection>();
    section->Title = FromUtf8(titles[i]);
    section->Content = new QWidget;
    auto* layout = new QVBoxLayout(section->Content);
    section->Note = new QLabel;
    section->Note->setWordWrap(true);
    layout->addWidget(section->Note);
    if (i < 2) {
      section->Rounds = TextBox();
      section->Grid = new QTableWidget;
      section->Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
      section->Grid->setMinimumHeight(160);
      section->Grid->horizontalHeader()->setDefaultSectionSize(34);
      section->Choice = TextBox();
      layout->addWidget(section->Rounds);
      layout->addWidget(section->Grid);
      layout->addWidget(section->Choice);
    } else {
      section->Triangle = new QTextBrowser;
      section->Triangle->setLineWrapMode(QTextEdit::NoWrap);
      section->Triangle->setMinimumHeight(160);
      layout->addWidget(section->Triangle);
    }
    FSections[i] = std::move(section);
  }
}

TAnalysisSteps::~TAnalysisSteps() = default;

void TAnalysisSteps::AddSections(
    const std::function<QWidget*(const QString&, QWidget*)>& addSection) {
  for (auto& section : FSections) {
    QWidget* box = addSection(section->Title, section->Content);
    // The box must contain a QToolButton, whose checked state stands for the section being open.
    // It is unchecked before the connection is made, so this change does not call Fill.
    section->Header = box->findChild<QToolButton*>();
    section->Header->setChecked(false);
    TSection* raw = section.get();
    connect(section->Header, &QToolButton::toggled, this, [this, raw](bool open) {
      if (open && !raw->Filled)
        Fill(*raw);
    });
  }
}

void TAnalysisSteps::Show(std::shared_ptr<const TAnalysisResult> result) {
  FResult = std::move(result);
  const bool table = FResult && FResult->Report && FResult->Report->ByTable;
  for (auto& section : FSections) {
    section->Content->parentWidget()->setVisible(table);
    // Reset even for a closed section, so that opening it later works out the new result instead
    // of keeping the old one's widgets.
    section->Filled = false;
    if (table && section->Header->isChecked())
      Fill(*section);
  }
}

void TAnalysisSteps::Fill(TSection& section) {
  if (!FResult || !FResult->Report || !FResult->Function)
    return;
  // Set only once there is a table to work from; after the early return above, the next opening
  // tries again.
  section.Filled = true;
  if (&section == FSections[2].get())
    FillTriangle(section);
  else
    FillMinimization(section, &section == FSections[1].get());
}

void TAnalysisSteps::FillMinimization(TSection& section, bool clauses) {
  const TTruthVector& f = *FResult->Function;
  const TNames& names = FResult->Names;
  const TAnalysisReport& report = *FResult->Report;
  // The steps are derived again from the table and the minimal terms already in the report, so the
  // choice shown is explained against the answer the report gives.
  const TMinimizationSteps steps =
      clauses ? CnfSteps(f, report.MinCnfTerms) : DnfSteps(f, report.MinDnfTerms);
  // Set on each fill, not just on failure, because the previous result may have hidden these
  // widgets. The grid also stays hidden when the table has no rows to cover.
  section.Rounds->setVisible(steps.Shown);
  section.Grid->setVisible(steps.Shown && !steps.Cover.Rows.empty());
  section.Choice->setVisible(steps.Shown);
  if (!steps.Shown) {
    section.Note->setText(FromUtf8(GluingNotShown(f.VariableCount)));
    return;
  }
  section.Note->setText(
      QStringLiteral("Склеивание (метод Куайна — Мак-Класки), затем импликантная таблица: ") +
      QStringLiteral("зелёным — существенные, голубым — выбранные после них, серым — "
                     "вычеркнутые наборы и импликанты."));
  section.Rounds->setPlainText(FromUtf8(GluingRoundsText(steps, names)));
  section.Choice->setPlainText(FromUtf8(CoverChoiceText(steps, names)));
  const TCoverTable& table = steps.Cover;
  QTableWidget* grid = section.Grid;
  // Deletes the old items and labels but keeps the dimensions, which are therefore set anew below.
  grid->clear();
  grid->setRowCount(static_cast<int>(table.Primes.size()));
  grid->setColumnCount(static_cast<int>(table.Rows.size()));
  // A default QColor is invalid, which here means that no step has touched the prime or the row
  // yet.
  std::vector<QColor> primeColor(table.Primes.size()), rowColor(table.Rows.size());
  for (const TCoverStep& step : table.Steps) {
    // Such a step strikes out a row of the table, so it colours step.Row and skips the prime's
    // part below.
    if (step.Reason == TCoverReason::RowDominated) {
      rowColor[step.Row] = StruckColor;
      continue;
    }
    const bool struck =
        step.Reason == TCoverReason::PrimeDominated || step.Reason == TCoverReason::PrimeUseless;
    primeColor[step.Prime] = struck                                   ? StruckColor
                             : step.Reason == TCoverReason::Essential ? EssentialColor
                                                                      : ChosenColor;
    // The first colour a row gets here stays. If an essential prime covers rows 0 and 1 and a
    // chosen one then lists 1 and 3, row 1 remains green and row 3 turns grey.
    for (const std::size_t c : step.Covered)
      if (!rowColor[c].isValid())
        rowColor[c] = step.Reason == TCoverReason::Essential ? EssentialColor : StruckColor;
  }
  QStringList rows, primes;
  for (const std::uint64_t row : table.Rows)
    rows << QString::number(row);
  // The table is drawn transposed: primes run down the grid and the table's rows become its
  // columns. The asterisk marks essential primes without relying on colour.
  for (std::size_t p = 0; p < table.Primes.size(); ++p)
    primes << (primeColor[p] == EssentialColor ? QStringLiteral("* ") : QString()) +
                  FromUtf8(PrimeLabel(steps, p, names));
  grid->setHorizontalHeaderLabels(rows);
  grid->setVerticalHeaderLabels(primes);
  for (std::size_t p = 0; p < table.Primes.size(); ++p)
    for (std::size_t c = 0; c < table.Rows.size(); ++c) {
      auto* item = new QTableWidgetItem(table.Covers(p, c) ? QStringLiteral("×") : QString());
      item->setTextAlignment(Qt::AlignCenter);
      // The prime's colour wins over the column's, so a column's colour shows only across primes
      // that no step coloured.
      const QColor color = primeColor[p].isValid() ? primeColor[p] : rowColor[c];
      if (color.isValid())
        item->setBackground(color);
      grid->setItem(static_cast<int>(p), static_cast<int>(c), item);
    }
}

void TAnalysisSteps::FillTriangle(TSection& section) {
  const TTruthVector& f = *FResult->Function;
  // Empty when the triangle is not to be shown; the note then explains this from the number of
  // variables, and the browser is hidden.
  const auto triangle = ZhegalkinTriangle(f);
  section.Triangle->setVisible(triangle.has_value());
  if (!triangle) {
    section.Note->setText(FromUtf8(TriangleNotShown(f.VariableCount)));
    return;
  }
  section.Note->setText(QStringLiteral("Левая сторона треугольника выделена: её единицы дают "
                                       "одночлены полинома."));
  // The text as the command line writes it, the bracketed left side in colour.
  QString html = FromUtf8(TriangleText(*triangle, FResult->Names)).toHtmlEscaped();
  // Done after the escaping, which leaves square brackets alone; the other way round, the inserted
  // tags would be escaped and shown as text.
  html.replace(QStringLiteral("[1]"), QStringLiteral("<b style=\"color:#c00000\">[1]</b>"));
  html.replace(QStringLiteral("[0]"), QStringLiteral("<b style=\"color:#0050a0\">[0]</b>"));
  section.Triangle->setHtml(QStringLiteral("<pre style=\"font-family:'Liberation Mono'\">") + html +
                            QStringLiteral("</pre>"));
}

} // namespace qd
