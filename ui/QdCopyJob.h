// SPDX-FileCopyrightText: 2026 Logic Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A table being copied off the GUI thread, with its progress dialog.
#pragma once

#include <QPointer>
#include <QProgressDialog>
#include <atomic>
#include <cstdint>
#include <thread>

#include "ui/QdMainWindow.h"

namespace qd {

struct TMainWindow::TCopyJob {
  std::uint64_t Generation = 0;
  std::atomic<bool> Stop{false};
  QPointer<QProgressDialog> Dialog;
  std::jthread Thread;

  ~TCopyJob() {
    Stop = true;
    if (Thread.joinable())
      Thread.join();
    if (Dialog)
      Dialog->deleteLater();
  }
};

} // namespace qd
