// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdAnalysisWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/QdFormLength.h"
#include "analysis/QdFunctionValues.h"
#include "analysis/QdMinimize.h"
#include "analysis/QdNormalForms.h"
#include "analysis/QdNumerals.h"
#include "analysis/QdReportWriter.h"
#include "document/QdDocument.h"
#include "parser/QdParser.h"
#include "ui/QdAnalysisBases.h"
#include "ui/QdAnalysisSteps.h"
#include "ui/QdApplication.h"
#include "ui/QdHighlighter.h"
#include "ui/QdPlacement.h"
#include "ui/QdSettings.h"
#include "ui/QdWords.h"
#include "views/QdKarnaughView.h"

namespace qd {

namespace {

// Pairs values with names by position and stops at the shorter list: values 1, 0 for names a, b
// give "a = 1, b = 0". The result is plain text, so a caller that puts it into a rich-text label
// has to escape it first, as RowLink does.
QString Assignment(const std::vector<bool>& values, const TNames& names) {
  QStringList parts;
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
    parts << FromUtf8(names[i]) + (values[i] ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
  return parts.join(QStringLiteral(", "));
}

QString Terms(std::uint64_t count) { return FromUtf8(TermCount(count)); }

QString Characters(std::uint64_t count) {
  return FromUtf8(CountText(count, "знак", "знака", "знаков"));
}

// "Истинны 16 383 из 16 384 строк", the verb and the noun agreeing with their numbers.
QString TrueRowsText(std::uint64_t trueRows, std::uint64_t rows) {
  // The opening word carries its own trailing space, and the noun comes after «из», in the
  // genitive, so its second and third forms are the same word. One true row of two reads "Истинна
  // 1 из 2 строк".
  return FromUtf8(std::string(WordAfter(trueRows, "Истинна ", "Истинны ", "Истинны ")) +
                  Grouped(trueRows) + " из " + Grouped(rows) + " " +
                  WordAfter(rows, "строки", "строк", "строк"));
}

// A label whose row links take Tab, Enter and Space as well as the mouse.
void MakeLinksReachable(QLabel* label) {
  // With the format fixed to rich text, names and formulas set on such a label must be
  // HTML-escaped. The keyboard flag also makes the label a Tab stop. The event filter that marks
  // the first link is installed separately, by the builders of the sections.
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

// Which form a section shows, to copy it whole.
enum class TFormKind { Sdnf, Sknf, Reduced, MinDnf, MinCnf, Zhegalkin };

} // namespace

// One normal-form section. The widgets belong to their Qt parents, so the pointers here own
// nothing. Button handlers hold the address of this object, so it must stay at one place on the
// heap for as long as the window's buttons live.
struct TAnalysisWindow::TFormSection {
  // Set by the constructor as soon as AddFormSection returns. WholeForm and WholeFormLength choose
  // by it how the form is written and measured.
  TFormKind Kind;
  // The plain title given at creation, which FormText looks up; the text on Header gains a term
  // count and other additions.
  QString Title;
  QToolButton* Header = nullptr;
  QWidget* Box = nullptr;
  QLabel* Formula = nullptr;
  QPushButton* Copy = nullptr;
  QPushButton* ToEditor = nullptr;
  QToolButton* CopyAs = nullptr;
  bool Exists = false;
  // The number of terms in the whole form, including those left out of the label; AskedWholeForm
  // puts it into the suggested command line.
  std::uint64_t Terms = 0;
};

// Builds the window from top to bottom, then connects timers and jobs. The scroll area must exist
// before the first AddSection, which places boxes in its layout, and the six AddFormSection calls
// must keep their order, because ShowTableResult fills FForms by index.
TAnalysisWindow::TAnalysisWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Анализ формулы"));
  resize(560, 640);
  setMinimumSize(320, 240);

  auto* outer = new QVBoxLayout(this);
  FHeader = new QLabel(this);
  FHeader->setWordWrap(true);
  FHeader->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* top = new QHBoxLayout;
  top->addWidget(FHeader, 1);
  FNotationChoice = new QComboBox(this);
  // The index of an item is cast to TNotation and back, so the items have to stand in the order of
  // that enumeration's values.
  FNotationChoice->addItems(
      {QStringLiteral("ASCII"), QStringLiteral("Unicode"), QStringLiteral("LaTeX")});
  FNotationChoice->setToolTip(QStringLiteral("Запись формул: ASCII принимает редактор, Unicode — "
                                             "как в учебниках, LaTeX — для статей"));
  auto* notationLabel = new QLabel(QStringLiteral("&Запись:"), this);
  notationLabel->setBuddy(FNotationChoice);
  top->addWidget(notationLabel, 0, Qt::AlignTop);
  top->addWidget(FNotationChoice, 0, Qt::AlignTop);
  FSaveReport = new QPushButton(QStringLiteral("Сохранить отчёт…"), this);
  FSaveReport->setToolTip(QStringLiteral("Все разделы с ходом решения одним файлом: HTML, "
                                         "Markdown или LaTeX"));
  FSaveReport->setEnabled(false);
  top->addWidget(FSaveReport, 0, Qt::AlignTop);
  connect(FSaveReport, &QPushButton::clicked, this, &TAnalysisWindow::SaveReport);
  outer->addLayout(top);
  // This signal comes for a change made by code as well as by the user, so SetNotation's own
  // setCurrentIndex leads back into it.
  connect(FNotationChoice, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetNotation(static_cast<TNotation>(index)); });
  // Only the user's own choice is remembered for the next run.
  connect(FNotationChoice, &QComboBox::activated, this,
          [](int index) { StoreNotation(static_cast<TNotation>(index)); });
  FStale = new QLabel(QStringLiteral("В редакторе ошибка: показаны результаты последней верной "
                                     "формулы."),
                      this);
  FStale->setStyleSheet(QStringLiteral("color: rgb(160, 80, 0);"));
  FStale->setWordWrap(true);
  FStale->hide();
  outer->addWidget(FStale);
  auto* busy = new QHBoxLayout;
  FProgress = new QProgressBar(this);
  // Progress arrives as a fraction and is multiplied by 1000 below: 0.256 is shown as 256.
  FProgress->setRange(0, 1000);
  FCancel = new QPushButton(QStringLiteral("Отменить"), this);
  busy->addWidget(FProgress, 1);
  busy->addWidget(FCancel);
  outer->addLayout(busy);
  FProgress->hide();
  FCancel->hide();

  FScroll = new QScrollArea(this);
  // The sections take the width of the viewport, so their labels wrap instead of running out to
  // the side.
  FScroll->setWidgetResizable(true);
  FScroll->setFrameShape(QFrame::NoFrame);
  FSections = new QWidget(FScroll);
  FSectionLayout = new QVBoxLayout(FSections);
  FScroll->setWidget(FSections);
  outer->addWidget(FScroll, 1);

  AddSection(QStringLiteral("Классификация"), BuildClassification());
  AddFormSection(QStringLiteral("СДНФ")).Kind = TFormKind::Sdnf;
  AddFormSection(QStringLiteral("СКНФ")).Kind = TFormKind::Sknf;
  AddFormSection(QStringLiteral("Сокращённая ДНФ")).Kind = TFormKind::Reduced;
  AddFormSection(QStringLiteral("Минимальная ДНФ")).Kind = TFormKind::MinDnf;
  AddFormSection(QStringLiteral("Минимальная КНФ")).Kind = TFormKind::MinCnf;
  AddFormSection(QStringLiteral("Полином Жегалкина")).Kind = TFormKind::Zhegalkin;
  FBases = new TAnalysisBases(this);
  FBases->AddSection(
      [this](const QString& title, QWidget* content) { return AddSection(title, content); });
  AddSection(QStringLiteral("Классы Поста"), BuildPost());
  FSteps = new TAnalysisSteps(this);
  FSteps->AddSections(
      [this](const QString& title, QWidget* content) { return AddSection(title, content); });
  FKarnaughSection = AddSection(QStringLiteral("Карта Карно"), BuildKarnaugh());
  FComparisonSection = AddSection(QStringLiteral("Сравнение с формулой"), BuildComparison());
  // Takes up the spare height, so that collapsed or hidden sections leave the others packed at the
  // top.
  FSectionLayout->addStretch(1);
  AddShortcuts();
  // An interval of zero lets the timer fire once control is back in the event loop, after the
  // handler that started it has returned.
  FRevealComparison.setSingleShot(true);
  FRevealComparison.setInterval(0);
  connect(&FRevealComparison, &QTimer::timeout, this, &TAnalysisWindow::RevealComparison);
  FKeepView.setSingleShot(true);
  FKeepView.setInterval(0);
  connect(&FKeepView, &QTimer::timeout, this, &TAnalysisWindow::KeepView);

  // One pause serves both formulas. Each start() begins the countdown again, so a burst of
  // keystrokes in either field leads to a single Restart after the last of them.
  FTypingPause.setSingleShot(true);
  FTypingPause.setInterval(TypingPauseMs);
  connect(&FTypingPause, &QTimer::timeout, this, &TAnalysisWindow::Restart);
  // The bar and the cancel button appear only for work that outlasts this delay. A result that
  // comes sooner stops the timer in ShowBusy, so short analyses do not make the layout flicker.
  FProgressDelay.setSingleShot(true);
  FProgressDelay.setInterval(ProgressDelayMs);
  connect(&FProgressDelay, &QTimer::timeout, this, [this] {
    if (FJobs.Running()) {
      FProgress->show();
      FCancel->show();
    }
  });
  connect(FCancel, &QPushButton::clicked, &FJobs, &TAnalysisJobs::Cancel);
  connect(&FJobs, &TAnalysisJobs::Progress, this,
          [this](double fraction) { FProgress->setValue(static_cast<int>(fraction * 1000)); });
  // ResultShown goes out after the sections are filled, so a listener such as
  // RenderAnalysisSection can draw them as soon as it is told.
  connect(&FJobs, &TAnalysisJobs::Finished, this,
          [this](std::shared_ptr<const TAnalysisResult> result) {
            ShowResult(std::move(result));
            emit ResultShown();
          });
  // Comes both from the cancel button and from a current job that ended without a result. The
  // sections stay grey here, since ShowBusy(false) leaves their palette alone; the note in the
  // header lasts until FillSections writes the header anew.
  connect(&FJobs, &TAnalysisJobs::Cancelled, this, [this] {
    ShowBusy(false);
    FHeader->setText(FHeader->text() + QStringLiteral(" (вычисление отменено)"));
  });
  FHeader->setText(QStringLiteral("Формула не задана"));
}

// The labels are made without a parent; adding them to a layout already set on the widget gives
// them one, and AddSection then adopts the widget itself.
QWidget* TAnalysisWindow::BuildClassification() {
  auto* classification = new QWidget;
  auto* layout = new QVBoxLayout(classification);
  FVerdict = new QLabel;
  QFont bold = FVerdict->font();
  bold.setBold(true);
  FVerdict->setFont(bold);
  FCount = new QLabel;
  FExamples = new QLabel;
  MakeLinksReachable(FExamples);
  // Lets eventFilter handle Tab and Space on the links of this label.
  FExamples->installEventFilter(this);
  // Links have the form "row:12" as RowLink writes them; mid(4) drops "row:" and leaves 12. A
  // change of the prefix must be made in both places, and in the comparison's handler too.
  connect(FExamples, &QLabel::linkActivated, this,
          [this](const QString& link) { ChooseRow(link.mid(4).toLongLong()); });
  FBeyondTable = new QLabel;
  FBeyondTable->setWordWrap(true);
  for (QWidget* w : {static_cast<QWidget*>(FVerdict), static_cast<QWidget*>(FCount),
                     static_cast<QWidget*>(FExamples), static_cast<QWidget*>(FBeyondTable)})
    layout->addWidget(w);
  layout->addLayout(BuildVectorRow());
  return classification;
}

// The function's vector of values and its number, copyable.
QHBoxLayout* TAnalysisWindow::BuildVectorRow() {
  auto* row = new QHBoxLayout;
  FVector = new QLabel;
  FVector->setObjectName(QStringLiteral("vector"));
  FVector->setWordWrap(true);
  FVector->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FCopyVector = new QPushButton(QStringLiteral("Копировать вектор"));
  // Writes the vector from the table kept with the result, not from the label, which holds just
  // the beginning of a long one.
  connect(FCopyVector, &QPushButton::clicked, this, [this] {
    if (FResult && FResult->Function)
      QGuiApplication::clipboard()->setText(FromUtf8(VectorLine(*FResult->Function)));
  });
  row->addWidget(FVector, 1);
  row->addWidget(FCopyVector, 0, Qt::AlignTop);
  return row;
}

// Long vectors are shown in part; the copy holds them whole up to a million values.
void TAnalysisWindow::ShowVector(const TTruthVector* function) {
  // The function is null for a result found by SAT and for a table too large to be kept with the
  // result. Then the button goes and the label is emptied, so no vector of an earlier formula
  // remains.
  FCopyVector->setVisible(function != nullptr);
  if (function == nullptr) {
    FVector->clear();
    return;
  }
  constexpr std::int32_t ShownVariables = 8;
  const std::int32_t n = function->VariableCount;
  FCopyVector->setEnabled(n <= MaxWrittenVectorVariables);
  // Copies the leading rows into a smaller function, which VectorLine can write like any other.
  // With 10 variables there are 1024 rows: rows 0 to 255 are copied and the text speaks of 768
  // more.
  TTruthVector shown(std::min(n, ShownVariables));
  for (std::uint64_t row = 0; row < shown.RowCount(); ++row)
    shown.SetRow(row, function->Row(row));
  QString text = FromUtf8(VectorLine(shown));
  // The remainder goes in before the last character of the line, so that character still ends the
  // vector.
  if (n > ShownVariables)
    text.insert(text.size() - 1, QStringLiteral(" … ещё ") +
                                     FromUtf8(CountText(function->RowCount() - shown.RowCount(),
                                                        "значение", "значения", "значений")));
  // Computed from the whole function, not from the shortened copy, and left out when there is no
  // number to give.
  if (const auto number = FunctionNumber(*function))
    text += QStringLiteral(", номер ") + FromUtf8(*number);
  FVector->setText(text);
}

// The class names in column 0 are set once here; ShowTableResult fills columns 1 and 2 for each
// result. The table itself is returned as the section's content, so its parent becomes the
// section's box, which FillSections relies on to hide the section.
QWidget* TAnalysisWindow::BuildPost() {
  FPost = new QTableWidget(5, 3);
  FPost->setHorizontalHeaderLabels(
      {QStringLiteral("Класс"), QStringLiteral(""), QStringLiteral("Почему нет")});
  FPost->verticalHeader()->hide();
  FPost->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  FPost->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FPost->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  FPost->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FPost->setSelectionMode(QAbstractItemView::NoSelection);
  // A Tab stop whose arrows move a framed cell; Tab itself goes on to the next control.
  FPost->setFocusPolicy(Qt::StrongFocus);
  FPost->setTabKeyNavigation(false);
  // Room for the header, five rows and the frame. The vertical scroll bar is switched off below,
  // so a lower table would cut off rows with no way to see them.
  FPost->setMinimumHeight(FPost->horizontalHeader()->sizeHint().height() +
                          5 * FPost->verticalHeader()->defaultSectionSize() +
                          2 * FPost->frameWidth() + 4);
  FPost->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int i = 0; i < 5; ++i) {
    const std::string_view name = PostClassNames[static_cast<std::size_t>(i)];
    FPost->setItem(i, 0,
                   new QTableWidgetItem(
                       QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))));
  }
  // Gives the arrow keys a cell to start from before any click.
  FPost->setCurrentCell(0, 0);
  return FPost;
}

QWidget* TAnalysisWindow::BuildKarnaugh() {
  auto* karnaugh = new QWidget;
  auto* layout = new QVBoxLayout(karnaugh);
  FKarnaugh = new TKarnaughView;
  FKarnaughNote = new QLabel(QStringLiteral("Наведите на контур, чтобы увидеть его член; щелчок "
                                            "по клетке выбирает строку."));
  FKarnaughNote->setWordWrap(true);
  layout->addWidget(FKarnaugh, 1);
  layout->addWidget(FKarnaughNote);
  connect(FKarnaugh, &TKarnaughView::RowClicked, this, &TAnalysisWindow::ChooseRow);
  // The loop's number is an index into MinDnfTerms, the same list that ShowTableResult hands to
  // SetFunction, so the map and FResult must come from one result. A negative number means that no
  // loop is under the pointer and clears the note.
  connect(FKarnaugh, &TKarnaughView::LoopHovered, this, [this](int loop) {
    if (loop < 0 || !FResult) {
      FKarnaughNote->setText(QString());
      return;
    }
    FKarnaughNote->setText(
        QStringLiteral("Контур: ") +
        FromUtf8(
            ConjunctionText(FResult->MinDnfTerms[static_cast<std::size_t>(loop)], FResult->Names)));
  });
  // A hovered loop has precedence: while there is one, the row leaves the note alone and the
  // loop's term stays readable.
  connect(FKarnaugh, &TKarnaughView::RowHovered, this, [this](qint64 row) {
    if (row < 0 || !FResult || FKarnaugh->HoveredLoop() >= 0)
      return;
    FKarnaughNote->setText(QStringLiteral("Строка ") + QString::number(row) + QStringLiteral(": ") +
                           Assignment(RowValues(static_cast<std::uint64_t>(row),
                                                static_cast<std::int32_t>(FResult->Names.size())),
                                      FResult->Names));
  });
  return karnaugh;
}

QWidget* TAnalysisWindow::BuildComparison() {
  auto* comparison = new QWidget;
  auto* layout = new QVBoxLayout(comparison);
  layout->addWidget(new QLabel(QStringLiteral("Вторая формула:")));
  FComparisonEdit = new QTextEdit;
  FComparisonEdit->setAcceptRichText(false);
  // Tab leaves the field instead of typing a tab character, so the keyboard can get past it.
  FComparisonEdit->setTabChangesFocus(true);
  FComparisonEdit->setFixedHeight(FComparisonEdit->fontMetrics().height() * 3);
  layout->addWidget(FComparisonEdit);
  FComparisonError = new QLabel;
  FComparisonError->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
  FComparisonError->setWordWrap(true);
  layout->addWidget(FComparisonError);
  FComparison = new QLabel;
  MakeLinksReachable(FComparison);
  FComparison->installEventFilter(this);
  layout->addWidget(FComparison);
  connect(FComparison, &QLabel::linkActivated, this,
          [this](const QString& link) { ChooseRow(link.mid(4).toLongLong()); });
  FComparisonHighlighter = new TTokenHighlighter(*FComparisonEdit);
  // The colours and the error follow each keystroke at once, while the analysis waits for the
  // typing pause. FComparisonText is stored before highlighting, so that a textChanged caused by
  // the formats finds equal text and stops.
  connect(FComparisonEdit, &QTextEdit::textChanged, this, [this] {
    // Formats applied by the highlighter change no text: nothing to redo then.
    const QString text = FComparisonEdit->toPlainText();
    if (text == FComparisonText)
      return;
    FComparisonText = text;
    HighlightComparison();
    FTypingPause.start();
  });
  return comparison;
}

void TAnalysisWindow::AddShortcuts() {
  // The shortcuts are children of the window and act with Qt's default window context, so they
  // work whichever of its controls has the focus.
  connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
          &TAnalysisWindow::ShowProperties);
  connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
          &TAnalysisWindow::FocusComparison);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &TAnalysisWindow::Escape);
}

// Defined here because FForms destroys TFormSection objects, and that type is complete only in
// this file.
TAnalysisWindow::~TAnalysisWindow() = default;

// Wraps content in a box under a checkable header that shows and hides it, and returns the box.
// The box takes ownership of content. Hiding the box removes the section altogether, whereas the
// header folds just the content and leaves itself visible.
QWidget* TAnalysisWindow::AddSection(const QString& title, QWidget* content) {
  auto* box = new QWidget(FSections);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* header = new QToolButton(box);
  header->setText(title);
  header->setCheckable(true);
  header->setChecked(true);
  header->setArrowType(Qt::DownArrow);
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setAutoRaise(true);
  QFont font = header->font();
  font.setBold(true);
  header->setFont(font);
  layout->addWidget(header);
  content->setParent(box);
  layout->addWidget(content);
  // With content as the context object the connection ends when content is destroyed, so the
  // captured pointer is not used after that.
  connect(header, &QToolButton::toggled, content, [header, content](bool open) {
    content->setVisible(open);
    header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  });
  FSectionLayout->addWidget(box);
  // Kept in display order: ViewAnchor searches from the top and ShowProperties takes the front
  // one. The title stored is the first one, so Section still finds a box after its header has
  // gained a term count.
  FSectionBoxes.emplace_back(title, box);
  return box;
}

// Makes a section with its label and three buttons, and returns it so that the caller can set
// Kind. The reference stays good when FForms grows, because the vector moves the pointers and not
// the sections.
TAnalysisWindow::TFormSection& TAnalysisWindow::AddFormSection(const QString& title) {
  auto section = std::make_unique<TFormSection>();
  section->Title = title;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  section->Formula = new QLabel;
  section->Formula->setWordWrap(true);
  section->Formula->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setPixelSize(13);
  section->Formula->setFont(mono);
  layout->addWidget(section->Formula);
  auto* buttons = new QHBoxLayout;
  section->Copy = new QPushButton(QStringLiteral("Копировать"));
  section->ToEditor = new QPushButton(QStringLiteral("В редактор"));
  buttons->addWidget(section->Copy);
  buttons->addWidget(CopyAsButton(*section));
  buttons->addWidget(section->ToEditor);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  section->Box = AddSection(title, content);
  // The "Копировать как" button is a QToolButton inside this box too. findChild prefers the
  // nearest descendant, and the header is a direct child of the box while that button sits inside
  // the content.
  section->Header = section->Box->findChild<QToolButton*>();
  // Still valid after the move into FForms below, which changes the owner and not the object's
  // address.
  TFormSection* raw = section.get();
  // Copies the whole form, not the shortened label, in the notation chosen for the window. An
  // empty answer means that the form was too long or the user declined, and the clipboard is left
  // as it was.
  connect(section->Copy, &QPushButton::clicked, this, [this, raw] {
    if (const auto text = AskedWholeForm(*raw, QStringLiteral("Скопировать его")))
      QGuiApplication::clipboard()->setText(Printed(*text, FNotation));
  });
  // The form is sent as WholeForm returns it, without Printed: the editor takes ASCII, whatever
  // notation the window shows.
  connect(section->ToEditor, &QPushButton::clicked, this, [this, raw] {
    if (const auto text = AskedWholeForm(*raw, QStringLiteral("Вставить его в редактор")))
      emit InsertIntoEditor(*text);
  });
  FForms.push_back(std::move(section));
  return *FForms.back();
}

// Takes a new formula and schedules its analysis. FFormula changes at once but the job starts
// after the pause, so a repeated call with the same text during the pause falls through and begins
// the pause again, while one during the run or after the result does nothing.
void TAnalysisWindow::Follow(const QString& text, std::shared_ptr<const TExpression> tree,
                             const TNames& names) {
  // A null tree means that the text has an error. The previous formula, its results and its job
  // are kept, and the note appears only if there are results it can speak of.
  FStale->setVisible(!tree && FResult != nullptr);
  if (!tree)
    return;
  // Shown or under way already; a cancelled one starts again.
  if (text == FFormula.Text && (FJobs.Running() || (FResult && FResult->Formula == text)))
    return;
  // The shared pointer keeps this tree alive for the job even after the document has moved on to
  // another one.
  FFormula = {text, names, std::move(tree), FSyntax};
  FTypingPause.start();
}

// The document keeps its last valid tree through an error; that one is not
// the text's.
void TAnalysisWindow::FollowDocument(const TQuendleDocument& document) {
  // The syntax is updated before Follow, which stores it in FFormula for the job. The second
  // formula is parsed again as well, since the same text may be coloured, or fail, differently in
  // the other syntax.
  if (document.Syntax() != FSyntax) {
    FSyntax = document.Syntax();
    HighlightComparison();
  }
  Follow(document.Text(), document.Valid() ? document.Expression : nullptr, document.Names);
}

// For a caller that has text and no document, such as RenderAnalysisSection. Text said to be
// invalid is not parsed, and text that fails to parse is treated the same way: Follow gets a null
// tree.
void TAnalysisWindow::FollowText(const QString& text, bool valid) {
  TParseResult parsed = valid ? ParseExpression(text.toStdString()) : TParseResult();
  Follow(text, parsed.Ok ? std::move(parsed.Tree) : nullptr, parsed.Names);
}

// Starts a job on the current pair of formulas; a change in the second one repeats the analysis of
// the first as well. Without a first formula there is nothing to do, as when the second is typed
// before any other.
void TAnalysisWindow::Restart() {
  if (!FFormula.Tree)
    return;
  FJobs.Start(FFormula, FComparisonEdit->toPlainText());
  ShowBusy(true);
}

void TAnalysisWindow::AnalyseNow() {
  // Otherwise the pending pause would run out later and start the same analysis over again,
  // stopping this one.
  FTypingPause.stop();
  Restart();
}

// Switches the grey look and the progress bar on for a started job; switching off removes just the
// bar and the button. The normal colours come back in ShowResult, so grey sections mean that the
// results are not those of the latest request.
void TAnalysisWindow::ShowBusy(bool busy) {
  if (busy) {
    // The last results stay, greyed, until newer ones replace them: also
    // after a cancel, when they are not those of the formula asked for.
    // Greyed by colour, not disabled: a disabled section would take the
    // focus from the field being typed in, and the window would give it back
    // to its first control, at the top.
    QPalette palette = this->palette();
    // Copies each role's Disabled colour into the Active and Inactive groups, the ones enabled
    // widgets are painted with.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Link})
      for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, role, palette.color(QPalette::Disabled, role));
    FSections->setPalette(palette);
    FProgress->setValue(0);
    FProgressDelay.start();
  } else {
    FProgressDelay.stop();
    FProgress->hide();
    FCancel->hide();
  }
}

// The text is escaped because it lands in a rich-text label. It is also substituted last, after
// the digits of the row, so a percent sign in it is not taken for a place marker.
QString TAnalysisWindow::RowLink(std::uint64_t row, const QString& text) const {
  return QStringLiteral("<a href=\"row:%1\">%2</a>").arg(row).arg(text.toHtmlEscaped());
}

// "Копировать как": the whole form in a notation of its own choosing.
QToolButton* TAnalysisWindow::CopyAsButton(TFormSection& section) {
  // Each menu entry captures the section by reference, so the section passed in must already be at
  // its final address, as the one made on the heap by AddFormSection is. The window's own notation
  // does not change.
  auto* button = new QToolButton;
  button->setText(QStringLiteral("Копировать как"));
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  const std::pair<const char*, TNotation> notations[] = {
      {"ASCII", TNotation::Ascii}, {"Unicode", TNotation::Unicode}, {"LaTeX", TNotation::Latex}};
  for (const auto& [caption, notation] : notations) {
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    connect(action, &QAction::triggered, this, [this, &section, notation] {
      if (const auto text = AskedWholeForm(section, QStringLiteral("Скопировать его")))
        QGuiApplication::clipboard()->setText(Printed(*text, notation));
    });
  }
  button->setMenu(menu);
  section.CopyAs = button;
  return button;
}

QString TAnalysisWindow::Printed(const QString& formula, TNotation notation) const {
  // Formulas reach this method in ASCII, so that notation needs no conversion.
  if (notation == TNotation::Ascii)
    return formula;
  return FromUtf8(InNotation(formula.toStdString(), notation));
}

// Can be called by code or by the combo box. When the box shows another item, setting its index
// calls this method again, and the inner call does the work. No analysis is started: the sections
// are written again from FResult.
void TAnalysisWindow::SetNotation(TNotation notation) {
  if (FNotationChoice->currentIndex() != static_cast<int>(notation))
    FNotationChoice->setCurrentIndex(static_cast<int>(notation)); // comes back here
  // After such an inner call FNotation already equals notation, so the outer call stops here and
  // the sections are filled once.
  if (notation == FNotation)
    return;
  FNotation = notation;
  if (FResult)
    FillSections(*FResult);
}

// The title may carry an addition such as «наилучшая найденная» and goes to the header; the
// missing text takes the formula's place when the form does not exist. With 250 terms of which 50
// are omitted, the header counts 250 and the text ends with the remaining 50.
void TAnalysisWindow::ShowForm(TFormSection& section, const TCappedForm& form, const QString& title,
                               const QString& missing) {
  section.Exists = form.Exists;
  section.Terms = form.Terms;
  section.Header->setText(form.Exists ? title + QStringLiteral(" — ") + Terms(form.Terms) : title);
  QString text = form.Exists ? Printed(FromUtf8(form.Text), FNotation) : missing;
  if (form.Omitted > 0)
    text += QStringLiteral(" … ещё ") + Terms(form.Omitted);
  section.Formula->setText(text);
  section.Copy->setEnabled(form.Exists);
  section.CopyAs->setEnabled(form.Exists);
  section.ToEditor->setEnabled(form.Exists);
}

// The sections change their heights with a new result; the view keeps its
// place: the focused control, or else the section at the top of the view,
// stays where it was on the screen once they are laid out.
void TAnalysisWindow::ShowResult(std::shared_ptr<const TAnalysisResult> result) {
  // Must be measured before FillSections changes the heights. The offset is the anchor's distance
  // from the top of the view: an anchor at 900 with the bar at 700 gives 200, and if it moves to
  // 1100, KeepView sets the bar to 900.
  FAnchor = ViewAnchor();
  if (FAnchor)
    FAnchorOffset =
        FAnchor->mapTo(FSections, QPoint(0, 0)).y() - FScroll->verticalScrollBar()->value();
  ShowBusy(false);
  FSections->setPalette(palette()); // no longer greyed
  FResult = std::move(result);
  FSaveReport->setEnabled(FResult && FResult->Report);
  FillSections(*FResult);
  // Deferred until the event loop turns, since the new texts have not been laid out yet.
  FKeepView.start();
}

// The focused control counts only if it lies in the sections and at least partly in view; one
// scrolled out of sight would hold the view to a place the user is not looking at. Null is
// returned when no visible section reaches the top of the view or below it.
QWidget* TAnalysisWindow::ViewAnchor() const {
  QWidget* focus = focusWidget();
  const QWidget* viewport = FScroll->viewport();
  if (focus != nullptr && FSections->isAncestorOf(focus) && focus->isVisible() &&
      viewport->rect().intersects(QRect(focus->mapTo(viewport, QPoint(0, 0)), focus->size())))
    return focus;
  const int top = FScroll->verticalScrollBar()->value();
  for (const auto& [title, box] : FSectionBoxes)
    if (box->isVisible() && box->geometry().bottom() >= top)
      return box;
  return nullptr;
}

// Lays the sections out now: a word-wrapped label's height follows its
// width, and the scroll area follows the sections, so it takes a few rounds.
void TAnalysisWindow::Settle() {
  // Just the layout requests are delivered, for all objects; other posted events, such as a job's
  // progress, stay queued and cannot run in the middle of this.
  for (int round = 0; round < 4; ++round)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void TAnalysisWindow::KeepView() {
  // The layout has to be settled before the anchor's new position is read. If the new result has
  // hidden the anchor's section, the scroll bar is left where it is.
  Settle();
  if (FAnchor && FAnchor->isVisible())
    FScroll->verticalScrollBar()->setValue(FAnchor->mapTo(FSections, QPoint(0, 0)).y() -
                                           FAnchorOffset);
  // The verdict comes in view beside the field being typed in.
  if (FComparisonEdit->hasFocus())
    RevealComparison();
}

void TAnalysisWindow::RevealComparison() {
  // Without this the scroll area would aim at the section's old position and height.
  Settle();
  FScroll->ensureWidgetVisible(FComparisonSection, 0, 0);
}

// Writes a result into the sections, for a new result and again for a change of notation, so it
// must work repeatedly on the same r. Both callers pass *FResult, which is why FSteps and FBases
// can be given the shared pointer itself.
void TAnalysisWindow::FillSections(const TAnalysisResult& r) {
  // Kept as typed, without Printed, for the command line that AskedWholeForm suggests.
  FShownFormula = r.Formula;
  FHeader->setText(QStringLiteral("Формула: ") + Printed(r.Formula, FNotation));
  if (!r.Report) {
    FVerdict->setText(QStringLiteral("Формула не разобрана"));
    return;
  }
  FSteps->Show(FResult);
  FBases->Show(FResult, FNotation);
  const TAnalysisReport& report = *r.Report;
  const TNames& names = r.Names;
  // Past the table's limit the answer comes from SAT, and the sections that need a table are
  // hidden instead of keeping the previous formula's contents. The map has a lower bound of its
  // own through Supports.
  const bool table = report.ByTable;
  for (auto& form : FForms)
    form->Box->setVisible(table);
  FPost->parentWidget()->setVisible(table);
  FKarnaughSection->setVisible(table && TKarnaughView::Supports(static_cast<int>(names.size())));
  FBeyondTable->setVisible(!table);

  // The examples here are plain text without links, as there is no table row to choose. They are
  // still escaped, because FExamples is a rich-text label.
  if (!table) {
    const TSatClassification& sat = *report.BySat;
    FVerdict->setText(QStringLiteral("Формула ") + FromUtf8(std::string(ClassText(sat.Class))));
    FCount->setText(QStringLiteral("Переменных: ") + QString::number(names.size()));
    QStringList examples;
    if (sat.TrueExample)
      examples << QStringLiteral("Пример истинной строки: ") +
                      Assignment(*sat.TrueExample, names).toHtmlEscaped();
    if (sat.FalseExample)
      examples << QStringLiteral("Пример ложной строки: ") +
                      Assignment(*sat.FalseExample, names).toHtmlEscaped();
    FExamples->setText(examples.join(QStringLiteral("<br>")));
    ShowVector(nullptr);
    FBeyondTable->setText(QStringLiteral("Переменных больше %1: таблица истинности не строится, "
                                         "поэтому нормальные формы, полином Жегалкина, классы "
                                         "Поста и карта Карно не показаны. Ответ получен "
                                         "решателем SAT.")
                              .arg(MaxTableVariables));
  } else {
    ShowTableResult(r);
  }
  ShowComparison(r);
}

// Fills the sections that rest on a truth table. The indices into FForms follow the order of the
// AddFormSection calls in the constructor.
void TAnalysisWindow::ShowTableResult(const TAnalysisResult& r) {
  const TAnalysisReport& report = *r.Report;
  const TNames& names = r.Names;
  const TClassification& c = report.Classification;
  FVerdict->setText(QStringLiteral("Формула ") + FromUtf8(std::string(ClassText(c.Class))));
  FCount->setText(TrueRowsText(c.TrueRows, c.RowCount));
  // Either example may be absent: a tautology has no false row and a contradiction no true one,
  // and then that line is simply not written.
  QStringList examples;
  const auto n = static_cast<std::int32_t>(names.size());
  if (c.FirstTrue)
    examples << QStringLiteral("Пример истинной строки: ") +
                    RowLink(*c.FirstTrue, Assignment(RowValues(*c.FirstTrue, n), names));
  if (c.FirstFalse)
    examples << QStringLiteral("Пример ложной строки: ") +
                    RowLink(*c.FirstFalse, Assignment(RowValues(*c.FirstFalse, n), names));
  FExamples->setText(examples.join(QStringLiteral("<br>")));

  // Added to the titles of both minimal forms when the search did not prove them minimal.
  const QString best = report.MinExact ? QString() : QStringLiteral(" (наилучшая найденная)");
  ShowForm(*FForms[0], report.Sdnf, QStringLiteral("СДНФ"),
           QStringLiteral("не существует: формула тождественно ложна"));
  ShowForm(*FForms[1], report.Sknf, QStringLiteral("СКНФ"),
           QStringLiteral("не существует: формула тождественно истинна"));
  ShowForm(*FForms[2], report.ReducedDnf, QStringLiteral("Сокращённая ДНФ"),
           FromUtf8(ReducedDnfMissing(report.ReducedDnfFound, report.ReducedTooMany)));
  ShowForm(*FForms[3], report.MinDnf, QStringLiteral("Минимальная ДНФ") + best, QString());
  ShowForm(*FForms[4], report.MinCnf, QStringLiteral("Минимальная КНФ") + best, QString());
  ShowForm(*FForms[5], report.Zhegalkin, QStringLiteral("Полином Жегалкина"), QString());

  // setItem deletes the item it replaces, so making new items for each result leaks nothing.
  for (int i = 0; i < 5; ++i) {
    const TPostMembership& m = report.Post[static_cast<std::size_t>(i)];
    auto* mark = new QTableWidgetItem(m.Member ? QStringLiteral("✓") : QStringLiteral("✗"));
    mark->setForeground(m.Member ? QColor(0, 128, 0) : QColor(200, 0, 0));
    FPost->setItem(i, 1, mark);
    FPost->setItem(i, 2,
                   new QTableWidgetItem(FromUtf8(WitnessPrinted(
                       m, [this](std::string_view f) { return InNotation(f, FNotation); }))));
  }
  if (r.Function && TKarnaughView::Supports(n))
    FKarnaugh->SetFunction(*r.Function, names, r.MinDnfTerms);
  // Null when the table was too large to keep, which clears the vector line.
  ShowVector(r.Function.get());
}

void TAnalysisWindow::ShowComparison(const TAnalysisResult& r) {
  // There is no comparison either because the field is empty, which calls for the hint, or because
  // its text did not parse; then the line stays blank and FComparisonError tells the reason.
  if (!r.Comparison) {
    FComparison->setText(FComparisonEdit->toPlainText().trimmed().isEmpty()
                             ? QStringLiteral("Введите вторую формулу, чтобы сравнить их.")
                             : QString());
    return;
  }
  const TComparison& c = *r.Comparison;
  QString text = c.Equivalent ? QStringLiteral("<b>Формулы равносильны</b>")
                              : QStringLiteral("<b>Формулы не равносильны</b>");
  text += QStringLiteral("<br>Из первой ") +
          (c.FirstImpliesSecond ? QStringLiteral("следует") : QStringLiteral("не следует")) +
          QStringLiteral(" вторая<br>Из второй ") +
          (c.SecondImpliesFirst ? QStringLiteral("следует") : QStringLiteral("не следует")) +
          QStringLiteral(" первая");
  // For a first formula in a, b and a second that adds c, row 5 (binary 101) is shifted right by 3
  // - 2 = 1 to row 2 (binary 10): a = 1, b = 0. Without a row number the assignment is shown
  // without a link, and not called the first.
  if (c.Counterexample) {
    const QString assignment = Assignment(*c.Counterexample, c.Variables);
    // The first formula's variables lead the comparison's columns, so its
    // row in the document is the high bits of the comparison's row.
    const QString shown = c.Row
                              ? RowLink(*c.Row >> (c.Variables.size() - r.Names.size()), assignment)
                              : assignment.toHtmlEscaped();
    // The arg calls belong to the last literal alone, so they are done before the joining and
    // cannot touch a percent sign in the assignment. int{} makes the values print as 0 or 1.
    text +=
        (c.Row ? QStringLiteral("<br>Первая строка, где они различаются: ")
               : QStringLiteral("<br>Строка, где они различаются: ")) +
        shown +
        QStringLiteral(": первая = %1, вторая = %2").arg(int{c.FirstValue}).arg(int{c.SecondValue});
  }
  FComparison->setText(text);
}

// A large table is not kept with the result: it is computed again, and
// dropped once the form is written.
TTruthVector TAnalysisWindow::AnalysedTable() const {
  // Returned by value because callers run MobiusTransform on it in place, which must not alter the
  // table kept in FResult. HasTable must hold first, since the other path reads the tree. A
  // function of 25 variables takes 2^25 bits, 4 MB, while it is in use.
  if (FResult->Function)
    return *FResult->Function;
  return *ComputeTruthVector(*FResult->Tree, static_cast<std::int32_t>(FResult->Names.size()));
}

// The tree is required too: a result computed from given values has none, and its forms are then
// copied as the label shows them.
bool TAnalysisWindow::HasTable() const {
  return FResult && FResult->Report && FResult->Report->ByTable && FResult->Tree;
}

// Writes the form without the limit on terms that the report's text has. Reduced and minimal forms
// come from the term lists in the report; the other three are written from the table, with the
// largest possible count as the limit.
QString TAnalysisWindow::WholeForm(const TFormSection& section) const {
  if (!HasTable())
    return section.Formula->text();
  const TNames& names = FResult->Names;
  const TAnalysisReport& report = *FResult->Report;
  switch (section.Kind) {
  case TFormKind::Reduced:
    return FromUtf8(DnfText(report.ReducedDnfTerms, names));
  case TFormKind::MinDnf:
    return FromUtf8(DnfText(report.MinDnfTerms, names));
  case TFormKind::MinCnf:
    return FromUtf8(CnfText(report.MinCnfTerms, names));
  default:
    break;
  }
  TTruthVector f = AnalysedTable();
  const auto all = ~std::uint64_t{0};
  if (section.Kind != TFormKind::Zhegalkin)
    return FromUtf8(
        (section.Kind == TFormKind::Sdnf ? SdnfText(f, names, all) : SknfText(f, names, all)).Text);
  // Turns the table into the polynomial's coefficients in place; ZhegalkinText is given those, not
  // the truth values.
  MobiusTransform(f);
  return FromUtf8(ZhegalkinText(f, names, all).Text);
}

// Measures what WholeForm would write without building the text. The two must branch alike: a new
// kind of form has to be added to both, or the limits would be checked against the length of a
// different form.
std::uint64_t TAnalysisWindow::WholeFormLength(const TFormSection& section) const {
  if (!HasTable())
    return static_cast<std::uint64_t>(section.Formula->text().size());
  const TNames& names = FResult->Names;
  const TAnalysisReport& report = *FResult->Report;
  switch (section.Kind) {
  case TFormKind::Reduced:
    return DnfLength(report.ReducedDnfTerms, names);
  case TFormKind::MinDnf:
    return DnfLength(report.MinDnfTerms, names);
  case TFormKind::MinCnf:
    return CnfLength(report.MinCnfTerms, names);
  default:
    break;
  }
  TTruthVector f = AnalysedTable();
  if (section.Kind != TFormKind::Zhegalkin)
    return PerfectFormLength(f, names, section.Kind == TFormKind::Sdnf);
  MobiusTransform(f);
  return ZhegalkinLength(f, names);
}

// A long form is measured before it is written: past the question's size
// the user is asked, past the limit the command line is offered instead.
std::optional<QString> TAnalysisWindow::AskedWholeForm(const TFormSection& section,
                                                       const QString& action) {
  // Empty when the form is over the limit or the user declines, and callers then do nothing. The
  // hard limit is checked first, so nobody is asked about a form that would be refused anyway; a
  // length equal to either bound still passes it.
  const std::uint64_t length = WholeFormLength(section);
  const QString size =
      QStringLiteral("Текст формы «%1» — %2").arg(section.Title, Characters(length));
  if (length > MaxCopiedChars) {
    QMessageBox::information(
        this, ApplicationTitle,
        size + QStringLiteral(": это слишком много. Запишите формы в файл из командной "
                              "строки:\nquendle --analyze %1 --max-terms %2 > анализ.txt")
                   .arg(ShellWord(FShownFormula))
                   .arg(section.Terms));
    return std::nullopt;
  }
  if (length > AskBeforeCopyChars &&
      QMessageBox::question(this, ApplicationTitle,
                            size + QStringLiteral(". %1 целиком?").arg(action)) != QMessageBox::Yes)
    return std::nullopt;
  return WholeForm(section);
}

// The same colours and error marks as the main editor, from the same scanner.
void TAnalysisWindow::HighlightComparison() {
  const QString text = FComparisonEdit->toPlainText();
  // Serves the colours and the error line; the job parses the same text again for itself. An empty
  // field shows no error even if the parser rejects it, since the second formula is optional.
  TParseResult parsed = ParseExpression(text.toStdString(), TWithEcho::No, FSyntax);
  // Moves just the spans out of parsed; its Ok, Error and positions are still read below. Those
  // positions count from 1, and the highlighter gets them less 1, so an error at the first
  // character starts at 0.
  auto spans = std::make_shared<const TTokenSpans>(std::move(parsed.Spans));
  const bool empty = text.trimmed().isEmpty();
  FComparisonError->setText(parsed.Ok || empty ? QString() : FromUtf8(parsed.Error));
  if (parsed.Ok || empty)
    FComparisonHighlighter->Apply(text, std::move(spans));
  else
    FComparisonHighlighter->Apply(
        text, std::move(spans),
        {parsed.ErrorStart - 1, parsed.ErrorEnd - 1, parsed.UnclosedStart - 1});
}

// Records the choice for Escape and passes it to the map without emitting RowClicked, so an owner
// may call it in answer to that signal. A negative row means none.
void TAnalysisWindow::SetSelectedRow(qint64 row) {
  FSelectedRow = row;
  FKarnaugh->SetSelectedRow(row);
}

// While a newer analysis runs the rows shown may be the old formula's.
void TAnalysisWindow::ChooseRow(qint64 row) {
  if (!FJobs.Running())
    emit RowClicked(row);
}

void TAnalysisWindow::FocusComparison() {
  // A collapsed section hides the field, and a hidden field cannot take the focus, so the section
  // is opened first.
  if (auto* header = FComparisonSection->findChild<QToolButton*>())
    header->setChecked(true);
  FComparisonEdit->setFocus(Qt::ShortcutFocusReason);
  FComparisonEdit->selectAll();
  // Right after the window is first shown it may not have its size yet:
  // once more when the loop has turned.
  RevealComparison();
  FRevealComparison.start();
}

void TAnalysisWindow::ShowProperties() {
  // Either pending timer would scroll away from the top again as soon as the event loop turned.
  FRevealComparison.stop();
  FKeepView.stop();
  FScroll->verticalScrollBar()->setValue(0);
  if (auto* first = FSectionBoxes.front().second->findChild<QToolButton*>())
    first->setFocus(Qt::ShortcutFocusReason);
}

// Esc first clears the row chosen in the main window, then closes.
void TAnalysisWindow::Escape() {
  // The selection is not cleared here: FSelectedRow changes when the owner answers with
  // SetSelectedRow(-1), after which a second Esc hides the window. Hiding keeps the results and
  // any running job.
  if (FSelectedRow >= 0)
    emit RowClicked(-1);
  else
    hide();
}

void TAnalysisWindow::showEvent(QShowEvent* event) {
  // Placed once, on the first showing, so that later ones keep the position the user has chosen. A
  // window without a parent has nothing to stand beside and is left to the system.
  if (!FPlaced && parentWidget() != nullptr) {
    FPlaced = true;
    PlaceBesideOwner();
  }
  QWidget::showEvent(event);
}

// Beside the main window, inside its screen; the frame not yet drawn is
// taken to be as thick as the main window's.
void TAnalysisWindow::PlaceBesideOwner() {
  QWidget* owner = parentWidget()->window();
  const QRect available = owner->screen()->availableGeometry();
  // What the frame adds to the client area. If that is 16 by 39, a screen area of 1920 by 1040
  // limits the client to 1904 by 1001, and a client of 560 by 640 is placed as 576 by 679.
  const QSize frameExtra = owner->frameGeometry().size() - owner->size();
  const QSize client = size().boundedTo(available.size() - frameExtra);
  resize(client);
  move(PlaceBeside(owner->frameGeometry(), client + frameExtra, available));
}

// On the labels of row links: Tab into one marks its first link (Shift+Tab
// its last) at once, and Space on a marked link acts as Enter, a click.
bool TAnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
      return false;
    // Calling event() directly does not pass through event filters, so this does not come back
    // here. The Tab or Backtab sent next then moves to the first or last link, and returning true
    // keeps the label from receiving the focus event twice.
    watched->event(event); // the label takes the focus first
    QKeyEvent step(QEvent::KeyPress, reason == Qt::TabFocusReason ? Qt::Key_Tab : Qt::Key_Backtab,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(watched, &step);
    return true;
  }
  // Return activates the marked link. The key sent here passes this filter again and goes through,
  // being no Space, and the Space itself is swallowed.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(watched, &enter);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

QString TAnalysisWindow::VerdictText() const { return FVerdict->text(); }

// Finds the section by its original title, not by the header with its count, and returns the
// label's text, shortened and in the current notation. An unknown title gives an empty string.
QString TAnalysisWindow::FormText(const QString& title) const {
  for (const auto& form : FForms)
    if (form->Title == title)
      return form->Formula->text();
  return {};
}

// Matches the title given to AddSection, whatever the header says by now; null when there is none.
QWidget* TAnalysisWindow::Section(const QString& title) const {
  for (const auto& [shown, box] : FSectionBoxes)
    if (shown == title)
      return box;
  return nullptr;
}

// Rich text, with its tags and row links, as set on the label.
QString TAnalysisWindow::ComparisonVerdict() const { return FComparison->text(); }

QString TAnalysisWindow::VectorText() const { return FVector->text(); }

} // namespace qd
