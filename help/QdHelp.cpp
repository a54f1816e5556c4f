// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/QdHelp.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <memory>

#include "analysis/QdMinimize.h"
#include "analysis/QdTruthVector.h"
#include "document/QdDocument.h"
#include "help/QdSyntaxDiagram.h"
#include "parser/QdParser.h"
#include "views/QdKarnaughView.h"
#include "views/QdPicture.h"

namespace qd {

namespace {

// Draws the manual's figures and puts them with its HTML into a QTextDocument. LoadHelpDocument
// reads a figure list from the resources, ReadHelpFigures splits it into records, and
// RenderHelpFigure chooses a renderer by Kind and reads Payload the way that kind needs. Diagram,
// tree and table figures end in ViewPicture with a fresh document, and so does a window figure
// when the caller's window gives no shot. An invalid expression or an unknown kind ends as a
// Placeholder, so one bad entry does not stop the rest.
constexpr int MaxFigureSide = 2000;
constexpr int WindowFigureWidth = 560; // narrower than the help view
constexpr int WindowViewWidth = 560, WindowViewHeight = 330;

// A file that cannot be opened reads as a null string: no figures when it is the list, an empty
// page when it is the HTML.
QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(file.readAll());
}

QImage Placeholder(const THelpFigure& figure, const QString& why) {
  // The size comes straight from the list, where text that is not a number reads as 0; a 0 by 0
  // figure still gets 120 by 40 pixels, enough for a message.
  QImage image(std::clamp(figure.Width, 120, MaxFigureSide),
               std::clamp(figure.Height, 40, MaxFigureSide), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QColor(192, 0, 0));
  painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
  painter.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, why);
  return image;
}

// "i:dx,dy; j:dx,dy": drag offsets of circles.
void ApplyOffsets(const QString& offsets, TCircles& circles) {
  // Text between matches is skipped, so the leading '@' that RenderHelpFigure leaves in does no
  // harm: "@2:10,-5" gives circle 2 the offset (10, -5).
  static const QRegularExpression offset(
      QStringLiteral("(\\d+)\\s*:\\s*(-?\\d+)\\s*,\\s*(-?\\d+)"));
  auto it = offset.globalMatch(offsets);
  while (it.hasNext()) {
    const auto match = it.next();
    const std::size_t i = match.captured(1).toUInt();
    if (i < circles.size()) {
      circles[i].OffsetX = match.captured(2).toInt();
      circles[i].OffsetY = match.captured(3).toInt();
    }
  }
}

// The manual's pictures are drawn at the screen's resolution, so a scaled
// screen shows them sharp.
double ScreenRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

// A view of tab 0, 1 or 2 drawn from a document, as the window draws it.
QImage ViewPicture(int tab, TQuendleDocument& document, const QFont& windowFont, int w, int h,
                   const QString& offsets) {
  // The document must already hold its expression, because offsets for circles that do not exist
  // are dropped.
  ApplyOffsets(offsets, document.Circles);
  TPictureFrame frame;
  frame.Size = QSize(w, h);
  // The grid is pictured as it is seen, at the window's pixels.
  frame.Scale = tab == 2 ? 1.0 : ScreenRatio();
  // The cast needs TViewKind to number its views in tab order.
  return RenderView(document, static_cast<TViewKind>(tab), frame, windowFont);
}

} // namespace

std::vector<THelpFigure> ReadHelpFigures(const QString& text) {
  std::vector<THelpFigure> figures;
  for (const QString& rawLine : text.split(QChar('\n'))) {
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(QChar('#')))
      continue;
    // Only the first four bars separate fields; the rest of the line is the payload, bars
    // included. So "or | syntax | 0 | 0 | [ a | b ]" keeps "[ a | b ]" whole. A line with fewer
    // than four bars is skipped.
    QStringList fields;
    qsizetype from = 0;
    for (int k = 0; k < 4; ++k) {
      const qsizetype bar = line.indexOf(QChar('|'), from);
      if (bar < 0)
        break;
      fields << line.mid(from, bar - from).trimmed();
      from = bar + 1;
    }
    if (fields.size() < 4)
      continue;
    fields << line.mid(from).trimmed();
    // The values follow the member order of THelpFigure, where Payload precedes Width and Height.
    figures.push_back({fields[0], fields[1], fields[4], fields[2].toInt(), fields[3].toInt()});
  }
  return figures;
}

QImage RenderHelpFigure(const THelpFigure& figure, const QFont& windowFont,
                        const TWindowShot& windowShot, const TAnalysisShot& analysisShot) {
  const int w = std::clamp(figure.Width, 1, MaxFigureSide);
  const int h = std::clamp(figure.Height, 1, MaxFigureSide);
  if (figure.Kind == QLatin1String("syntax"))
    return RenderSyntaxDiagram(figure.Payload, ScreenRatio());
  if (figure.Kind == QLatin1String("karnaugh")) {
    const QImage map = RenderKarnaughFigure(figure.Payload, windowFont, w, h);
    return map.isNull() ? Placeholder(figure, figure.Payload) : map;
  }
  if (figure.Kind == QLatin1String("analysis")) {
    // "SECTION | formula [| second formula]"
    const QStringList parts = figure.Payload.split(QChar('|'));
    QImage shot;
    // An empty std::function tests false here; calling it would throw. Since the payload is split
    // at each bar, a formula containing one would be cut in two.
    if (parts.size() >= 2 && parts.size() <= 3 && analysisShot)
      shot = analysisShot(parts[0].trimmed(), parts[1].trimmed(),
                          parts.size() == 3 ? parts[2].trimmed() : QString(), w, h);
    return shot.isNull() ? Placeholder(figure, figure.Payload) : shot;
  }
  if (figure.Kind == QLatin1String("window")) {
    const qsizetype bar = figure.Payload.indexOf(QChar('|'));
    if (bar < 0 || !windowShot)
      return Placeholder(figure, figure.Payload);
    const int tab = figure.Payload.left(bar).trimmed().toInt();
    // Only the first bar separates, so the expression may contain bars of its own.
    const QString expression = figure.Payload.mid(bar + 1).trimmed();
    QImage shot = windowShot(tab, expression);
    // The window answers only in the state the figure shows; any other
    // state is pictured by the view alone.
    if (shot.isNull())
      shot = RenderWindowFigure(tab, expression, windowFont, WindowViewWidth, WindowViewHeight);
    if (shot.isNull())
      return Placeholder(figure, expression);
    // Only wider shots are scaled, keeping their proportions: 1120 by 700 becomes 560 by 350.
    return shot.width() > WindowFigureWidth
               ? shot.scaledToWidth(WindowFigureWidth, Qt::SmoothTransformation)
               : shot;
  }
  const int tab = figure.Kind == QLatin1String("diagram") ? 0
                  : figure.Kind == QLatin1String("tree")  ? 1
                  : figure.Kind == QLatin1String("table") ? 2
                                                          : -1;
  if (tab < 0)
    return Placeholder(figure, figure.Kind);
  const qsizetype at = figure.Payload.indexOf(QChar('@'));
  // Everything before '@' is the expression; the rest holds the circle offsets.
  const QString expression = (at < 0 ? figure.Payload : figure.Payload.left(at)).trimmed();
  TQuendleDocument document;
  document.SetText(expression);
  // Rows double with each variable, and 12 variables already make 4096.
  if (!document.Valid() || (tab == 2 && document.Names.size() > 12))
    return Placeholder(figure, expression);
  return ViewPicture(tab, document, windowFont, w, h, at < 0 ? QString() : figure.Payload.mid(at));
}

QImage RenderWindowFigure(int tab, const QString& expression, const QFont& windowFont, int w,
                          int h) {
  TQuendleDocument document;
  document.SetText(expression);
  if (!document.Valid())
    return QImage();
  return ViewPicture(std::clamp(tab, 0, 2), document, windowFont, w, h, QString());
}

QImage RenderKarnaughFigure(const QString& expression, const QFont& windowFont, int w, int h) {
  TParseResult parsed = ParseExpression(expression.toStdString());
  const auto variables = static_cast<std::int32_t>(parsed.Names.size());
  // Both tests must pass before the tree is dereferenced and the truth vector computed.
  if (!parsed.Ok || !TKarnaughView::Supports(variables))
    return QImage();
  auto f = ComputeTruthVector(*parsed.Tree, variables);
  if (!f)
    return QImage();
  // The loops are computed first, because SetFunction below takes the vector by move.
  TCubes loops = MinimalDnf(*f).Terms;
  TKarnaughView view;
  view.setFont(windowFont);
  // grab() renders the hidden widget at its current size, so the font and size must be set before
  // it.
  view.resize(w, h);
  view.SetFunction(std::move(*f), std::move(parsed.Names), std::move(loops));
  return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int LoadHelpDocument(QTextDocument& document, const QFont& windowFont,
                     const TWindowShot& windowShot, const TAnalysisShot& analysisShot) {
  int drawn = 0;
  for (const THelpFigure& figure :
       ReadHelpFigures(ReadResource(QStringLiteral(":/help/figures.txt")))) {
    // Images are registered before setHtml, so the text finds each "fig:" name when it is laid
    // out.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("fig:") + figure.Name),
                         RenderHelpFigure(figure, windowFont, windowShot, analysisShot));
    // Placeholders count as drawn too.
    ++drawn;
  }
  document.setHtml(ReadResource(QStringLiteral(":/help/manual.html")));
  return drawn;
}

} // namespace qd
