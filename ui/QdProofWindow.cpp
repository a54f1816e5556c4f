// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdProofWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/QdProofText.h"
#include "document/QdProofInput.h"
#include "parser/QdParser.h"
#include "ui/QdApplication.h"
#include "ui/QdControls.h"
#include "ui/QdHighlighter.h"

namespace qd {

namespace {

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// The formula part of a line: what comes before its comment.
QString FormulaPart(const QString& text) {
  // Keeps the spaces before the mark: "a # note" gives "a ". Callers that need the bare formula
  // trim it themselves.
  const qsizetype hash = text.indexOf(QLatin1Char('#'));
  return hash < 0 ? text : text.left(hash);
}

// The html goes in as it is, so callers must escape plain text first. Both arguments go in one
// arg() call, so a "%1" inside the html is not taken for a placeholder.
QString Colored(const QString& html, const char* colour) {
  return QStringLiteral("<span style=\"color: %1\">%2</span>").arg(QLatin1String(colour), html);
}

} // namespace

// FRows owns the struct, while Box owns the widgets as their Qt parent. The two lifetimes differ:
// a dropped row's struct goes at once, its widgets a little later.
struct TProofWindow::TRow {
  QWidget* Box = nullptr;
  QLabel* Number = nullptr;
  TExpressionEditor* Edit = nullptr;
  TTokenHighlighter* Highlighter = nullptr; // owned by the edit
  QToolButton* Remove = nullptr;
  QLabel* Step = nullptr; // the verdict of the step into this line, above it
  QLabel* Note = nullptr; // the line's parse error, below it
  QString Text;           // the text last parsed
  // False forces the next RowEdited to parse even if the text is unchanged. A new row needs this,
  // since its empty Text would otherwise equal an empty editor.
  bool Seen = false;
  TProofLine Parsed;
};

TProofWindow::TProofWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Доказательство равносильности"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuildToolbar());
  layout->addWidget(BuildGoal());
  FRowsBox = new QWidget;
  FRowsLayout = new QVBoxLayout(FRowsBox);
  FRowsLayout->setSpacing(2);
  // The stretch stays last because rows are inserted before it, which keeps them together at the
  // top.
  FRowsLayout->addStretch(1);
  FScroll = new QScrollArea;
  FScroll->setWidgetResizable(true);
  FScroll->setWidget(FRowsBox);
  layout->addWidget(FScroll, 1);
  FSummary = new QLabel;
  FSummary->setWordWrap(true);
  layout->addWidget(FSummary);
  // A single shot with no delay gathers the restarts of one event into one check: SetLines with
  // ten lines starts the timer many times, yet StartCheck runs once.
  FPause.setSingleShot(true);
  FPause.setInterval(0);
  connect(&FPause, &QTimer::timeout, this, &TProofWindow::StartCheck);
  // Comes after the layout and the timer are set up, since InsertRow uses both. From here on the
  // window keeps at least one row.
  InsertRow(0, QString());
  resize(640, 480);
}

// All the flags are set before the first join, so the workers wind down side by side and the wait
// is not the sum of their times.
TProofWindow::~TProofWindow() {
  for (auto& job : FJobs)
    job->Stop = true;
  FJobs.clear(); // joins: no worker outlives the window
}

QWidget* TProofWindow::BuildToolbar() {
  auto* bar = new QWidget;
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  auto add = [&](const QString& text, auto slot) {
    auto* button = new QPushButton(text);
    connect(button, &QPushButton::clicked, this, slot);
    layout->addWidget(button);
  };
  add(QStringLiteral("Строка +"),
      [this] { InsertRow(static_cast<int>(FRows.size()), QString()).Edit->setFocus(); });
  add(QStringLiteral("Открыть…"), &TProofWindow::Open);
  add(QStringLiteral("Сохранить…"), &TProofWindow::Save);
  add(QStringLiteral("Копировать"), &TProofWindow::Copy);
  // The text is built when the button is clicked, before Export opens its dialog, so the file
  // holds the proof as it was at the click.
  add(QStringLiteral("LaTeX…"),
      [this] { Export(QStringLiteral("LaTeX (*.tex)"), QStringLiteral("tex"), LatexText()); });
  add(QStringLiteral("HTML…"),
      [this] { Export(QStringLiteral("HTML (*.html)"), QStringLiteral("html"), HtmlText()); });
  layout->addStretch(1);
  return bar;
}

QWidget* TProofWindow::BuildGoal() {
  auto* box = new QWidget;
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Цель:")));
  FGoal = new QComboBox;
  FGoal->setEditable(true);
  FGoal->addItems(
      {QString(), QStringLiteral("ДНФ"), QStringLiteral("КНФ"), QStringLiteral("СДНФ")});
  FGoal->setToolTip(
      QStringLiteral("Формула, ДНФ, КНФ или СДНФ: последняя строка проверяется на неё"));
  row->addWidget(FGoal, 1);
  auto* hint = new QPushButton(QStringLiteral("Подсказка"));
  row->addWidget(hint);
  layout->addLayout(row);
  FGoalVerdict = new QLabel;
  layout->addWidget(FGoalVerdict);
  FHint = new QLabel;
  FHint->setWordWrap(true);
  FHint->setTextFormat(Qt::RichText);
  FHint->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  layout->addWidget(FHint);
  connect(hint, &QPushButton::clicked, this, &TProofWindow::ShowHint);
  connect(FHint, &QLabel::linkActivated, this, &TProofWindow::AddHintedLine);
  // Connected after the items are added, so filling the box does not itself ask for a check. Later
  // both typing and choosing an item do.
  connect(FGoal, &QComboBox::editTextChanged, this, [this] { FPause.start(); });
  return box;
}

// Here at counts all rows, blank ones included, and serves as index in both the layout and FRows.
// SetLines inserts from 0 while dropped boxes still wait in the layout; the new boxes then land
// before them.
TProofWindow::TRow& TProofWindow::InsertRow(int at, const QString& text) {
  auto row = std::make_unique<TRow>();
  row->Box = new QWidget;
  auto* grid = new QGridLayout(row->Box);
  grid->setContentsMargins(0, 0, 0, 0);
  row->Number = new QLabel;
  row->Number->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("999.")));
  row->Edit = new TExpressionEditor(row->Box);
  row->Edit->setFixedHeight(row->Edit->fontMetrics().height() + 12);
  // Tab moves to the next control, as in a form, and does not put a tab character into the
  // formula.
  row->Edit->setTabChangesFocus(true);
  row->Edit->installEventFilter(this);
  row->Highlighter = new TTokenHighlighter(*row->Edit);
  row->Remove = new QToolButton;
  row->Remove->setText(QStringLiteral("×"));
  row->Remove->setToolTip(QStringLiteral("Удалить строку"));
  // Both labels start hidden and are shown when they get text, so a row without a verdict or an
  // error takes no extra height.
  for (QLabel** label : {&row->Step, &row->Note}) {
    *label = new QLabel;
    (*label)->setWordWrap(true);
    (*label)->setTextFormat(Qt::RichText);
    (*label)->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    (*label)->hide();
  }
  grid->addWidget(row->Step, 0, 1, 1, 2);
  grid->addWidget(row->Number, 1, 0);
  grid->addWidget(row->Edit, 1, 1);
  grid->addWidget(row->Remove, 1, 2);
  grid->addWidget(row->Note, 2, 1, 1, 2);
  // The unique_ptr keeps the struct at one address while FRows grows and shifts, so the slots can
  // hold this pointer. An index would go stale with the next insertion, which is why Remove looks
  // its row up when clicked.
  TRow* raw = row.get();
  connect(row->Edit, &QTextEdit::textChanged, this, [this, raw] { RowEdited(*raw); });
  connect(row->Remove, &QToolButton::clicked, this,
          [this, raw] { RemoveRow(RowIndex(raw->Edit)); });
  // The link reads "step:3"; skipping its five leading characters leaves "3". A text that is no
  // number gives 0, which ChooseCounterexample rejects.
  connect(row->Step, &QLabel::linkActivated, this,
          [this](const QString& link) { ChooseCounterexample(link.mid(5).toInt()); });
  FRowsLayout->insertWidget(at, row->Box);
  // Must come before the text is set, because RowEdited calls Renumber, which walks FRows and has
  // to find the new row there.
  FRows.insert(FRows.begin() + at, std::move(row));
  raw->Edit->setPlainText(text);
  // Parses the row whether or not setting the text sent a signal. If it did, the row is already
  // seen with this text and the call returns at once.
  RowEdited(*raw);
  return *raw;
}

// The row's widgets go when the loop turns (its own button may be the
// sender); they tell this window nothing more.
void TProofWindow::DropRow(TRow& row) {
  // The slots hold a pointer to the row's struct, which the caller destroys right after this call,
  // so the connections must be cut first. The caller also takes the row out of FRows.
  for (QObject* part : {static_cast<QObject*>(row.Edit), static_cast<QObject*>(row.Remove),
                        static_cast<QObject*>(row.Step)})
    disconnect(part, nullptr, this, nullptr);
  row.Edit->removeEventFilter(this);
  row.Box->hide();
  row.Box->deleteLater();
}

void TProofWindow::RemoveRow(int at) {
  // RowIndex gives -1 for an editor it does not find, and that ends here.
  if (at < 0 || at >= static_cast<int>(FRows.size()))
    return;
  DropRow(*FRows[at]);
  FRows.erase(FRows.begin() + at);
  // Removing the last row leaves a fresh empty one, so there is still a line to type in.
  if (FRows.empty())
    InsertRow(0, QString());
  Renumber();
  FPause.start();
}

void TProofWindow::SetSyntax(TSyntax syntax) {
  if (syntax == FSyntax)
    return;
  FSyntax = syntax;
  for (const auto& row : FRows) {
    // The text has not changed, but its parse may differ under the new syntax. Clearing the flag
    // gets it past RowEdited's early return.
    row->Seen = false;
    RowEdited(*row);
  }
  FPause.start();
}

// The line parsed again; its colours and error marks as in the main editor.
void TProofWindow::RowEdited(TRow& row) {
  const QString text = row.Edit->Text();
  // QTextEdit sends textChanged for formatting as well as for typing. Flag and text are therefore
  // stored before the highlighter runs, so that a signal caused by colouring would return here.
  if (text == row.Text && row.Seen)
    return;
  row.Seen = true;
  row.Text = text;
  // The comment is cut from the end and leading spaces stay, so positions in the formula are also
  // positions in the editor. The proof line below is parsed from the trimmed text, where positions
  // are not needed.
  const QString formula = FormulaPart(text);
  TParseResult parsed = ParseExpression(formula.toStdString(), TWithEcho::No, FSyntax);
  auto spans = std::make_shared<const TTokenSpans>(std::move(parsed.Spans));
  const bool blank = formula.trimmed().isEmpty();
  // A blank line counts as unfinished, not wrong, and gets no error marks. For other failures the
  // parser's positions go down by one for the highlighter: 5 becomes 4.
  if (parsed.Ok || blank)
    row.Highlighter->Apply(formula, std::move(spans));
  else
    row.Highlighter->Apply(formula, std::move(spans),
                           {parsed.ErrorStart - 1, parsed.ErrorEnd - 1, parsed.UnclosedStart - 1});
  row.Parsed = ParseProofLine(formula.trimmed().toStdString(), 1, FSyntax);
  Renumber();
  FPause.start();
}

// The place in this list, plus one, is the line number that the proof's steps use. With rows "a",
// "# note", "b" the lines are 1 and 2, while their indices in FRows are 0 and 2.
std::vector<TProofWindow::TRow*> TProofWindow::FormulaRows() const {
  std::vector<TRow*> rows;
  for (const auto& row : FRows)
    if (!FormulaPart(row->Text).trimmed().isEmpty())
      rows.push_back(row.get());
  return rows;
}

void TProofWindow::Renumber() {
  int number = 0;
  for (const auto& row : FRows) {
    const bool formula = !FormulaPart(row->Text).trimmed().isEmpty();
    // The counter moves on for formula rows only, so blank and comment rows show no number and
    // leave no gap.
    row->Number->setText(formula ? QStringLiteral("%1.").arg(++number) : QString());
    const bool error = formula && !row->Parsed.Tree;
    row->Note->setText(error ? Colored(FromUtf8(row->Parsed.Error).toHtmlEscaped(), "#c80000")
                             : QString());
    row->Note->setVisible(error);
    // A verdict on a row that is now blank or fails to parse goes at once. Other rows keep theirs
    // until the next check reports, which avoids flicker while typing.
    if (!formula || error)
      SetStep(*row, QString());
  }
}

// Returns copies, so a check can work on them in its thread while the rows are being edited.
std::vector<TProofLine> TProofWindow::ParsedLines() const {
  std::vector<TProofLine> lines;
  for (const TRow* row : FormulaRows())
    lines.push_back(row->Parsed);
  return lines;
}

TProofGoal TProofWindow::ParsedGoal() const {
  return ParseProofGoal(Goal().trimmed().toStdString(), FSyntax);
}

int TProofWindow::RowIndex(QObject* editor) const {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i]->Edit == editor)
      return static_cast<int>(i);
  return -1;
}

void TProofWindow::StartCheck() {
  // Erasing a job joins its thread. Done is the last thing a worker sets, so these joins hardly
  // wait.
  FJobs.remove_if([](const std::unique_ptr<TJob>& job) { return job->Done.load(); });
  // Outdated checks are told to stop but stay in the list, because joining them here would block
  // the window. A later call removes them once they are done.
  for (auto& job : FJobs)
    job->Stop = true;
  auto job = std::make_unique<TJob>();
  const std::uint64_t generation = ++FGeneration;
  TJob* raw = job.get();
  FRunning = true;
  // Lines and goal are read here, on the GUI thread, and move into the closure. The captured
  // shared_ptr keeps the previous check alive while CheckProof uses it, even if FCheck is replaced
  // meanwhile.
  raw->Thread = std::jthread([this, raw, generation, lines = ParsedLines(), goal = ParsedGoal(),
                              previous = FCheck] {
    TWorkControl control;
    control.Stop = &raw->Stop;
    auto check =
        std::make_shared<const TProofCheck>(CheckProof(lines, goal, control, previous.get()));
    QMetaObject::invokeMethod(
        this, [this, check, generation] { ShowCheck(check, generation); }, Qt::QueuedConnection);
    // After this the job may be destroyed by the next StartCheck, so the worker must not touch raw
    // again.
    raw->Done = true;
  });
  FJobs.push_back(std::move(job));
}

void TProofWindow::ShowCheck(std::shared_ptr<const TProofCheck> check, std::uint64_t generation) {
  // An outdated or stopped check changes nothing. FRunning stays true, since the newer check has
  // yet to report.
  if (generation != FGeneration || check->Stopped)
    return;
  FRunning = false;
  FCheck = std::move(check);
  const std::vector<TRow*> rows = FormulaRows();
  // Every row is cleared first, because some get no step: the first line has none leading into it,
  // and ShowStep skips unchecked ones.
  for (const auto& row : FRows)
    SetStep(*row, QString());
  // A step is shown on the line it leads to: 1 → 2 goes to rows[1]. The rows may have been edited
  // since the check began, so a step past the present end is passed over.
  for (const TProofStep& step : FCheck->Steps)
    if (step.To - 1 < static_cast<int>(rows.size()))
      ShowStep(*rows[step.To - 1], step);
  // Removes verdicts just placed on rows that have become blank or unparsable since the check
  // began.
  Renumber();
  FGoalVerdict->setText(FCheck->Goal ? QStringLiteral("Цель: ") + FromUtf8(FCheck->Goal->Message)
                                     : QString());
  const bool any = !FCheck->Steps.empty();
  FSummary->setText(!any ? QStringLiteral("Напишите хотя бы две строки.")
                    : FCheck->Ok() ? QStringLiteral("Все шаги верны.")
                                   : QStringLiteral("В доказательстве есть ошибки."));
  emit Checked();
}

void TProofWindow::SetStep(TRow& row, const QString& html) {
  row.Step->setText(html);
  row.Step->setVisible(!html.isEmpty());
}

void TProofWindow::ShowStep(TRow& row, const TProofStep& step) {
  if (step.Verdict == TStepVerdict::Unchecked)
    return;
  QString text = QStringLiteral("%1 → %2: ").arg(step.From).arg(step.To) +
                 FromUtf8(StepVerdictText(step)).toHtmlEscaped();
  if (!step.Where.empty())
    text += QStringLiteral(" (") + FromUtf8(step.Where).toHtmlEscaped() + QStringLiteral(" ⇒ ") +
            FromUtf8(step.Into).toHtmlEscaped() + QStringLiteral(")");
  // The link carries From, and ChooseCounterexample reads Steps[From - 1]: for 2 → 3 that is
  // Steps[1]. This relies on one step for each pair of neighbouring lines, in order.
  if (step.Comparison && step.Comparison->Counterexample)
    text += QStringLiteral("; различаются при <a href=\"step:%1\">%2</a>")
                .arg(step.From)
                .arg(FromUtf8(AssignmentText(*step.Comparison)).toHtmlEscaped());
  const char* colour = step.Verdict == TStepVerdict::Wrong          ? "#c80000"
                       : step.Verdict == TStepVerdict::Unrecognised ? "#a06000"
                                                                    : "#007000";
  SetStep(row, Colored(text, colour));
}

// Here row counts formula lines from 1, unlike Editor, which counts all rows from 0. The labels
// hold HTML, so a QTextDocument turns it into plain text; trimming drops the line break when one
// of the two is empty.
QString TProofWindow::NoteText(int row) const {
  const std::vector<TRow*> rows = FormulaRows();
  if (row < 1 || row > static_cast<int>(rows.size()))
    return {};
  QTextDocument document;
  document.setHtml(rows[row - 1]->Step->text() + QStringLiteral("<br>") +
                   rows[row - 1]->Note->text());
  return document.toPlainText().trimmed();
}

QString TProofWindow::GoalText() const { return FGoalVerdict->text(); }

QString TProofWindow::HintText() const {
  QTextDocument document;
  document.setHtml(FHint->text());
  return document.toPlainText();
}

TExpressionEditor* TProofWindow::Editor(int row) const {
  return row >= 0 && row < static_cast<int>(FRows.size()) ? FRows[row]->Edit : nullptr;
}

void TProofWindow::ChooseCounterexample(int step) {
  // Rejects 0 from an unreadable link, a step past the end, and a click after SetLines has
  // discarded the check.
  if (!FCheck || step < 1 || step > static_cast<int>(FCheck->Steps.size()))
    return;
  const TProofStep& s = FCheck->Steps[step - 1];
  if (s.Comparison && s.Comparison->Counterexample)
    emit AssignmentChosen(s.Comparison->Variables, *s.Comparison->Counterexample);
}

void TProofWindow::ShowHint() {
  const TProofHint hint = HintNextStep(ParsedLines(), ParsedGoal());
  // Stored even when there is no next step, so a link can't add the formula of an earlier hint.
  FHinted = hint.Next;
  if (!hint.Next) {
    FHint->setText(FromUtf8(hint.Message).toHtmlEscaped());
    return;
  }
  FHint->setText(
      QStringLiteral("Следующий шаг: <b>%1</b> — %2. <a href=\"add\">Добавить строку</a>")
          .arg(FromUtf8(*hint.Next).toHtmlEscaped(),
               FromUtf8(LawSetName(hint.Laws)).toHtmlEscaped()));
}

void TProofWindow::AddHintedLine() {
  if (!FHinted)
    return;
  const std::vector<TRow*> rows = FormulaRows();
  int at = static_cast<int>(FRows.size());
  // The line goes right after the last formula, before trailing blank rows: for "a", "b" and an
  // empty row, at is 2. With no formula at all it goes to the end.
  if (!rows.empty())
    at = RowIndex(rows.back()->Edit) + 1;
  InsertRow(at, FromUtf8(*FHinted));
  // Cleared after use, so that one hint adds one line.
  FHinted.reset();
  FHint->clear();
}

// Enter opens a new line below, the arrows move between lines.
bool TProofWindow::eventFilter(QObject* watched, QEvent* event) {
  const int at = RowIndex(watched);
  // An object that is not a row's editor gives -1 and goes to the base class, as does anything but
  // a key press.
  if (at < 0 || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    InsertRow(at + 1, QString()).Edit->setFocus();
    // Returning true keeps the key from the editor, which would otherwise break the line inside
    // its one-line field.
    return true;
  }
  // On the first row the key falls through to the editor as usual; Down does the same on the last
  // row.
  if (key->key() == Qt::Key_Up && at > 0) {
    FRows[at - 1]->Edit->setFocus();
    return true;
  }
  if (key->key() == Qt::Key_Down && at + 1 < static_cast<int>(FRows.size())) {
    FRows[at + 1]->Edit->setFocus();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TProofWindow::SetLines(const QStringList& lines) {
  while (!FRows.empty()) {
    DropRow(*FRows.back());
    FRows.pop_back();
  }
  for (const QString& line : lines)
    InsertRow(static_cast<int>(FRows.size()), line);
  if (FRows.empty())
    InsertRow(0, QString());
  // The old verdicts belong to other lines. Without a check, the next run starts with no previous
  // result and the exports check the new lines themselves.
  FCheck.reset();
  FPause.start();
}

QStringList TProofWindow::Lines() const {
  QStringList lines;
  for (const auto& row : FRows)
    lines << row->Edit->Text();
  return lines;
}

void TProofWindow::SetGoal(const QString& goal) { FGoal->setEditText(goal); }
QString TProofWindow::Goal() const { return FGoal->currentText(); }

QString TProofWindow::ProofText() const {
  std::vector<std::string> lines;
  // Blank rows are left out, but rows holding just a comment are kept, and so are comments after
  // formulas.
  for (const QString& line : Lines())
    if (!line.trimmed().isEmpty())
      lines.push_back(line.toStdString());
  return FromUtf8(ProofFileText(lines, Goal().trimmed().toStdString()));
}

void TProofWindow::SetProofText(const QString& text) {
  const std::string bytes = text.toStdString();
  const TProofSource source = SplitProofText(bytes);
  QStringList lines;
  for (const TProofSource::TFormula& f : source.Formulas)
    lines << FromUtf8(f.Text);
  // The goal and the lines each restart the pause; both are set before the event loop runs again,
  // so one check sees them together.
  SetGoal(FromUtf8(source.Goal));
  SetLines(lines);
}

QString TProofWindow::LatexText() const {
  // Uses the last finished check if there is one, else checks here, on the calling thread, and
  // waits for the result.
  const TProofCheck check = FCheck ? *FCheck : CheckProof(ParsedLines(), ParsedGoal());
  return FromUtf8(ProofLatex(ParsedLines(), check));
}

QString TProofWindow::HtmlText() const {
  const TProofCheck check = FCheck ? *FCheck : CheckProof(ParsedLines(), ParsedGoal());
  return FromUtf8(ProofHtml(ParsedLines(), check));
}

void TProofWindow::Open() {
  const QString path =
      QFileDialog::getOpenFileName(this, QStringLiteral("Открыть доказательство"), QString(),
                                   QStringLiteral("Текст (*.txt);;Все файлы (*)"));
  if (path.isEmpty())
    return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    QMessageBox::warning(this, ApplicationTitle,
                         QStringLiteral("Не удалось открыть файл: ") + file.errorString());
    return;
  }
  // Reached only once the file is open, so cancelling or a failed open leaves the present proof as
  // it was.
  SetProofText(QString::fromUtf8(file.readAll()));
}

void TProofWindow::Export(const QString& filter, const QString& suffix, const QString& text) {
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить"), QString(), filter);
  if (path.isEmpty())
    return;
  if (!path.contains(QLatin1Char('.')))
    path += QLatin1Char('.') + suffix;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
    QMessageBox::warning(this, ApplicationTitle,
                         QStringLiteral("Не удалось сохранить файл: ") + file.errorString());
}

void TProofWindow::Save() {
  Export(QStringLiteral("Текст (*.txt)"), QStringLiteral("txt"), ProofText());
}

// The plain file for editors, the HTML table for word processors.
void TProofWindow::Copy() {
  auto* data = new QMimeData;
  data->setText(ProofText());
  data->setHtml(HtmlText());
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(data);
}

} // namespace qd
