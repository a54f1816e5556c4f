// An error escaping an event handler reaches the standard error box and the
// program goes on. This suite runs under the program's own application object.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

#include "ui/QdApplication.h"

namespace qd {
namespace {

class TThrower : public QObject {
public:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User)
      throw std::runtime_error("Сбой обработчика");
    return QObject::event(event);
  }
};

TEST(Application, ErrorFromAHandlerIsShownAndTheLoopGoesOn) {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Closes the error box as soon as it is up, noting what it said.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->accept();
    }
  });
  closer.start(10);
  TThrower thrower;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  // The loop goes on after the error: a later event still arrives.
  bool after = false;
  QEventLoop loop;
  QTimer::singleShot(100, &loop, [&] {
    after = true;
    loop.quit();
  });
  loop.exec();
  EXPECT_TRUE(after);
  EXPECT_EQ(title.toStdString(), "Логический калькулятор");
  EXPECT_EQ(text.toStdString(), "Сбой обработчика");
  EXPECT_EQ(icon, QMessageBox::Critical);
}

} // namespace
} // namespace qd

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qd::TQuendleApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
