// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/QdPicture.h"

#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>
#include <memory>

#include "document/QdDocument.h"
#include "views/QdDiagramView.h"
#include "views/QdTableView.h"
#include "views/QdTreeView.h"

namespace qd {

namespace {

// A view over snapshot, sized and scrolled as frame says, never shown.
class TPictureView {
public:
  TPictureView(const TQuendleDocument& document, TViewKind kind, const TPictureFrame& frame,
               const QFont& font)
      : FKind(kind) {
    FSnapshot.CopyFrom(document, frame.Marks);
    if (kind == TViewKind::Diagram)
      MakeDiagram(frame, font);
    else if (kind == TViewKind::Tree)
      MakeTree(frame, font);
    else
      MakeTable(frame, font);
  }

  QImage Image(double scale) {
    if (FKind == TViewKind::Diagram)
      return static_cast<TDiagramView&>(*FView).Picture(scale);
    if (FKind == TViewKind::Tree)
      return static_cast<TTreeView&>(*FView).Picture(scale);
    // The grid is drawn with its frame and scroll bars, as it is seen.
    return FView->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  void Record(QPainter& painter) {
    if (FKind == TViewKind::Diagram)
      static_cast<TDiagramView&>(*FView).Record(painter);
    else if (FKind == TViewKind::Tree)
      static_cast<TTreeView&>(*FView).Record(painter);
    else
      static_cast<TTruthTableView&>(*FView).Record(painter);
  }

private:
  // Shown, though never on screen, the view lays itself out and hears of
  // its size at once, as a view in the window does.
  static void Prepare(QWidget& view, const QFont& font) {
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setFont(font);
    view.show();
  }

  void MakeDiagram(const TPictureFrame& frame, const QFont& font) {
    auto view = std::make_unique<TDiagramView>(FSnapshot, nullptr);
    Prepare(*view, font);
    view->Bitmap->Canvas().SetFont(font);
    view->SetShowMarks(frame.Marks);
    view->resize(frame.Size);
    view->ComposeNow();
    FView = std::move(view);
  }

  void MakeTree(const TPictureFrame& frame, const QFont& font) {
    auto view = std::make_unique<TTreeView>(FSnapshot, nullptr);
    Prepare(*view, font);
    // Scroll bars come and go with the size: settle in two steps.
    for (int step = 0; step < 2; ++step)
      view->resize(frame.Size + view->size() - view->viewport()->size());
    if (const auto* shown = qobject_cast<const TTreeView*>(frame.Shown)) {
      view->SetZoom(shown->Zoom());
      view->SetScrollPosition(shown->ScrollPosition());
    } else {
      view->ShowRoot();
    }
    FView = std::move(view);
  }

  void MakeTable(const TPictureFrame& frame, const QFont& font) {
    auto view = std::make_unique<TTruthTableView>(FSnapshot, nullptr);
    Prepare(*view, font);
    view->resize(frame.Size);
    if (const auto* shown = qobject_cast<const TTruthTableView*>(frame.Shown))
      view->SetLook(shown->Look());
    if (const auto* shown = qobject_cast<const TDrawGrid*>(frame.Shown)) {
      view->SetTopRow(shown->TopRow());
      view->SetLeftCol(shown->LeftCol());
    }
    FView = std::move(view);
  }

  TViewKind FKind;
  TQuendleDocument FSnapshot;
  std::unique_ptr<QWidget> FView;
};

// Text fit for an XML attribute or element: markup escaped, and characters
// XML cannot hold at all left out.
QString XmlText(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (pair) {
      kept += c;
      kept += text[++i];
    } else if (!c.isSurrogate() && (c.unicode() >= 0x20 || c == u'\t' || c == u'\n') &&
               c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
      kept += c;
    }
  }
  return kept.toHtmlEscaped();
}

} // namespace

QImage RenderView(const TQuendleDocument& document, TViewKind kind, const TPictureFrame& frame,
                  const QFont& font) {
  return TPictureView(document, kind, frame, font).Image(frame.Scale);
}

void RecordView(QPainter& painter, const TQuendleDocument& document, TViewKind kind,
                const TPictureFrame& frame, const QFont& font) {
  TPictureView(document, kind, frame, font).Record(painter);
}

QString SaveView(const QString& path, const TQuendleDocument& document, TViewKind kind,
                 const TPictureFrame& frame, const QFont& font, const QString& description) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const QString failed = QStringLiteral("Не удалось записать файл %1.").arg(path);
  if (suffix == QStringLiteral("png"))
    return RenderView(document, kind, frame, font).save(path, "PNG") ? QString() : failed;
  if (suffix != QStringLiteral("svg"))
    return QStringLiteral("Рисунок сохраняется в PNG или SVG: имя файла должно кончаться на .png "
                          "или .svg.");
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(frame.Size);
  generator.setViewBox(QRect(QPoint(0, 0), frame.Size));
  generator.setResolution(96);
  generator.setTitle(QStringLiteral("Логический калькулятор"));
  // The generator writes the description as it is, so a formula's & or <
  // would break the file.
  generator.setDescription(XmlText(description));
  QPainter painter;
  if (!painter.begin(&generator))
    return failed;
  painter.setClipRect(QRect(QPoint(0, 0), frame.Size));
  RecordView(painter, document, kind, frame, font);
  painter.end();
  return {};
}

QString ViewFileName(TViewKind kind) {
  switch (kind) {
  case TViewKind::Diagram:
    return QStringLiteral("диаграмма");
  case TViewKind::Tree:
    return QStringLiteral("дерево");
  default:
    return QStringLiteral("таблица");
  }
}

} // namespace qd
