// The help manual: an HTML document with illustrations drawn by the
// program's own views when the manual is loaded.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>
#include <functional>

class QTextDocument;

namespace qd {

// A picture of the whole window showing tab with the given expression.
using TWindowShot = std::function<QImage(int tab, const QString& expression)>;

struct THelpFigure {
  QString Name, Kind, Payload;
  int Width = 0, Height = 0;
};

// Reads the figure list: "NAME | KIND | WIDTH | HEIGHT | PAYLOAD" per line.
std::vector<THelpFigure> ReadHelpFigures(const QString& text);

// Draws one figure; a figure that cannot be drawn gives a small picture
// saying so, never an error.
QImage RenderHelpFigure(const THelpFigure& figure, const QFont& windowFont,
                        const TWindowShot& windowShot);

// Loads the manual from the program's resources into document, with every
// figure registered as an image resource "fig:NAME". Returns the number of
// figures drawn.
int LoadHelpDocument(QTextDocument& document, const QFont& windowFont,
                     const TWindowShot& windowShot);

} // namespace qd
