#include "ui/QdForm.h"

namespace qd {

TQuendleForm::TQuendleForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Логический калькулятор"));
  resize(648, 537);
}

}  // namespace qd
