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
const char* const ExtendedNote = "включите Формула → Расширенная запись";

// Operators as other notations write them. The error falls on the symbol's
// character Offset: the first "&" of "&&" is this program's own. Extended
// says whether the extended notation takes the symbol; Hint is empty for a
// symbol the classic notation has no other spelling of, what it is.
struct TForeignOperator {
  const char16_t* Symbol;
  qsizetype Offset;
  const char* Hint;
  bool Extended = true;
};

const TForeignOperator ForeignOperators[] = {
    {u"^", 0, XorHint}, {u"⊕", 0, XorHint}, {u"<->", 0, EquHint},       {u"<=>", 0, EquHint},
    {u"↔", 0, EquHint}, {u"≡", 0, EquHint}, {u"==", 1, EquHint, false}, {u"&&", 1, AndHint},
    {u"∧", 0, AndHint}, {u"·", 0, AndHint}, {u"||", 1, OrHint},         {u"∨", 0, OrHint},
    {u"¬", 0, NotHint}, {u"→", 0, ImpHint}, {u"↑", 0, "штрих Шеффера"}, {u"↓", 0, "стрелку Пирса"}};

bool IsLatin(QChar ch) {
  return (ch >= QChar('a') && ch <= QChar('z')) || (ch >= QChar('A') && ch <= QChar('Z')) ||
         ch == QChar('_');
}

bool IsCyrillic(QChar ch) { return ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF; }

bool IsAsciiDigit(QChar ch) { return ch >= QChar('0') && ch <= QChar('9'); }

// The classic hint for the symbol, and in the classic notation where the
// extended one takes it, how to write it as it is.
QString OperatorHint(const TForeignOperator& op, TSyntax syntax) {
  const bool offer = syntax == TSyntax::Classic && op.Extended;
  const QString symbol = QString::fromUtf16(op.Symbol);
  const QString hint = QString::fromUtf8(op.Hint);
  if (!offer)
    return hint;
  if (op.Symbol[0] == u'↑' || op.Symbol[0] == u'↓')
    return symbol + QStringLiteral(": чтобы писать ") + hint + QStringLiteral(", ") +
           QString::fromUtf8(ExtendedNote);
  return hint + QStringLiteral("; чтобы писать ") + symbol + QStringLiteral(", ") +
         QString::fromUtf8(ExtendedNote);
}

// The hint for an operator of another notation at index, or none.
QString ForeignOperatorHint(const QString& text, qsizetype at, TSyntax syntax) {
  for (const TForeignOperator& op : ForeignOperators) {
    const QString symbol = QString::fromUtf16(op.Symbol);
    if (at >= op.Offset && text.mid(at - op.Offset, symbol.size()) == symbol)
      return syntax == TSyntax::Classic || !op.Extended ? OperatorHint(op, syntax) : QString();
  }
  // "=>", spaces allowed between: the error falls on the ">"; the extended
  // notation takes it written together.
  qsizetype before = at - 1;
  while (before >= 0 && text[before].isSpace())
    --before;
  if (text[at] == QChar('>') && before >= 0 && text[before] == QChar('=')) {
    if (syntax == TSyntax::Classic && before == at - 1)
      return QString::fromUtf8(ImpHint) + QStringLiteral("; чтобы писать =>, ") +
             QString::fromUtf8(ExtendedNote);
    return QString::fromUtf8(ImpHint);
  }
  return QString();
}

// In the classic notation, an indexed name as the extended notation takes
// it (x1, x_12): the error falls on its first digit.
QString IndexHint(const QString& text, qsizetype at) {
  if (!IsAsciiDigit(text[at]) || at == 0 || !IsLatin(text[at - 1]))
    return QString();
  qsizetype first = at, last = at;
  while (first > 0 && IsLatin(text[first - 1]))
    --first;
  while (last < text.size() && IsAsciiDigit(text[last]))
    ++last;
  if (last < text.size() && IsLatin(text[last]))
    return QString(); // "y2a" is no name in either notation
  return text.mid(first, last - first) + QStringLiteral(": чтобы писать индексы, ") +
         QString::fromUtf8(ExtendedNote);
}

// In the classic notation "nand" and "nor" are names.
QString WordOperatorHint(const QString& text, qsizetype at) {
  if (at > 0 && IsLatin(text[at - 1]))
    return QString();
  qsizetype end = at;
  while (end < text.size() && IsLatin(text[end]))
    ++end;
  const QString word = text.mid(at, end - at).toLower();
  if (word != QStringLiteral("nand") && word != QStringLiteral("nor"))
    return QString();
  const QString what = word == QStringLiteral("nand") ? QStringLiteral("штрих Шеффера")
                                                      : QStringLiteral("стрелку Пирса");
  return word + QStringLiteral(": чтобы писать ") + what + QStringLiteral(", ") +
         QString::fromUtf8(ExtendedNote);
}

} // namespace

QString ErrorHint(const QString& text, qsizetype at, TSyntax syntax) {
  if (at < 0 || at >= text.size())
    return QString();
  const QChar c = text[at];
  if (IsCyrillic(c))
    return QStringLiteral("русские буквы в именах не допускаются");
  if (QString hint = ForeignOperatorHint(text, at, syntax); !hint.isEmpty())
    return hint;
  if (syntax == TSyntax::Classic) {
    if (QString hint = IndexHint(text, at); !hint.isEmpty())
      return hint;
    if (QString hint = WordOperatorHint(text, at); !hint.isEmpty())
      return hint;
  }
  const bool digitThenLetter = c.isDigit() && at + 1 < text.size() && IsLatin(text[at + 1]);
  const bool letterAfterDigit = IsLatin(c) && at > 0 && text[at - 1].isDigit();
  if (digitThenLetter || letterAfterDigit)
    return QStringLiteral("имя переменной не может начинаться с цифры");
  return QString();
}

} // namespace qd
