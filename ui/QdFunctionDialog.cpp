// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdFunctionDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/QdNormalForms.h"
#include "document/QdDocument.h"
#include "ui/QdValuesInput.h"
#include "views/QdKarnaughView.h"

namespace qd {

namespace {

// These are the indexes of the items in FNameStyle, so the order must match the list added in
// BuildInput.
enum TNameStyle { nsLetters, nsIndexed, nsCustom };

// "символ 5", "символы 3–7"
QString Span(std::int32_t start, std::int32_t end) {
  // The end is exclusive: 3 and 8 give "символы 3–7", while 5 and 6 give the single "символ 5".
  return end - 1 > start ? QStringLiteral("символы %1–%2").arg(start).arg(end - 1)
                         : QStringLiteral("символ %1").arg(start);
}

} // namespace

TFunctionDialog::TFunctionDialog(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Функция по значениям"));
  resize(640, 600);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildInput());
  // Needs FNameStyle from BuildInput. It rereads only when it has to leave the indexed style, and
  // the box starts on letters, so Reread is not reached here before the message, table and map
  // exist.
  ApplySyntax();
  FMessage = new QLabel;
  FMessage->setObjectName(QStringLiteral("valuesMessage"));
  FMessage->setWordWrap(true);
  layout->addWidget(FMessage);
  auto* views = new QHBoxLayout;
  FTable = new QTableWidget;
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->verticalHeader()->hide();
  FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  auto* tableColumn = new QVBoxLayout;
  tableColumn->addWidget(FTable, 1);
  FTableNote = new QLabel;
  tableColumn->addWidget(FTableNote);
  views->addLayout(tableColumn, 1);
  FKarnaugh = new TKarnaughView;
  views->addWidget(FKarnaugh, 2);
  layout->addLayout(views, 1);
  layout->addWidget(BuildForms());
  // Connected before the first Reread, which may start a job. The result is stored before it is
  // shown, so that WholeForm finds it as soon as the buttons are enabled.
  connect(&FJobs, &TAnalysisJobs::Finished, this,
          [this](std::shared_ptr<const TAnalysisResult> result) {
            FResult = std::move(result);
            ShowResult(*FResult);
            emit ResultShown();
          });
  // Brings the message and the views into line with the still empty input; it touches every widget
  // made above, so it comes last.
  Reread();
}

// Start values are set before the signals are connected, so building the input triggers no Reread.
// Afterwards any change of text, count, names or style rereads the whole input.
QWidget* TFunctionDialog::BuildInput() {
  auto* box = new QWidget;
  auto* form = new QFormLayout(box);
  form->setContentsMargins(0, 0, 0, 0);
  FInput = new QLineEdit;
  FInput->setObjectName(QStringLiteral("valuesInput"));
  // The largest function here has 12 variables and 4096 rows, so 65536 characters leave 16 for
  // each row, enough for separators.
  FInput->setMaxLength(1 << 16);
  FInput->setPlaceholderText(QStringLiteral("0110 1001, Σm(1,3,5,6) d(2) или №105"));
  FInput->setToolTip(QStringLiteral(
      "Вектор значений: 0 и 1, «-» или «*» — неопределённое значение; пробелы и запятые "
      "не важны.\nНомера истинных строк: 1,3,5,6 или Σm(1,3,5,6) d(0,2) — d(…) "
      "перечисляет неопределённые строки.\nНомер функции: №105 или 105 при заданном числе "
      "переменных."));
  form->addRow(QStringLiteral("&Значения:"), FInput);
  auto* options = new QHBoxLayout;
  FCount = new QSpinBox;
  // A spin box shows its special text at its minimum, so -1 stands for "авто" and 0 remains a real
  // count.
  FCount->setRange(-1, MaxVariables);
  FCount->setSpecialValueText(QStringLiteral("авто"));
  FCount->setValue(-1);
  options->addWidget(FCount);
  options->addSpacing(12);
  options->addWidget(new QLabel(QStringLiteral("Имена:")));
  FNameStyle = new QComboBox;
  FNameStyle->addItems(
      {QStringLiteral("a, b, c…"), QStringLiteral("x1…xn"), QStringLiteral("свои:")});
  options->addWidget(FNameStyle);
  FCustomNames = new QLineEdit;
  FCustomNames->setPlaceholderText(QStringLiteral("p, q, r"));
  FCustomNames->setEnabled(false);
  options->addWidget(FCustomNames, 1);
  form->addRow(QStringLiteral("Переменных:"), options);
  connect(FInput, &QLineEdit::textChanged, this, &TFunctionDialog::Reread);
  connect(FCount, &QSpinBox::valueChanged, this, &TFunctionDialog::Reread);
  connect(FCustomNames, &QLineEdit::textChanged, this, &TFunctionDialog::Reread);
  connect(FNameStyle, &QComboBox::currentIndexChanged, this, [this](int style) {
    FCustomNames->setEnabled(style == nsCustom);
    FCount->setEnabled(style != nsCustom); // the names say how many
    Reread();
  });
  return box;
}

QWidget* TFunctionDialog::BuildForms() {
  auto* box = new QWidget;
  auto* grid = new QFormLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  // The order follows TForm, because the row index is cast to it below; the list in ShowResult
  // keeps the same order.
  static constexpr const char* Titles[] = {"СДНФ", "Минимальная ДНФ", "Минимальная КНФ",
                                           "Полином Жегалкина"};
  for (std::size_t i = 0; i < FForms.size(); ++i) {
    TFormRow& row = FForms[i];
    row.Text = new QLabel;
    row.Text->setWordWrap(true);
    row.Text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row.Insert = new QPushButton(QStringLiteral("В редактор"));
    row.Insert->setEnabled(false);
    auto* line = new QHBoxLayout;
    line->addWidget(row.Text, 1);
    line->addWidget(row.Insert, 0, Qt::AlignTop);
    grid->addRow(QString::fromUtf8(Titles[i]) + QStringLiteral(":"), line);
    // The text is built on the click and not taken from the label, which may show a shortened
    // form.
    connect(row.Insert, &QPushButton::clicked, this,
            [this, i] { emit InsertIntoEditor(WholeForm(static_cast<TForm>(i))); });
  }
  auto* note = new QLabel(QStringLiteral(
      "Минимальные ДНФ и КНФ доопределяют неопределённые строки как выгоднее: меньше членов, "
      "затем меньше литералов. СДНФ и полином Жегалкина считают их ложными."));
  note->setWordWrap(true);
  grid->addRow(note);
  return box;
}

// Indexed names are the extended notation's: the editor reads them only
// there, and the forms put into it hold them.
void TFunctionDialog::SetSyntax(TSyntax syntax) {
  // Stopping here keeps a running analysis alive: Reread would cancel it and start again.
  if (syntax == FSyntax)
    return;
  FSyntax = syntax;
  ApplySyntax();
  Reread();
}

void TFunctionDialog::ApplySyntax() {
  const bool extended = FSyntax == TSyntax::Extended;
  // Moves off the indexed style before its item is disabled, otherwise a style that can no longer
  // be chosen would stay current.
  if (!extended && FNameStyle->currentIndex() == nsIndexed)
    FNameStyle->setCurrentIndex(nsLetters); // rereads
  // The combo box's standard model keeps an item's flags under this role. Zero clears them, so the
  // item cannot be chosen; an empty QVariant brings the default flags back.
  FNameStyle->setItemData(nsIndexed, extended ? QVariant() : QVariant(0), Qt::UserRole - 1);
  FNameStyle->setItemData(
      nsIndexed,
      extended ? QVariant()
               : QVariant(QStringLiteral("Имена с индексами читает расширенная запись: "
                                         "Формула → Расширенная запись")),
      Qt::ToolTipRole);
}

// The names chosen, and with them n; empty after an error, which is shown.
std::optional<TNames> TFunctionDialog::ChosenNames(std::optional<std::int32_t>& n) {
  // An empty n leaves the count to the parser. For custom names the spin box value is replaced by
  // the length of the list: "p, q, r" gives n = 3. An empty list returned without an error means
  // that Reread picks the names itself.
  n = FCount->value() < 0 ? std::nullopt : std::optional<std::int32_t>(FCount->value());
  if (FNameStyle->currentIndex() != nsCustom)
    return TNames{};
  TNamesParse names = ParseNameList(FCustomNames->text().toStdString(), FSyntax);
  if (names.Error) {
    ShowError("в именах", names.Error->Message, names.Error->Start, names.Error->End);
    return std::nullopt;
  }
  n = static_cast<std::int32_t>(names.Names.size());
  return names.Names;
}

// Drops the old function and result and cancels their job first, so that nothing older is shown
// beside the new text. Every path ends in ShowFunction, which empties the views when no function
// was read.
void TFunctionDialog::Reread() {
  FFunction.reset();
  FResult.reset();
  FJobs.Cancel();
  std::optional<std::int32_t> n;
  const std::optional<TNames> names = ChosenNames(n);
  if (!names)
    return ShowFunction();
  // Only custom names can get here, as the spin box stops at MaxVariables.
  if (n && *n > MaxVariables) {
    ShowError("в именах", "В окне — не больше " + std::to_string(MaxVariables) + " переменных", 1,
              2);
    return ShowFunction();
  }
  TValuesParse parsed = ParseFunctionValues(FInput->text().toStdString(), n);
  if (!parsed.Ok) {
    ShowError("", parsed.Error, parsed.ErrorStart, parsed.ErrorEnd);
  } else if (parsed.Function.VariableCount() > MaxVariables) {
    // The error covers the whole input: with 8 characters the span 1 to 9 reads "символы 1–8".
    ShowError("",
              "В окне — не больше " + std::to_string(MaxVariables) +
                  " переменных; больше — из командной строки: quendle --analyze --vector V",
              1, FInput->text().size() + 1);
  } else {
    FFunction = std::make_shared<const TPartialFunction>(std::move(parsed.Function));
    // Hides the outer n, which may be empty; from here on the count is that of the function read,
    // and the generated names follow it.
    const std::int32_t n = FFunction->VariableCount();
    FNames = !names->empty()                           ? *names
             : FNameStyle->currentIndex() == nsIndexed ? IndexedNames(n)
                                                       : DefaultNames(n);
    // Indexed by parsed.Form, so the order must match that enumeration.
    static constexpr const char* Forms[] = {"вектор значений", "номера строк", "номер функции"};
    FMessage->setStyleSheet(QStringLiteral("color: rgb(0, 110, 0);"));
    FMessage->setText(QStringLiteral("Прочитано как %1: %2")
                          .arg(QString::fromUtf8(Forms[static_cast<int>(parsed.Form)]),
                               FromUtf8(VectorLine(*FFunction))));
    FJobs.StartValues(FInput->text(), FNames, FFunction);
  }
  ShowFunction();
}

// Puts the place before the message, as in "в именах, символ 1: …"; an empty where leaves only the
// position, meaning the values field.
void TFunctionDialog::ShowError(const std::string& where, const std::string& message,
                                std::int32_t start, std::int32_t end) {
  FMessage->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
  const QString place = Span(start, end);
  FMessage->setText((where.empty() ? place : FromUtf8(where) + QStringLiteral(", ") + place) +
                    QStringLiteral(": ") + FromUtf8(message));
}

QString TFunctionDialog::Message() const { return FMessage->text(); }

void TFunctionDialog::ShowFunction() {
  ShowTable();
  const std::int32_t n = FFunction ? FFunction->VariableCount() : 0;
  // The map appears only for a count it supports. It is given no terms yet; ShowResult sets the
  // function again with those of the minimal ДНФ.
  FKarnaugh->setVisible(FFunction && TKarnaughView::Supports(n));
  if (FFunction && TKarnaughView::Supports(n)) {
    FKarnaugh->SetFunction(FFunction->Values, FNames, {});
    FKarnaugh->SetUndefinedRows(FFunction->Undefined);
  }
  ClearForms(FFunction ? QStringLiteral("вычисляется…") : QString());
}

// The rows of the table, the undefined ones with a dash on grey.
void TFunctionDialog::ShowTable() {
  if (!FFunction) {
    FTable->clear();
    FTable->setRowCount(0);
    FTable->setColumnCount(0);
    FTableNote->clear();
    return;
  }
  // Lists at most MaxTableRows rows: 10 variables fill exactly 1024 and get no note, while 12 have
  // 4096, of which the first 1024 are shown.
  const auto n = static_cast<int>(FFunction->VariableCount());
  const auto rows =
      static_cast<int>(std::min<std::uint64_t>(FFunction->Values.RowCount(), MaxTableRows));
  FTable->setRowCount(rows);
  FTable->setColumnCount(n + 1);
  QStringList headers;
  for (const std::string& name : FNames)
    headers << FromUtf8(name);
  headers << QStringLiteral("f");
  FTable->setHorizontalHeaderLabels(headers);
  for (int row = 0; row < rows; ++row) {
    // The first name is the highest bit of the row number. For n = 3, row 5 is 101 in binary, so
    // the shifts by 2, 1 and 0 give 1, 0, 1.
    for (int column = 0; column < n; ++column)
      FTable->setItem(row, column,
                      new QTableWidgetItem(QString::number((row >> (n - 1 - column)) & 1)));
    const bool undefined = FFunction->Undefined.Row(static_cast<std::uint64_t>(row));
    auto* value = new QTableWidgetItem(undefined ? QStringLiteral("–")
                                       : FFunction->Values.Row(static_cast<std::uint64_t>(row))
                                           ? QStringLiteral("1")
                                           : QStringLiteral("0"));
    if (undefined)
      value->setBackground(QColor(220, 220, 220));
    FTable->setItem(row, n, value);
  }
  FTableNote->setText(FFunction->Values.RowCount() > static_cast<std::uint64_t>(rows)
                          ? QStringLiteral("Показаны первые %1 строк").arg(rows)
                          : QString());
}

// Also disables the buttons, so a form cannot be inserted between a change of the input and its
// result.
void TFunctionDialog::ClearForms(const QString& text) {
  for (TFormRow& row : FForms) {
    row.Text->setText(text);
    row.Insert->setEnabled(false);
  }
}

void TFunctionDialog::ShowResult(const TAnalysisResult& result) {
  if (!result.Report || !FFunction)
    return;
  const TAnalysisReport& report = *result.Report;
  // In the order of TForm, like the titles in BuildForms, since one index serves both the form and
  // its row.
  const TCappedForm* forms[] = {&report.Sdnf, &report.MinDnf, &report.MinCnf, &report.Zhegalkin};
  for (std::size_t i = 0; i < FForms.size(); ++i) {
    const TCappedForm& form = *forms[i];
    QString text = form.Exists ? FromUtf8(form.Text)
                               : QStringLiteral("не существует: функция тождественно ложна");
    // Omitted counts what was left out of the shown text; with 12 left out the label ends in " …
    // ещё 12".
    if (form.Omitted > 0)
      text += QStringLiteral(" … ещё %1").arg(form.Omitted);
    FForms[i].Text->setText(text);
    FForms[i].Insert->setEnabled(form.Exists);
  }
  if (TKarnaughView::Supports(static_cast<std::int32_t>(result.Names.size())))
    FKarnaugh->SetFunction(FFunction->Values, FNames, report.MinDnfTerms);
}

// Unlike the labels, gives the form uncut. The minimal forms are rewritten from the report's
// terms; the other two are computed again from the values with the largest possible limit. Empty
// while there is no result.
QString TFunctionDialog::WholeForm(TForm form) const {
  if (!FResult || !FResult->Report || !FFunction)
    return {};
  const TAnalysisReport& report = *FResult->Report;
  const auto all = ~std::uint64_t{0};
  switch (form) {
  case fmSdnf:
    return FromUtf8(SdnfText(FFunction->Values, FNames, all).Text);
  case fmMinDnf:
    return FromUtf8(DnfText(report.MinDnfTerms, FNames));
  case fmMinCnf:
    return FromUtf8(CnfText(report.MinCnfTerms, FNames));
  case fmZhegalkin:
    break;
  }
  return FromUtf8(ZhegalkinText(ZhegalkinCoefficients(FFunction->Values), FNames, all).Text);
}

// The text as the label shows it, so it may be shortened or be the "вычисляется…" notice.
QString TFunctionDialog::FormText(TForm form) const { return FForms[form].Text->text(); }

} // namespace qd
