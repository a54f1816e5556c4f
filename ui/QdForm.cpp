/*
 * Builds the main window by hand from fixed design coordinates, then ties the formula editor, the
 * views and the menus to one shared TQuendleDocument. A change in the editor goes through
 * ExpressionEditChange to the document's SetText; the document's signals come back to TextParsed,
 * ExpressionChanged and SelectionChanged, which refresh the highlighting, the status line and the
 * views. Mouse handlers change the document first and then redraw the diagram through
 * ComposeDiagram. Construction order matters: fonts come before measured labels, controls before
 * layout, and the document's signals are connected before FormCreate parses the first text.
 */
#include "ui/QdForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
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
#include "ui/QdHighlighter.h"
#include "views/QdDiagramView.h"
#include "views/QdTableView.h"
#include "views/QdTreeView.h"

// Q_INIT_RESOURCE declares its function in the scope where it is used, so this helper has to stay
// outside namespace qd; inside it the name would not match the one the resource file defines.
static void InitResources() { Q_INIT_RESOURCE(quendle); }

namespace qd {

namespace {

// The size in which the coordinates in CreateControls are given. LayoutControls works only with
// the difference between this and the real client size.
constexpr int DesignWidth = 648, DesignHeight = 537;
// The longest run of characters without a space, in UTF-16 units, for which the editor still wraps
// its text.
constexpr qsizetype MaxUnbrokenRun = 2000;
constexpr int MinViewHeight = 120; // the views' height in the smallest window
// Bit flags. Two opposite edges together stretch a control; the right or bottom edge alone moves
// it; the left or top edge alone leaves it in place.
enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

} // namespace

// Where a control sits in the design-size window and which edges it keeps.
struct TQuendleForm::TPlacement {
  QWidget* Control;
  // Relative to the control's parent: the panel for controls with InPanel set, the client area for
  // the others.
  QRect Design;
  int Anchors;
  // A control of the panel ignores changes of the window's height and is shifted down by the
  // panel's edge.
  bool InPanel;
};

TTabSet::TTabSet(QWidget* parent) : QTabBar(parent) {
  setShape(QTabBar::RoundedSouth);
  setDrawBase(false);
  setExpanding(false);
  // Without focus of its own the bar leaves the keyboard with the editor when a tab is clicked.
  setFocusPolicy(Qt::NoFocus);
}

// The way to change tabs that asks OnChange first. The handler runs while currentIndex() is still
// the old tab and may refuse. The current tab and an index out of range are ignored, so callers
// need not check.
void TTabSet::Select(int index) {
  if (index == currentIndex() || index < 0 || index >= count())
    return;
  // Allowed unless the handler says otherwise, so a bar without a handler still switches.
  bool allow = true;
  if (OnChange)
    OnChange(index, allow);
  if (allow)
    setCurrentIndex(index);
}

// The base class is not called, since it would switch the tab without asking OnChange. A click
// beside the tabs gives -1 from tabAt, which Select drops.
void TTabSet::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Select(tabAt(event->position().toPoint()));
}

// QTabBar would change the tab on a wheel turn and bypass OnChange; ignoring the event passes it
// on to the parent.
void TTabSet::wheelEvent(QWheelEvent* event) { event->ignore(); }

TQuendleForm::TQuendleForm(QWidget* parent, bool withHelp)
    : QMainWindow(parent), Document(new TQuendleDocument(this)), FWithHelp(withHelp) {
  // Has to come before the first use of a ":/" path, here the window icon and later the button
  // pictures.
  InitResources();
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(ApplicationTitle);
  setWindowIcon(QIcon(QStringLiteral(":/pictures/quendle.svg")));
  // Set before the controls are made: they inherit this font, and several labels are measured with
  // it while being placed.
  setFont(LoadEmbeddedFonts());
  CreateControls();
  CreateMenu();
  ConnectDocument();
  // Needs the finished controls, because the minimum is measured from the status label's font and
  // the tab bar's size hint.
  FClient->setMinimumSize(MinimumClientSize());
  // The bars' heights are added so that the client area, not the whole window, gets the design
  // height.
  resize(DesignWidth,
         DesignHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
  // The main window lays out its central widget only later, so the client gets its size directly;
  // LayoutControls then starts with differences of zero.
  FClient->resize(DesignWidth, DesignHeight);
  LayoutControls();
  // On the application object the filter sees the keys of every control, which gives the window
  // its key preview in eventFilter.
  qApp->installEventFilter(this);
  FormCreate();
}

// Ends the key preview before the child controls that FormKeyDown uses are destroyed.
TQuendleForm::~TQuendleForm() { qApp->removeEventFilter(this); }

// Makes the controls and records their places, but sets no geometry; LayoutControls does that from
// FPlacements. Siblings made later lie above earlier ones, which is why StaleLabel, made after the
// views, shows on top of them.
void TQuendleForm::CreateControls() {
  FClient = new QWidget(this);
  FClient->setAutoFillBackground(true);
  QPalette palette = FClient->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Light));
  FClient->setPalette(palette);
  setCentralWidget(FClient);
  FClient->installEventFilter(this);

  // Only appends to FPlacements. The coordinates are those of the design-size window, whatever
  // size the window has now.
  auto place = [this](QWidget* w, int x, int y, int width, int height, int anchors,
                      bool inPanel = false) {
    FPlacements.push_back({w, QRect(x, y, width, height), anchors, inPanel});
  };

  Panel1 = new TPanel(FClient);
  place(Panel1, 0, 0, DesignWidth, 97, akLeft | akTop | akRight);

  QFont bold = font();
  bold.setBold(true);
  Label2 = new QLabel(QStringLiteral("Статус :"), Panel1);
  Label2->setFont(bold);
  QPalette grey = Label2->palette();
  grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
  Label2->setPalette(grey);
  // The label must have its final size here, as the next line records its width and height.
  Label2->adjustSize();
  place(Label2, 16, 73, Label2->width(), Label2->height(), akLeft | akTop, true);

  ClearButton = new TSpeedButton(Panel1, QStringLiteral(":/pictures/clear.xpm"),
                                 QStringLiteral("Сбросить выражение"));
  place(ClearButton, 617, 8, 23, 25, akTop | akRight, true);
  ReorderButton = new TSpeedButton(Panel1, QStringLiteral(":/pictures/reorder.xpm"),
                                   QStringLiteral("Вернуть диаграмму в прежнее состояние"));
  place(ReorderButton, 617, 39, 23, 22, akTop | akRight, true);
  CopyToClipboardButton =
      new TSpeedButton(Panel1, QStringLiteral(":/pictures/copy.xpm"),
                       QStringLiteral("Скопировать изображение в буфер обмена"));
  place(CopyToClipboardButton, 617, 67, 23, 22, akTop | akRight, true);

  ExpressionEdit = new TExpressionEditor(Panel1);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setPixelSize(13);
  // A monospaced Latin face needs no shaping; skipping it makes relayout of long texts cheap.
  mono.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
  ExpressionEdit->setFont(mono);
  QPalette editPalette = ExpressionEdit->palette();
  editPalette.setColor(QPalette::Base, QColor(255, 255, 208));
  editPalette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
  ExpressionEdit->setPalette(editPalette);
  ExpressionEdit->setFrameStyle(QFrame::Box | QFrame::Plain);
  ExpressionEdit->setLineWidth(1);
  ExpressionEdit->document()->setDocumentMargin(9);
  // The start text is set before contentsChange is connected below, so nothing is parsed yet;
  // FormCreate does that with an explicit call.
  ExpressionEdit->setPlainText(QStringLiteral("a & b & c"));
  FHighlighter = new TTokenHighlighter(*ExpressionEdit);
  place(ExpressionEdit, 14, 8, 595, 57, akLeft | akTop | akRight, true);

  ErrorEdit = new TStatusEdit(Panel1);
  QPalette statusPalette = ErrorEdit->palette();
  statusPalette.setColor(QPalette::Base, QColor(192, 192, 192));
  ErrorEdit->setPalette(statusPalette);
  place(ErrorEdit, 77, 73, 531, 19, akLeft | akTop | akRight, true);

  DiagramPaintBox = new TDiagramView(*Document, FClient);
  // Shorter than the other views by 25 pixels, which leaves room for StatusLabel and CheckBox1
  // under the diagram.
  place(DiagramPaintBox, 8, 103, 632, 378, akLeft | akTop | akRight | akBottom);

  StatusLabel =
      new QLabel(QStringLiteral("Вы можете перетаскивать части диаграммы мышью"), FClient);
  QPalette statusLabelPalette = StatusLabel->palette();
  // The nearest role to an inactive caption's colour.
  statusLabelPalette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  StatusLabel->setPalette(statusLabelPalette);
  StatusLabel->adjustSize();
  place(StatusLabel, 8, 493, StatusLabel->width(), 13, akLeft | akBottom);

  CheckBox1 = new QCheckBox(QStringLiteral("Вычислять сразу"), FClient);
  CheckBox1->setToolTip(QStringLiteral("Может привести к замеделению отрисовки."));
  place(CheckBox1, 532, 487, 108, 17, akRight | akBottom);

  TreePaintBox = new TTreeView(*Document, FClient);
  TreePaintBox->hide();
  place(TreePaintBox, 8, 103, 632, 403, akLeft | akTop | akRight | akBottom);

  TruthTableGrid = new TTruthTableView(*Document, FClient);
  TruthTableGrid->hide();
  place(TruthTableGrid, 8, 103, 632, 403, akLeft | akTop | akRight | akBottom);

  DescriptionText = new QTextBrowser(FClient);
  DescriptionText->setReadOnly(true);
  DescriptionText->setFrameShape(QFrame::NoFrame);
  // The browser must not follow links itself: they arrive through anchorClicked and
  // DescriptionTextURLClick turns them into tab changes or scrolling.
  DescriptionText->setOpenLinks(false);
  DescriptionText->hide();
  place(DescriptionText, 8, 103, 632, 403, akLeft | akTop | akRight | akBottom);

  StaleLabel = new QLabel(QStringLiteral("показана последняя верная формула"), FClient);
  StaleLabel->setAutoFillBackground(true);
  QPalette stalePalette = StaleLabel->palette();
  stalePalette.setColor(QPalette::Window, QColor(255, 255, 208));
  stalePalette.setColor(QPalette::WindowText, QColor(128, 96, 0));
  StaleLabel->setPalette(stalePalette);
  StaleLabel->setContentsMargins(6, 0, 6, 0);
  StaleLabel->adjustSize();
  StaleLabel->hide();
  place(StaleLabel, DesignWidth - 8 - StaleLabel->width(), 103, StaleLabel->width(), 15,
        akTop | akRight);

  RowStatus = new QLabel(this);
  statusBar()->addWidget(RowStatus, 1);
  statusBar()->setSizeGripEnabled(false);

  DockTabSet1 = new TTabSet(FClient);
  // This order fixes the tab numbers used elsewhere: 0 is the diagram, 1 the tree, 2 the truth
  // table and 3 the help.
  for (const char* caption :
       {" Графический анализ ", " Дерево выражения ", " Таблица истинности ", " Справка "})
    DockTabSet1->addTab(QString::fromUtf8(caption));
  place(DockTabSet1, 0, 512, DesignWidth, 25, akLeft | akRight | akBottom);

  // Created stopped; FormCreate starts it after the first full composition.
  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);

  setTabOrder(ExpressionEdit, ErrorEdit);
  setTabOrder(ErrorEdit, TruthTableGrid);
  setTabOrder(TruthTableGrid, CheckBox1);
  setTabOrder(CheckBox1, DescriptionText);

  // Wiring of the handlers.
  // The editor's change is taken before Qt lays the text out, so the new
  // formats go into that one layout.
  connect(ExpressionEdit->document(), &QTextDocument::contentsChange, this,
          [this] { ExpressionEditChange(); });
  ExpressionEdit->OnKeyPress = [this](QChar& key) { ExpressionEditKeyPress(key); };
  ErrorEdit->OnClick = [this] { ErrorEditClick(); };
  connect(ClearButton, &QToolButton::clicked, this, [this] { ClearButtonClick(); });
  connect(ReorderButton, &QToolButton::clicked, this, [this] { ReorderButtonClick(); });
  connect(CopyToClipboardButton, &QToolButton::clicked, this,
          [this] { CopyToClipboardButtonClick(); });
  DiagramPaintBox->OnPaint = [this](TCanvas& canvas) { DiagramPaintBoxPaint(canvas); };
  DiagramPaintBox->OnMouseMove = [this](Qt::MouseButtons buttons, int x, int y) {
    DiagramPaintBoxMouseMove(buttons, x, y);
  };
  DiagramPaintBox->OnMouseUp = [this] { DiagramPaintBoxMouseUp(); };
  DiagramPaintBox->OnClick = [this](int x, int y) { DiagramPaintBoxClick(x, y); };
  DiagramPaintBox->OnMouseLeave = [this] { DiagramPaintBoxMouseLeave(); };
  TreePaintBox->OnPaint = [this](TCanvas& canvas) { TreePaintBoxPaint(canvas); };
  TruthTableGrid->OnDrawCell = [this](std::int32_t col, std::int32_t row, const TRect& rect,
                                      TCanvas& canvas) {
    TruthTableGridDrawCell(col, row, rect, canvas);
  };
  DockTabSet1->OnChange = [this](int newTab, bool& allow) { DockTabSet1Change(newTab, allow); };
  connect(DescriptionText, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { DescriptionTextURLClick(url.toString()); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// Needs the fonts and the status bar's contents from the constructor and CreateControls. The
// actions are connected to the same handlers that buttons and keys use where there are any.
void TQuendleForm::CreateMenu() {
  MainMenu1 = menuBar();
  N1 = MainMenu1->addMenu(QStringLiteral("Формула"));
  N2 = N1->addMenu(QStringLiteral("Примеры"));
  // Drop-down menus are windows of their own: they take the bar's face explicitly.
  N1->setFont(font());
  N2->setFont(font());
  statusBar()->setFont(font());
  // The leading digit of each example is its access key.
  auto example = [this](const char* caption) {
    QAction* action = N2->addAction(QString::fromUtf8(caption));
    // The action itself is captured because the handler takes the formula from its caption.
    connect(action, &QAction::triggered, this, [this, action] { N1AandBandC1Click(action); });
    return action;
  };
  N1AandBandC1 = example("&1. A and B and C");
  N2AxorBxorC1 = example("&2. A xor B xor C");
  N4AandBorC1 = example("&3. A and (B or C)");
  N3ABandCD1 = example("&4. not ((A->B) and (C->D) and (E->F))");
  N5notcandaxorborbequc1 = example("&5. (not c) and (a xor b) or (b equ c)");
  N3 = N1->addSeparator();
  N4 = N1->addAction(QStringLiteral("Выход"));
  connect(N4, &QAction::triggered, this, [this] { N4Click(); });

  AnalysisMenu = MainMenu1->addMenu(QStringLiteral("Анализ"));
  AnalysisMenu->setFont(font());
  PropertiesAction = AnalysisMenu->addAction(QStringLiteral("Свойства формулы…"));
  PropertiesAction->setShortcut(Qt::Key_F2);
  connect(PropertiesAction, &QAction::triggered, this, [this] { ShowAnalysis(false); });
  CompareAction = AnalysisMenu->addAction(QStringLiteral("Сравнить с формулой…"));
  CompareAction->setShortcut(Qt::Key_F3);
  connect(CompareAction, &QAction::triggered, this, [this] { ShowAnalysis(true); });

  EditMenu = MainMenu1->addMenu(QStringLiteral("Правка"));
  EditMenu->setFont(font());
  CopyTableAction = EditMenu->addAction(QStringLiteral("Копировать таблицу"));
  connect(CopyTableAction, &QAction::triggered, this, [this] { CopyTable(); });
  CopyTableAsMenu = EditMenu->addMenu(QStringLiteral("Копировать таблицу как"));
  CopyTableAsMenu->setFont(font());
  // Each caption is paired with its format, so a new format needs only a new row here; the loop
  // makes and connects the menu item.
  static constexpr std::pair<const char*, TTableFormat> Formats[] = {
      {"TSV", TTableFormat::Tsv},
      {"CSV", TTableFormat::Csv},
      {"Markdown", TTableFormat::Markdown},
      {"LaTeX (tabular)", TTableFormat::Latex}};
  for (const auto& [caption, format] : Formats) {
    QAction* action = CopyTableAsMenu->addAction(QString::fromUtf8(caption));
    connect(action, &QAction::triggered, this, [this, format] { CopyTable(format); });
  }
  CopyFormulaAction = EditMenu->addAction(QStringLiteral("Копировать формулу"));
  connect(CopyFormulaAction, &QAction::triggered, this, [this] { CopyFormula(); });
  EditMenu->addSeparator();
  SavePictureAction = EditMenu->addAction(QStringLiteral("Сохранить рисунок…"));
  SavePictureAction->setShortcut(QKeySequence::Save);
  connect(SavePictureAction, &QAction::triggered, this, [this] { SavePicture(); });
}

// The window is made at the first call and kept, so later calls only bring it to the front. Both
// F2 and F3 lead here; compare moves the focus to the comparison field.
void TQuendleForm::ShowAnalysis(bool compare) {
  if (AnalysisWindow == nullptr) {
    AnalysisWindow = new TAnalysisWindow(this);
    connect(AnalysisWindow, &TAnalysisWindow::RowClicked, this,
            [this](qint64 row) { Document->SelectRow(row); });
    connect(AnalysisWindow, &TAnalysisWindow::InsertIntoEditor, this,
            [this](const QString& formula) { ReplaceEditorText(formula); });
    // The analysis window is the context object of this connection, so the connection ends with
    // that window and the lambda cannot run after it is gone.
    connect(Document, &TQuendleDocument::Parsed, AnalysisWindow,
            [this] { AnalysisWindow->FollowText(Document->Text(), Document->Valid()); });
    connect(Document, &TQuendleDocument::SelectionChanged, AnalysisWindow,
            [this] { AnalysisWindow->SetSelectedRow(Document->SelectedRow()); });
    // The window starts from the last valid formula, which the views show.
    if (!Document->Valid() && Document->Expression)
      AnalysisWindow->FollowText(FLastValidText, true);
    // For an invalid text this is the second call: the window first got the last valid formula and
    // now learns the present text and its state. The signals connected above report only later
    // changes, so the present state is handed over here.
    AnalysisWindow->FollowText(Document->Text(), Document->Valid());
    AnalysisWindow->SetSelectedRow(Document->SelectedRow());
  }
  AnalysisWindow->show();
  AnalysisWindow->raise();
  AnalysisWindow->activateWindow();
  if (compare)
    AnalysisWindow->FocusComparison();
}

// Replacing through a cursor keeps the editor's undo history, so the inserted formula can be
// undone. SetEditorText uses setPlainText, which clears that history.
void TQuendleForm::ReplaceEditorText(const QString& text) {
  QTextCursor cursor(ExpressionEdit->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
}

// Controls keep their distance to the edges they are anchored to.
void TQuendleForm::LayoutControls() {
  // In a client area of 748 by 637 both differences are 100: the editor grows from 595 to 695
  // wide, ClearButton moves from 617 to 717, the diagram becomes 732 by 478 and CheckBox1 moves to
  // 632, 587.
  const int dx = FClient->width() - DesignWidth, dy = FClient->height() - DesignHeight;
  for (const TPlacement& p : FPlacements) {
    QRect r = p.Design;
    const int moveY = p.InPanel ? 0 : dy; // the panel keeps its height
    if ((p.Anchors & akLeft) && (p.Anchors & akRight))
      r.setWidth(std::max(r.width() + dx, 0));
    else if (p.Anchors & akRight)
      r.moveLeft(r.left() + dx);
    if ((p.Anchors & akTop) && (p.Anchors & akBottom))
      r.setHeight(std::max(r.height() + moveY, 0));
    else if (p.Anchors & akBottom)
      r.moveTop(r.top() + moveY);
    // Design coordinates of panel controls do not include the panel's edge, so it is added after
    // the anchors are applied.
    if (p.InPanel)
      r.translate(0, TPanel::EdgeHeight);
    p.Control->setGeometry(r);
  }
  // Only a change of the paint box's size is a resize of the diagram.
  const TBitmap& bitmap = *DiagramPaintBox->Bitmap;
  // Without this test each layout would compose the diagram again, even when only other controls
  // moved.
  if (bitmap.Width() != DiagramPaintBox->width() || bitmap.Height() != DiagramPaintBox->height())
    FormResize();
}

// Serves two installations: on FClient for its resizes and on the application for key presses.
// Returning true swallows the key before the focused control gets it.
bool TQuendleForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FClient && event->type() == QEvent::Resize) {
    LayoutControls();
  } else if (event->type() == QEvent::KeyPress) {
    // Key preview: the window sees keys before the focused control.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The application filter also sees the keys of other top-level windows and dialogs; those are
    // left alone.
    if (widget && widget->window() == this) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      int key = keyEvent->key();
      Qt::KeyboardModifiers shift = keyEvent->modifiers();
      // Qt reports Shift+Tab as a key of its own. It is turned back into Tab with Shift so that
      // FormKeyDown has one key to test.
      if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        shift |= Qt::ShiftModifier;
      }
      if (FormKeyDown(key, shift))
        return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Centres the window at its first showing only, so a window the user has moved stays put when
// shown again.
void TQuendleForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FCentred)
    return;
  FCentred = true;
  if (QScreen* screen = this->screen()) {
    // The frame with its title bar is centred, not the client area, hence frameGeometry and move,
    // which both count the frame.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

QColor TQuendleForm::WindowTextColor() const { return palette().color(QPalette::WindowText); }

// Below this size the controls of the client area would overlap.
QSize TQuendleForm::MinimumClientSize() const {
  const QFontMetrics metrics(StatusLabel->font());
  // The longer of the two texts that ComposeDiagram puts in the label, so that neither can reach
  // the check box.
  const int status = std::max(
      metrics.horizontalAdvance(QStringLiteral("Вы можете перетаскивать части диаграммы мышью.")),
      metrics.horizontalAdvance(QStringLiteral("Выполняем композицию...")));
  const int statusRow = 8 + status + 16 + 108 + 8; // the status text, then the check box
  const int tabs = DockTabSet1->sizeHint().width();
  // 77 is the left edge of ErrorEdit and 40 the strip right of it (648 - 77 - 531), so at this
  // width 120 pixels of the status line remain.
  const int panel = 77 + 120 + 40; // some status line left of the buttons
  const int width = std::max({statusRow, tabs, panel});
  // 537 - (378 - 120) = 279: all the height that is lost comes out of the diagram, which is left
  // with MinViewHeight.
  const int height = DesignHeight - (378 - MinViewHeight);
  return QSize(width, height);
}

// Has to run before FormCreate, or the signals of the first parse would reach nobody and the views
// would stay without a formula.
void TQuendleForm::ConnectDocument() {
  connect(Document, &TQuendleDocument::Parsed, this, [this] { TextParsed(); });
  connect(Document, &TQuendleDocument::ExpressionChanged, this, [this] { ExpressionChanged(); });
  connect(Document, &TQuendleDocument::SelectionChanged, this, [this] { SelectionChanged(); });
}

void TQuendleForm::FormCreate() {
  // Double buffering: Qt widgets always paint through a back buffer. The
  // diagram's bitmap was made with its view.
  FormResize();
  // Parses the start text and, through the document's signals, fills the status line and the
  // views.
  ExpressionEditChange();
  // Forced, because the compositions before it are unforced and depend on CheckBox1.
  ComposeDiagram(true);
  repaint();
  Timer1->start();
  // The manual is loaded once the window is up, so it never delays the first diagram.
  if (FWithHelp)
    QTimer::singleShot(0, this, [this] { LoadHelp(); });
}

// Called from LayoutControls when the view's size differs from its bitmap. The composition is
// unforced, so with CheckBox1 off the full one is left to Timer1Timer, which keeps dragging the
// window's edge light.
void TQuendleForm::FormResize() {
  if (!DiagramPaintBox->FitBitmap())
    return;
  ComposeDiagram(false);
  DiagramPaintBox->repaint();
}

// Handles the window's own keys. True means the key was used, and key is then set to 0; false lets
// the focused control have it.
bool TQuendleForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
  const int t = DockTabSet1->currentIndex(), c = DockTabSet1->count();
  const bool ctrl = shift & Qt::ControlModifier;
  if (key == Qt::Key_Tab && ctrl) {
    // Adding c keeps the backward step from going negative: with four tabs, from tab 0 it gives (4
    // + 0 - 1) % 4 = 3. Forward from tab 3 gives 0.
    DockTabSet1->Select((shift & Qt::ShiftModifier) ? (c + t - 1) % c : (t + 1) % c);
    key = 0;
    return true;
  }
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ctrl) {
    const QImage picture = VisibleViewPicture();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
      TQuendleApplication::ShowError(QStringLiteral("Буфер обмена недоступен."));
    } else {
      clipboard->setImage(picture);
      // setImage reports no result, so success is checked by reading the clipboard back.
      const QMimeData* data = clipboard->mimeData();
      if (!data || !data->hasImage())
        TQuendleApplication::ShowError(
            QStringLiteral("Не удалось поместить изображение в буфер обмена."));
    }
    key = 0;
    return true;
  }
  // Ctrl+C in the editor still copies its selected text.
  if (key == Qt::Key_C && shift == Qt::ControlModifier && TruthTableGrid->isVisible() &&
      !(ExpressionEdit->hasFocus() && ExpressionEdit->textCursor().hasSelection())) {
    // The modifiers are compared exactly, so Ctrl+Shift+C does not copy the table.
    CopyTable();
    key = 0;
    return true;
  }
  // Escape is taken only while a row is selected; otherwise it passes on. The row -1 stands for no
  // selection.
  if (key == Qt::Key_Escape && Document->SelectedRow() >= 0) {
    Document->SelectRow(-1);
    key = 0;
    return true;
  }
  if (key == Qt::Key_0 && ctrl && TreePaintBox->isVisible()) {
    TreePaintBox->SetZoom(1.0);
    key = 0;
    return true;
  }
  return false;
}

// The picture for Ctrl+Enter. The table is the fallback, so on the help tab it is the table that
// gets copied.
QImage TQuendleForm::VisibleViewPicture() {
  if (DiagramPaintBox->isVisible())
    return DiagramPaintBox->Picture();
  if (TreePaintBox->isVisible())
    return TreePaintBox->Picture();
  // The grid paints itself even while hidden.
  return TruthTableGrid->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Called from Select before the bar switches, so the decisions rest on newTab and not on
// currentIndex().
void TQuendleForm::DockTabSet1Change(int newTab, bool& allowChange) {
  DiagramPaintBox->setVisible(newTab == 0);
  CheckBox1->setVisible(newTab == 0);
  StatusLabel->setVisible(newTab == 0);
  TreePaintBox->setVisible(newTab == 1);
  TruthTableGrid->setVisible(newTab == 2);
  DescriptionText->setVisible(newTab == 3);
  // The same condition as in TextParsed, with the new tab: the note appears over the three formula
  // views, never over the help.
  StaleLabel->setVisible(newTab < 3 && !Document->Valid());
  allowChange = true;
}

// An equal text is not set again, which spares a parse and keeps the cursor and the undo history.
void TQuendleForm::SetEditorText(const QString& text) {
  if (ExpressionEdit->Text() == text)
    return;
  ExpressionEdit->setPlainText(text);
}

// Turns a position counted in characters into an index of UTF-16 units. If the text starts with
// U+1D400 followed by "&b", character 2 is unit 3. A negative position gives 0, one past the end
// gives the text's length, and a lone surrogate counts as one unit.
qsizetype TQuendleForm::EditorIndex(std::int32_t characterIndex) const {
  // Characters outside the Basic Multilingual Plane take two editor units.
  const QString& text = Document->Text();
  qsizetype unit = 0;
  for (std::int32_t i = 0; i < characterIndex && unit < text.size(); ++i)
    unit +=
        (text[unit].isHighSurrogate() && unit + 1 < text.size() && text[unit + 1].isLowSurrogate())
            ? 2
            : 1;
  return std::min(unit, text.size());
}

// A null text changes only the colour and keeps the wording; an empty text that is not null clears
// the line.
void TQuendleForm::SetStatus(const QString& text, QColor color) {
  if (!text.isNull())
    ErrorEdit->setPlainText(text);
  QPalette palette = ErrorEdit->palette();
  palette.setColor(QPalette::Text, color);
  ErrorEdit->setPalette(palette);
}

void TQuendleForm::ExpressionEditChange() {
  const QString text = ExpressionEdit->Text();
  // There is nothing to clear in an empty editor.
  ClearButton->setEnabled(!text.isEmpty());
  // Qt lays out a long run without spaces in quadratic time when it wraps
  // it: a text with such a run is not wrapped.
  qsizetype run = 0, longest = 0;
  // Finds the longest stretch between spaces; line breaks count as spaces too. A run of 2000 is
  // still wrapped, one of 2001 turns wrapping off for the whole text.
  for (QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  const auto wrap = longest <= MaxUnbrokenRun ? QTextEdit::WidgetWidth : QTextEdit::NoWrap;
  if (ExpressionEdit->lineWrapMode() != wrap)
    ExpressionEdit->setLineWrapMode(wrap);
  // Comes last, so the wrap mode already fits when the parse leads to new highlighting.
  Document->SetText(text);
}

// After every parse: the editor's highlighting and the status line.
void TQuendleForm::TextParsed() {
  const bool ok = Document->Valid();
  if (ok) {
    // Kept for ShowAnalysis, which may be opened while the editor holds an invalid text.
    FLastValidText = Document->Text();
    SetStatus(QStringLiteral("Выражение составлено верно"), QColor(0, 128, 0));
    FHighlighter->Apply(Document->Text(), Document->Spans());
  } else {
    // The document counts error positions from 0, ShowParseError takes them from 1.
    ShowParseError(Document->ErrorMessage(), Document->ErrorStart + 1, Document->ErrorEnd + 1);
    FHighlighter->Apply(Document->Text(), Document->Spans(),
                        {Document->ErrorStart, Document->ErrorEnd, Document->UnclosedStart});
  }
  StaleLabel->setVisible(!ok && DockTabSet1->currentIndex() < 3);
}

// The message, then a hint for the common mistakes, in the status line.
void TQuendleForm::ShowParseError(const QString& message, std::int32_t start, std::int32_t) {
  // Two conversions: back to a count from 0, then from characters to the UTF-16 units ErrorHint
  // expects. The end position is not needed for the hint.
  const QString hint = ErrorHint(Document->Text(), EditorIndex(start - 1));
  SetStatus(hint.isEmpty() ? message : message + QStringLiteral(" — ") + hint, QColor(192, 0, 0));
}

// The tree's ownership passes to the document; the caller's pointer is empty afterwards.
void TQuendleForm::SetExpression(std::unique_ptr<TExpression> tree, TNames names) {
  Document->SetExpression(std::move(tree), std::move(names));
}

// A new valid expression: the circles are back on their ring, every view redraws.
void TQuendleForm::ExpressionChanged() {
  // Unforced, so that typing stays quick; with CheckBox1 off the full composition follows at the
  // next tick of Timer1.
  ComposeDiagram(false);
  DiagramPaintBox->repaint();
  // Nothing has been dragged in the new diagram, so there is nothing to put back; the first drag
  // that moves something enables the button again.
  ReorderButton->setEnabled(false);
  UpdateTruthTable();
  TreePaintBox->ExpressionChanged();
  TreePaintBox->viewport()->repaint();
  // A row that stays selected may now have another value.
  ShowRow(Document->SelectedRow());
}

// One place for a selection made by any route: a click in the diagram, a row in the analysis
// window or Escape. The update() calls merely schedule painting, so several changes in a row can
// share one.
void TQuendleForm::SelectionChanged() {
  TruthTableGrid->ShowSelection();
  TreePaintBox->viewport()->update();
  DiagramPaintBox->update();
  ShowRow(Document->SelectedRow());
}

// Shows either the selected row or, while the mouse is over the diagram, the row of the point
// under it.
void TQuendleForm::ShowRow(std::int64_t row) { RowStatus->setText(Document->RowText(row)); }

// Each of the two texts goes through ExpressionEditChange, so the document receives "False" before
// the empty text. The first step is skipped if the editor already holds it.
void TQuendleForm::ClearButtonClick() {
  SetEditorText(QStringLiteral("False"));
  SetEditorText(QString());
}

void TQuendleForm::ErrorEditClick() {
  ExpressionEdit->setFocus();
  QTextCursor cursor = ExpressionEdit->textCursor();
  // ErrorStart counts characters, the cursor counts UTF-16 units, hence EditorIndex. A negative
  // start puts the cursor at the beginning.
  cursor.setPosition(static_cast<int>(EditorIndex(std::max(Document->ErrorStart, 0))));
  ExpressionEdit->setTextCursor(cursor);
}

void TQuendleForm::ExpressionEditKeyPress(QChar& key) {
  // Tab in the editor switches between diagram and tree: 0 goes to 1 and 1 to 0, while the table
  // (2) leads to the tree and the help (3) to the diagram.
  if (key == QChar('\t'))
    DockTabSet1->Select((DockTabSet1->currentIndex() + 1) % 2);
}

// Goes through the same code as Ctrl+Enter, so button and key copy the same picture and report the
// same errors. The variable is needed because FormKeyDown changes its key.
void TQuendleForm::CopyToClipboardButtonClick() {
  int key = Qt::Key_Return;
  FormKeyDown(key, Qt::ControlModifier);
}

void TQuendleForm::N1AandBandC1Click(QAction* sender) {
  const QString caption = sender->text();
  // For "&1. A and B and C" the dot is at 2, so the text from 4 on, "A and B and C", goes into the
  // editor.
  const qsizetype p = caption.indexOf(QChar('.')); // 0-based; the text starts two further on
  QString text = caption.mid(p + 2, 1000);
  text.replace(QStringLiteral("&"), QStringLiteral("&&"));
  SetEditorText(text);
}

void TQuendleForm::N4Click() { close(); }

// The first letter of the link picks the tab: a, b and c are the three views; anything else, even
// an empty link, is the help. A link with # then scrolls to the anchor after that sign.
void TQuendleForm::DescriptionTextURLClick(const QString& urlText) {
  const QChar first = urlText.isEmpty() ? QChar() : urlText.front();
  const int tab = first == QChar('a') ? 0 : first == QChar('b') ? 1 : first == QChar('c') ? 2 : 3;
  DockTabSet1->Select(tab);
  if (tab == 3 && urlText.startsWith(QChar('#')))
    DescriptionText->scrollToAnchor(urlText.mid(1));
}

void TQuendleForm::LoadHelp() {
  // The first figure shows this very window as it starts; any other state
  // is pictured by the views from a document of the figure's own.
  LoadHelpDocument(
      *DescriptionText->document(), font(),
      [this](int tab, const QString& expression) {
        // A disabled ReorderButton stands for circles that have not been dragged. If any of these
        // conditions fails, the null image tells the caller that the window cannot serve as the
        // figure.
        const bool asStarted = tab == DockTabSet1->currentIndex() && tab == 0 &&
                               Document->Valid() && Document->Text() == expression &&
                               Document->SelectedRow() < 0 && !ReorderButton->isEnabled();
        return asStarted ? grab().toImage() : QImage();
      },
      [this](const QString& section, const QString& formula, const QString& comparand, int w,
             int h) { return RenderAnalysisSection(section, formula, comparand, w, h); });
  // Puts the browser back at the top of the manual once it is filled.
  DescriptionText->moveCursor(QTextCursor::Start);
}

// The single way to compose the diagram. It is done in full when forced or when CheckBox1 asks for
// it at once; if Compose reports false, the label keeps its text.
void TQuendleForm::ComposeDiagram(bool force) {
  const bool composed = force || CheckBox1->isChecked();
  if (!DiagramPaintBox->Compose(composed))
    return;
  StatusLabel->setText(composed ? QStringLiteral("Вы можете перетаскивать части диаграммы мышью.")
                                : QStringLiteral("Выполняем композицию..."));
  StatusLabel->adjustSize();
}

// Called back by the view with its canvas, through OnPaint; the drawing itself stays in the view.
void TQuendleForm::DiagramPaintBoxPaint(TCanvas& canvas) { DiagramPaintBox->Paint(canvas); }

// Has two modes: with the left button down it drags the circle found by the last hover, otherwise
// it looks for what lies under the mouse and shows that point's row.
void TQuendleForm::DiagramPaintBoxMouseMove(Qt::MouseButtons shift, std::int32_t x,
                                            std::int32_t y) {
  if (shift & Qt::LeftButton) {
    // The step since the last event, taken in 64 bits so the difference cannot overflow. The last
    // position is stored on every move, with or without a button, so a drag starts from where the
    // mouse last hovered.
    if (Document->MoveHovered(std::int64_t{x} - LastMouseX, std::int64_t{y} - LastMouseY))
      ReorderButton->setEnabled(true);
    if (!Document->Circles.empty())
      ComposeDiagram(CheckBox1->isChecked());
  } else {
    const bool under = Document->HoverAt(x, y);
    DiagramPaintBox->setCursor(under ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The point's assignment and the value there.
    ShowRow(Document->RowAt(x, y));
  }
  LastMouseX = x;
  LastMouseY = y;
  DiagramPaintBox->repaint();
}

// Completes what the drag left unforced without waiting for the timer.
void TQuendleForm::DiagramPaintBoxMouseUp() {
  ComposeDiagram(true);
  DiagramPaintBox->repaint();
}

void TQuendleForm::DiagramPaintBoxClick(std::int32_t x, std::int32_t y) {
  Document->SelectRow(Document->RowAt(x, y));
}

// Leaving the diagram drops the thick outlines, so no copy keeps them.
void TQuendleForm::DiagramPaintBoxMouseLeave() {
  Document->ClearHover();
  DiagramPaintBox->setCursor(Qt::ArrowCursor);
  // The row under the mouse no longer applies, so the status bar returns to the selected one.
  ShowRow(Document->SelectedRow());
  DiagramPaintBox->repaint();
}

void TQuendleForm::ReorderButtonClick() {
  // The offsets must be gone before composing, or the diagram would be drawn once more in its
  // dragged state.
  Document->ResetOffsets();
  ComposeDiagram(true);
  DiagramPaintBox->repaint();
  ReorderButton->setEnabled(false);
}

// Once a second the diagram is composed in full, which catches up with the unforced compositions
// left by typing, resizing or dragging.
void TQuendleForm::Timer1Timer() {
  ComposeDiagram(true);
  DiagramPaintBox->repaint();
  update();
}

void TQuendleForm::TreePaintBoxPaint(TCanvas& canvas) { TreePaintBox->Paint(canvas); }

void TQuendleForm::UpdateTruthTable() { TruthTableGrid->UpdateShape(); }

void TQuendleForm::TruthTableGridDrawCell(std::int32_t col, std::int32_t row, const TRect& rect,
                                          TCanvas& canvas) {
  TruthTableGrid->DrawCell(col, row, rect, canvas);
}

} // namespace qd
