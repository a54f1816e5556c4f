// The main window.
#pragma once

#include <QMainWindow>

namespace qd {

class TQuendleForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TQuendleForm(QWidget* parent = nullptr);
};

}  // namespace qd
