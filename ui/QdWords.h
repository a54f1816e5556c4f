// Small pieces of the program's Russian texts.
#pragma once

#include <QString>
#include <cstdint>

namespace qd {

// "1 строка", "3 строки", "5 строк": the count with the form of the word
// Russian takes after it.
inline QString CountOf(std::uint64_t count, const char* one, const char* few, const char* many) {
  const std::uint64_t last = count % 10, lastTwo = count % 100;
  const char* word = (last == 1 && lastTwo != 11)                                 ? one
                     : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? few
                                                                                  : many;
  return QString::number(count) + QChar(u' ') + QString::fromUtf8(word);
}

// Text as one word for a POSIX shell: in single quotes, each quote inside
// closed, escaped and reopened, so nothing in it is expanded.
inline QString ShellWord(const QString& text) {
  QString quoted = text;
  quoted.replace(QChar(u'\''), QStringLiteral("'\\''"));
  return QChar(u'\'') + quoted + QChar(u'\'');
}

} // namespace qd
