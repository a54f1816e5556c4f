// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: a shell that creates the editor, the views and the menus,
// lays them out and connects them to one document. It holds no view logic.
//
// How an edit flows: editor -> document -> parse -> views. A change of the
// editor's text reaches the document (TQuendleDocument::SetText), which
// parses it and keeps the result; a well-formed text also installs the new
// tree and names. The document then tells everyone: Parsed puts the token
// formats on the editor and the message in the status line; ExpressionChanged
// reaches each view, which redraws itself; SelectionChanged, from whichever
// view or window selected a row, brings that row to every view and to the
// status bar.
#pragma once

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "analysis/QdTableWriter.h"
#include "document/QdDocument.h"
#include "views/QdPicture.h"

class QCheckBox;
class QLabel;
class QMenu;
class QTextBrowser;
class QTimer;

namespace qd {

class TAnalysisWindow;
class TProofWindow;
class TDiagramView;
class TExpressionEditor;
class TFunctionDialog;
class TPanel;
class TSpeedButton;
class TStatusEdit;
class TSystemWindow;
class TTabSet;
class TTokenHighlighter;
class TTreeView;
class TTableLookBar;
class TTruthTableView;

// The tabs under the views, in their order.
enum class TTab { Diagram, Tree, Table, Help };

class TMainWindow : public QMainWindow {
  Q_OBJECT

public:
  // A window made only to picture itself loads no manual.
  explicit TMainWindow(QWidget* parent = nullptr, bool withHelp = true);
  ~TMainWindow() override;

  // The menus and their commands.
  struct TActions {
    QMenu* Formula = nullptr;
    QMenu* Examples = nullptr;
    std::array<QAction*, 5> Example{};
    QAction* Exit = nullptr;
    QMenu* Analysis = nullptr;
    QAction* Properties = nullptr; // F2
    QAction* Compare = nullptr;    // F3
    QMenu* Edit = nullptr;
    QAction* CopyTable = nullptr; // names the rows it copies
    QMenu* CopyTableAs = nullptr;
    QAction* CopyFormula = nullptr;
    QAction* SavePicture = nullptr;        // Ctrl+S
    QAction* ShowHelp = nullptr;           // F1
    QAction* FunctionByValues = nullptr;   // Ctrl+U
    QAction* SystemCompleteness = nullptr; // F4
    QAction* Proof = nullptr;
    QAction* Extended = nullptr; // checked: the extended notation, remembered
  };

  // What tests and the manual reach. Other controls carry object names
  // ("statusLine", "composeAtOnce", ...) for findChild.
  TQuendleDocument& Document() const { return *FDocument; }
  TExpressionEditor& Editor() const { return *FEditing.Editor; }
  TDiagramView& Diagram() const { return *FViews.Diagram; }
  TTreeView& Tree() const { return *FViews.Tree; }
  TTruthTableView& Table() const { return *FViews.Table; }
  QTextBrowser& Help() const { return *FViews.Help; }
  const TActions& Actions() const { return FActions; }
  TTab Tab() const;
  void SelectTab(TTab tab);
  // The analysis window, made on first use.
  TAnalysisWindow* AnalysisWindow() const { return FAnalysis; }

  // Sets the editor's text; the same text again changes and runs nothing.
  void SetEditorText(const QString& text);
  // Replaces the editor's text as one edit, so that undo takes it back.
  void ReplaceEditorText(const QString& text);
  // The visible view as a picture, as the copy command puts it on the
  // clipboard; with marks, the hover outlines and selected rows too.
  QImage VisibleViewPicture(bool marks = false) const;
  // Saves the visible view by the file's extension, .png or .svg; the
  // reason it could not, or an empty text.
  QString SavePictureTo(const QString& path) const;
  // The truth table (or its selected rows) to the clipboard: as tab-separated
  // text with an HTML table beside it when format is empty. A large table
  // asks first and is written off the GUI thread.
  void CopyTable(std::optional<TTableFormat> format = std::nullopt);
  void CopyFormula();
  // Shows the analysis window, its comparison field focused when asked.
  void ShowAnalysis(bool compare);
  // The windows of a function by its values and of a system's
  // completeness, made on first use.
  void ShowFunctionDialog();
  void ShowSystem();
  TFunctionDialog* FunctionDialog() const { return FFunctionDialog; }
  TSystemWindow* SystemWindow() const { return FSystem; }
  // The proof window, made on first use; a wrong step's row link selects
  // the row of its assignment here.
  void ShowProof();
  TProofWindow* ProofWindow() const { return FProof; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  struct TCopyJob;

  void CreateEditing();
  void CreateViews();
  void CreateMenus();
  void CreateExamples();
  void CreateEditMenu();
  void SetExtended(bool extended);
  QWidget* LayOut();
  void Connect();
  void ConnectViews();
  QSize MinimumClientSize() const;

  bool PreviewKey(int key, Qt::KeyboardModifiers modifiers);
  void CopyPicture(bool marks);
  void SavePicture();
  std::optional<TViewKind> VisibleView() const;
  TPictureFrame ShownFrame(TViewKind kind, bool marks) const;
  void TabChanging(int tab);
  void EditorChanged();
  void TextParsed();
  void SelectionChanged();
  void ShowRow(std::int64_t row);
  void ShowParseError();
  void ClearEditor();
  void GoToError();
  void UseExample(QAction* example);
  void OpenLink(const QString& url);
  void LoadHelp();
  void UpdateCopyTableText();
  void SetStatus(const QString& text, QColor color);
  qsizetype EditorIndex(std::int32_t characterIndex) const;

  TQuendleDocument* FDocument;
  // The expression's panel.
  struct {
    TPanel* Panel = nullptr;
    QLabel* StatusCaption = nullptr;
    TExpressionEditor* Editor = nullptr;
    TStatusEdit* StatusLine = nullptr;
    TSpeedButton* Clear = nullptr;
    TSpeedButton* ResetCircles = nullptr;
    TSpeedButton* CopyPicture = nullptr;
    TTokenHighlighter* Highlighter = nullptr;
  } FEditing;
  // The four tabs' pages and what lies over them.
  struct {
    TDiagramView* Diagram = nullptr;
    QLabel* DiagramHint = nullptr; // "Вы можете перетаскивать…"
    QCheckBox* ComposeAtOnce = nullptr;
    TTreeView* Tree = nullptr;
    TTruthTableView* Table = nullptr;
    QTextBrowser* Help = nullptr;
    std::array<QWidget*, 4> Pages{};
    QLabel* StaleNote = nullptr;        // over the views while the text has an error
    TTableLookBar* TableLook = nullptr; // in the status bar, on the table's tab
  } FViews;
  TTabSet* FTabs = nullptr;
  QLabel* FRowStatus = nullptr; // the selected row, or the point under the mouse
  TActions FActions;
  // Composes the diagram once a second, so a drag that drew plain circles
  // ends in the truth region even when no button is released.
  QTimer* FRecomposeTimer = nullptr;
  TAnalysisWindow* FAnalysis = nullptr;
  QString FLastValidText; // the text of the expression the views show
  bool FWithHelp;
  bool FCentred = false;
  std::unique_ptr<TCopyJob> FCopyJob;
  std::uint64_t FCopyGeneration = 0; // tells a finished copy from a newer one
  TFunctionDialog* FFunctionDialog = nullptr;
  TSystemWindow* FSystem = nullptr;
  TProofWindow* FProof = nullptr;
};

} // namespace qd
