// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/quiet_section.h"

#include "base/program.h"
#include "classic/messagebox.h"
#include "desktop/gnome_shortcut.h"
#include "desktop/log.h"
#include "sound/player.h"
#include "startup/settings.h"
#include "startup/spoken_time.h"
#include "windows/fit_caption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace windows {

namespace {

// Offered when the quiet hours are switched on for the first time: a night.
constexpr int kNightFrom = 22;
// Smaller than kNightFrom because the night runs past midnight, from 22:00 to 07:00. Both
// constants serve as list indices in load, so they must stay within 0 to 23.
constexpr int kNightTo = 7;

// Items are added in order from 0, so an item's index is its hour: index 7 reads "07:00". load and
// take pass indices and hours to and fro without converting; inserting, sorting or dropping an
// item would break them.
QComboBox* addHourList(QWidget& parent, QAnyStringView name, int left, int top)
{
    auto* list = addControl<QComboBox>(parent, name, left, top, 975, 315);
    for (int hour = 0; hour < 24; ++hour)
        list->addItem(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
    return list;
}

// %1 is the stop command, which the user may copy from the line into the desktop's settings.
constexpr Caption kStopHelp{
    "To stop the clock, hold Ctrl+F11. On a desktop without global shortcuts, bind Ctrl+F11 "
    "to the command %1 in the desktop's keyboard settings.",
    "Pour arrêter l'horloge, maintenez Ctrl+F11. Sur un bureau sans raccourcis globaux, "
    "associez Ctrl+F11 à la commande %1 dans les réglages du clavier du bureau."};
constexpr Caption kGnomeButton{"Add Ctrl+F11 to GNOME", "Ajouter Ctrl+F11 à GNOME"};
// The quiet hours' box, which also names the first hour list beside it.
constexpr Caption kQuietFrom{"Quiet hours, from", "Heures calmes, de"};

// Below the frame's last control, as the frame's other margins.
constexpr int kFrameBottomMargin = 135;
// The row above ends with Command8 at 2070 + 375 = 2445 twips, which leaves 75 twips before the
// help text.
constexpr int kHelpTop = 2520;
constexpr int kButtonHeight = 375;

} // namespace

// Positions here are in twips, 15 to a pixel. Two heights are given as 0 at first, the frame's and
// Label7's, because both depend on how many lines the stop help needs once the program's path is
// in it. The later steps therefore have a fixed order: build the command, measure the help, place
// the GNOME button under it, decide whether that button shows, then size the frame.
QuietSection::QuietSection(QWidget& window, startup::ProgramState& state, int topTwips)
    : state_(state)
{
    Frame2 = addFrame(window, "Frame2", 120, topTwips, 7095, 0,
                      QStringLiteral("Calme et volume :"));
    Check4 = addCheck(*Frame2, "Check4", 240, 330, 2655, 255, QStringLiteral("Heures calmes, de"));
    Combo1 = addHourList(*Frame2, "Combo1", 3000, 300);
    Label4 = addLabel(*Frame2, "Label4", 4080, 360, 495, 255, QStringLiteral("à"),
                      Qt::AlignHCenter);
    Combo2 = addHourList(*Frame2, "Combo2", 4680, 300);
    Check5 = addCheck(*Frame2, "Check5", 240, 690, 6615, 255,
                      QStringLiteral("Calme toute la journée le samedi et le dimanche"));
    Check6 = addCheck(*Frame2, "Check6", 240, 990, 6615, 255,
                      QStringLiteral("Suivre le mode « Ne pas déranger » du bureau"));
    Label5 = addLabel(*Frame2, "Label5", 240, 1365, 975, 255, QStringLiteral("Volume :"));
    Slider1 = addControl<QSlider>(*Frame2, "Slider1", 1320, 1320, 3375, 315);
    Slider1->setOrientation(Qt::Horizontal);
    // Set before load gives the slider its value, since a slider clamps its value to the range it
    // has at that moment.
    Slider1->setRange(0, startup::kFullVolume);
    Slider1->setSingleStep(5);
    Slider1->setPageStep(10);
    LinkCaption(*Label5, *Slider1);
    Label6 = addLabel(*Frame2, "Label6", 4800, 1365, 735, 255, QString(), Qt::AlignRight);
    Command6 = addButton(*Frame2, "Command6", 5640, 1290, 1215, 375, QStringLiteral("Ecouter"));
    Check7 = addCheck(*Frame2, "Check7", 240, 1770, 6615, 255,
                      QStringLiteral("Afficher l'icône dans le tableau de bord"));
    Check8 = addCheck(*Frame2, "Check8", 240, 2130, 5295, 255, QStringLiteral("Annoncer l'heure"));
    Command8 = addButton(*Frame2, "Command8", 5640, 2070, 1215, 375, QStringLiteral("Ecouter"));

    // Kept as a member because the same command is shown in the help text, re-inserted at a change
    // of language, and handed to GNOME by addToGnome. It has to be set before the measuring loop
    // below.
    stopCommand_ = desktop::CommandLine(
        {(base::programFolder() / base::programFileName()).string(), "/STOP"});
    Label7 = addLabel(*Frame2, "Label7", 240, kHelpTop, 6615, 0, QString());
    Label7->setTextFormat(Qt::PlainText); // a path is never read as markup
    Label7->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the longer of the two languages, however long the program's path.
    int helpHeight = 0;
    // Measures the help in both languages with the real command filled in and keeps the greater
    // height. A later change of language then needs no new layout: the button below and the frame
    // can stay where they are.
    for (const char* text : {kStopHelp.english, kStopHelp.french}) {
        Label7->setText(QString::fromUtf8(text).arg(toQt(stopCommand_)));
        helpHeight = std::max(helpHeight, Label7->heightForWidth(Label7->width()));
    }
    Label7->setText(QString::fromUtf8(kStopHelp.french).arg(toQt(stopCommand_)));
    Label7->resize(Label7->width(), helpHeight);
    // helpHeight is in pixels, so it is turned back into twips before the 90 twip gap is added. A
    // help text 40 pixels high puts the button at 2520 + 600 + 90 = 3210.
    Command7 = addButton(*Frame2, "Command7", 240, kHelpTop + helpHeight * 15 + 90, 3015,
                         kButtonHeight, QString::fromUtf8(kGnomeButton.french));
    // Must come before the frame is sized: heightTwips asks whether this button is visible to
    // choose the control it measures from.
    Command7->setVisible(desktop::GnomeShortcutsOffered());
    Frame2->resize(Frame2->width(), twips(heightTwips()));
}

// The section is not a QObject, so the connections made here with QObject::connect take the
// control itself as their context and end with it. The lambdas hold this, so the section must
// outlive any signal its controls can still send.
void QuietSection::connectHandlers()
{
    onCheckClick(*Check4, [this] { quietHoursClick(); });
    QObject::connect(Slider1, &QSlider::valueChanged, Slider1, [this] { showVolume(); });
    QObject::connect(Command6, &QPushButton::clicked, Command6, [this] { listen(); });
    QObject::connect(Command7, &QPushButton::clicked, Command7, [this] { addToGnome(); });
    QObject::connect(Command8, &QPushButton::clicked, Command8, [this] { sayTime(); });
}

int QuietSection::heightTwips() const
{
    // isVisibleTo tells whether the button would show once the frame does. isVisible would be
    // false as long as the window is not on screen, as in the constructor, and the button would be
    // left out of the height.
    const QWidget* last = Command7->isVisibleTo(Frame2) ? static_cast<QWidget*>(Command7) : Label7;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A help label at 168
    // pixels and 40 high has its bottom at 207, which gives 208 * 15 + 135 = 3255 twips.
    return (last->geometry().bottom() + 1) * 15 + kFrameBottomMargin;
}

void QuietSection::addCaptions(CaptionTable& captions)
{
    captions.add([this](const QString& text) { Frame2->setTitle(text); },
                 {"Quiet and volume :", "Calme et volume :"});
    captions.add(Check4, kQuietFrom);
    captions.addListCaption(Combo1, kQuietFrom);
    constexpr Caption kTo{"to", "à"};
    captions.add(Label4, kTo);
    captions.addListCaption(Combo2, kTo);
    captions.add(Check5,
                 {"Quiet all day on Saturdays and Sundays",
                  "Calme toute la journée le samedi et le dimanche"});
    captions.add(Check6,
                 {"Follow the desktop's \"Do Not Disturb\"",
                  "Suivre le mode « Ne pas déranger » du bureau"});
    captions.add(Command6, {"Listen", "Ecouter"});
    captions.add(Check7,
                 {"Show the icon in the panel", "Afficher l'icône dans le tableau de bord"});
    captions.add(Check8, {"Speak the time", "Annoncer l'heure"});
    captions.add(Command8, {"Listen", "Ecouter"});
    // The caption holds a %1, so it goes through a function that fills in the command each time
    // the text is set; added directly, the label would show the bare %1.
    captions.add([this](const QString& text) { Label7->setText(text.arg(toQt(stopCommand_))); },
                 kStopHelp);
    captions.add(Command7, kGnomeButton);
}

void QuietSection::fitCaptions()
{
    // The room runs from the box's left edge to the list's, less the focus ring: 200 - 16 = 184
    // pixels before the ring is taken off. FitCaption measures the text of the moment, so this has
    // to run after the captions are set, and again when they change.
    FitCaption(*Check4, Combo1->x() - kFocusRingOutside - Check4->x());
    // The casts give the braced list a single element type, without which the loop does not
    // compile. These captions have no close neighbour to keep clear of and are fitted to their own
    // width.
    for (QWidget* caption : {static_cast<QWidget*>(Check5), static_cast<QWidget*>(Check6),
                             static_cast<QWidget*>(Check7), static_cast<QWidget*>(Label5)})
        FitCaption(*caption);
    FitCaption(*Check8, Command8->x() - kFocusRingOutside - Check8->x());
}

// With no quiet hours set, the lists still get the offered night while the box stays unticked, so
// ticking it starts from 22:00 to 07:00 rather than from an unusable hour.
void QuietSection::load(const startup::Settings& s)
{
    const bool quietHours = startup::QuietHoursSet(s);
    Combo1->setCurrentIndex(quietHours ? s.calmedebut : kNightFrom);
    Combo2->setCurrentIndex(quietHours ? s.calmefin : kNightTo);
    Check4->setChecked(quietHours);
    // Called directly because setting a box to the state it already has signals nothing: with
    // quiet hours off, the lists would otherwise stay enabled.
    quietHoursClick();
    Check5->setChecked(s.calmeweekend == 1);
    // Weekends and the spoken time count as on at exactly 1, the desktop's mode and the panel icon
    // at any value but 0. take writes back plain 0 or 1, so a stored -1 for the icon becomes 1.
    Check6->setChecked(s.nepasderanger != 0);
    Slider1->setValue(s.volume);
    // A stored volume equal to the slider's present value, such as 0 on a new slider, sends no
    // valueChanged, and Label6 would stay empty without this call.
    showVolume();
    Check7->setChecked(s.icone != 0);
    Check8->setChecked(s.annonce == 1);
}

void QuietSection::take(startup::Settings& s) const
{
    // Equal hours count as no quiet hours, even with the box ticked: 22:00 to 22:00 stores kNoHour
    // in both fields. The two fields are set or cleared together.
    const bool quietHours = Check4->isChecked() && Combo1->currentIndex() != Combo2->currentIndex();
    s.calmedebut = static_cast<std::int16_t>(quietHours ? Combo1->currentIndex()
                                                        : startup::kNoHour);
    s.calmefin = static_cast<std::int16_t>(quietHours ? Combo2->currentIndex() : startup::kNoHour);
    s.calmeweekend = Check5->isChecked() ? 1 : 0;
    s.nepasderanger = Check6->isChecked() ? 1 : 0;
    s.volume = static_cast<std::int16_t>(Slider1->value());
    s.icone = Check7->isChecked() ? 1 : 0;
    s.annonce = Check8->isChecked() ? 1 : 0;
}

QWidget* QuietSection::first() const { return Check4; }
QWidget* QuietSection::last() const
{
    // Falls back to Command8, where heightTwips falls back to Label7: the help label lies lower,
    // but its text is selectable by mouse alone and it is no Tab stop.
    return Command7->isVisibleTo(Frame2) ? static_cast<QWidget*>(Command7) : Command8;
}

// Disabling a list keeps its selection, so unticking and ticking the box again brings the same
// hours back. take ignores them while the box is unticked.
void QuietSection::quietHoursClick()
{
    Combo1->setEnabled(Check4->isChecked());
    Combo2->setEnabled(Check4->isChecked());
}

void QuietSection::showVolume() { Label6->setText(QStringLiteral("%1 %").arg(Slider1->value())); }

// The device keeps this level only until the window goes: leaving it puts back the stored one.
void QuietSection::listen()
{
    // Takes the slider's level, not the stored one, so a volume can be heard before OK. It is set
    // ahead of playing so that the stroke starts at that level.
    state_.services.sound.setVolume(Slider1->value());
    sound::PlayFile(state_.services.sound, (base::programFolder() / sound::kBellStroke).string());
}

// The time said as the clock would say it now, in the window's language, at the chosen volume
// (kept as the bell's trial keeps it).
void QuietSection::sayTime()
{
    state_.services.sound.setVolume(Slider1->value());
    const base::TimeOfDay now = state_.services.clock.now();
    // One voice serves both for wording the time and for speaking it, so the words and the
    // pronunciation stay in the same language.
    const classic::Voice voice = startup::VoiceOf(state_.settings.langue);
    state_.services.sound.speak(startup::SpokenTime(now.hour, now.minute, voice), voice);
}

// Changes the user's desktop settings: only once the user has read what will be added and said
// yes, and the outcome is told either way.
void QuietSection::addToGnome()
{
    const std::int16_t langue = state_.settings.langue;
    classic::MessageBox& box = state_.services.messageBox;
    // The same entry is used to look for a conflict and to add the shortcut, so the keys checked
    // are the keys written.
    const desktop::GnomeShortcut stop{"Stop Horlobronzix", stopCommand_, "<Control>F11"};
    // A name returned here means the keys already run something else. The user is told which,
    // given the command to bind by hand, and nothing is written.
    if (const std::string holder = desktop::GnomeShortcutHolding(stop); !holder.empty()) {
        constexpr Caption kKeysTaken{
            "In GNOME's keyboard settings, Ctrl+F11 already runs \"",
            "Dans les réglages du clavier de GNOME, Ctrl+F11 lance déjà « "};
        constexpr Caption kFreeThem{
            "\". Free those keys there first, or bind other keys there to the command: ",
            " ». Libérez d'abord ces touches, ou associez d'autres touches à la commande : "};
        const std::string told = std::string(kKeysTaken.in(langue)) + holder + kFreeThem.in(langue)
            + stopCommand_;
        box.show(told, classic::MB_OK | classic::MB_ICONEXCLAMATION, "");
        return;
    }
    constexpr Caption kQuestion{"Add this shortcut to GNOME's keyboard settings?\n\n"
                                "Name: Stop Horlobronzix\nKeys: Ctrl+F11\nCommand: ",
                                "Ajouter ce raccourci aux réglages du clavier de GNOME ?\n\n"
                                "Nom : Stop Horlobronzix\nTouches : Ctrl+F11\nCommande : "};
    const std::string question = std::string(kQuestion.in(langue)) + stopCommand_;
    // Any answer but Yes ends here, before the desktop's settings are touched.
    if (box.show(question, classic::MB_YESNO | classic::MB_ICONQUESTION, "") != classic::IDYES)
        return;
    const desktop::GnomeShortcutResult result = desktop::AddGnomeShortcut(stop);
    qCDebug(logKeys) << "GNOME shortcut for" << stopCommand_.c_str() << "result"
                     << static_cast<int>(result);
    // Updated counts as success like Added; every other result is told as a failure.
    if (result == desktop::GnomeShortcutResult::Added
        || result == desktop::GnomeShortcutResult::Updated) {
        constexpr Caption kDone{
            "Done: in GNOME, Ctrl+F11 now asks Horlobronzix to stop.",
            "C'est fait : dans GNOME, Ctrl+F11 demande maintenant l'arrêt de Horlobronzix."};
        box.show(kDone.in(langue), classic::MB_OK | classic::MB_ICONINFORMATION, "");
    } else {
        constexpr Caption kFailed{
            "Error: GNOME's keyboard settings could not be changed; the shortcut was not added.",
            "Erreur : les réglages du clavier de GNOME n'ont pas pu être modifiés ; le raccourci "
            "n'a pas été ajouté."};
        box.show(kFailed.in(langue), classic::MB_OK | classic::MB_ICONERROR, "");
    }
}

} // namespace windows
