/*
 * Draws the manual's figures from a text list and loads them with the HTML into a text document.
 * Each list line becomes a THelpFigure, whose kind selects the drawing: a syntax diagram, a window
 * shot, a circle diagram, a tree or a truth table. The last three parse an expression first. What
 * cannot be drawn becomes a placeholder with a text in it, so one bad entry does not stop the
 * rest.
 */
#include "ui/QdHelp.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <memory>

#include "parser/QdParser.h"
#include "ui/QdDrawGrid.h"
#include "ui/QdSyntaxDiagram.h"
#include "ui/QdViews.h"

namespace qd {

namespace {

constexpr int MaxFigureSide = 2000;
constexpr int WindowFigureWidth = 560; // narrower than the help view

// A resource that cannot be opened reads as empty text, which gives no figures or an empty manual
// and no error.
QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  return QString::fromUtf8(file.readAll());
}

// At least 120 by 40, whatever size the list gives, to leave room for the text.
QImage Placeholder(const THelpFigure& figure, const QString& why) {
  QImage image(std::clamp(figure.Width, 120, MaxFigureSide),
               std::clamp(figure.Height, 40, MaxFigureSide), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QColor(192, 0, 0));
  painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
  painter.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, why);
  return image;
}

struct TParsed {
  TNames Names;
  std::unique_ptr<TExpression> Tree;
  bool Ok = false;
};

TParsed Parse(const QString& text) {
  TParsed parsed;
  std::string echo;
  parsed.Ok = ParseExpression(text.toStdString(), parsed.Names, parsed.Tree, nullptr, echo);
  return parsed;
}

// "expression @ i:dx,dy; j:dx,dy": the expression and the drag offsets.
QString SplitOffsets(const QString& payload, TCircles& circles, std::size_t count) {
  // Example: "… @ 1:10,-5" moves circle 1 by 10 and -5, and the others keep their default offsets.
  // Indexes start at 0; one not below count is ignored.
  const qsizetype at = payload.indexOf(QChar('@'));
  circles.assign(count, TCircle{});
  if (at < 0)
    return payload.trimmed();
  static const QRegularExpression offset(
      QStringLiteral("(\\d+)\\s*:\\s*(-?\\d+)\\s*,\\s*(-?\\d+)"));
  auto it = offset.globalMatch(payload.mid(at + 1));
  while (it.hasNext()) {
    const auto match = it.next();
    const std::size_t i = match.captured(1).toUInt();
    if (i < circles.size()) {
      circles[i].OffsetX = match.captured(2).toInt();
      circles[i].OffsetY = match.captured(3).toInt();
    }
  }
  return payload.left(at).trimmed();
}

} // namespace

std::vector<THelpFigure> ReadHelpFigures(const QString& text) {
  std::vector<THelpFigure> figures;
  for (const QString& rawLine : text.split(QChar('\n'))) {
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(QChar('#')))
      continue;
    QStringList fields;
    qsizetype from = 0;
    // Only the first four bars split the line, so the payload may hold bars of its own, as that of
    // a window figure does. The list's order is name, kind, width, height, payload; lines with
    // fewer bars are skipped.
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
    figures.push_back({fields[0], fields[1], fields[4], fields[2].toInt(), fields[3].toInt()});
  }
  return figures;
}

QImage RenderHelpFigure(const THelpFigure& figure, const QFont& windowFont,
                        const TWindowShot& windowShot) {
  const int w = std::clamp(figure.Width, 1, MaxFigureSide);
  const int h = std::clamp(figure.Height, 1, MaxFigureSide);
  if (figure.Kind == QLatin1String("syntax"))
    return RenderSyntaxDiagram(figure.Payload);
  if (figure.Kind == QLatin1String("window")) {
    // The payload is a number, a bar and a text, both handed to windowShot. The caller may pass no
    // windowShot, and then the figure is a placeholder.
    const qsizetype bar = figure.Payload.indexOf(QChar('|'));
    if (bar < 0 || !windowShot)
      return Placeholder(figure, figure.Payload);
    const QImage shot = windowShot(figure.Payload.left(bar).trimmed().toInt(),
                                   figure.Payload.mid(bar + 1).trimmed());
    return shot.scaledToWidth(WindowFigureWidth, Qt::SmoothTransformation);
  }
  TCircles circles;
  QString expression = figure.Payload;
  // The offsets are cut off before parsing and read only after it, because SplitOffsets needs the
  // number of names to size the circles.
  if (figure.Kind == QLatin1String("diagram")) {
    const qsizetype at = expression.indexOf(QChar('@'));
    if (at >= 0)
      expression = expression.left(at);
  }
  TParsed parsed = Parse(expression.trimmed());
  if (!parsed.Ok)
    return Placeholder(figure, expression);

  if (figure.Kind == QLatin1String("diagram")) {
    SplitOffsets(figure.Payload, circles, parsed.Names.size());
    TBitmap bitmap(w, h);
    bitmap.Canvas().SetFont(windowFont);
    bitmap.Canvas().SetFontColor(Qt::black);
    ComposeDiagramBitmap(bitmap, *parsed.Tree, parsed.Names, circles, true, windowFont);
    QImage image(w, h, QImage::Format_RGB32);
    TCanvas canvas(image);
    PaintDiagram(canvas, bitmap.Image(), circles, {});
    return image;
  }
  if (figure.Kind == QLatin1String("tree")) {
    QImage image(w, h, QImage::Format_RGB32);
    TCanvas canvas(image);
    canvas.SetFont(windowFont);
    PaintTree(canvas, *parsed.Tree, parsed.Names, w, h);
    return image;
  }
  if (figure.Kind == QLatin1String("table")) {
    const std::int32_t n = static_cast<std::int32_t>(parsed.Names.size());
    // Keeps the grid to at most 4097 rows, the header included.
    if (n > 12)
      return Placeholder(figure, expression);
    TDrawGrid grid(nullptr);
    grid.setFont(windowFont);
    grid.resize(w, h);
    grid.SetColCount(n + 1);
    // Three names give 4 columns and 9 rows: eight combinations and the header.
    grid.SetRowCount((1 << n) + 1);
    grid.OnDrawCell = [&](std::int32_t col, std::int32_t row, const TRect& rect, TCanvas& canvas) {
      DrawTruthTableCell(canvas, *parsed.Tree, parsed.Names, n + 1, col, row, rect);
    };
    // Grabbing draws the grid without showing it. The cell handler refers to locals of this
    // function, which are still alive at this point.
    return grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  return Placeholder(figure, figure.Kind);
}

int LoadHelpDocument(QTextDocument& document, const QFont& windowFont,
                     const TWindowShot& windowShot) {
  int drawn = 0;
  for (const THelpFigure& figure :
       ReadHelpFigures(ReadResource(QStringLiteral(":/help/figures.txt")))) {
    // The images are registered under "fig:" and their name before the HTML is set, so they are
    // there when the text asks for them.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("fig:") + figure.Name),
                         RenderHelpFigure(figure, windowFont, windowShot));
    // Placeholders are counted too, so the result is the number of figures listed.
    ++drawn;
  }
  document.setHtml(ReadResource(QStringLiteral(":/help/manual.html")));
  return drawn;
}

} // namespace qd
