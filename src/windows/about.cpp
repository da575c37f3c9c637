// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/about.h"

#include "base/program.h"

#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <limits>

namespace windows {

using startup::FormId;

std::string ReadTextFile(const std::filesystem::path& folder, const std::string& name)
{
    // The sound chooser lists the current folder: after the About window it shows the
    // program's own. Where the folder cannot be made current the file is still read from it.
    base::setCurrentFolder(folder);
    const std::filesystem::path path = folder / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return kReadmeError;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size - 1 > std::numeric_limits<std::int16_t>::max())
        return kReadmeError;
    // The last byte stays unread: the length counted is the file's less one.
    std::string text(static_cast<std::size_t>(size - 1), '\0');
    std::ifstream in(path, std::ios::binary);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        return kReadmeError;
    return text;
}

QString TimeText(const base::TimeOfDay& time)
{
    const QLocale locale = QLocale::system();
    // The long format is the one with seconds; it also names the time zone, which the
    // clock leaves out.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return locale.toString(QTime(time.hour, time.minute, time.second), format.trimmed());
}

namespace {
// The face behind everything else of the clock: a circle 2715 twips across, centred in its
// 3300 x 2715 box at -240, 0. A control of its own, so it stays where the window's controls are
// when a title bar of the program's own pushes them down.
class Face final : public QWidget {
public:
    explicit Face(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(bgr(0x00FFFFFF), 1));
        painter.setBrush(bgr(0x00E0E0E0));
        const double radius = 2715 / 2.0 / 15;
        painter.drawEllipse(QPointF(1410 / 15.0, 1357.5 / 15), radius - 0.5, radius - 0.5);
    }
};
} // namespace

// The three hands, drawn over the face, the name and the version but under the digital time.
class Form5::Hands final : public QWidget {
public:
    Hands(QWidget* parent, const AboutClock& clock) : QWidget(parent), clock_(clock)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::WindowText);
        // Back to front: second, hour, minute.
        draw(painter, clock_.Line3, QPen(ink, 1, Qt::DotLine, Qt::FlatCap));
        draw(painter, clock_.Line1, QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        draw(painter, clock_.Line2, QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    }

private:
    static void draw(QPainter& painter, const Line& line, const QPen& pen)
    {
        painter.setPen(pen);
        painter.drawLine(QPointF(line.X1 / 15, line.Y1 / 15), QPointF(line.X2 / 15, line.Y2 / 15));
    }

    const AboutClock& clock_;
};

Form5::Form5(startup::ProgramState& state) : FormWindow(state, FormId::Form5)
{
    buildControls();
    connectHandlers();
    loadSteps();
}

void Form5::buildControls()
{
    setWindowTitle(QStringLiteral("About..."));
    const QString folder = QString::fromStdString(base::programFolder().string()) + '/';
    const QPixmap bell(folder + kBellPicture);
    setWindowIcon(QIcon(bell));

    // Made back to front: the drawn items first, the hands, then the name, the version and the
    // time over them, which the hands would otherwise cross out.
    addControl<Face>(*this, "Face", 0, 0, 2880, 2880);
    hands_ = addControl<Hands>(*this, "Hands", 0, 0, 2880, 2880, clock_);
    auto* Label10 = addLabel(*this, "Label10", 315, 525, 2175, 450, QStringLiteral("Horlobronzix"));
    Label10->setFont(designFont(QStringLiteral("Arial"), 18, true, false, true));
    setTextColour(*Label10, bgr(0x00FFFFFF));
    // White on the pale face reads poorly (1.3:1); a hard dark shadow keeps the white and
    // gives every stroke a dark edge to stand on.
    auto* shadow = new QGraphicsDropShadowEffect(Label10);
    shadow->setColor(QColor(0x20, 0x20, 0x20));
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    Label10->setGraphicsEffect(shadow);
    // The name in this face runs a few pixels past its designed width; let it, rather than
    // cut off its last letter (the face lies behind it either way).
    Label10->resize(std::max(Label10->width(), Label10->sizeHint().width() + 2), Label10->height());
    Label2 = addLabel(*this, "Label2", 360, 960, 2175, 255, QStringLiteral("Version"),
                      Qt::AlignRight);
    addLabel(*this, "Label4", 120, 3360, 9135, 375,
             QStringLiteral("Le tintalex de Windows / Windows' chime"), Qt::AlignHCenter)
        ->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    addLabel(*this, "Label8", 480, 3840, 8295, 495,
             QStringLiteral("Email: <horlobronzix@example.org>"), Qt::AlignHCenter)
        ->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    Label9 = addLabel(*this, "Label9", 840, 2400, 1095, 255, QStringLiteral("-----"),
                      Qt::AlignHCenter);

    Command1 = addButton(*this, "Command1", 120, 2880, 2655, 375, QStringLiteral("OK"));
    auto* Frame1 = addFrame(*this, "Frame1", 2880, 0, 6375, 3255,
                            QStringLiteral("Fichier lisezmoi.txt / Readme.txt file"));
    Text1 = addControl<QPlainTextEdit>(*Frame1, "Text1", 120, 240, 6135, 2895);
    Text1->setReadOnly(true);
    // A caret, so that the keyboard (and a screen reader with it) reads the text line by line.
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setFont(designFont(QStringLiteral("Courier New"), 8.25));
    Text1->setPlainText(QStringLiteral("Text1"));
    // The pictures' and the readme's words for a screen reader follow the language of the
    // moment the window opens.
    CaptionTable words;
    words.addName(Text1, {"Readme", "Lisez-moi"});
    for (const auto& [name, left, picture, pictureName, description] :
         {std::tuple{"Picture2", 0, QPixmap(folder + kClockPicture), Caption{"Clock", "Pendule"},
                     Caption{"A pendulum clock", "Une pendule"}},
          std::tuple{"Picture1", 8760, bell, Caption{"Bell", "Cloche"},
                     Caption{"A bell", "Une cloche"}}}) {
        auto* box = addControl<QLabel>(*this, name, left, 3360, 495, 735);
        setOpaque(*box, bgr(0x0000C0C0));
        box->setAlignment(Qt::AlignCenter);
        box->setPixmap(picture);
        words.addName(box, pictureName);
        words.addDescription(box, description);
    }
    words.apply(state_.settings.langue);

    setDesignSize(9270, 4095, false);
    setDefaultButton(Command1);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
}

void Form5::connectHandlers()
{
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
}

void Form5::loadSteps()
{
    CenterForm(*this);
    Label2->setText(QStringLiteral("Version ") + toQt(VersionText()));
    Text1->setPlainText(toQt(ReadTextFile(base::programFolder(), kReadmeFile)));
    // The hand lengths were taken from the design when the clock was made, before any tick.
    Timer2->start();
}

void Form5::unloadSteps() { Timer2->stop(); }

void Form5::Timer2_Timer()
{
    const base::TimeOfDay now = state_.services.clock.now();
    Label9->setText(TimeText(now));
    clock_.showTime(now);
    hands_->update();
}

void Form5::Command1_Click()
{
    hide();
    // The welcome window may have gone with Start meanwhile: showing it loads it anew.
    state_.forms.show(FormId::Form4);
    state_.forms.unload(FormId::Form5);
}

} // namespace windows
