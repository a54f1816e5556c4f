// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QdCopy.h"

#include "ui/QdTokenLooks.h"

namespace qd {

// Builds clipboard contents for truth tables and for formulas. The size check stands apart from
// the table rendering, which does not call it, so a caller has to ask first. Each rendering yields
// one format, and the tab-separated and HTML results are then paired in one MIME object. A formula
// is parsed once, and that single result supplies both the spans that colour the HTML and the echo
// used as RTF.
bool TooLargeToCopy(std::uint64_t rows, std::size_t n, const TCopyLook& look) {
  if (rows > MaxCopiedRows)
    return true;
  if (!look.Subformulas)
    return false;
  const std::uint64_t columns = n + look.Subformulas->ColumnCount() + 1;
  // The row limit above keeps this product from overflowing. With 65536 rows, 64 columns give
  // exactly 4194304 cells and still pass; a 65th is too many.
  return rows * columns > MaxCopiedCells ||
         look.Subformulas->ColumnTextSize() > MaxCopiedHeaderBytes;
}

std::optional<std::string> TableText(const TBitSlicedProgram& program, const TNames& names,
                                     TTableFormat format, std::uint64_t first,
                                     std::optional<std::uint64_t> count,
                                     const TWorkControl& control, const TCopyLook& look) {
  TTableWriteOptions options;
  options.TrueWord = look.Digits ? "1" : "истина";
  options.FalseWord = look.Digits ? "0" : "ложь";
  options.FirstRow = first;
  options.RowCount = count;
  // A borrowed pointer: look keeps the subformulas alive until the writer returns.
  options.Subformulas = look.Subformulas.get();
  options.RowNumbers = look.RowNumbers;
  std::string text;
  if (format == TTableFormat::Html)
    text = "<html><head><meta charset=\"utf-8\"></head><body>\n";
  const bool done = WriteTruthTable(
      program, names, format,
      [&text](std::string_view piece) {
        // The sink accepts every piece, so it never ends the writing itself.
        text += piece;
        return true;
      },
      control, options);
  // The part already written is dropped, so a caller never gets a cut-off table.
  if (!done)
    return std::nullopt;
  if (format == TTableFormat::Html)
    text += "</body></html>\n";
  return text;
}

std::unique_ptr<QMimeData> TableMime(const std::string& tsv, const std::string& html) {
  auto data = std::make_unique<QMimeData>();
  data->setText(QString::fromStdString(tsv));
  data->setHtml(QString::fromStdString(html));
  return data;
}

namespace {

// Text as HTML; a line break of either kind breaks the line.
QString HtmlPiece(const QString& text, qsizetype from, qsizetype to) {
  // Escaping comes first; done after the replacements, it would turn the inserted tags into
  // visible text.
  QString piece = text.mid(from, to - from).toHtmlEscaped();
  piece.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  piece.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
  return piece;
}

QString StyleOf(const TTextLook& look) {
  QString style;
  if (look.Color.isValid())
    style += QStringLiteral("color: %1; ").arg(look.Color.name());
  if (look.Bold)
    style += QStringLiteral("font-weight: bold; ");
  if (look.Underline)
    style += QStringLiteral("text-decoration: underline; ");
  return style.trimmed();
}

} // namespace

QString FormulaHtml(const QString& text, const TTokenSpans& spans) {
  QString html = QStringLiteral("<span style=\"font-family: 'Liberation Mono', monospace\">");
  qsizetype at = 0;
  // Needs ranges in ascending order without overlap. For "a & b" with one range at 2 of length 1,
  // "a " is copied plain, "&" gets the styled span, and " b" follows after the loop.
  for (const TLookRange& range : TokenLooks(TUnitMap(text), spans, {}, 0, text.size())) {
    const qsizetype end = range.Start + range.Length;
    html += HtmlPiece(text, at, range.Start);
    html += QStringLiteral("<span style=\"%1\">%2</span>")
                .arg(StyleOf(range.Look), HtmlPiece(text, range.Start, end));
    at = end;
  }
  return html + HtmlPiece(text, at, text.size()) + QStringLiteral("</span>");
}

std::unique_ptr<QMimeData> FormulaMime(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  // The explicit size keeps a NUL inside the text from cutting it short.
  const TParseResult parsed =
      ParseExpression(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  auto data = std::make_unique<QMimeData>();
  data->setText(text);
  data->setHtml(FormulaHtml(text, parsed.Spans));
  const QByteArray rtf = QByteArray::fromStdString(parsed.Echo);
  data->setData(QStringLiteral("text/rtf"), rtf);
  data->setData(QStringLiteral("application/rtf"), rtf);
  return data;
}

} // namespace qd
