#include "windows/quiet_section.h"

#include "engine/chime_engine.h"
#include "platform/program.h"
#include "sound/player.h"
#include "startup/settings.h"
#include "windows/fit_caption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace windows {

namespace {

// Offered when the quiet hours are switched on for the first time: a night.
constexpr int kNightFrom = 22;
constexpr int kNightTo = 7;

QComboBox* addHourList(QWidget& parent, const char* name, int left, int top)
{
    auto* list = addControl<QComboBox>(parent, name, left, top, 975, 315);
    for (int hour = 0; hour < 24; ++hour)
        list->addItem(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    return list;
}

bool validHour(int hour) { return hour >= 0 && hour <= 23; }

} // namespace

QuietSection::QuietSection(QWidget& window, startup::ProgramState& state, int topTwips)
    : state_(state)
{
    Frame2 = addControl<QGroupBox>(window, "Frame2", 120, topTwips, 7095, kHeightTwips);
    Frame2->setTitle(QStringLiteral("Calme et volume :"));
    Check4 = addControl<QCheckBox>(*Frame2, "Check4", 240, 330, 2655, 255);
    Check4->setText(QStringLiteral("Heures calmes, de"));
    Combo1 = addHourList(*Frame2, "Combo1", 3000, 300);
    Label4 = addLabel(*Frame2, "Label4", 4080, 360, 495, 255, QStringLiteral("à"),
                      Qt::AlignHCenter);
    Combo2 = addHourList(*Frame2, "Combo2", 4680, 300);
    Check5 = addControl<QCheckBox>(*Frame2, "Check5", 240, 690, 6615, 255);
    Check5->setText(QStringLiteral("Calme toute la journée le samedi et le dimanche"));
    Check6 = addControl<QCheckBox>(*Frame2, "Check6", 240, 990, 6615, 255);
    Check6->setText(QStringLiteral("Suivre le mode « Ne pas déranger » du bureau"));
    Label5 = addLabel(*Frame2, "Label5", 240, 1365, 975, 255, QStringLiteral("Volume :"));
    Slider1 = addControl<QSlider>(*Frame2, "Slider1", 1320, 1320, 3375, 315);
    Slider1->setOrientation(Qt::Horizontal);
    Slider1->setRange(0, startup::kFullVolume);
    Slider1->setSingleStep(5);
    Slider1->setPageStep(10);
    Label6 = addLabel(*Frame2, "Label6", 4800, 1365, 735, 255, QString(), Qt::AlignRight);
    Command6 = addButton(*Frame2, "Command6", 5640, 1290, 1215, 375, QStringLiteral("Ecouter"));
    Check7 = addControl<QCheckBox>(*Frame2, "Check7", 240, 1770, 6615, 255);
    Check7->setText(QStringLiteral("Afficher l'icône dans le tableau de bord"));

    onCheckClick(*Check4, [this] { quietHoursClick(); });
    QObject::connect(Slider1, &QSlider::valueChanged, Slider1, [this] { showVolume(); });
    QObject::connect(Command6, &QPushButton::clicked, Command6, [this] { listen(); });
}

void QuietSection::setCaptions(bool en)
{
    Frame2->setTitle(en ? QStringLiteral("Quiet and volume :")
                        : QStringLiteral("Calme et volume :"));
    Check4->setText(en ? QStringLiteral("Quiet hours, from") : QStringLiteral("Heures calmes, de"));
    Label4->setText(en ? QStringLiteral("to") : QStringLiteral("à"));
    Check5->setText(en ? QStringLiteral("Quiet all day on Saturdays and Sundays")
                       : QStringLiteral("Calme toute la journée le samedi et le dimanche"));
    Check6->setText(en ? QStringLiteral("Follow the desktop's \"Do Not Disturb\"")
                       : QStringLiteral("Suivre le mode « Ne pas déranger » du bureau"));
    Command6->setText(en ? QStringLiteral("Listen") : QStringLiteral("Ecouter"));
    Check7->setText(en ? QStringLiteral("Show the icon in the panel")
                       : QStringLiteral("Afficher l'icône dans le tableau de bord"));
}

void QuietSection::fitCaptions()
{
    FitCaption(*Check4, Combo1->x() - Check4->x());
    for (QWidget* caption : {static_cast<QWidget*>(Check5), static_cast<QWidget*>(Check6),
                             static_cast<QWidget*>(Check7), static_cast<QWidget*>(Label5)})
        FitCaption(*caption);
}

void QuietSection::load(const startup::Settings& s)
{
    const bool quietHours = validHour(s.calmedebut) && validHour(s.calmefin)
        && s.calmedebut != s.calmefin;
    Combo1->setCurrentIndex(quietHours ? s.calmedebut : kNightFrom);
    Combo2->setCurrentIndex(quietHours ? s.calmefin : kNightTo);
    Check4->setChecked(quietHours);
    quietHoursClick();
    Check5->setChecked(s.calmeweekend == 1);
    Check6->setChecked(s.nepasderanger != 0);
    Slider1->setValue(s.volume);
    showVolume();
    Check7->setChecked(s.icone != 0);
}

bool QuietSection::store(startup::Settings& s) const
{
    const bool quietHours = Check4->isChecked() && Combo1->currentIndex() != Combo2->currentIndex();
    s.calmedebut = static_cast<std::int16_t>(quietHours ? Combo1->currentIndex()
                                                        : startup::kNoHour);
    s.calmefin = static_cast<std::int16_t>(quietHours ? Combo2->currentIndex() : startup::kNoHour);
    s.calmeweekend = Check5->isChecked() ? 1 : 0;
    s.nepasderanger = Check6->isChecked() ? 1 : 0;
    s.volume = static_cast<std::int16_t>(Slider1->value());
    s.icone = Check7->isChecked() ? 1 : 0;
    return startup::WriteLaterSettings(s);
}

QWidget* QuietSection::first() const { return Check4; }
QWidget* QuietSection::last() const { return Check7; }

void QuietSection::quietHoursClick()
{
    Combo1->setEnabled(Check4->isChecked());
    Combo2->setEnabled(Check4->isChecked());
}

void QuietSection::showVolume() { Label6->setText(QStringLiteral("%1 %").arg(Slider1->value())); }

// The device keeps this level only until the window goes: leaving it puts back the stored one.
void QuietSection::listen()
{
    state_.services.sound.setVolume(Slider1->value());
    sound::PlayFile(state_.services.sound,
                    (platform::programFolder() / engine::kBellStroke).string());
}

} // namespace windows
