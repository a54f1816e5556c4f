// The main window: its controls, state and handlers.
#pragma once

#include <QMainWindow>
#include <QTabBar>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/QdCore.h"
#include "surface/QdCanvas.h"
#include "venn/QdCombiner.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenuBar;
class QMenu;
class QTextBrowser;
class QTimer;

namespace qd {

class TDrawGrid;
class TExpressionEditor;
class TPaintBox;
class TPanel;
class TSpeedButton;
class TStatusEdit;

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
  // A window made only to picture itself (for the manual) loads no manual.
  explicit TQuendleForm(QWidget* parent = nullptr, bool withHelp = true);
  ~TQuendleForm() override;

  // Controls.
  TPanel* Panel1;
  QLabel* Label2;
  TSpeedButton* ClearButton;
  TSpeedButton* ReorderButton;
  TSpeedButton* CopyToClipboardButton;
  TExpressionEditor* ExpressionEdit;
  TStatusEdit* ErrorEdit;
  TPaintBox* DiagramPaintBox;
  QLabel* StatusLabel;
  QCheckBox* CheckBox1;
  TPaintBox* TreePaintBox;
  TDrawGrid* TruthTableGrid;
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

  // State.
  TCircles Circles;
  std::bitset<256> HoverSet;
  TNames Names;
  std::unique_ptr<TExpression> Expression;
  std::unique_ptr<TBitmap> DiagramBitmap;
  std::int32_t LastMouseX = 0;
  std::int32_t LastMouseY = 0;
  std::int32_t ErrorStart = 0;
  std::int32_t ErrorEnd = 0;

  // Handlers.
  void FormCreate();
  void FormResize();
  bool FormKeyDown(int& key, Qt::KeyboardModifiers shift);
  void DockTabSet1Change(int newTab, bool& allowChange);
  void ExpressionEditChange();
  void ExpressionEditKeyPress(QChar& key);
  void ShowParseError(const std::string& message, std::int32_t start, std::int32_t end);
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
  void TreePaintBoxPaint(TCanvas& canvas);
  void UpdateTruthTable();
  void TruthTableGridDrawCell(std::int32_t col, std::int32_t row, const TRect& rect,
                              TCanvas& canvas);
  void Timer1Timer();

  // Sets the editor's text; the same text again changes and runs nothing.
  void SetEditorText(const QString& text);
  // The picture the copy command puts on the clipboard.
  QImage VisibleViewPicture();
  // Loads the help document into DescriptionText.
  void LoadHelp();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  struct TPlacement;
  void CreateControls();
  void CreateMenu();
  void LayoutControls();
  void LoadEcho(const std::string& echo);
  qsizetype EditorIndex(std::int32_t characterIndex) const;
  void SetStatus(const QString& text, QColor color);
  QColor WindowTextColor() const;

  QWidget* FClient;
  std::vector<TPlacement> FPlacements;
  bool FCentred = false;
  bool FWithHelp;
};

} // namespace qd
