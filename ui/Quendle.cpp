// Program entry.
#include <QApplication>

#include "ui/QdForm.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Логический калькулятор"));
  qd::TQuendleForm form;
  form.show();
  return QApplication::exec();
}
