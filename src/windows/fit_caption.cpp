// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/fit_caption.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVariant>

#include <algorithm>

namespace windows {

namespace {

const char* const kDesignPixels = "designPixelSize";

// The width the control leaves its caption's text within the given width.
int roomForText(const QWidget& control, int width)
{
    // The indicator of a check box or radio button takes room that only the style can tell, so it
    // is asked; a label loses its margin and frame on both sides.
    QStyle::SubElement contents;
    if (qobject_cast<const QCheckBox*>(&control))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&control))
        contents = QStyle::SE_RadioButtonContents;
    else if (const auto* label = qobject_cast<const QLabel*>(&control))
        return width - 2 * (label->margin() + label->frameWidth());
    else
        return width;
    QStyleOptionButton option;
    option.initFrom(&control);
    option.rect = QRect(0, 0, width, control.height());
    return control.style()->subElementRect(contents, &option, &control).width();
}

QString captionOf(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&control))
        return label->text();
    return {};
}

} // namespace

void FitCaption(QWidget& control, int width)
{
    if (width < 0)
        width = control.width();
    // A control given less room than it spans ends there: what surrounds it (the focus ring)
    // stays off its neighbour.
    if (width < control.width())
        control.resize(width, control.height());
    QVariant design = control.property(kDesignPixels);
    if (!design.isValid()) {
        design = control.font().pixelSize();
        control.setProperty(kDesignPixels, design);
    }
    const int designPixels = design.toInt();
    if (designPixels <= 0)
        return; // a font sized in points: nothing to measure from
    // The access-key mark takes no room of its own.
    static const QRegularExpression accessMark(QStringLiteral("&(?!&)"));
    const QString text = captionOf(control).remove(accessMark);
    const int room = roomForText(control, width);
    QFont font = control.font();
    int pixels = designPixels;
    for (; pixels > designPixels * 3 / 4; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            break;
    }
    font.setPixelSize(pixels);
    control.setFont(font);
}

void GrowToCaption(QWidget& control, int designWidth)
{
    control.resize(std::max(designWidth, control.sizeHint().width()), control.height());
}

void WrappingButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear(); // the frame and focus mark from the style, the caption drawn below
    painter.drawControl(QStyle::CE_PushButton, option);
    const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(margin, 0, -margin, 0),
                     Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
}

} // namespace windows
