// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdPainter.h"

namespace qd {

namespace {
// Draws an expression tree in one recursive walk. Each visit takes its node's centre from X and Y
// and moves Next on by one, so the layout must list a node before its children and the left
// subtree before the right. Edges are drawn before the badges at their ends, which then cover the
// line ends.
const QColor OperatorFill(240, 192, 192), OperatorPen(192, 128, 128);
const QColor ConstantFill(64, 48, 160);
const QColor VariableFill(128, 0, 0), PalePen(255, 224, 224);
} // namespace

void DrawNodeBadge(TCanvas& canvas, const QString& text, std::int32_t x, std::int32_t y,
                   QColor fontColor, QColor brushColor, QColor penColor) {
  canvas.SetFontPixelSize(13);
  canvas.SetFontBold(true);
  const std::int32_t hw = canvas.TextWidth(text) / 2;
  const std::int32_t hh = canvas.TextHeight(text) / 2;
  canvas.SetBrushColor(brushColor);
  canvas.SetPenColor(penColor);
  canvas.SetPenWidth(1);
  canvas.SetFontColor(fontColor);
  // A label taller than wide gets a circle.
  const std::int32_t r = (hh > hw && hh < 400) ? hh : hw;
  // A label 8 wide and 16 high has halves 4 and 8, so r becomes 8 and the badge is 36 by 36.
  canvas.Ellipse(x - r - 10, y - hh - 10, x + r + 10, y + hh + 10);
  canvas.TextOut(x - hw, y - hh, text);
}

TTreePainter::TTreePainter(const TTreeLayout& layout, const TNames& names, TCanvas& canvas,
                           std::int32_t unitX, std::int32_t unitY)
    : UnitX(unitX), UnitY(unitY), Layout(layout), Names(names), Canvas(canvas) {}

// A thin silver line over a pale halo.
void TTreePainter::Edge(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  Canvas.SetPenColor(QColor(240, 240, 240));
  Canvas.SetPenWidth(3);
  Canvas.MoveTo(x1, y1);
  Canvas.LineTo(x2, y2);
  Canvas.SetPenColor(QColor(192, 192, 192));
  Canvas.SetPenWidth(1);
  Canvas.MoveTo(x1, y1);
  Canvas.LineTo(x2, y2);
}

void TTreePainter::VisitBinary(const TBinaryExpression& node) {
  // Kept because the visits to the children overwrite X and Y.
  const std::int32_t a = X, b = Y;
  ++Next;
  Y = b + UnitY;
  // Next is now the left child's entry. Its RightWidth plus one unit keeps that subtree clear of
  // the parent's column: 2 with UnitX 20 puts the child 60 to the left.
  X = a - (Layout[Next].RightWidth + 1) * UnitX;
  Edge(a, b, X, Y);
  node.Left->Accept(*this);
  Y = b + UnitY;
  // The left walk has moved Next past its whole subtree, so this is the right child's entry.
  X = a + (Layout[Next].LeftWidth + 1) * UnitX;
  Edge(a, b, X, Y);
  node.Right->Accept(*this);
  static const char* const Labels[] = {"or", "and", "xor", "~", "   >", "nand", "nor"};
  // An operator outside the table is labelled as "or", which keeps the index in range.
  const std::uint8_t op = node.Operator <= LastBinaryOperator ? node.Operator : boOr;
  DrawNodeBadge(Canvas, QString::fromLatin1(Labels[op]), a, b, Qt::black, OperatorFill,
                OperatorPen);
  // The arrow goes on after the badge, whose fill would otherwise cover it.
  if (node.Operator == boImp) {
    Canvas.SetPenColor(Qt::black);
    Canvas.SetPenWidth(2);
    Canvas.MoveTo(a - 10, b + 1);
    Canvas.LineTo(a + 10, b + 1);
    Canvas.LineTo(a + 4, b - 2);
    Canvas.LineTo(a + 4, b + 2);
    Canvas.LineTo(a + 10, b);
  }
}

void TTreePainter::VisitUnary(const TUnaryExpression& node) {
  ++Next;
  Edge(X, Y, X, Y + UnitY);
  DrawNodeBadge(Canvas, QStringLiteral("NOT"), X, Y, Qt::black, OperatorFill, OperatorPen);
  Y += UnitY;
  node.Operand->Accept(*this);
}

void TTreePainter::VisitConstant(const TConstantExpression& node) {
  ++Next;
  DrawNodeBadge(Canvas, node.Value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), X, Y,
                Qt::white, ConstantFill, node.Value ? PalePen : QColor(128, 96, 240));
}

void TTreePainter::VisitVariable(const TVariableExpression& node) {
  ++Next;
  // An index without a name still gets a badge, only with no text.
  const bool known = node.Index >= 0 && static_cast<std::size_t>(node.Index) < Names.size();
  const QString name = known ? QString::fromStdString(Names[node.Index]) : QString();
  DrawNodeBadge(Canvas, name, X, Y, Qt::white, VariableFill, PalePen);
}

} // namespace qd
