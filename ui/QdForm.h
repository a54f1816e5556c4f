// The main window: a thin shell that connects its widgets to one document.
//
// How an edit flows: editor -> document -> parse -> views. A change of the
// editor's text reaches ExpressionEditChange, which hands the text as typed
// to the document (TQuendleDocument::SetText). The document parses it
// (ParseExpression, one result value) and keeps the result; a well-formed
// text also installs the new tree and names and puts the circles back on
// their ring. The document's signals then reach the window: Parsed puts the
// token spans as formats on the editor (the text is left as typed, so undo works)
// and the message in the status line; ExpressionChanged recomposes the
// diagram and refreshes the table and the tree; SelectionChanged brings the
// selected row to all three views and to the status bar.
#pragma once

#include <QMainWindow>
#include <QTabBar>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/QdTableWriter.h"
#include "document/QdDocument.h"
#include "surface/QdCanvas.h"

class QAction;
class QPainter;
class QCheckBox;
class QLabel;
class QMenuBar;
class QMenu;
class QTextBrowser;
class QTimer;

namespace qd {

class TAnalysisWindow;
class TDiagramView;
class TTokenHighlighter;
class TExpressionEditor;
class TPanel;
class TSpeedButton;
class TStatusEdit;
class TTreeView;
class TTruthTableView;

// The tab bar asks before its index changes, whether by a click or by code.
class TTabSet : public QTabBar {
public:
  explicit TTabSet(QWidget* parent);
  std::function<void(int newTab, bool& allowChange)> OnChange;
  // Selects tab index through OnChange; the same index again does nothing.
  void Select(int index);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

class TQuendleForm : public QMainWindow {
public:
  // A window made only to picture itself loads no manual.
  explicit TQuendleForm(QWidget* parent = nullptr, bool withHelp = true);
  ~TQuendleForm() override;

  // The expression's state; the views draw from it.
  TQuendleDocument* Document;

  // Controls.
  TPanel* Panel1;
  QLabel* Label2;
  TSpeedButton* ClearButton;
  TSpeedButton* ReorderButton;
  TSpeedButton* CopyToClipboardButton;
  TExpressionEditor* ExpressionEdit;
  TStatusEdit* ErrorEdit;
  TDiagramView* DiagramPaintBox;
  QLabel* StatusLabel;
  QCheckBox* CheckBox1;
  TTreeView* TreePaintBox;
  TTruthTableView* TruthTableGrid;
  QTextBrowser* DescriptionText;
  TTabSet* DockTabSet1;
  QTimer* Timer1;
  QMenuBar* MainMenu1;
  QMenu* N1;
  QMenu* N2;
  QAction* N1AandBandC1;
  QAction* N2AxorBxorC1;
  QAction* N4AandBorC1;
  QAction* N3ABandCD1;
  QAction* N5notcandaxorborbequc1;
  QAction* N3;
  QAction* N4;
  QMenu* AnalysisMenu;
  QAction* PropertiesAction; // "Свойства формулы…", F2
  QAction* CompareAction;    // "Сравнить с формулой…", F3
  QMenu* EditMenu;           // "Правка": text copies and the picture file
  QAction* CopyTableAction;  // the table as tab-separated text and HTML
  QMenu* CopyTableAsMenu; // "Копировать таблицу как": TSV, CSV, Markdown, LaTeX
  QAction* CopyFormulaAction;
  QAction* SavePictureAction; // "Сохранить рисунок…"
  // The analysis window, made on first use; it follows the document.
  TAnalysisWindow* AnalysisWindow = nullptr;
  // Over the views while the text has an error: they show the last valid formula.
  QLabel* StaleLabel;
  // In the status bar: the selected row, or the point under the mouse on the diagram.
  QLabel* RowStatus;

  // The diagram's pointer at its last move.
  std::int32_t LastMouseX = 0;
  std::int32_t LastMouseY = 0;

  // Handlers.
  void FormCreate();
  void FormResize();
  bool FormKeyDown(int& key, Qt::KeyboardModifiers shift);
  void DockTabSet1Change(int newTab, bool& allowChange);
  void ExpressionEditChange();
  void ExpressionEditKeyPress(QChar& key);
  void ShowParseError(const QString& message, std::int32_t start, std::int32_t end);
  void SetExpression(std::unique_ptr<TExpression> tree, TNames names);
  void ClearButtonClick();
  void ErrorEditClick();
  void ReorderButtonClick();
  void CopyToClipboardButtonClick();
  void N1AandBandC1Click(QAction* sender);
  void N4Click();
  void DescriptionTextURLClick(const QString& urlText);
  void ComposeDiagram(bool force);
  void DiagramPaintBoxPaint(TCanvas& canvas);
  void DiagramPaintBoxMouseMove(Qt::MouseButtons shift, std::int32_t x, std::int32_t y);
  void DiagramPaintBoxMouseUp();
  void DiagramPaintBoxClick(std::int32_t x, std::int32_t y);
  void DiagramPaintBoxMouseLeave();
  void TreePaintBoxPaint(TCanvas& canvas);
  void UpdateTruthTable();
  void TruthTableGridDrawCell(std::int32_t col, std::int32_t row, const TRect& rect,
                              TCanvas& canvas);
  void Timer1Timer();
  // Shows the analysis window, its comparison field focused when asked.
  void ShowAnalysis(bool compare);
  // Replaces the editor's text as one edit, so that undo takes it back.
  void ReplaceEditorText(const QString& text);

  // Sets the editor's text; the same text again changes and runs nothing.
  void SetEditorText(const QString& text);
  // The picture the copy command puts on the clipboard.
  QImage VisibleViewPicture();
  // Loads the help document into DescriptionText.
  void LoadHelp();
  // The truth table (or its selected rows) to the clipboard: as tab-separated
  // text with an HTML table beside it when format is empty. A large table
  // asks first and is written off the GUI thread.
  void CopyTable(std::optional<TTableFormat> format = std::nullopt);
  void CopyFormula();
  // Asks for a file and saves the visible view as PNG or SVG.
  void SavePicture();
  // Saves the visible view by the file's extension, .png or .svg; the
  // reason it could not, or an empty text.
  QString SavePictureTo(const QString& path);
  // The visible view's drawing steps replayed on painter, and their extent.
  void RecordVisibleView(QPainter& painter);
  QSize VisibleViewSize() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  struct TPlacement;
  void CreateControls();
  void CreateMenu();
  void ConnectDocument();
  void LayoutControls();
  QSize MinimumClientSize() const;
  void TextParsed();
  void ExpressionChanged();
  void SelectionChanged();
  void ShowRow(std::int64_t row);
  qsizetype EditorIndex(std::int32_t characterIndex) const;
  void SetStatus(const QString& text, QColor color);
  QColor WindowTextColor() const;

  QWidget* FClient;
  TTokenHighlighter* FHighlighter;
  std::vector<TPlacement> FPlacements;
  bool FCentred = false;
  QString FLastValidText; // the text of the expression the views show
  bool FWithHelp;
  struct TCopyJob;
  std::unique_ptr<TCopyJob> FCopyJob;
  std::uint64_t FCopyGeneration = 0; // tells a finished copy from a newer one
};

} // namespace qd
