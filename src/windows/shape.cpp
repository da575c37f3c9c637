// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/shape.h"

#include <QPainter>

namespace windows {

Shape::Shape(QWidget* parent, QColor border, std::optional<QColor> fill, int borderWidth)
    : QWidget(parent), border_(border), fill_(fill), borderWidth_(borderWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    // Painted first so that the border lies over it; without a fill, what is beneath shows inside
    // the border.
    if (fill_)
        painter.fillRect(r, *fill_);
    const int w = borderWidth_;
    painter.fillRect(r.left(), r.top(), r.width(), w, border_);
    // QRect::bottom() is the last row inside, hence the + 1: at height 20 and border 2, the strip
    // starts at 19 - 2 + 1 = 18 and covers rows 18 and 19.
    painter.fillRect(r.left(), r.bottom() - w + 1, r.width(), w, border_);
    painter.fillRect(r.left(), r.top(), w, r.height(), border_);
    painter.fillRect(r.right() - w + 1, r.top(), w, r.height(), border_);
}

} // namespace windows
