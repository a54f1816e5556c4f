// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's report: everything it shows, in one file a student
// can hand in.
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

#include "analysis/QdReportDocument.h"
#include "ui/QdAnalysisWindow.h"
#include "ui/QdApplication.h"

namespace qd {

std::optional<QString> TAnalysisWindow::ReportDocumentText(TReportFormat format) const {
  if (!FResult || !FResult->Report)
    return std::nullopt;
  TReportSource source;
  source.Formula = FResult->Formula.toStdString();
  // Formulas as the window shows them; LaTeX's own in a LaTeX document.
  const TNotation shown = format == TReportFormat::Latex  ? TNotation::Latex
                          : FNotation == TNotation::Latex ? TNotation::Unicode
                                                          : FNotation;
  source.Print = [shown](std::string_view ascii) { return InNotation(ascii, shown); };
  if (FResult->Comparison) {
    source.Comparison = &*FResult->Comparison;
    source.Comparand = FResult->Comparand.toStdString();
  }
  // The window keeps the table beside the report, not in it.
  TAnalysisReport report = *FResult->Report;
  report.Function = FResult->Function;
  return QString::fromStdString(ReportDocument(report, source, format));
}

// The format by the file's suffix: .html or .htm, .md or .markdown, .tex.
QString TAnalysisWindow::SaveReportTo(const QString& path) const {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const std::optional<TReportFormat> format =
      suffix == QStringLiteral("html") || suffix == QStringLiteral("htm") ? TReportFormat::Html
      : suffix == QStringLiteral("md") || suffix == QStringLiteral("markdown")
          ? std::optional(TReportFormat::Markdown)
      : suffix == QStringLiteral("tex") ? std::optional(TReportFormat::Latex)
                                        : std::nullopt;
  if (!format)
    return QStringLiteral("Отчёт сохраняется в файл .html, .md или .tex, а не «%1».")
        .arg(QFileInfo(path).fileName());
  const std::optional<QString> text = ReportDocumentText(*format);
  if (!text)
    return QStringLiteral("Отчёта ещё нет: анализ не закончен.");
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text->toUtf8()) < 0 || !file.commit())
    return QStringLiteral("Не удалось сохранить отчёт: ") + file.errorString();
  return {};
}

void TAnalysisWindow::SaveReport() {
  QString filter;
  QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Сохранить отчёт"), QStringLiteral("отчёт.html"),
      QStringLiteral("Страница HTML (*.html);;Markdown (*.md);;LaTeX (*.tex)"), &filter);
  if (path.isEmpty())
    return;
  if (QFileInfo(path).suffix().isEmpty())
    path += filter.contains(QStringLiteral("*.md"))    ? QStringLiteral(".md")
            : filter.contains(QStringLiteral("*.tex")) ? QStringLiteral(".tex")
                                                       : QStringLiteral(".html");
  const QString error = SaveReportTo(path);
  if (!error.isEmpty())
    QMessageBox::warning(this, ApplicationTitle, error);
}

} // namespace qd
