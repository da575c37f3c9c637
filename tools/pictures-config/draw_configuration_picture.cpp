// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the configuration window's picture: a bronze bell on its yoke, its clapper swung to
// one side and strokes of sound below, on white, at the picture box's 33 x 49 pixels.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.png\n", argv[0]);
        return 2;
    }

    // Drawn four times larger, then scaled down, so the small picture keeps smooth edges.
    constexpr int scale = 4;
    QImage big(33 * scale, 49 * scale, QImage::Format_ARGB32);
    big.fill(Qt::white);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);

    // The yoke the bell hangs from.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5a, 0x3a, 0x1a));
    p.drawRoundedRect(QRectF(7.5, 2, 18, 3), 1, 1);
    p.drawRect(QRectF(15.5, 4.5, 2, 3));

    // The bell: a rounded crown, a waist, then the flared lip.
    p.translate(16.5, 10);
    QPainterPath bell;
    bell.moveTo(-5, 0);
    bell.cubicTo(-5, -3.5, 5, -3.5, 5, 0);
    bell.cubicTo(5.5, 9, 7, 16, 12, 22);
    bell.quadTo(0, 25.5, -12, 22);
    bell.cubicTo(-7, 16, -5.5, 9, -5, 0);
    QLinearGradient bronze(-12, 0, 12, 0);
    bronze.setColorAt(0.0, QColor(0x7a, 0x4a, 0x16));
    bronze.setColorAt(0.35, QColor(0xf0, 0xc0, 0x60));
    bronze.setColorAt(0.6, QColor(0xc8, 0x8a, 0x2e));
    bronze.setColorAt(1.0, QColor(0x6a, 0x3e, 0x12));
    p.setBrush(bronze);
    p.setPen(QPen(QColor(0x4a, 0x2c, 0x0c), 0.6));
    p.drawPath(bell);
    // A band round the waist and the lit rim of the lip.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x8a, 0x56, 0x1a), 0.7));
    QPainterPath band;
    band.moveTo(-6.6, 14);
    band.quadTo(0, 15.6, 6.6, 14);
    p.drawPath(band);
    p.setPen(QPen(QColor(0xff, 0xe0, 0x9a), 0.8));
    QPainterPath rim;
    rim.moveTo(-10.6, 21.4);
    rim.quadTo(0, 24.2, 10.6, 21.4);
    p.drawPath(rim);
    // The clapper, swung to one side.
    QRadialGradient ball(2.2, 25.2, 3, 1.4, 24.4);
    ball.setColorAt(0, QColor(0xb0, 0xb0, 0xb0));
    ball.setColorAt(1, QColor(0x30, 0x30, 0x30));
    p.setPen(Qt::NoPen);
    p.setBrush(ball);
    p.drawEllipse(QPointF(2.8, 25.6), 2.4, 2.4);

    // Strokes of sound spreading below.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x20, 0x50, 0xc0), 1.1, Qt::SolidLine, Qt::RoundCap));
    for (double r : {8.0, 12.0})
        p.drawArc(QRectF(-r, 23 - r, 2 * r, 2 * r), 215 * 16, 110 * 16);
    p.end();

    const QImage small = big.scaled(33, 49, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return small.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
