// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdErrorHint.h"

namespace qd {

namespace {

const char* const XorHint = "исключающее или пишется xor";
const char* const EquHint = "эквивалентность пишется =, ~ или equ";
const char* const AndHint = "и пишется & или and";
const char* const OrHint = "или пишется | или or";
const char* const NotHint = "отрицание пишется ! или not";
const char* const ImpHint = "импликация пишется -> или imp";

// Operators as other notations write them. The error falls on the symbol's
// character Offset: the first "&" of "&&" is this program's own.
struct TForeignOperator {
  const char16_t* Symbol;
  qsizetype Offset;
  const char* Hint;
};

const TForeignOperator ForeignOperators[] = {
    {u"^", 0, XorHint}, {u"⊕", 0, XorHint},  {u"<->", 0, EquHint}, {u"<=>", 0, EquHint},
    {u"↔", 0, EquHint}, {u"==", 1, EquHint}, {u"&&", 1, AndHint},  {u"∧", 0, AndHint},
    {u"||", 1, OrHint}, {u"∨", 0, OrHint},   {u"¬", 0, NotHint},   {u"→", 0, ImpHint}};

bool IsLatin(QChar ch) {
  return (ch >= QChar('a') && ch <= QChar('z')) || (ch >= QChar('A') && ch <= QChar('Z')) ||
         ch == QChar('_');
}

bool IsCyrillic(QChar ch) { return ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF; }

// The hint for an operator of another notation at index, or none.
const char* ForeignOperatorHint(const QString& text, qsizetype at) {
  for (const TForeignOperator& op : ForeignOperators) {
    const QString symbol = QString::fromUtf16(op.Symbol);
    if (at >= op.Offset && text.mid(at - op.Offset, symbol.size()) == symbol)
      return op.Hint;
  }
  // "=>", spaces allowed between: the error falls on the ">".
  qsizetype before = at - 1;
  while (before >= 0 && text[before].isSpace())
    --before;
  if (text[at] == QChar('>') && before >= 0 && text[before] == QChar('='))
    return ImpHint;
  return nullptr;
}

} // namespace

QString ErrorHint(const QString& text, qsizetype at) {
  if (at < 0 || at >= text.size())
    return QString();
  const QChar c = text[at];
  if (IsCyrillic(c))
    return QStringLiteral("русские буквы в именах не допускаются");
  if (const char* hint = ForeignOperatorHint(text, at))
    return QString::fromUtf8(hint);
  const bool digitThenLetter = c.isDigit() && at + 1 < text.size() && IsLatin(text[at + 1]);
  const bool letterAfterDigit = IsLatin(c) && at > 0 && text[at - 1].isDigit();
  if (digitThenLetter || letterAfterDigit)
    return QStringLiteral("имя переменной не может начинаться с цифры");
  return QString();
}

} // namespace qd
