// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The expression's state, apart from any window: the text and its last
// parse, the last valid expression with its circles, the hover set and the
// selected truth-table row. Views draw from it and hear when it changes.
#pragma once

#include <QObject>
#include <QString>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

#include "analysis/QdTruthVector.h"
#include "core/QdCore.h"
#include "parser/QdParser.h"
#include "venn/QdCombiner.h"

namespace qd {

QString FromUtf8(const std::string& s);

class TQuendleDocument : public QObject {
  Q_OBJECT

public:
  explicit TQuendleDocument(QObject* parent = nullptr);
  ~TQuendleDocument() override;

  // Texts from this length on count as huge: replacing one gives the memory
  // it took back to the system.
  static constexpr qsizetype HugeText = 1 << 20;

  // Parses text and tells Parsed; a well-formed text is installed first.
  void SetText(const QString& text);
  const QString& Text() const { return FText; }
  // The notation texts are read in; a change parses the text again.
  void SetSyntax(TSyntax syntax);
  TSyntax Syntax() const { return FSyntax; }

  // The last parse: its token spans, and whether it was well formed. The
  // error's message and 0-based span stay until the next error, and so does
  // the "(" whose ")" the text ended without, if that was the error (-1 if not).
  bool Valid() const { return FValid; }
  const std::shared_ptr<const TTokenSpans>& Spans() const { return FSpans; }
  const QString& ErrorMessage() const { return FErrorMessage; }
  std::int32_t ErrorStart = 0;
  std::int32_t ErrorEnd = 0;
  std::int32_t UnclosedStart = -1;

  // Installs a well-formed expression. The circles go back to their ring;
  // the selected row stays while the names stay the same.
  void SetExpression(std::shared_ptr<const TExpression> tree, TNames names);

  // The last valid expression and what the diagram keeps of it. The tree is
  // shared with whoever reads it (the views, the analysis) and never changed.
  TCircles Circles;
  std::bitset<256> HoverSet;
  TNames Names;
  std::shared_ptr<const TExpression> Expression;

  // Takes other's expression (shared, not copied), names and circles, and
  // with marks its hover set and selected rows: a picture draws from such a
  // copy and leaves the shown document as it is. Tells no one.
  void CopyFrom(const TQuendleDocument& other, bool marks);

  // Truth-table rows: 2^n of them, none past MaxTableVariables.
  std::int64_t RowCount() const;
  bool Value(std::int64_t row) const;
  // The row whose assignment holds at a point of the diagram: a variable is
  // 1 inside its circle. -1 when there is no table.
  std::int64_t RowAt(std::int32_t x, std::int32_t y) const;
  // "a = 1, b = 0 → истина".
  QString RowText(std::int64_t row) const;

  // The current row: the one the views mark and the status bar reads, -1
  // when none. It is one end of a range of selected rows whose other end is
  // the anchor, where the range began.
  std::int64_t SelectedRow() const { return FSelectedRow; }
  std::int64_t AnchorRow() const { return FAnchorRow; }
  // The selected range, first row and count; no rows when none is selected.
  std::int64_t FirstSelectedRow() const;
  std::int64_t SelectedRowCount() const;
  // One row; a row outside the table clears the selection.
  void SelectRow(std::int64_t row) { SelectRows(row, row); }
  // The rows from anchor to row, row current. A row outside the table clears
  // the selection; the anchor is kept inside it.
  void SelectRows(std::int64_t anchor, std::int64_t row);

  // Moves the hovered circles; true when one moved.
  bool MoveHovered(std::int64_t dx, std::int64_t dy);
  void ResetOffsets();
  // The circles under (x, y) become the hover set; true when any is.
  bool HoverAt(std::int32_t x, std::int32_t y);
  void ClearHover();

signals:
  void Parsed();
  void ExpressionChanged();
  void SelectionChanged();

private:
  QString FText;
  bool FValid = false;
  std::shared_ptr<const TTokenSpans> FSpans;
  QString FErrorMessage;
  std::int64_t FSelectedRow = -1;
  std::int64_t FAnchorRow = -1;
  TSyntax FSyntax = TSyntax::Classic;
};

} // namespace qd
