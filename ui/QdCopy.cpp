#include "ui/QdCopy.h"

#include "ui/QdRtf.h"

namespace qd {

std::optional<std::string> TableText(const TBitSlicedProgram& program, const TNames& names,
                                     TTableFormat format, std::uint64_t first,
                                     std::optional<std::uint64_t> count,
                                     const TWorkControl& control) {
  TTableWriteOptions options;
  options.TrueWord = "истина";
  options.FalseWord = "ложь";
  options.FirstRow = first;
  options.RowCount = count;
  std::string text;
  if (format == TTableFormat::Html)
    text = "<html><head><meta charset=\"utf-8\"></head><body>\n";
  const bool done = WriteTruthTable(
      program, names, format,
      [&text](std::string_view piece) {
        text += piece;
        return true;
      },
      control, options);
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

QString FormulaHtml(const std::string& echo) {
  const TRtfText rich = ReadRtf(echo);
  QString html = QStringLiteral("<span style=\"font-family: 'Liberation Mono', monospace\">");
  for (const TRtfRun& run : rich.Runs) {
    QString style;
    if (run.Color.isValid())
      style += QStringLiteral("color: %1; ").arg(run.Color.name());
    if (run.Bold)
      style += QStringLiteral("font-weight: bold; ");
    if (run.Underline)
      style += QStringLiteral("text-decoration: underline; ");
    QString piece = rich.Text.mid(run.Start, run.Length).toHtmlEscaped();
    piece.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    html += style.isEmpty()
                ? piece
                : QStringLiteral("<span style=\"%1\">%2</span>").arg(style.trimmed(), piece);
  }
  return html + QStringLiteral("</span>");
}

std::unique_ptr<QMimeData> FormulaMime(const QString& text, const std::string& echo) {
  auto data = std::make_unique<QMimeData>();
  data->setText(text);
  data->setHtml(FormulaHtml(echo));
  const QByteArray rtf = QByteArray::fromStdString(echo);
  data->setData(QStringLiteral("text/rtf"), rtf);
  data->setData(QStringLiteral("application/rtf"), rtf);
  return data;
}

} // namespace qd
