#include "ui/QdForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>

#include "parser/QdParser.h"
#include "ui/QdApplication.h"
#include "ui/QdControls.h"
#include "ui/QdDrawGrid.h"
#include "ui/QdHelp.h"
#include "ui/QdRtf.h"
#include "ui/QdViews.h"

static void InitResources() { Q_INIT_RESOURCE(quendle); }

namespace qd {

namespace {

constexpr int DesignWidth = 648, DesignHeight = 537;
constexpr std::int32_t MaxTableVariables = 30;
constexpr qsizetype MaxWrappedText = 10000, MaxHighlightedText = 100000;
enum TAnchor { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

} // namespace

// Where a control sits in the design-size window and which edges it keeps.
struct TQuendleForm::TPlacement {
  QWidget* Control;
  QRect Design;
  int Anchors;
  bool InPanel;
};

TTabSet::TTabSet(QWidget* parent) : QTabBar(parent) {
  setShape(QTabBar::RoundedSouth);
  setDrawBase(false);
  setExpanding(false);
  setFocusPolicy(Qt::NoFocus);
}

void TTabSet::Select(int index) {
  if (index == currentIndex() || index < 0 || index >= count())
    return;
  bool allow = true;
  if (OnChange)
    OnChange(index, allow);
  if (allow)
    setCurrentIndex(index);
}

void TTabSet::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Select(tabAt(event->position().toPoint()));
}

void TTabSet::wheelEvent(QWheelEvent* event) { event->ignore(); }

TQuendleForm::TQuendleForm(QWidget* parent, bool withHelp)
    : QMainWindow(parent), FWithHelp(withHelp) {
  InitResources();
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(ApplicationTitle);
  setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.xpm")));
  setFont(LoadEmbeddedFonts());
  CreateControls();
  CreateMenu();
  resize(DesignWidth, DesignHeight + menuBar()->sizeHint().height());
  FClient->resize(DesignWidth, DesignHeight);
  LayoutControls();
  qApp->installEventFilter(this);
  FormCreate();
}

TQuendleForm::~TQuendleForm() { qApp->removeEventFilter(this); }

void TQuendleForm::CreateControls() {
  FClient = new QWidget(this);
  FClient->setAutoFillBackground(true);
  QPalette palette = FClient->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Light));
  FClient->setPalette(palette);
  setCentralWidget(FClient);
  FClient->installEventFilter(this);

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
  ExpressionEdit->setUndoRedoEnabled(false);
  ExpressionEdit->setPlainText(QStringLiteral("a & b & c"));
  place(ExpressionEdit, 14, 8, 595, 57, akLeft | akTop | akRight, true);

  ErrorEdit = new TStatusEdit(Panel1);
  QPalette statusPalette = ErrorEdit->palette();
  statusPalette.setColor(QPalette::Base, QColor(192, 192, 192));
  ErrorEdit->setPalette(statusPalette);
  place(ErrorEdit, 77, 73, 531, 19, akLeft | akTop | akRight, true);

  DiagramPaintBox = new TPaintBox(FClient);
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

  TreePaintBox = new TPaintBox(FClient);
  TreePaintBox->hide();
  place(TreePaintBox, 8, 103, 632, 403, akLeft | akTop | akRight | akBottom);

  TruthTableGrid = new TDrawGrid(FClient);
  TruthTableGrid->hide();
  place(TruthTableGrid, 8, 103, 632, 403, akLeft | akTop | akRight | akBottom);

  DescriptionText = new QTextBrowser(FClient);
  DescriptionText->setReadOnly(true);
  DescriptionText->setFrameShape(QFrame::NoFrame);
  DescriptionText->setOpenLinks(false);
  DescriptionText->hide();
  place(DescriptionText, 8, 103, 632, 403, akLeft | akTop | akRight | akBottom);

  DockTabSet1 = new TTabSet(FClient);
  for (const char* caption :
       {" Графический анализ ", " Дерево выражения ", " Таблица истинности ", " Справка "})
    DockTabSet1->addTab(QString::fromUtf8(caption));
  place(DockTabSet1, 0, 512, DesignWidth, 25, akLeft | akRight | akBottom);

  Timer1 = new QTimer(this);
  Timer1->setInterval(1000);

  setTabOrder(ExpressionEdit, ErrorEdit);
  setTabOrder(ErrorEdit, TruthTableGrid);
  setTabOrder(TruthTableGrid, CheckBox1);
  setTabOrder(CheckBox1, DescriptionText);

  // Wiring of the handlers.
  connect(ExpressionEdit, &QTextEdit::textChanged, this, [this] { ExpressionEditChange(); });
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

void TQuendleForm::CreateMenu() {
  MainMenu1 = menuBar();
  N1 = MainMenu1->addMenu(QStringLiteral("Формула"));
  N2 = N1->addMenu(QStringLiteral("Примеры"));
  // The leading digit of each example is its access key.
  auto example = [this](const char* caption) {
    QAction* action = N2->addAction(QString::fromUtf8(caption));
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
}

// Controls keep their distance to the edges they are anchored to.
void TQuendleForm::LayoutControls() {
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
    if (p.InPanel)
      r.translate(0, TPanel::EdgeHeight);
    p.Control->setGeometry(r);
  }
  // Only a change of the paint box's size is a resize of the diagram.
  if (DiagramBitmap && (DiagramBitmap->Width() != DiagramPaintBox->width() ||
                        DiagramBitmap->Height() != DiagramPaintBox->height()))
    FormResize();
}

bool TQuendleForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FClient && event->type() == QEvent::Resize) {
    LayoutControls();
  } else if (event->type() == QEvent::KeyPress) {
    // Key preview: the window sees keys before the focused control.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this) {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      int key = keyEvent->key();
      Qt::KeyboardModifiers shift = keyEvent->modifiers();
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

void TQuendleForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FCentred)
    return;
  FCentred = true;
  if (QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

QColor TQuendleForm::WindowTextColor() const { return palette().color(QPalette::WindowText); }

void TQuendleForm::FormCreate() {
  // Double buffering: Qt widgets always paint through a back buffer.
  DiagramBitmap = std::make_unique<TBitmap>(100, 100);
  DiagramBitmap->Canvas().SetFont(font());
  DiagramBitmap->Canvas().SetFontColor(WindowTextColor());
  FormResize();
  ExpressionEditChange();
  ComposeDiagram(true);
  repaint();
  Timer1->start();
  // The manual is loaded once the window is up, so it never delays the first diagram.
  if (FWithHelp)
    QTimer::singleShot(0, this, [this] { LoadHelp(); });
}

void TQuendleForm::FormResize() {
  if (!DiagramBitmap)
    return;
  const int w = DiagramPaintBox->width(), h = DiagramPaintBox->height();
  if (w <= 0 || h <= 0)
    return;
  DiagramBitmap->SetSize(w, h);
  ComposeDiagram(false);
  DiagramPaintBox->repaint();
}

bool TQuendleForm::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
  const int t = DockTabSet1->currentIndex(), c = DockTabSet1->count();
  const bool ctrl = shift & Qt::ControlModifier;
  if (key == Qt::Key_Tab && ctrl) {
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
      const QMimeData* data = clipboard->mimeData();
      if (!data || !data->hasImage())
        TQuendleApplication::ShowError(
            QStringLiteral("Не удалось поместить изображение в буфер обмена."));
    }
    key = 0;
    return true;
  }
  return false;
}

QImage TQuendleForm::VisibleViewPicture() {
  if (DiagramPaintBox->isVisible())
    return DiagramPaintBox->Picture();
  if (TreePaintBox->isVisible())
    return TreePaintBox->Picture();
  // The grid paints itself even while hidden.
  return TruthTableGrid->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void TQuendleForm::DockTabSet1Change(int newTab, bool& allowChange) {
  DiagramPaintBox->setVisible(newTab == 0);
  CheckBox1->setVisible(newTab == 0);
  StatusLabel->setVisible(newTab == 0);
  TreePaintBox->setVisible(newTab == 1);
  TruthTableGrid->setVisible(newTab == 2);
  DescriptionText->setVisible(newTab == 3);
  allowChange = true;
}

void TQuendleForm::SetEditorText(const QString& text) {
  if (ExpressionEdit->toPlainText() == text)
    return;
  ExpressionEdit->setPlainText(text);
}

qsizetype TQuendleForm::EditorIndex(std::int32_t characterIndex) const {
  // Characters outside the Basic Multilingual Plane take two editor units.
  const QString text = ExpressionEdit->toPlainText();
  qsizetype unit = 0;
  for (std::int32_t i = 0; i < characterIndex && unit < text.size(); ++i)
    unit +=
        (text[unit].isHighSurrogate() && unit + 1 < text.size() && text[unit + 1].isLowSurrogate())
            ? 2
            : 1;
  return std::min(unit, text.size());
}

void TQuendleForm::SetStatus(const QString& text, QColor color) {
  if (!text.isNull())
    ErrorEdit->setPlainText(text);
  QPalette palette = ErrorEdit->palette();
  palette.setColor(QPalette::Text, color);
  ErrorEdit->setPalette(palette);
}

void TQuendleForm::LoadEcho(const std::string& echo) {
  const TRtfText rich = ReadRtf(echo);
  QTextDocument* document = ExpressionEdit->document();
  const QColor textColor = ExpressionEdit->palette().color(QPalette::Text);
  // The echo uses a handful of formats; building each once keeps a long text cheap.
  std::vector<std::pair<const TRtfRun*, QTextCharFormat>> formats;
  auto formatOf = [&](const TRtfRun& run) -> const QTextCharFormat& {
    for (const auto& [key, format] : formats)
      if (key->Bold == run.Bold && key->Underline == run.Underline && key->Color == run.Color)
        return format;
    QTextCharFormat format;
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(run.Underline);
    format.setForeground(run.Color.isValid() ? run.Color : textColor);
    return formats.emplace_back(&run, format).second;
  };
  document->clear();
  QTextCursor cursor(document);
  cursor.beginEditBlock();
  for (const TRtfRun& run : rich.Runs)
    cursor.insertText(rich.Text.mid(run.Start, run.Length), formatOf(run));
  cursor.endEditBlock();
}

void TQuendleForm::ExpressionEditChange() {
  const QString text = ExpressionEdit->toPlainText();
  ClearButton->setEnabled(!text.isEmpty());
  ExpressionEdit->setUpdatesEnabled(false);
  ErrorEdit->clear();
  const int caret = ExpressionEdit->textCursor().position();

  TNames names;
  std::unique_ptr<TExpression> tree;
  std::string echo;
  const QByteArray utf8 = text.toUtf8();
  const bool ok = ParseExpression(
      std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())), names, tree,
      [this](const std::string& message, std::int32_t start, std::int32_t end) {
        ShowParseError(message, start, end);
      },
      echo);

  {
    const QSignalBlocker blocker(ExpressionEdit);
    // Qt lays out one long unbroken line in quadratic time when it wraps it,
    // and keeps a format run per token: past these sizes the editor stops
    // wrapping, and past the second it shows the text without highlighting.
    const auto wrap = text.size() <= MaxWrappedText ? QTextEdit::WidgetWidth : QTextEdit::NoWrap;
    if (ExpressionEdit->lineWrapMode() != wrap)
      ExpressionEdit->setLineWrapMode(wrap);
    if (text.size() <= MaxHighlightedText) {
      LoadEcho(echo);
    } else {
      QTextCursor all(ExpressionEdit->document());
      all.select(QTextCursor::Document);
      QTextCharFormat plain;
      plain.setForeground(ExpressionEdit->palette().color(QPalette::Text));
      plain.setFontWeight(QFont::Normal);
      plain.setFontUnderline(false);
      all.setCharFormat(plain);
    }
    if (ok) {
      SetStatus(QStringLiteral("Выражение составлено верно"), QColor(0, 128, 0));
    } else {
      QTextCursor cursor(ExpressionEdit->document());
      const qsizetype start = EditorIndex(ErrorStart), end = EditorIndex(ErrorEnd);
      cursor.setPosition(start);
      cursor.setPosition(end, QTextCursor::KeepAnchor);
      QTextCharFormat mark;
      mark.setForeground(QColor(255, 0, 0));
      mark.setFontWeight(QFont::Bold);
      mark.setFontUnderline(true);
      cursor.mergeCharFormat(mark);
      cursor.setPosition(end);
      cursor.setPosition(EditorIndex(ErrorEnd + 1000), QTextCursor::KeepAnchor);
      QTextCharFormat grey;
      grey.setForeground(QColor(192, 192, 128));
      cursor.mergeCharFormat(grey);
      SetStatus(QString(), QColor(192, 0, 0));
    }
    // A reloaded editor puts the caret back at its character; a huge text
    // was not reloaded, so its caret never moved.
    if (text.size() <= MaxHighlightedText) {
      QTextCursor caretCursor = ExpressionEdit->textCursor();
      caretCursor.setPosition(
          std::clamp<int>(caret, 0, ExpressionEdit->document()->characterCount() - 1));
      ExpressionEdit->setTextCursor(caretCursor);
    }
  }

  if (ok) {
    SetExpression(std::move(tree), std::move(names));
    ReorderButton->setEnabled(false);
    UpdateTruthTable();
    TreePaintBox->repaint();
  }
  // On failure the returned tree is freed here and the views keep the last valid one.
  ExpressionEdit->setUpdatesEnabled(true);
}

void TQuendleForm::ShowParseError(const std::string& message, std::int32_t start,
                                  std::int32_t end) {
  ErrorEdit->setPlainText(FromUtf8(message));
  ErrorStart = start - 1;
  ErrorEnd = end - 1;
}

void TQuendleForm::SetExpression(std::unique_ptr<TExpression> tree, TNames names) {
  Expression.reset();
  Names = std::move(names);
  Expression = std::move(tree);
  Circles.assign(Names.size(), TCircle{});
  ComposeDiagram(false);
  DiagramPaintBox->repaint();
}

void TQuendleForm::ClearButtonClick() {
  SetEditorText(QStringLiteral("False"));
  SetEditorText(QString());
}

void TQuendleForm::ErrorEditClick() {
  ExpressionEdit->setFocus();
  QTextCursor cursor = ExpressionEdit->textCursor();
  cursor.setPosition(EditorIndex(std::max(ErrorStart, 0)));
  ExpressionEdit->setTextCursor(cursor);
}

void TQuendleForm::ExpressionEditKeyPress(QChar& key) {
  if (key == QChar('\t'))
    DockTabSet1->Select((DockTabSet1->currentIndex() + 1) % 2);
}

void TQuendleForm::CopyToClipboardButtonClick() {
  int key = Qt::Key_Return;
  FormKeyDown(key, Qt::ControlModifier);
}

void TQuendleForm::N1AandBandC1Click(QAction* sender) {
  const QString caption = sender->text();
  const qsizetype p = caption.indexOf(QChar('.')); // 0-based; the text starts two further on
  QString text = caption.mid(p + 2, 1000);
  text.replace(QStringLiteral("&"), QStringLiteral("&&"));
  SetEditorText(text);
}

void TQuendleForm::N4Click() { close(); }

void TQuendleForm::DescriptionTextURLClick(const QString& urlText) {
  const QChar first = urlText.isEmpty() ? QChar() : urlText.front();
  const int tab = first == QChar('a') ? 0 : first == QChar('b') ? 1 : first == QChar('c') ? 2 : 3;
  DockTabSet1->Select(tab);
  if (tab == 3 && urlText.startsWith(QChar('#')))
    DescriptionText->scrollToAnchor(urlText.mid(1));
}

void TQuendleForm::LoadHelp() {
  LoadHelpDocument(*DescriptionText->document(), font(), [](int tab, const QString& expression) {
    TQuendleForm shot(nullptr, false);
    shot.SetEditorText(expression);
    shot.DockTabSet1->Select(tab);
    shot.Timer1Timer();
    return shot.grab().toImage();
  });
  DescriptionText->moveCursor(QTextCursor::Start);
}

void TQuendleForm::ComposeDiagram(bool force) {
  if (!Expression || !DiagramBitmap)
    return;
  const bool composed = force || CheckBox1->isChecked();
  ComposeDiagramBitmap(*DiagramBitmap, *Expression, Names, Circles, composed, font());
  StatusLabel->setText(composed ? QStringLiteral("Вы можете перетаскивать части диаграммы мышью.")
                                : QStringLiteral("Выполняем композицию..."));
  StatusLabel->adjustSize();
}

void TQuendleForm::DiagramPaintBoxPaint(TCanvas& canvas) {
  if (DiagramBitmap)
    PaintDiagram(canvas, DiagramBitmap->Image(), Circles, HoverSet);
}

void TQuendleForm::DiagramPaintBoxMouseMove(Qt::MouseButtons shift, std::int32_t x,
                                            std::int32_t y) {
  const std::size_t n = Circles.size();
  if (shift & Qt::LeftButton) {
    for (std::size_t i = 0; i < n && i < HoverSet.size(); ++i) {
      if (!HoverSet[i])
        continue;
      Circles[i].OffsetX = Saturate(std::int64_t{Circles[i].OffsetX} + x - LastMouseX);
      Circles[i].OffsetY = Saturate(std::int64_t{Circles[i].OffsetY} + y - LastMouseY);
      ReorderButton->setEnabled(true);
    }
    if (n >= 1)
      ComposeDiagram(CheckBox1->isChecked());
  } else {
    bool under = false;
    for (std::size_t i = 0; i < n; ++i) {
      const bool inside = PointInCircle(Circles[i], x, y);
      under = under || inside;
      if (i < HoverSet.size())
        HoverSet[i] = inside;
    }
    DiagramPaintBox->setCursor(under ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  LastMouseX = x;
  LastMouseY = y;
  DiagramPaintBox->repaint();
}

void TQuendleForm::DiagramPaintBoxMouseUp() {
  ComposeDiagram(true);
  DiagramPaintBox->repaint();
}

void TQuendleForm::ReorderButtonClick() {
  for (TCircle& c : Circles)
    c.OffsetX = c.OffsetY = 0;
  ComposeDiagram(true);
  DiagramPaintBox->repaint();
  ReorderButton->setEnabled(false);
}

void TQuendleForm::Timer1Timer() {
  ComposeDiagram(true);
  DiagramPaintBox->repaint();
  update();
}

void TQuendleForm::TreePaintBoxPaint(TCanvas& canvas) {
  const std::int32_t w = TreePaintBox->width(), h = TreePaintBox->height();
  if (!Expression) {
    canvas.SetBrushColor(Qt::white);
    canvas.FillRect({0, 0, w, h});
    return;
  }
  PaintTree(canvas, *Expression, Names, w, h);
}

void TQuendleForm::UpdateTruthTable() {
  const std::int32_t n = static_cast<std::int32_t>(Names.size());
  TruthTableGrid->SetColCount(n + 1);
  if (n > MaxTableVariables) {
    // 2^n rows do not fit a 32-bit row count.
    TruthTableGrid->SetRowCount(1);
    TruthTableGrid->SetMessage(
        QStringLiteral("Таблица истинности строится не более чем для %1 переменных, а в выражении "
                       "их %2. Уменьшите число переменных, чтобы увидеть таблицу.")
            .arg(MaxTableVariables)
            .arg(n));
  } else {
    TruthTableGrid->SetRowCount((std::int32_t{1} << n) + 1);
    TruthTableGrid->SetMessage(QString());
  }
  TruthTableGrid->viewport()->repaint();
}

void TQuendleForm::TruthTableGridDrawCell(std::int32_t col, std::int32_t row, const TRect& rect,
                                          TCanvas& canvas) {
  if (Expression)
    DrawTruthTableCell(canvas, *Expression, Names, TruthTableGrid->ColCount(), col, row, rect);
}

} // namespace qd
