// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdAnalysisBases.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/QdBasis.h"
#include "analysis/QdNumerals.h"
#include "analysis/QdReportWriter.h"
#include "document/QdDocument.h"
#include "ui/QdAnalysisJob.h"

namespace qd {

// Shows one function written in several bases, a row of widgets for each, and puts a form on the
// clipboard on request. The constructor builds the rows and AddSection hands their container over;
// this must happen before Show, which reaches for the container's parent. Show keeps the shared
// result and the notation, then fills the rows from the report by index. Copy later works from the
// row's ASCII text and that same kept result, so a button acts on whatever Show stored last.
struct TAnalysisBases::TRow {
  TBasis Basis = TBasis::Nand;
  QLabel* Caption = nullptr;
  QLabel* Formula = nullptr;
  QPushButton* Copy = nullptr;
  QToolButton* CopyAs = nullptr;
  QString Text;     // ASCII, as the engine wrote it
  bool Cut = false; // terms were left out at the window's limit
};

TAnalysisBases::TAnalysisBases(QObject* parent) : QObject(parent) {
  FContent = new QWidget;
  auto* layout = new QVBoxLayout(FContent);
  auto* note = new QLabel(QStringLiteral("Из минимальной ДНФ или КНФ — из той, что даёт запись "
                                         "короче; размер — число знаков операций."));
  note->setWordWrap(true);
  layout->addWidget(note);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setPixelSize(13);
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    auto row = std::make_unique<TRow>();
    // The index alone links a row to its form: Show reads the report's Bases at the same index, so
    // that list must keep the order of AllBases.
    row->Basis = AllBases[i];
    row->Caption = new QLabel;
    QFont bold = row->Caption->font();
    bold.setBold(true);
    row->Caption->setFont(bold);
    row->Formula = new QLabel;
    row->Formula->setObjectName(QString::fromUtf8(BasisKey(row->Basis)));
    row->Formula->setWordWrap(true);
    row->Formula->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->Formula->setFont(mono);
    row->Copy = new QPushButton(QStringLiteral("Копировать"));
    row->CopyAs = new QToolButton;
    row->CopyAs->setText(QStringLiteral("Копировать как"));
    row->CopyAs->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(row->CopyAs);
    // The click handlers hold this address. It stays good when the unique_ptr moves into FRows,
    // since the TRow itself stays where it is on the heap.
    const TRow* raw = row.get();
    const std::pair<const char*, TNotation> notations[] = {
        {"ASCII", TNotation::Ascii}, {"Unicode", TNotation::Unicode}, {"LaTeX", TNotation::Latex}};
    for (const auto& [caption, notation] : notations)
      connect(menu->addAction(QString::fromLatin1(caption)), &QAction::triggered, this,
              [this, raw, notation = notation] { Copy(*raw, notation); });
    row->CopyAs->setMenu(menu);
    // FNotation is read at the click, so this button follows the notation last given to Show,
    // while each menu entry keeps its own.
    connect(row->Copy, &QPushButton::clicked, this, [this, raw] { Copy(*raw, FNotation); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(row->Copy);
    buttons->addWidget(row->CopyAs);
    buttons->addStretch(1);
    layout->addWidget(row->Caption);
    layout->addWidget(row->Formula);
    layout->addLayout(buttons);
    FRows[i] = std::move(row);
  }
}

// Defined here, where TRow is complete: the header only declares it, and unique_ptr needs the full
// type to delete a row.
TAnalysisBases::~TAnalysisBases() = default;

void TAnalysisBases::AddSection(
    const std::function<QWidget*(const QString&, QWidget*)>& addSection) {
  addSection(QString::fromUtf8(Title), FContent);
}

void TAnalysisBases::Show(std::shared_ptr<const TAnalysisResult> result, TNotation notation) {
  FResult = std::move(result);
  FNotation = notation;
  const bool shown = FResult && FResult->Report && !FResult->Report->Bases.empty();
  // Hiding the parent takes away the whole box that addSection put around the content. The rows
  // keep their former texts until a result with forms arrives.
  FContent->parentWidget()->setVisible(shown);
  if (!shown)
    return;
  for (std::size_t i = 0; i < FRows.size(); ++i) {
    TRow& row = *FRows[i];
    const TBasisForm& form = FResult->Report->Bases[i];
    QString caption = QString::fromUtf8(BasisTitle(row.Basis));
    if (form.Form.Exists)
      caption +=
          QStringLiteral(" — ") +
          FromUtf8(CountText(form.Size, "операция", "операции", "операций")) +
          (IsFallback(form.Source) ? QStringLiteral(", ") + FromUtf8(BasisSourceText(form.Source))
                                   : QString());
    row.Caption->setText(caption);
    // Kept in ASCII whatever notation is shown, because Copy converts from it anew for the
    // notation asked.
    row.Text = form.Form.Exists ? FromUtf8(form.Form.Text) : QString();
    row.Cut = form.Form.Omitted > 0;
    QString shownText = form.Form.Exists ? FromUtf8(InNotation(form.Form.Text, notation))
                                         : FromUtf8(BasisCannotWrite);
    if (form.Form.Omitted > 0)
      shownText += QStringLiteral(" … ещё ") + FromUtf8(TermCount(form.Form.Omitted));
    row.Formula->setText(shownText);
    row.Copy->setEnabled(form.Form.Exists);
    row.CopyAs->setEnabled(form.Form.Exists);
  }
}

// A form cut at the window's limit is written again with as many terms as
// a basis's text takes.
void TAnalysisBases::Copy(const TRow& row, TNotation notation) const {
  std::string text = row.Text.toStdString();
  // Only a cut form is written again, from the kept report; if that yields no form, the shortened
  // text is copied.
  if (row.Cut && FResult && FResult->Report) {
    const TBasisForm whole = WriteInBasis(*FResult->Report, row.Basis, MaxBasisTerms);
    if (whole.Form.Exists)
      text = whole.Form.Text;
  }
  QGuiApplication::clipboard()->setText(FromUtf8(InNotation(text, notation)));
}

} // namespace qd
