#include "ui/QdErrorHint.h"

namespace qd {

QString ErrorHint(const QString& text, qsizetype at) {
  if (at < 0 || at >= text.size())
    return QString();
  const QChar c = text[at];
  auto latin = [](QChar ch) {
    return (ch >= QChar('a') && ch <= QChar('z')) || (ch >= QChar('A') && ch <= QChar('Z')) ||
           ch == QChar('_');
  };
  auto cyrillic = [](QChar ch) { return ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF; };
  if (cyrillic(c))
    return QStringLiteral("русские буквы в именах не допускаются");
  qsizetype before = at - 1;
  while (before >= 0 && text[before].isSpace())
    --before;
  if (c == QChar('>') && before >= 0 && text[before] == QChar('='))
    return QStringLiteral("импликация пишется -> или imp");
  const bool digitThenLetter = c.isDigit() && at + 1 < text.size() && latin(text[at + 1]);
  const bool letterAfterDigit = latin(c) && at > 0 && text[at - 1].isDigit();
  if (digitThenLetter || letterAfterDigit)
    return QStringLiteral("имя переменной не может начинаться с цифры");
  return QString();
}

} // namespace qd
