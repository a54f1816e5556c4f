#include "ui/QdAnalysisWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/QdMinimize.h"
#include "analysis/QdNormalForms.h"
#include "document/QdDocument.h"
#include "parser/QdParser.h"
#include "ui/QdHighlighter.h"
#include "ui/QdWords.h"
#include "views/QdKarnaughView.h"

namespace qd {

namespace {

QString Assignment(const std::vector<bool>& values, const TNames& names) {
  QStringList parts;
  for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
    parts << FromUtf8(names[i]) + (values[i] ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
  return parts.join(QStringLiteral(", "));
}

QString Terms(std::uint64_t count) { return CountOf(count, "член", "члена", "членов"); }

// The editor index (UTF-16 units) of a 0-based character index of text.
qsizetype EditorIndex(const QString& text, std::int32_t character) {
  qsizetype unit = 0;
  for (std::int32_t i = 0; i < character && unit < text.size(); ++i)
    unit += text[unit].isHighSurrogate() && unit + 1 < text.size() ? 2 : 1;
  return std::min(unit, text.size());
}

// Which form a section shows, to copy it whole.
enum class TFormKind { Sdnf, Sknf, Reduced, MinDnf, MinCnf, Zhegalkin };

} // namespace

struct TAnalysisWindow::TFormSection {
  TFormKind Kind;
  QString Title;
  QToolButton* Header = nullptr;
  QWidget* Box = nullptr;
  QLabel* Formula = nullptr;
  QPushButton* Copy = nullptr;
  QPushButton* ToEditor = nullptr;
  bool Exists = false;
};

TAnalysisWindow::TAnalysisWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Анализ формулы"));
  resize(560, 640);
  setMinimumSize(320, 240);

  auto* outer = new QVBoxLayout(this);
  FHeader = new QLabel(this);
  FHeader->setWordWrap(true);
  FHeader->setTextInteractionFlags(Qt::TextSelectableByMouse);
  outer->addWidget(FHeader);
  FStale = new QLabel(QStringLiteral("В редакторе ошибка: показаны результаты последней верной "
                                     "формулы."),
                      this);
  FStale->setStyleSheet(QStringLiteral("color: rgb(160, 80, 0);"));
  FStale->setWordWrap(true);
  FStale->hide();
  outer->addWidget(FStale);
  auto* busy = new QHBoxLayout;
  FProgress = new QProgressBar(this);
  FProgress->setRange(0, 1000);
  FCancel = new QPushButton(QStringLiteral("Отменить"), this);
  busy->addWidget(FProgress, 1);
  busy->addWidget(FCancel);
  outer->addLayout(busy);
  FProgress->hide();
  FCancel->hide();

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  FSections = new QWidget(scroll);
  FSectionLayout = new QVBoxLayout(FSections);
  scroll->setWidget(FSections);
  outer->addWidget(scroll, 1);

  // Классификация
  auto* classification = new QWidget;
  auto* classLayout = new QVBoxLayout(classification);
  FVerdict = new QLabel;
  QFont bold = FVerdict->font();
  bold.setBold(true);
  FVerdict->setFont(bold);
  FCount = new QLabel;
  FExamples = new QLabel;
  FExamples->setTextFormat(Qt::RichText);
  FExamples->setWordWrap(true);
  connect(FExamples, &QLabel::linkActivated, this,
          [this](const QString& link) { emit RowClicked(link.mid(4).toLongLong()); });
  FBeyondTable = new QLabel;
  FBeyondTable->setWordWrap(true);
  for (QWidget* w : {static_cast<QWidget*>(FVerdict), static_cast<QWidget*>(FCount),
                     static_cast<QWidget*>(FExamples), static_cast<QWidget*>(FBeyondTable)})
    classLayout->addWidget(w);
  AddSection(QStringLiteral("Классификация"), classification);

  AddFormSection(QStringLiteral("СДНФ")).Kind = TFormKind::Sdnf;
  AddFormSection(QStringLiteral("СКНФ")).Kind = TFormKind::Sknf;
  AddFormSection(QStringLiteral("Сокращённая ДНФ")).Kind = TFormKind::Reduced;
  AddFormSection(QStringLiteral("Минимальная ДНФ")).Kind = TFormKind::MinDnf;
  AddFormSection(QStringLiteral("Минимальная КНФ")).Kind = TFormKind::MinCnf;
  AddFormSection(QStringLiteral("Полином Жегалкина")).Kind = TFormKind::Zhegalkin;

  // Классы Поста
  FPost = new QTableWidget(5, 3);
  FPost->setHorizontalHeaderLabels(
      {QStringLiteral("Класс"), QStringLiteral(""), QStringLiteral("Почему нет")});
  FPost->verticalHeader()->hide();
  FPost->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  FPost->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  FPost->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  FPost->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FPost->setSelectionMode(QAbstractItemView::NoSelection);
  FPost->setFocusPolicy(Qt::NoFocus);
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
  AddSection(QStringLiteral("Классы Поста"), FPost);

  // Карта Карно
  auto* karnaugh = new QWidget;
  auto* karnaughLayout = new QVBoxLayout(karnaugh);
  FKarnaugh = new TKarnaughView;
  FKarnaughNote = new QLabel(QStringLiteral("Наведите на контур, чтобы увидеть его член; щелчок "
                                            "по клетке выбирает строку."));
  FKarnaughNote->setWordWrap(true);
  karnaughLayout->addWidget(FKarnaugh, 1);
  karnaughLayout->addWidget(FKarnaughNote);
  FKarnaughSection = AddSection(QStringLiteral("Карта Карно"), karnaugh);
  connect(FKarnaugh, &TKarnaughView::RowClicked, this, &TAnalysisWindow::RowClicked);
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
  connect(FKarnaugh, &TKarnaughView::RowHovered, this, [this](qint64 row) {
    if (row < 0 || !FResult || FKarnaugh->HoveredLoop() >= 0)
      return;
    FKarnaughNote->setText(QStringLiteral("Строка ") + QString::number(row) + QStringLiteral(": ") +
                           Assignment(RowValues(static_cast<std::uint64_t>(row),
                                                static_cast<std::int32_t>(FResult->Names.size())),
                                      FResult->Names));
  });

  // Сравнение
  auto* comparison = new QWidget;
  auto* comparisonLayout = new QVBoxLayout(comparison);
  comparisonLayout->addWidget(new QLabel(QStringLiteral("Вторая формула:")));
  FComparisonEdit = new QTextEdit;
  FComparisonEdit->setAcceptRichText(false);
  FComparisonEdit->setFixedHeight(FComparisonEdit->fontMetrics().height() * 3);
  comparisonLayout->addWidget(FComparisonEdit);
  FComparisonError = new QLabel;
  FComparisonError->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
  FComparisonError->setWordWrap(true);
  comparisonLayout->addWidget(FComparisonError);
  FComparison = new QLabel;
  FComparison->setTextFormat(Qt::RichText);
  FComparison->setWordWrap(true);
  comparisonLayout->addWidget(FComparison);
  connect(FComparison, &QLabel::linkActivated, this,
          [this](const QString& link) { emit RowClicked(link.mid(4).toLongLong()); });
  AddSection(QStringLiteral("Сравнение с формулой"), comparison);
  FComparisonHighlighter = new TEchoHighlighter(*FComparisonEdit);
  connect(FComparisonEdit, &QTextEdit::textChanged, this, [this] {
    // Formats applied by the highlighter change no text: nothing to redo then.
    const QString text = FComparisonEdit->toPlainText();
    if (text == FComparisonText)
      return;
    FComparisonText = text;
    HighlightComparison();
    FTypingPause.start();
  });
  FSectionLayout->addStretch(1);

  FTypingPause.setSingleShot(true);
  FTypingPause.setInterval(TypingPauseMs);
  connect(&FTypingPause, &QTimer::timeout, this, &TAnalysisWindow::Restart);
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
  connect(&FJobs, &TAnalysisJobs::Finished, this,
          [this](std::shared_ptr<const TAnalysisResult> result) {
            ShowResult(std::move(result));
            emit ResultShown();
          });
  connect(&FJobs, &TAnalysisJobs::Cancelled, this, [this] {
    ShowBusy(false);
    FHeader->setText(FHeader->text() + QStringLiteral(" (вычисление отменено)"));
  });
  FHeader->setText(QStringLiteral("Формула не задана"));
}

TAnalysisWindow::~TAnalysisWindow() = default;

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
  connect(header, &QToolButton::toggled, content, [header, content](bool open) {
    content->setVisible(open);
    header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
  });
  FSectionLayout->addWidget(box);
  FSectionBoxes.emplace_back(title, box);
  return box;
}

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
  buttons->addWidget(section->ToEditor);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  section->Box = AddSection(title, content);
  section->Header = section->Box->findChild<QToolButton*>();
  TFormSection* raw = section.get();
  connect(section->Copy, &QPushButton::clicked, this,
          [this, raw] { QGuiApplication::clipboard()->setText(WholeForm(*raw)); });
  connect(section->ToEditor, &QPushButton::clicked, this,
          [this, raw] { emit InsertIntoEditor(WholeForm(*raw)); });
  FForms.push_back(std::move(section));
  return *FForms.back();
}

void TAnalysisWindow::FollowText(const QString& text, bool valid) {
  FStale->setVisible(!valid && FResult != nullptr);
  if (!valid)
    return;
  FFormulaValid = true;
  if (text == FFormula && (FResult || FJobs.Running()))
    return;
  FFormula = text;
  FTypingPause.start();
}

void TAnalysisWindow::Restart() {
  if (FFormula.isEmpty() && !FFormulaValid)
    return;
  FJobs.Start(FFormula, FComparisonEdit->toPlainText());
  ShowBusy(true);
}

void TAnalysisWindow::AnalyseNow() {
  FTypingPause.stop();
  Restart();
}

void TAnalysisWindow::ShowBusy(bool busy) {
  if (busy) {
    // The last results stay, greyed, until newer ones replace them: also
    // after a cancel, when they are not those of the formula asked for.
    FSections->setEnabled(false);
    FProgress->setValue(0);
    FProgressDelay.start();
  } else {
    FProgressDelay.stop();
    FProgress->hide();
    FCancel->hide();
  }
}

QString TAnalysisWindow::RowLink(std::uint64_t row, const QString& text) const {
  return QStringLiteral("<a href=\"row:%1\">%2</a>").arg(row).arg(text.toHtmlEscaped());
}

void TAnalysisWindow::ShowForm(TFormSection& section, const TCappedForm& form, const QString& title,
                               const QString& missing) {
  section.Exists = form.Exists;
  section.Header->setText(form.Exists ? title + QStringLiteral(" — ") + Terms(form.Terms) : title);
  QString text = form.Exists ? FromUtf8(form.Text) : missing;
  if (form.Omitted > 0)
    text += QStringLiteral(" … ещё ") + Terms(form.Omitted);
  section.Formula->setText(text);
  section.Copy->setEnabled(form.Exists);
  section.ToEditor->setEnabled(form.Exists);
}

void TAnalysisWindow::ShowResult(std::shared_ptr<const TAnalysisResult> result) {
  ShowBusy(false);
  FSections->setEnabled(true);
  FResult = std::move(result);
  const TAnalysisResult& r = *FResult;
  FShownFormula = r.Formula;
  FHeader->setText(QStringLiteral("Формула: ") + r.Formula);
  if (!r.Report) {
    FVerdict->setText(QStringLiteral("Формула не разобрана"));
    return;
  }
  const TAnalysisReport& report = *r.Report;
  const TNames& names = r.Names;
  const bool table = report.ByTable;
  for (auto& form : FForms)
    form->Box->setVisible(table);
  FPost->parentWidget()->setVisible(table);
  FKarnaughSection->setVisible(table && TKarnaughView::Supports(static_cast<int>(names.size())));
  FBeyondTable->setVisible(!table);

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
    FBeyondTable->setText(QStringLiteral("Переменных больше %1: таблица истинности не строится, "
                                         "поэтому нормальные формы, полином Жегалкина, классы "
                                         "Поста и карта Карно не показаны. Ответ получен "
                                         "решателем SAT.")
                              .arg(MaxTableVariables));
  } else {
    const TClassification& c = report.Classification;
    FVerdict->setText(QStringLiteral("Формула ") + FromUtf8(std::string(ClassText(c.Class))));
    FCount->setText(QStringLiteral("Истинны %1 из %2 строк").arg(c.TrueRows).arg(c.RowCount));
    QStringList examples;
    if (c.FirstTrue)
      examples << QStringLiteral("Пример истинной строки: ") +
                      RowLink(*c.FirstTrue,
                              Assignment(
                                  RowValues(*c.FirstTrue, static_cast<std::int32_t>(names.size())),
                                  names));
    if (c.FirstFalse)
      examples << QStringLiteral("Пример ложной строки: ") +
                      RowLink(*c.FirstFalse,
                              Assignment(
                                  RowValues(*c.FirstFalse, static_cast<std::int32_t>(names.size())),
                                  names));
    FExamples->setText(examples.join(QStringLiteral("<br>")));

    const QString best = report.MinExact ? QString() : QStringLiteral(" (наилучшая найденная)");
    ShowForm(*FForms[0], report.Sdnf, QStringLiteral("СДНФ"),
             QStringLiteral("не существует: формула тождественно ложна"));
    ShowForm(*FForms[1], report.Sknf, QStringLiteral("СКНФ"),
             QStringLiteral("не существует: формула тождественно истинна"));
    ShowForm(*FForms[2], report.ReducedDnf, QStringLiteral("Сокращённая ДНФ"),
             QStringLiteral("не построена: простых импликант слишком много"));
    ShowForm(*FForms[3], report.MinDnf, QStringLiteral("Минимальная ДНФ") + best, QString());
    ShowForm(*FForms[4], report.MinCnf, QStringLiteral("Минимальная КНФ") + best, QString());
    ShowForm(*FForms[5], report.Zhegalkin, QStringLiteral("Полином Жегалкина"), QString());

    for (int i = 0; i < 5; ++i) {
      const TPostMembership& m = report.Post[static_cast<std::size_t>(i)];
      auto* mark = new QTableWidgetItem(m.Member ? QStringLiteral("✓") : QStringLiteral("✗"));
      mark->setForeground(m.Member ? QColor(0, 128, 0) : QColor(200, 0, 0));
      FPost->setItem(i, 1, mark);
      FPost->setItem(i, 2, new QTableWidgetItem(FromUtf8(m.Witness)));
    }
    if (r.Function && TKarnaughView::Supports(static_cast<int>(names.size())))
      FKarnaugh->SetFunction(*r.Function, names, r.MinDnfTerms);
  }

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
  if (c.Counterexample) {
    const QString assignment = Assignment(*c.Counterexample, c.Variables);
    // The first formula's variables lead the comparison's columns, so its
    // row in the document is the high bits of the comparison's row.
    const QString shown = c.Row ? RowLink(*c.Row >> (c.Variables.size() - names.size()), assignment)
                                : assignment.toHtmlEscaped();
    text +=
        (c.Row ? QStringLiteral("<br>Первая строка, где они различаются: ")
               : QStringLiteral("<br>Строка, где они различаются: ")) +
        shown +
        QStringLiteral(": первая = %1, вторая = %2").arg(int{c.FirstValue}).arg(int{c.SecondValue});
  }
  FComparison->setText(text);
}

QString TAnalysisWindow::WholeForm(const TFormSection& section) const {
  if (!FResult || !FResult->Report || !FResult->Function)
    return section.Formula->text();
  const TTruthVector& f = *FResult->Function;
  const TNames& names = FResult->Names;
  const TAnalysisReport& report = *FResult->Report;
  const auto all = ~std::uint64_t{0};
  switch (section.Kind) {
  case TFormKind::Sdnf:
    return FromUtf8(SdnfText(f, names, all).Text);
  case TFormKind::Sknf:
    return FromUtf8(SknfText(f, names, all).Text);
  case TFormKind::Reduced:
    return report.ReducedDnf.Omitted == 0 ? FromUtf8(report.ReducedDnf.Text)
                                          : FromUtf8(DnfText(PrimeImplicants(f), names));
  case TFormKind::MinDnf:
    return FromUtf8(DnfText(report.MinDnfTerms, names));
  case TFormKind::MinCnf:
    return FromUtf8(CnfText(report.MinCnfTerms, names));
  case TFormKind::Zhegalkin:
    break;
  }
  return FromUtf8(ZhegalkinText(ZhegalkinCoefficients(f), names, all).Text);
}

// The same colours and error marks as the main editor, from the same scanner.
void TAnalysisWindow::HighlightComparison() {
  const QString text = FComparisonEdit->toPlainText();
  TNames names;
  std::unique_ptr<TExpression> tree;
  std::string echo, message;
  std::int32_t start = 0, end = 0;
  const bool ok = ParseExpression(
      text.toStdString(), names, tree,
      [&](const std::string& m, std::int32_t s, std::int32_t e) {
        message = m;
        start = s;
        end = e;
      },
      echo);
  const bool empty = text.trimmed().isEmpty();
  FComparisonError->setText(ok || empty ? QString() : FromUtf8(message));
  if (ok || empty)
    FComparisonHighlighter->Apply(echo, -1, -1);
  else
    FComparisonHighlighter->Apply(echo, EditorIndex(text, start - 1), EditorIndex(text, end - 1));
}

void TAnalysisWindow::SetSelectedRow(qint64 row) { FKarnaugh->SetSelectedRow(row); }

void TAnalysisWindow::FocusComparison() {
  FComparisonEdit->setFocus();
  FComparisonEdit->selectAll();
}

QString TAnalysisWindow::VerdictText() const { return FVerdict->text(); }

QString TAnalysisWindow::FormText(const QString& title) const {
  for (const auto& form : FForms)
    if (form->Title == title)
      return form->Formula->text();
  return {};
}

QWidget* TAnalysisWindow::Section(const QString& title) const {
  for (const auto& [shown, box] : FSectionBoxes)
    if (shown == title)
      return box;
  return nullptr;
}

QString TAnalysisWindow::ComparisonVerdict() const { return FComparison->text(); }

} // namespace qd
