// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace windows {

// The classic rectangle shape: a border drawn inside its bounds and, when given, an opaque
// fill. It sits beneath the controls made after it and lets every click through.
class Shape final : public QWidget {
public:
    Shape(QWidget* parent, QColor border, std::optional<QColor> fill = std::nullopt,
          int borderWidth = 1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor border_;
    std::optional<QColor> fill_;
    int borderWidth_;
};

} // namespace windows
