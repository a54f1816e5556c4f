// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdMainWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>

#include "help/QdHelp.h"
#include "ui/QdAnalysisFigure.h"
#include "ui/QdAnalysisWindow.h"
#include "ui/QdApplication.h"
#include "ui/QdControls.h"
#include "ui/QdCopyJob.h"
#include "ui/QdErrorHint.h"
#include "ui/QdFunctionDialog.h"
#include "ui/QdHighlighter.h"
#include "ui/QdProofWindow.h"
#include "ui/QdSettings.h"
#include "ui/QdSystemWindow.h"
#include "views/QdDiagramView.h"
#include "views/QdTableView.h"
#include "views/QdTreeView.h"

namespace qd {

namespace {

// The client area at the window's first size, and the gaps its layouts keep.
constexpr int DesignWidth = 648, DesignHeight = 537;
// Top to bottom, the client area is the panel, a gap, the tab's page, another gap and the tab bar.
// At the design height of 537 the page gets 537 - 97 - 6 - 6 - 25 = 403 pixels. MinimumClientSize
// adds up the same constants, so a new row in LayOut has to be counted there too.
constexpr int PanelHeight = 97, TabsHeight = 25, Margin = 8, Gap = 6;
// CaptionWidth is the room kept for the status caption, whatever its font measures: LayOut fills
// the difference with spacing, so the status line's left edge stays put.
constexpr int EditorHeight = 57, StatusHeight = 19, CaptionWidth = 61;
constexpr int ButtonWidth = 23;
constexpr int HintRowHeight = 25; // under the diagram: the hint and the check box
// The longest run without a space that the editor still wraps: 2000 characters wrap, 2001 turn
// wrapping off for the whole text.
constexpr qsizetype MaxUnbrokenRun = 2000;
constexpr int MinViewHeight = 120; // the views' height in the smallest window

// The label is sized to its text here because callers read its width() before a layout has placed
// it. A caller that changes the font must call adjustSize() again, as CreateEditing does for the
// status caption.
QLabel* GreyLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QPalette palette = label->palette();
  // The nearest role to an inactive caption's colour.
  palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  label->setPalette(palette);
  label->adjustSize();
  return label;
}

} // namespace

// The order of the steps matters. The font comes first because the later steps copy font(). The
// syntax is set before CreateMenus, which reads it for the check mark. LayOut needs the controls
// of both CreateEditing and CreateViews, and Connect needs them and the tab bar to exist.
TMainWindow::TMainWindow(QWidget* parent, bool withHelp)
    : QMainWindow(parent), FDocument(new TQuendleDocument(this)), FWithHelp(withHelp) {
  // CustomizeWindowHint switches off the default title bar, so just the hints named here apply: a
  // title, a system menu and a close button, with no minimise or maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(ApplicationTitle);
  setFont(LoadEmbeddedFonts()); // and the resources with them
  setWindowIcon(QIcon(QStringLiteral(":/pictures/quendle.svg")));
  FDocument->SetSyntax(StoredSyntax());
  CreateEditing();
  CreateViews();
  CreateMenus();
  QWidget* client = LayOut();
  Connect();
  client->setMinimumSize(MinimumClientSize());
  resize(DesignWidth,
         DesignHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  // The filter sits on the application, not on the window, because key events go to the focused
  // child control; eventFilter picks out those that belong to this window.
  qApp->installEventFilter(this);

  // The editor got its first text in CreateEditing, before Connect, so no signal reported that
  // change. This call hands the text to the document and sets the wrapping and the Clear button to
  // match.
  EditorChanged();
  FRecomposeTimer->start();
  // The manual is loaded once the window is up, so it never delays the first diagram.
  if (FWithHelp)
    QTimer::singleShot(0, this, [this] { LoadHelp(); });
}

// The filter is taken off before the members go: children destroyed later may still cause events,
// and eventFilter reads the tabs, the editor and the document.
TMainWindow::~TMainWindow() { qApp->removeEventFilter(this); }

// Builds the panel's controls without placing them; LayOut does that. The editor is filled before
// the highlighter is attached, and nothing is parsed until the constructor calls EditorChanged.
void TMainWindow::CreateEditing() {
  auto& e = FEditing;
  e.Panel = new TPanel(this);
  e.Panel->setObjectName(QStringLiteral("panel"));
  QFont bold = font();
  bold.setBold(true);
  e.StatusCaption = GreyLabel(QStringLiteral("Статус :"), e.Panel);
  e.StatusCaption->setFont(bold);
  // GreyLabel measured the caption in the regular face. It is measured again in bold because
  // LayOut subtracts its width from CaptionWidth.
  e.StatusCaption->adjustSize();
  e.Clear = new TSpeedButton(e.Panel, QStringLiteral(":/pictures/clear.xpm"),
                             QStringLiteral("Сбросить выражение"));
  e.Clear->setObjectName(QStringLiteral("clearButton"));
  e.ResetCircles = new TSpeedButton(e.Panel, QStringLiteral(":/pictures/reorder.xpm"),
                                    QStringLiteral("Вернуть диаграмму в прежнее состояние"));
  e.ResetCircles->setObjectName(QStringLiteral("resetCirclesButton"));
  e.CopyPicture = new TSpeedButton(e.Panel, QStringLiteral(":/pictures/copy.xpm"),
                                   QStringLiteral("Скопировать изображение в буфер обмена"));
  e.CopyPicture->setObjectName(QStringLiteral("copyPictureButton"));

  e.Editor = new TExpressionEditor(e.Panel);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setPixelSize(13);
  // A monospaced Latin face needs no shaping; skipping it makes relayout of long texts cheap.
  mono.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
  e.Editor->setFont(mono);
  QPalette editPalette = e.Editor->palette();
  editPalette.setColor(QPalette::Base, QColor(255, 255, 208));
  editPalette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
  e.Editor->setPalette(editPalette);
  e.Editor->setFrameStyle(QFrame::Box | QFrame::Plain);
  e.Editor->setLineWidth(1);
  e.Editor->document()->setDocumentMargin(9);
  e.Editor->setPlainText(QStringLiteral("a & b & c"));
  e.Highlighter = new TTokenHighlighter(*e.Editor);

  e.StatusLine = new TStatusEdit(e.Panel);
  e.StatusLine->setObjectName(QStringLiteral("statusLine"));
  QPalette statusPalette = e.StatusLine->palette();
  statusPalette.setColor(QPalette::Base, QColor(192, 192, 192));
  e.StatusLine->setPalette(statusPalette);
}

// Builds the views, the status bar, the tab bar and the timer. The three views share the one
// FDocument, so a change of expression or selected row reaches them through it and not through
// this window.
void TMainWindow::CreateViews() {
  auto& v = FViews;
  v.Diagram = new TDiagramView(*FDocument, this);
  v.DiagramHint = GreyLabel(QStringLiteral("Вы можете перетаскивать части диаграммы мышью"), this);
  v.DiagramHint->setObjectName(QStringLiteral("diagramHint"));
  v.DiagramHint->setFixedHeight(13);
  v.ComposeAtOnce = new QCheckBox(QStringLiteral("Вычислять сразу"), this);
  v.ComposeAtOnce->setObjectName(QStringLiteral("composeAtOnce"));
  v.ComposeAtOnce->setToolTip(QStringLiteral("Может привести к замеделению отрисовки."));
  v.Tree = new TTreeView(*FDocument, this);
  v.Table = new TTruthTableView(*FDocument, this);
  v.Help = new QTextBrowser(this);
  v.Help->setReadOnly(true);
  v.Help->setFrameShape(QFrame::NoFrame);
  // With its own link handling off, the browser stays on the manual and just emits anchorClicked,
  // which OpenLink turns into a tab or an anchor.
  v.Help->setOpenLinks(false);

  v.StaleNote = new QLabel(QStringLiteral("показана последняя верная формула"), this);
  v.StaleNote->setObjectName(QStringLiteral("staleNote"));
  // The note lies over a view; without a filled background the picture beneath would show through
  // its text.
  v.StaleNote->setAutoFillBackground(true);
  QPalette stalePalette = v.StaleNote->palette();
  stalePalette.setColor(QPalette::Window, QColor(255, 255, 208));
  stalePalette.setColor(QPalette::WindowText, QColor(128, 96, 0));
  v.StaleNote->setPalette(stalePalette);
  v.StaleNote->setContentsMargins(6, 0, 6, 0);
  v.StaleNote->adjustSize();
  v.StaleNote->setFixedHeight(15);
  // Placed while hidden, so it shows in its corner at once.
  QSizePolicy policy = v.StaleNote->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  v.StaleNote->setSizePolicy(policy);
  v.StaleNote->hide();

  v.TableLook = new TTableLookBar(*v.Table, this);
  v.TableLook->hide();
  FRowStatus = new QLabel(this);
  FRowStatus->setObjectName(QStringLiteral("rowStatus"));
  statusBar()->addWidget(FRowStatus, 1);
  // The table's check boxes, at the right of the status bar while the
  // table's tab is shown; no taller than its text, so it keeps its height.
  statusBar()->addPermanentWidget(v.TableLook);
  v.TableLook->setFixedHeight(FRowStatus->sizeHint().height());
  v.TableLook->setContentsMargins(0, 0, Margin, 0);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->setFont(font());

  FTabs = new TTabSet(this);
  // The position of a caption here is the tab's number throughout the window: it must agree with
  // the values of TTab, with the order of Pages in LayOut, with the tests for tab < 3 that single
  // out the manual, and with the numbers in OpenLink.
  for (const char* caption :
       {" Графический анализ ", " Дерево выражения ", " Таблица истинности ", " Справка "})
    FTabs->addTab(QString::fromUtf8(caption));

  // A repeating timer: once a second its handler in Connect has the diagram composed and the
  // window repainted. The constructor starts it after the first text has been taken in.
  FRecomposeTimer = new QTimer(this);
  FRecomposeTimer->setObjectName(QStringLiteral("recomposeTimer"));
  FRecomposeTimer->setInterval(1000);
}

// The panel: the editor over the status line on the left, the three buttons
// on the right. Below it the tab's page, then the tab bar.
QWidget* TMainWindow::LayOut() {
  auto& e = FEditing;
  auto& v = FViews;
  auto* status = new QHBoxLayout;
  status->setSpacing(0);
  status->setContentsMargins(2, 0, 1, 0);
  status->addWidget(e.StatusCaption, 0, Qt::AlignTop);
  // The caption and this spacing together make CaptionWidth. A caption 50 pixels wide gets 11
  // more, so the status line begins at 14 + 2 + 61 = 77 pixels from the panel's left edge, the 77
  // that MinimumClientSize counts.
  status->addSpacing(CaptionWidth - e.StatusCaption->width());
  e.StatusLine->setFixedHeight(StatusHeight);
  status->addWidget(e.StatusLine, 1);
  auto* left = new QVBoxLayout;
  left->setSpacing(Margin);
  e.Editor->setFixedHeight(EditorHeight);
  left->addWidget(e.Editor);
  left->addLayout(status);
  left->addStretch(1);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(Gap);
  e.Clear->setFixedSize(ButtonWidth, 25);
  e.ResetCircles->setFixedSize(ButtonWidth, 22);
  e.CopyPicture->setFixedSize(ButtonWidth, 22);
  for (QWidget* button : {e.Clear, e.ResetCircles, e.CopyPicture})
    buttons->addWidget(button);
  buttons->addStretch(1);
  auto* panel = new QHBoxLayout(e.Panel);
  panel->setSpacing(Margin);
  // Under the top margin and the edge come the editor, a gap and the status line: 8 + 57 + 8 + 19
  // = 92 pixels, which leaves 5 of PanelHeight for the edge and the stretch.
  panel->setContentsMargins(14, Margin + TPanel::EdgeHeight, Margin, 0);
  panel->addLayout(left, 1);
  panel->addLayout(buttons);
  e.Panel->setFixedHeight(PanelHeight);

  // The diagram's page: the diagram over the hint and the check box.
  auto* diagramPage = new QWidget;
  auto* hintRow = new QHBoxLayout;
  hintRow->setContentsMargins(0, 0, 0, 0);
  hintRow->addWidget(v.DiagramHint, 0, Qt::AlignBottom);
  hintRow->addStretch(1);
  v.ComposeAtOnce->setFixedSize(108, 17);
  hintRow->addWidget(v.ComposeAtOnce, 0, Qt::AlignTop);
  // Like diagramPage, this box is created without a parent; adding it to a layout that belongs to
  // a widget gives it one, and with it an owner.
  auto* hintBox = new QWidget;
  hintBox->setFixedHeight(HintRowHeight);
  hintBox->setLayout(hintRow);
  // This replaces the zero margins set above. The gap of 6 and the check box of 17 make 23 pixels,
  // which fit into HintRowHeight.
  hintRow->setContentsMargins(0, Gap, 0, 0);
  auto* diagramColumn = new QVBoxLayout(diagramPage);
  diagramColumn->setContentsMargins(0, 0, 0, 0);
  diagramColumn->setSpacing(0);
  diagramColumn->addWidget(v.Diagram, 1);
  diagramColumn->addWidget(hintBox);

  // The four pages share one place; each keeps its geometry while hidden.
  v.Pages = {diagramPage, v.Tree, v.Table, v.Help};
  auto* pages = new QGridLayout;
  pages->setContentsMargins(Margin, 0, Margin, 0);
  for (QWidget* page : v.Pages) {
    QSizePolicy policy = page->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    page->setSizePolicy(policy);
    // Tab 0 is the one shown at first. No Changing signal has come yet, so the visible page is
    // chosen by hand.
    page->setVisible(page == diagramPage);
    pages->addWidget(page, 0, 0);
  }
  // The note lies over the page's top right corner.
  pages->addWidget(v.StaleNote, 0, 0, Qt::AlignTop | Qt::AlignRight);

  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Light));
  client->setPalette(palette);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(Gap);
  column->addWidget(e.Panel);
  // The pages take the stretch, so the height gained by enlarging the window goes to them while
  // the panel and the tab bar keep theirs. This call also moves the pages and the note, created
  // with other parents or none, under client.
  column->addLayout(pages, 1);
  FTabs->setFixedHeight(TabsHeight);
  column->addWidget(FTabs);
  setCentralWidget(client);

  setTabOrder(e.Editor, e.StatusLine);
  setTabOrder(e.StatusLine, v.Table);
  setTabOrder(v.Table, v.ComposeAtOnce);
  setTabOrder(v.ComposeAtOnce, v.Help);
  return client;
}

// Below this size the controls of the client area would overlap.
QSize TMainWindow::MinimumClientSize() const {
  // The width is the largest of three needs: the hint row, the tab bar and the panel. Both texts
  // of the hint are measured, since it switches between them while the window is open. If the
  // longer takes 300 pixels, the hint row needs 8 + 300 + 16 + 108 + 8 = 440.
  const QFontMetrics metrics(FViews.DiagramHint->font());
  const int status = std::max(
      metrics.horizontalAdvance(QStringLiteral("Вы можете перетаскивать части диаграммы мышью.")),
      metrics.horizontalAdvance(QStringLiteral("Выполняем композицию...")));
  const int statusRow = Margin + status + 16 + 108 + Margin; // the hint, then the check box
  const int tabs = FTabs->sizeHint().width();
  const int panel = 77 + 120 + 40; // some status line left of the buttons
  const int width = std::max({statusRow, tabs, panel});
  // The sum is 97 + 6 + 120 + 25 + 6 + 25 = 279 pixels.
  return QSize(width, PanelHeight + Gap + MinViewHeight + HintRowHeight + Gap + TabsHeight);
}

void TMainWindow::CreateMenus() {
  auto& a = FActions;
  a.Formula = menuBar()->addMenu(QStringLiteral("&Формула"));
  a.Examples = a.Formula->addMenu(QStringLiteral("&Примеры"));
  CreateExamples();
  a.Formula->addSeparator();
  a.FunctionByValues = a.Formula->addAction(QStringLiteral("&Функция по значениям…"));
  a.FunctionByValues->setShortcut(Qt::CTRL | Qt::Key_U);
  connect(a.FunctionByValues, &QAction::triggered, this, &TMainWindow::ShowFunctionDialog);
  a.Extended = a.Formula->addAction(QStringLiteral("&Расширенная запись"));
  a.Extended->setCheckable(true);
  // Set before the signal is connected, so that showing the stored choice doesn't run SetExtended.
  a.Extended->setChecked(FDocument->Syntax() == TSyntax::Extended);
  connect(a.Extended, &QAction::toggled, this, &TMainWindow::SetExtended);
  a.Formula->addSeparator();
  a.Exit = a.Formula->addAction(QStringLiteral("&Выход"));
  connect(a.Exit, &QAction::triggered, this, &QWidget::close);

  a.Analysis = menuBar()->addMenu(QStringLiteral("&Анализ"));
  a.Properties = a.Analysis->addAction(QStringLiteral("&Свойства формулы…"));
  a.Properties->setShortcut(Qt::Key_F2);
  connect(a.Properties, &QAction::triggered, this, [this] { ShowAnalysis(false); });
  a.Compare = a.Analysis->addAction(QStringLiteral("С&равнить с формулой…"));
  a.Compare->setShortcut(Qt::Key_F3);
  connect(a.Compare, &QAction::triggered, this, [this] { ShowAnalysis(true); });
  a.SystemCompleteness = a.Analysis->addAction(QStringLiteral("&Полнота системы…"));
  a.SystemCompleteness->setShortcut(Qt::Key_F4);
  connect(a.SystemCompleteness, &QAction::triggered, this, &TMainWindow::ShowSystem);
  a.Proof = a.Analysis->addAction(QStringLiteral("&Доказательство равносильности…"));
  connect(a.Proof, &QAction::triggered, this, &TMainWindow::ShowProof);
  // Called before the loop at the end, which sets the font of the menus made there, Edit and
  // CopyTableAs.
  CreateEditMenu();

  // F1 shows the manual's tab; the tabs have no menu of their own.
  a.ShowHelp = new QAction(QStringLiteral("Справка"), this);
  a.ShowHelp->setShortcut(Qt::Key_F1);
  // An action that is in no menu has to be added to a widget, or its shortcut would not fire.
  addAction(a.ShowHelp);
  connect(a.ShowHelp, &QAction::triggered, this, [this] { SelectTab(TTab::Help); });

  // Drop-down menus are windows of their own: they take the bar's face explicitly.
  for (QMenu* menu : {a.Formula, a.Examples, a.Analysis, a.Edit, a.CopyTableAs})
    menu->setFont(font());
}

void TMainWindow::CreateExamples() {
  // The leading digit of each example is its access key.
  static constexpr const char* Captions[] = {
      "&1. A and B and C", "&2. A xor B xor C", "&3. A and (B or C)",
      "&4. not ((A->B) and (C->D) and (E->F))", "&5. (not c) and (a xor b) or (b equ c)"};
  // The loop runs over the Example array, not over Captions, so the two must be of equal length: a
  // longer array would read past the captions.
  for (std::size_t i = 0; i < FActions.Example.size(); ++i) {
    QAction* action = FActions.Examples->addAction(QString::fromUtf8(Captions[i]));
    connect(action, &QAction::triggered, this, [this, action] { UseExample(action); });
    FActions.Example[i] = action;
  }
}

void TMainWindow::CreateEditMenu() {
  auto& a = FActions;
  a.Edit = menuBar()->addMenu(QStringLiteral("П&равка"));
  a.CopyTable = a.Edit->addAction(QString());
  connect(a.CopyTable, &QAction::triggered, this, [this] { CopyTable(); });
  a.CopyTableAs = a.Edit->addMenu(QStringLiteral("Копировать &таблицу как"));
  static constexpr std::pair<const char*, TTableFormat> Formats[] = {
      {"TSV", TTableFormat::Tsv},
      {"CSV", TTableFormat::Csv},
      {"Markdown", TTableFormat::Markdown},
      {"LaTeX (tabular)", TTableFormat::Latex}};
  for (const auto& [caption, format] : Formats) {
    QAction* action = a.CopyTableAs->addAction(QString::fromUtf8(caption));
    connect(action, &QAction::triggered, this, [this, format] { CopyTable(format); });
  }
  a.CopyFormula = a.Edit->addAction(QStringLiteral("Копировать &формулу"));
  connect(a.CopyFormula, &QAction::triggered, this, [this] { CopyFormula(); });
  a.Edit->addSeparator();
  a.SavePicture = a.Edit->addAction(QStringLiteral("&Сохранить рисунок…"));
  a.SavePicture->setShortcut(QKeySequence::Save);
  connect(a.SavePicture, &QAction::triggered, this, [this] { SavePicture(); });
  UpdateCopyTableText();
}

void TMainWindow::Connect() {
  auto& e = FEditing;
  auto& v = FViews;
  // The editor's change is taken before Qt lays the text out, so the new
  // formats go into that one layout.
  connect(e.Editor->document(), &QTextDocument::contentsChange, this, [this] { EditorChanged(); });
  // Tab typed in the editor moves between the first two tabs: 0 goes to 1 and 1 to 0. From the
  // table, (2 + 1) % 2 gives 1, the tree; from the manual, (3 + 1) % 2 gives 0, the diagram.
  connect(e.Editor, &TExpressionEditor::TabTyped, this,
          [this] { FTabs->Select((FTabs->currentIndex() + 1) % 2); });
  connect(e.StatusLine, &TStatusEdit::Clicked, this, &TMainWindow::GoToError);
  connect(e.Clear, &QToolButton::clicked, this, &TMainWindow::ClearEditor);
  connect(e.ResetCircles, &QToolButton::clicked, v.Diagram, &TDiagramView::ResetCircles);
  connect(e.CopyPicture, &QToolButton::clicked, this, [this] { CopyPicture(false); });
  connect(FTabs, &TTabSet::Changing, this, &TMainWindow::TabChanging);
  connect(v.Help, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { OpenLink(url.toString()); });
  connect(FRecomposeTimer, &QTimer::timeout, this, [this] {
    FViews.Diagram->ComposeNow();
    update();
  });
  connect(FDocument, &TQuendleDocument::Parsed, this, &TMainWindow::TextParsed);
  connect(FDocument, &TQuendleDocument::ExpressionChanged, this,
          [this] { ShowRow(FDocument->SelectedRow()); });
  connect(FDocument, &TQuendleDocument::SelectionChanged, this, &TMainWindow::SelectionChanged);
  ConnectViews();
}

void TMainWindow::ConnectViews() {
  auto& v = FViews;
  connect(v.ComposeAtOnce, &QCheckBox::toggled, v.Diagram, &TDiagramView::SetComposeWhileDragging);
  connect(v.Diagram, &TDiagramView::CompositionChanged, this, [this](bool composed) {
    FViews.DiagramHint->setText(
        composed ? QStringLiteral("Вы можете перетаскивать части диаграммы мышью.")
                 : QStringLiteral("Выполняем композицию..."));
  });
  // The reset button is enabled just as the diagram reports through this signal. LoadHelp reads
  // the button's state to tell whether the circles have been moved.
  connect(v.Diagram, &TDiagramView::CirclesMoved, FEditing.ResetCircles, &QWidget::setEnabled);
  // Hovering shows the row of that point in the status bar without selecting it; when the pointer
  // leaves, the text goes back to the selected row.
  connect(v.Diagram, &TDiagramView::PointHovered, this, &TMainWindow::ShowRow);
  connect(v.Diagram, &TDiagramView::PointLeft, this, [this] { ShowRow(FDocument->SelectedRow()); });
}

TTab TMainWindow::Tab() const { return static_cast<TTab>(FTabs->currentIndex()); }

void TMainWindow::SelectTab(TTab tab) { FTabs->Select(static_cast<int>(tab)); }

// The new page is shown before the tab bar moves.
void TMainWindow::TabChanging(int tab) {
  // The new number comes in as the argument. Tab() would still give the old page here, because the
  // bar moves afterwards.
  for (std::size_t i = 0; i < FViews.Pages.size(); ++i)
    FViews.Pages[i]->setVisible(static_cast<int>(i) == tab);
  FViews.TableLook->setVisible(tab == static_cast<int>(TTab::Table));
  FViews.StaleNote->setVisible(tab < 3 && !FDocument->Valid());
  // The note shares its grid cell with the pages, so it is brought to the front to stay above the
  // one just shown.
  FViews.StaleNote->raise();
  FActions.SavePicture->setEnabled(tab < 3);
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Key preview: the window sees keys before the focused control.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys for other windows of the program, such as the analysis window, a dialog or an open
    // menu, are left alone. A key that a control ignores is passed on to its parent and comes
    // through this filter again, so PreviewKey must change nothing when it returns false.
    if (widget && widget->window() == this) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      int key = keyEvent->key();
      Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
      // Qt reports Shift+Tab as a key of its own. It is turned back into Tab with Shift, so
      // PreviewKey has one case for both directions.
      if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
      }
      if (PreviewKey(key, modifiers))
        return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The rest is done at the first showing alone: a window hidden and shown again stays where the
  // user put it.
  if (FCentred)
    return;
  FCentred = true;
  // The views have their size now: the diagram starts composed.
  FViews.Diagram->ComposeNow();
  if (QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

// The window's own keys, whichever control has the focus; true when taken.
bool TMainWindow::PreviewKey(int key, Qt::KeyboardModifiers modifiers) {
  const int t = FTabs->currentIndex(), c = FTabs->count();
  const bool ctrl = modifiers & Qt::ControlModifier;
  if (key == Qt::Key_Tab && ctrl) {
    // c is added before subtracting, as % of a negative number is negative in C++: going back from
    // tab 0 of 4 gives (4 + 0 - 1) % 4 = 3, and forward from 3 gives 0.
    FTabs->Select((modifiers & Qt::ShiftModifier) ? (c + t - 1) % c : (t + 1) % c);
    return true;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ctrl) {
    CopyPicture(modifiers & Qt::ShiftModifier);
    return true;
  }
  // Ctrl+C in the editor still copies its selected text.
  auto& editor = *FEditing.Editor;
  // The modifiers must be exactly Ctrl, so Ctrl+Shift+C passes through, unlike the tests of ctrl
  // above, which allow further modifiers.
  if (key == Qt::Key_C && modifiers == Qt::ControlModifier && Tab() == TTab::Table &&
      !(editor.hasFocus() && editor.textCursor().hasSelection())) {
    CopyTable();
    return true;
  }
  // Escape is taken just when there is a selection to drop; otherwise the focused control receives
  // it.
  if (key == Qt::Key_Escape && FDocument->SelectedRow() >= 0) {
    FDocument->SelectRow(-1);
    return true;
  }
  if (key == Qt::Key_0 && ctrl && Tab() == TTab::Tree) {
    FViews.Tree->SetZoom(1.0);
    return true;
  }
  return false;
}

void TMainWindow::SetEditorText(const QString& text) {
  // setPlainText clears the undo history and moves the caret to the start, so it is skipped when
  // the text would stay the same.
  if (FEditing.Editor->Text() == text)
    return;
  FEditing.Editor->setPlainText(text);
}

void TMainWindow::ReplaceEditorText(const QString& text) {
  // Editing through a cursor, unlike setPlainText, keeps the undo history: the user can take the
  // replacement back in one step.
  QTextCursor cursor(FEditing.Editor->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
}

qsizetype TMainWindow::EditorIndex(std::int32_t characterIndex) const {
  // Characters outside the Basic Multilingual Plane take two editor units.
  const QString& text = FDocument->Text();
  // Walks the text character by character, counting units. In a text that starts with a surrogate
  // pair followed by "&b", character 1 is unit 2 and character 2 is unit 3. A surrogate without
  // its partner counts as one. A negative index gives 0, one past the end gives the text's length.
  qsizetype unit = 0;
  for (std::int32_t i = 0; i < characterIndex && unit < text.size(); ++i)
    unit +=
        (text[unit].isHighSurrogate() && unit + 1 < text.size() && text[unit + 1].isLowSurrogate())
            ? 2
            : 1;
  return std::min(unit, text.size());
}

void TMainWindow::SetStatus(const QString& text, QColor color) {
  auto* line = FEditing.StatusLine;
  // A null string changes the colour and leaves the text; an empty string that is not null clears
  // it.
  if (!text.isNull())
    line->setPlainText(text);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Text, color);
  line->setPalette(palette);
}

void TMainWindow::EditorChanged() {
  const QString text = FEditing.Editor->Text();
  FEditing.Clear->setEnabled(!text.isEmpty());
  // Qt lays out a long run without spaces in quadratic time when it wraps
  // it: a text with such a run is not wrapped.
  qsizetype run = 0, longest = 0;
  for (QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  const auto wrap = longest <= MaxUnbrokenRun ? QTextEdit::WidgetWidth : QTextEdit::NoWrap;
  // The mode is compared first because setting it lays the text out again, which would otherwise
  // happen at each keystroke.
  if (FEditing.Editor->lineWrapMode() != wrap)
    FEditing.Editor->setLineWrapMode(wrap);
  FDocument->SetText(text);
}

// After every parse: the editor's highlighting and the status line.
void TMainWindow::TextParsed() {
  const bool ok = FDocument->Valid();
  if (ok) {
    // Kept for ShowAnalysis, which may be opened while the editor holds a faulty text. The
    // document's own Text() is then the faulty one.
    FLastValidText = FDocument->Text();
    SetStatus(QStringLiteral("Выражение составлено верно"), QColor(0, 128, 0));
    // Called without marks, so the default empty ones take the place of those left by an earlier
    // error.
    FEditing.Highlighter->Apply(FDocument->Text(), FDocument->Spans());
  } else {
    ShowParseError();
    // The marks are passed in the document's character counts; the highlighter builds its own unit
    // map from the text. EditorIndex is needed just where a position goes straight to the editor
    // or to ErrorHint.
    FEditing.Highlighter->Apply(
        FDocument->Text(), FDocument->Spans(),
        {FDocument->ErrorStart, FDocument->ErrorEnd, FDocument->UnclosedStart});
  }
  // The same condition as in TabChanging: the note depends on both the text and the tab, so it is
  // updated when either changes.
  FViews.StaleNote->setVisible(!ok && Tab() != TTab::Help);
}

// The message, then a hint for the common mistakes, in the status line.
void TMainWindow::ShowParseError() {
  const QString hint =
      ErrorHint(FDocument->Text(), EditorIndex(FDocument->ErrorStart), FDocument->Syntax());
  const QString& message = FDocument->ErrorMessage();
  SetStatus(hint.isEmpty() ? message : message + QStringLiteral(" — ") + hint, QColor(192, 0, 0));
}

void TMainWindow::SetExtended(bool extended) {
  const TSyntax syntax = extended ? TSyntax::Extended : TSyntax::Classic;
  StoreSyntax(syntax);
  FDocument->SetSyntax(syntax);
  // The secondary windows are created on first use, so their pointers are null until then and
  // those not yet opened are passed over.
  if (FFunctionDialog != nullptr)
    FFunctionDialog->SetSyntax(syntax);
  if (FSystem != nullptr)
    FSystem->SetSyntax(syntax);
  if (FProof != nullptr)
    FProof->SetSyntax(syntax);
}

void TMainWindow::SelectionChanged() {
  ShowRow(FDocument->SelectedRow());
  UpdateCopyTableText();
}

void TMainWindow::ShowRow(std::int64_t row) {
  QString text = FDocument->RowText(row);
  // An empty text means there is no row to tell about, so the remark on the missing zone is added
  // just to a real row's text.
  if (!text.isEmpty() && !FViews.Diagram->HasZone(row))
    text += QStringLiteral(" — в диаграмме у этой строки нет области");
  FRowStatus->setText(text);
}

void TMainWindow::ClearEditor() {
  // After the first call the editor holds "False", so the second one differs from it and gets past
  // the equality test in SetEditorText even if the editor was empty at the start.
  SetEditorText(QStringLiteral("False"));
  SetEditorText(QString());
}

void TMainWindow::GoToError() {
  auto& editor = *FEditing.Editor;
  editor.setFocus();
  QTextCursor cursor = editor.textCursor();
  // A negative ErrorStart puts the caret at the start of the text. The character count is
  // converted because the cursor counts editor units.
  cursor.setPosition(static_cast<int>(EditorIndex(std::max(FDocument->ErrorStart, 0))));
  editor.setTextCursor(cursor);
}

void TMainWindow::UseExample(QAction* example) {
  const QString caption = example->text();
  // In "&1. A and B and C" the dot is at 2, so the formula is taken from 4, past the dot and the
  // space.
  const qsizetype p = caption.indexOf(QChar('.')); // 0-based; the text starts two further on
  QString text = caption.mid(p + 2, 1000);
  text.replace(QStringLiteral("&"), QStringLiteral("&&"));
  SetEditorText(text);
}

void TMainWindow::OpenLink(const QString& url) {
  // The link's first letter picks the tab: a, b and c give 0, 1 and 2. Whatever else comes, an
  // empty link included, gives the manual, and there "#name" also scrolls to the anchor "name".
  const QChar first = url.isEmpty() ? QChar() : url.front();
  const int tab = first == QChar('a') ? 0 : first == QChar('b') ? 1 : first == QChar('c') ? 2 : 3;
  FTabs->Select(tab);
  if (tab == 3 && url.startsWith(QChar('#')))
    FViews.Help->scrollToAnchor(url.mid(1));
}

void TMainWindow::LoadHelp() {
  // The first figure shows this very window as it starts; any other state
  // is pictured by the views from a document of the figure's own.
  LoadHelpDocument(
      *FViews.Help->document(), font(),
      [this](int tab, const QString& expression) {
        // The window is grabbed just while it still shows what the figure asks for: the first tab,
        // the same valid text, no selected row and circles in their places. Otherwise a null image
        // is returned.
        const bool asStarted = tab == FTabs->currentIndex() && tab == 0 && FDocument->Valid() &&
                               FDocument->Text() == expression && FDocument->SelectedRow() < 0 &&
                               !FEditing.ResetCircles->isEnabled();
        return asStarted ? grab().toImage() : QImage();
      },
      [](const QString& section, const QString& formula, const QString& comparand, int w, int h) {
        return RenderAnalysisSection(section, formula, comparand, w, h);
      });
  // Puts the caret, and with it the view, at the top of the manual once it is filled.
  FViews.Help->moveCursor(QTextCursor::Start);
}

void TMainWindow::ShowAnalysis(bool compare) {
  // The window is created at the first call and kept, so its signals are connected once;
  // connecting on each call would make a single click act several times.
  if (FAnalysis == nullptr) {
    FAnalysis = new TAnalysisWindow(this);
    FAnalysis->SetNotation(StoredNotation());
    connect(FAnalysis, &TAnalysisWindow::RowClicked, this, [this](qint64 row) {
      FDocument->SelectRow(row);
      // The row is shown in this window's views: it comes forward with the focus.
      raise();
      activateWindow();
    });
    connect(FAnalysis, &TAnalysisWindow::InsertIntoEditor, this, &TMainWindow::ReplaceEditorText);
    // TextParsed was connected to this signal earlier, in Connect, and Qt calls slots in the order
    // of connection, so FLastValidText is up to date by then. FAnalysis as the context ends the
    // connection when that window is destroyed.
    connect(FDocument, &TQuendleDocument::Parsed, FAnalysis,
            [this] { FAnalysis->FollowDocument(*FDocument); });
    connect(FDocument, &TQuendleDocument::SelectionChanged, FAnalysis,
            [this] { FAnalysis->SetSelectedRow(FDocument->SelectedRow()); });
    // The window starts from the last valid formula, which the views show.
    if (!FDocument->Valid() && FDocument->Expression)
      FAnalysis->Follow(FLastValidText, FDocument->Expression, FDocument->Names);
    // The signals connected above report later changes alone, so the present text and row are
    // passed on by hand.
    FAnalysis->FollowDocument(*FDocument);
    FAnalysis->SetSelectedRow(FDocument->SelectedRow());
  }
  FAnalysis->show();
  FAnalysis->raise();
  FAnalysis->activateWindow();
  if (compare)
    FAnalysis->FocusComparison();
}

void TMainWindow::ShowProof() {
  if (FProof == nullptr) {
    FProof = new TProofWindow(this);
    connect(FProof, &TProofWindow::AssignmentChosen, this,
            [this](const TNames& names, const std::vector<bool>& values) {
              // The assignment may have no row among the document's present names, as the formula
              // can have changed since the proof was made. Then, or when the text is faulty, the
              // selection stays as it is and the window just comes forward. The test is for the
              // presence of a row, so row 0 counts.
              if (const auto row = RowOfAssignment(FDocument->Names, names, values);
                  row && FDocument->Valid())
                FDocument->SelectRow(static_cast<qint64>(*row));
              raise();
            });
  }
  // Set at each showing, which also covers the first one: SetExtended can't reach the window
  // before it exists.
  FProof->SetSyntax(FDocument->Syntax());
  FProof->show();
  FProof->raise();
  FProof->activateWindow();
}

} // namespace qd
