// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/QdDocument.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "core/QdSaturate.h"
#include "eval/QdEval.h"
#include "parser/QdParser.h"

namespace qd {

// Keeps an expression's text, parse, circles and selection in step and signals changes to them.
// SetText parses, and only a well-formed result passes on to SetExpression, so after an error the
// previous tree, names and circles remain in use. Names fixes the shape of the rest: one circle
// per name and one bit per name in a row number, the first name highest. Rows are not stored;
// Value evaluates the shared tree on demand.
QString FromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

TQuendleDocument::TQuendleDocument(QObject* parent) : QObject(parent) {}

TQuendleDocument::~TQuendleDocument() = default;

void TQuendleDocument::SetText(const QString& text) {
  // Read before FText is replaced, since the trim at the end depends on the old length as well as
  // the new.
  const bool wasHuge = FText.size() >= HugeText;
  FText = text;
  const QByteArray utf8 = text.toUtf8();
  // The highlighting comes from the spans; only a copy asks for the echo.
  TParseResult result = ParseExpression(
      std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())), TWithEcho::No, FSyntax);
  FValid = result.Ok;
  FSpans = std::make_shared<const TTokenSpans>(std::move(result.Spans));
  if (!result.Ok) {
    FErrorMessage = FromUtf8(result.Error);
    // The parser counts from 1 and the document from 0, so a start of 5 becomes 4 and an
    // UnclosedStart of 0 becomes -1, meaning none.
    ErrorStart = result.ErrorStart - 1;
    ErrorEnd = result.ErrorEnd - 1;
    UnclosedStart = result.UnclosedStart - 1;
  } else {
    // ExpressionChanged goes out from here, before Parsed; FValid and FSpans are already those of
    // the new text by then.
    SetExpression(std::move(result.Tree), std::move(result.Names));
  }
  // A failed parse frees its tree here; the views keep the last valid one.
  emit Parsed();
#if defined(__GLIBC__)
  // The tree, spans and layout of a huge text leave tens of megabytes with the
  // allocator once it is replaced; hand them back to the system.
  if (wasHuge && FText.size() < HugeText)
    malloc_trim(0);
#endif
}

void TQuendleDocument::SetSyntax(TSyntax syntax) {
  if (syntax == FSyntax)
    return;
  FSyntax = syntax;
  // The argument refers to FText itself, so SetText assigns the string to itself, which leaves it
  // unchanged.
  SetText(FText);
}

void TQuendleDocument::SetExpression(std::shared_ptr<const TExpression> tree, TNames names) {
  // Compared before Names is overwritten. With no earlier expression the answer is false, so the
  // first one always starts without a selection.
  const bool sameNames = Expression && names == Names;
  Expression.reset();
  Names = std::move(names);
  Expression = std::move(tree);
  Circles.assign(Names.size(), TCircle{});
  // Equal names in equal order give a row the same meaning: with a, b, c, row 5 is still a = 1, b
  // = 0, c = 1. Both ends are cleared before the first signal, so its listeners see no row of the
  // old table.
  if (!sameNames)
    FSelectedRow = FAnchorRow = -1;
  emit ExpressionChanged();
  if (!sameNames)
    emit SelectionChanged();
}

void TQuendleDocument::CopyFrom(const TQuendleDocument& other, bool marks) {
  Expression = other.Expression;
  Names = other.Names;
  Circles = other.Circles;
  HoverSet = marks ? other.HoverSet : std::bitset<256>();
  FSelectedRow = marks ? other.FSelectedRow : -1;
  FAnchorRow = marks ? other.FAnchorRow : -1;
}

std::int64_t TQuendleDocument::RowCount() const {
  // The bound on n also guards the shift. An expression without variables has 1 << 0 = 1 row.
  const std::size_t n = Names.size();
  return Expression && n <= static_cast<std::size_t>(MaxTableVariables) ? std::int64_t{1} << n : 0;
}

bool TQuendleDocument::Value(std::int64_t row) const {
  if (!Expression || row < 0 || row >= RowCount())
    return false;
  // Each call walks the tree for this one row.
  TEvaluator evaluator(static_cast<std::int32_t>(row), static_cast<std::int32_t>(Names.size()));
  Expression->Accept(evaluator);
  return evaluator.CurrentValue;
}

std::int64_t TQuendleDocument::RowAt(std::int32_t x, std::int32_t y) const {
  if (RowCount() == 0)
    return -1;
  const std::size_t n = Circles.size();
  // For three circles with the point in the first and third, row grows 1, 10, 101 in binary,
  // giving 5.
  std::int64_t row = 0;
  // The first variable is the most significant bit.
  for (std::size_t i = 0; i < n; ++i)
    row = (row << 1) | (PointInCircle(Circles[i], x, y) ? 1 : 0);
  return row;
}

QString TQuendleDocument::RowText(std::int64_t row) const {
  if (row < 0 || row >= RowCount())
    return QString();
  const std::size_t n = Names.size();
  QStringList parts;
  // Shifting by n - 1 - i undoes the packing in RowAt: for n = 3 and row 5 the shifts 2, 1, 0 read
  // 1, 0, 1.
  for (std::size_t i = 0; i < n; ++i)
    parts << FromUtf8(Names[i]) +
                 ((row >> (n - 1 - i)) & 1 ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
  const QString value = Value(row) ? QStringLiteral("истина") : QStringLiteral("ложь");
  return parts.isEmpty() ? value : parts.join(QStringLiteral(", ")) + QStringLiteral(" → ") + value;
}

std::int64_t TQuendleDocument::FirstSelectedRow() const {
  return std::min(FSelectedRow, FAnchorRow);
}

std::int64_t TQuendleDocument::SelectedRowCount() const {
  // Both ends count and either may be the larger: current row 3 with anchor 6 gives 4.
  return FSelectedRow < 0 ? 0 : std::abs(FSelectedRow - FAnchorRow) + 1;
}

void TQuendleDocument::SelectRows(std::int64_t anchor, std::int64_t row) {
  const std::int64_t rows = RowCount();
  if (row < 0 || row >= rows)
    row = anchor = -1;
  else
    anchor = std::clamp<std::int64_t>(anchor, 0, rows - 1);
  if (row == FSelectedRow && anchor == FAnchorRow)
    return;
  FSelectedRow = row;
  FAnchorRow = anchor;
  emit SelectionChanged();
}

bool TQuendleDocument::MoveHovered(std::int64_t dx, std::int64_t dy) {
  bool moved = false;
  // HoverSet has 256 bits and its operator[] does not check the index, hence the second bound.
  for (std::size_t i = 0; i < Circles.size() && i < HoverSet.size(); ++i) {
    if (!HoverSet[i])
      continue;
    // dx makes the sum 64-bit, so it can pass the 32-bit limits before Saturate clamps it.
    Circles[i].OffsetX = Saturate(Circles[i].OffsetX + dx);
    Circles[i].OffsetY = Saturate(Circles[i].OffsetY + dy);
    moved = true;
  }
  return moved;
}

void TQuendleDocument::ResetOffsets() {
  for (TCircle& c : Circles)
    c.OffsetX = c.OffsetY = 0;
}

bool TQuendleDocument::HoverAt(std::int32_t x, std::int32_t y) {
  bool under = false;
  // There is no early exit at the first hit: circles overlap, and each one's old hover bit must be
  // overwritten.
  for (std::size_t i = 0; i < Circles.size(); ++i) {
    const bool inside = PointInCircle(Circles[i], x, y);
    under = under || inside;
    if (i < HoverSet.size())
      HoverSet[i] = inside;
  }
  return under;
}

void TQuendleDocument::ClearHover() { HoverSet.reset(); }

} // namespace qd
