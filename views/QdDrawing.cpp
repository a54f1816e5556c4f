#include "views/QdDrawing.h"

namespace qd {

void TextOutCentred(std::int32_t x, std::int32_t y, const QString& text, TCanvas& canvas) {
  const std::int32_t th = canvas.TextHeight(text), tw = canvas.TextWidth(text);
  canvas.TextOut(x - tw / 2, y - th / 2, text);
}

} // namespace qd
