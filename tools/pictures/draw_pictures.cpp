// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the pictures of the program's windows: the bronze bell (the About window's icon) and
// the little pendulum clock beside it. Each is drawn large on a 32-unit grid and scaled down,
// which gives clean edges at icon size.
//   draw_pictures <folder>   writes cloche.png and pendule.png into folder, and the desktop
//                            icon at 32, 64 and 128 pixels into folder/icons

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

constexpr int kScale = 8;

const QColor kBronzeLight(0xF2, 0xC8, 0x7A);
const QColor kBronze(0xC4, 0x86, 0x3A);
const QColor kBronzeDark(0x7A, 0x4A, 0x1C);
const QColor kOutline(0x4A, 0x2C, 0x10);

// Draws a picture designed on a width x height grid at zoom times that size.
QImage draw(int width, int height, const std::function<void(QPainter&)>& paint, int zoom = 1)
{
    QImage large(width * zoom * kScale, height * zoom * kScale,
                 QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::transparent);
    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(zoom * kScale, zoom * kScale);
    paint(painter);
    painter.end();
    return large.scaled(width * zoom, height * zoom, Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

QLinearGradient bronzeAcross(double left, double right)
{
    QLinearGradient gradient(left, 0, right, 0);
    gradient.setColorAt(0.0, kBronzeDark);
    gradient.setColorAt(0.3, kBronzeLight);
    gradient.setColorAt(0.55, kBronze);
    gradient.setColorAt(1.0, kBronzeDark);
    return gradient;
}

void bell(QPainter& p)
{
    const QPen outline(kOutline, 0.8);
    // The crown: a loop to hang it by.
    p.setPen(QPen(kBronzeDark, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 4.2), 2.2, 2.2);

    // The body: narrow shoulders flaring to a wide lip.
    QPainterPath body;
    body.moveTo(11, 8.5);
    body.cubicTo(11.5, 6.2, 20.5, 6.2, 21, 8.5);
    body.cubicTo(22, 14, 22, 19, 25.5, 23);
    body.lineTo(27.5, 24.5);
    body.lineTo(4.5, 24.5);
    body.lineTo(6.5, 23);
    body.cubicTo(10, 19, 10, 14, 11, 8.5);
    body.closeSubpath();
    p.setPen(outline);
    p.setBrush(bronzeAcross(5, 27));
    p.drawPath(body);

    // A cast band near the lip and the lip itself.
    p.setPen(QPen(kBronzeDark, 0.7));
    p.drawLine(QPointF(8.2, 21), QPointF(23.8, 21));
    p.setPen(outline);
    p.setBrush(bronzeAcross(3.5, 28.5));
    p.drawRoundedRect(QRectF(3.5, 24, 25, 2.6), 1.2, 1.2);

    // The clapper just showing below the lip.
    QRadialGradient ball(QPointF(15.3, 27.6), 2.4);
    ball.setColorAt(0, kBronzeLight);
    ball.setColorAt(1, kBronzeDark);
    p.setBrush(ball);
    p.drawEllipse(QPointF(16, 28.3), 2.3, 2.3);

    // A glint on the shoulder.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 240, 150));
    p.drawEllipse(QPointF(13.2, 11.5), 0.9, 2.6);
}

void pendulumClock(QPainter& p)
{
    const QColor wood(0x8B, 0x4F, 0x24);
    const QColor woodDark(0x5A, 0x30, 0x12);
    const QPen outline(woodDark, 0.8);

    // The case: a rounded hood over a long trunk.
    QLinearGradient grain(3, 0, 29, 0);
    grain.setColorAt(0, woodDark);
    grain.setColorAt(0.35, wood.lighter(125));
    grain.setColorAt(1, woodDark);
    p.setPen(outline);
    p.setBrush(grain);
    QPainterPath hood;
    hood.moveTo(3, 17);
    hood.lineTo(3, 10);
    hood.arcTo(QRectF(3, 1, 26, 18), 180, -180);
    hood.lineTo(29, 17);
    hood.closeSubpath();
    p.drawPath(hood);
    p.drawRoundedRect(QRectF(7, 16.5, 18, 29.5), 1.5, 1.5);

    // The dial with its hours and two hands at ten past ten.
    p.setBrush(QColor(0xFA, 0xF3, 0xDC));
    p.setPen(QPen(kBronze, 1.2));
    p.drawEllipse(QPointF(16, 10.5), 8.2, 8.2);
    p.setPen(QPen(QColor(0x30, 0x20, 0x10), 0.7));
    for (int hour = 0; hour < 12; ++hour) {
        p.save();
        p.translate(16, 10.5);
        p.rotate(hour * 30);
        p.drawLine(QPointF(0, -6.9), QPointF(0, hour % 3 == 0 ? -5.2 : -6.0));
        p.restore();
    }
    p.setPen(QPen(Qt::black, 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 10.5), QPointF(12.4, 8.4));
    p.setPen(QPen(Qt::black, 0.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 10.5), QPointF(21.3, 7.4));

    // The window in the trunk, the rod and the bronze bob.
    p.setPen(outline);
    p.setBrush(QColor(0x2A, 0x1A, 0x0C));
    p.drawRoundedRect(QRectF(10, 20, 12, 23.5), 1, 1);
    p.setPen(QPen(kBronze, 0.9));
    p.drawLine(QPointF(16, 20.5), QPointF(17.8, 37));
    QRadialGradient bob(QPointF(17.4, 37.6), 3.2);
    bob.setColorAt(0, kBronzeLight);
    bob.setColorAt(1, kBronzeDark);
    p.setPen(QPen(kOutline, 0.5));
    p.setBrush(bob);
    p.drawEllipse(QPointF(18.2, 38.4), 3, 3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_pictures <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + '/';
    bool written = draw(32, 32, bell).save(folder + "cloche.png")
        && draw(32, 48, pendulumClock).save(folder + "pendule.png");
    // The desktop icon: the same bell at the sizes menus and docks ask for.
    for (int zoom : {1, 2, 4})
        written = written
            && draw(32, 32, bell, zoom)
                   .save(folder + QString("icons/tintalex-%1.png").arg(32 * zoom));
    if (!written) {
        std::fprintf(stderr, "draw_pictures: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
