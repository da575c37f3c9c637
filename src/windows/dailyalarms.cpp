// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/dailyalarms.h"

#include "desktop/announcement.h"

#include "startup/numbers.h"
#include "windows/fit_caption.h"
#include "windows/shape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace windows {

using namespace dailyalarms;

namespace {

// Control arrays keep their design name with the element's index: "HFeld(2)".
QByteArray element(const char* name, int i)
{
    return QByteArray(name) + '(' + QByteArray::number(i) + ')';
}

constexpr int kAffichWidth = 1935;
constexpr int kActifWidth = 1695;
constexpr int kSoundFieldLeft = 3360;

// A time field takes two typed characters. The limit holds back typing only: a longer value
// from a hand-edited file shows whole, so that the frame never claims an hour it does not hold
// and Modify refuses it instead of saving its first two digits.
constexpr int kTypedTimeLength = 2;

QLineEdit* addTimeField(QWidget& frame, QAnyStringView name, int left)
{
    auto* field = addControl<QLineEdit>(frame, name, left, 480, 375, 375);
    field->setMaxLength(kTypedTimeLength);
    QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& text) {
        field->setMaxLength(std::max(kTypedTimeLength, static_cast<int>(text.size())));
    });
    return field;
}

// Switching to another window or opening a menu neither enters nor leaves a field.
bool entersOrLeaves(const QFocusEvent& event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

void showWhole(QLineEdit& field, const QString& text)
{
    field.setMaxLength(std::max(kTypedTimeLength, static_cast<int>(text.size())));
    field.setText(text);
}

const char* const kDeleteQuestion = "Supprimer l'alarme / Delete the alarm ?";

// What a screen reader calls the controls that have no caption of their own; %1 is the alarm.
constexpr Caption kNameField{"Alarm %1: name", "Alarme %1 : nom"};
// The captions beside the other fields are symbols ("H      M", "Snd :") and hold no alarm
// number: the fields are named in full instead of by them.
constexpr Caption kHourField{"Alarm %1, hour", "Alarme %1, heure"};
constexpr Caption kMinuteField{"Alarm %1, minute", "Alarme %1, minute"};
constexpr Caption kSoundField{"Alarm %1, sound", "Alarme %1, son"};
constexpr Caption kAlarmsShown{"Alarms %1 to %2 shown", "Alarmes %1 à %2 affichées"};

constexpr Caption kActifAlarme{"Active alarme", "Alarme active"};
// The help line after a save of an alarm whose box is not ticked; %1 is the box's caption.
constexpr Caption kSavedInactive{"Saved: this alarm will not ring until \"%1\" is ticked",
                                 "Enregistrée : cette alarme ne sonnera pas tant que « %1 » "
                                 "n'est pas cochée"};

} // namespace

Form6::Form6(startup::ProgramState& state) : FormWindow(state, startup::FormId::Form6)
{
    buildControls();
    buildCaptions();
    connectHandlers();
    loadSteps();
}

Form6::~Form6() = default;

void Form6::buildControls()
{
    Label3 = addLabel(*this, "Label3", 0, 0, 2415, 495, QStringLiteral("Horlobronzix"));
    setOpaque(*Label3, bgr(0x00C0FFFF));
    Label3->setFont(designFont(QStringLiteral("Arial"), 21.75, false, true, true));
    FitCaption(*Label3);

    Label2 = addLabel(*this, "Label2", 0, 480, 2415, 255, {}, Qt::AlignHCenter);
    setOpaque(*Label2, bgr(0x0000FFFF));

    Label1 = addLabel(*this, "Label1", 2400, 0, 4575, 735, {}, Qt::AlignHCenter);
    setOpaque(*Label1, bgr(0x00FF0000));
    setTextColour(*Label1, bgr(0x00FFFFFF));
    Label1->setFont(designFont(QStringLiteral("Arial"), 18, true));

    // Created after Label1 so that it is drawn over that label's lower edge.
    Combo1 = addControl<QComboBox>(*this, "Combo1", 2520, 480, 4335, 315);
    Command3 = addButton(*this, "Command3", 7080, 0, 735, 735, {});

    // Beneath the frames, which are created after it.
    addControl<Shape>(*this, "Shape1", 0, 840, 7575, 4575, bgr(0x000000FF), std::nullopt, 2);

    VScroll1 = addControl<QScrollBar>(*this, "VScroll1", 7560, 840, 255, 4575);
    VScroll1->setOrientation(Qt::Vertical);
    VScroll1->setRange(0, 16);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    // A drag refreshes the frames once, where it ends.
    VScroll1->setTracking(false);
    // The keyboard's way to the alarms the frames do not show: Tab reaches it and the arrow,
    // Page and Home/End keys move it.
    VScroll1->setFocusPolicy(Qt::StrongFocus);

    for (int i = 0; i < kFrameCount; ++i)
        buildFrame(i);

    HelpField = addLabel(*this, "HelpField", 0, 5520, 7815, 255, QStringLiteral("---"));

    Contex = std::make_unique<SoundFieldMenu>(
        *this, state_, startup::SoundRequesterWindow::DailyAlarms, [this] {
            const int slot = state_.SoundSlot;
            return slot >= 0 && slot < kFrameCount ? fieldBytes(*frames_[slot].SonAlarme)
                                                   : std::string();
        });
    setDesignClientSize(7875, 5775);
}

void Form6::buildFrame(int i)
{
    static constexpr int kTops[kFrameCount] = {960, 2040, 3120, 4200};
    Frame& f = frames_[i];
    f.frame = addFrame(*this, element("Frame1", i), 120, kTops[i], 7335,
                       i == kFrameCount - 1 ? 1095 : 975, {});
    QWidget& frame = *f.frame;

    // Beneath the time fields, whose top edge it touches.
    f.Label4 = addLabel(frame, element("Label4", i), 120, 240, 735, 255,
                        QStringLiteral("H      M"));
    setOpaque(*f.Label4, bgr(0x00C0C000));

    f.NomAlarme = addControl<QLineEdit>(frame, element("NomAlarme", i), 960, 0, 6255, 285);
    f.HFeld = addTimeField(frame, element("HFeld", i), 120);
    f.HFeld->setMouseTracking(true);
    f.MFeld = addTimeField(frame, element("MFeld", i), 480);

    // A check box fills its background with the button colour; the frame colour goes to the
    // window colour, as for every other control.
    f.Affich = addCheck(frame, element("Affich", i), 960, 360, kAffichWidth, 255, {});
    f.Affich->setBackgroundRole(QPalette::Window);
    f.ActifAlarme = addCheck(frame, element("ActifAlarme", i), 960, 600, kActifWidth, 255, {});
    f.ActifAlarme->setBackgroundRole(QPalette::Window);

    // Over the message box's right end, which a long caption may widen; under the sound field.
    f.Label5 = addLabel(frame, element("Label5", i), 2760, 480, 615, 255, {}, Qt::AlignRight);

    f.SonAlarme = addControl<QLineEdit>(frame, element("SonAlarme", i), kSoundFieldLeft, 480, 2775,
                                        285);
    f.SonAlarme->setReadOnly(true);

    f.Command1 = addButton(frame, element("Command1", i), 6360, 360, 855, 255, {});
    f.Command2 = addButton(frame, element("Command2", i), 6360, 600, 855, 255, {});
}

void Form6::buildCaptions()
{
    captions_.add([this](const QString& title) { setWindowTitle(title); },
                  {"Daily alarms", "Alarmes quotidiennes"});
    captions_.add(Label2, {"A freeware of Ostrel Vandrecke", "Un freeware de Ostrel Vandrecke"});
    captions_.add(Label1, {"Daily alarms", "Alarmes quotidiennes"});
    captions_.add(Command3, {"Close", "Fermer"});
    captions_.addListCaption(Combo1, {"Named alarms", "Alarmes nommées"});
    for (Frame& f : frames_) {
        captions_.add(f.Affich, {"Display a message-box", "Afficher un message"});
        captions_.add(f.ActifAlarme, kActifAlarme);
        captions_.add(f.Label5, {"Snd :", "Son :"});
        captions_.add(f.Command1, {"Modify", "Modifier"});
        captions_.add(f.Command2, {"Restore", "Restaurer"});
    }
    // The window was designed with the French texts; only its title waits for a language.
    captions_.apply(kLangueFrench);
    setWindowTitle(QStringLiteral("Form6"));
    fitCaptions();
}

void Form6::connectHandlers()
{
    connect(Combo1, &QComboBox::activated, this, [this](int index) { Combo1_Click(index); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { RefreshFrames(); });
    for (int i = 0; i < kFrameCount; ++i) {
        const Frame& f = frames_[i];
        // Filled by the window or typed: either way the help line explains the field.
        connect(f.NomAlarme, &QLineEdit::textChanged, this,
                [this] { showHelp(NameHelp(state_.settings.langue)); });
        for (QLineEdit* field : {f.HFeld, f.MFeld, f.SonAlarme})
            field->installEventFilter(this);
        FollowSoundField(*f.SonAlarme, state_);
        connect(f.Command1, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        connect(f.Command2, &QPushButton::clicked, this, [this, i] { Restauration(i + 1); });
    }
}

void Form6::loadSteps()
{
    MettreEnLangue();
    VScroll1->setMaximum(kScrollMaximum);
    CenterForm(*this);
    RefreshFrames();
    FillAlarmList();
}

void Form6::fitCaptions()
{
    FitCaption(*Label2);
    for (Frame& f : frames_) {
        GrowToCaption(*f.Affich, twips(kAffichWidth));
        GrowToCaption(*f.ActifAlarme, twips(kActifWidth));
        // "Snd :" stands between the message box's caption and the sound field, clear of both:
        // the field gives up on its left what room they need, its right edge kept.
        constexpr int kGap = 4;
        const int snd = f.Label5->sizeHint().width();
        const int right = f.SonAlarme->geometry().right();
        const int left = std::max(twips(kSoundFieldLeft),
                                  f.Affich->x() + f.Affich->sizeHint().width() + kGap + snd + kGap);
        f.SonAlarme->setGeometry(left, f.SonAlarme->y(), right - left + 1, f.SonAlarme->height());
        f.Label5->setGeometry(left - kGap - snd, f.Label5->y(), snd, f.Label5->height());
    }
}

void Form6::MettreEnLangue()
{
    if (captions_.apply(state_.settings.langue))
        fitCaptions();
    // The hint a mouse user reads on hovering, for whoever reaches the field by the keyboard.
    for (Frame& f : frames_) {
        f.HFeld->setAccessibleDescription(toQt(HourHelp(state_.settings.langue)));
        MarkSoundField(*f.SonAlarme, state_.settings.langue);
    }
}

void Form6::Restauration(int lequel)
{
    const int f = lequel - 1;
    const int k = frameAlarms_.at(f);
    const startup::Alarm& alarm = state_.alarms[k];
    Frame& frame = frames_[f];
    setFieldBytes(*frame.NomAlarme, alarm.nom);
    showWhole(*frame.HFeld, QString::number(alarm.heure));
    showWhole(*frame.MFeld, QString::number(alarm.minute));
    frame.Affich->setChecked(alarm.message == startup::kTrue);
    frame.ActifAlarme->setChecked(alarm.actif == startup::kTrue);
    setFieldBytes(*frame.SonAlarme, alarm.son);
    frame.frame->setTitle(QStringLiteral("#%1").arg(k));
    for (const auto& [field, name] : {std::pair<QLineEdit*, Caption>{frame.NomAlarme, kNameField},
                                      {frame.HFeld, kHourField},
                                      {frame.MFeld, kMinuteField},
                                      {frame.SonAlarme, kSoundField}})
        NameControl(*field, QString::fromUtf8(name.in(state_.settings.langue)).arg(k));
    const QColor colour = bgr(AlarmColour(k));
    for (QWidget* w : {static_cast<QWidget*>(frame.frame), static_cast<QWidget*>(frame.Affich),
                       static_cast<QWidget*>(frame.ActifAlarme)})
        setOpaque(*w, colour);
}

void Form6::RefreshFrames()
{
    for (int i = 0; i < kFrameCount; ++i)
        frameAlarms_[i] = FrameAlarm(VScroll1->value(), i);
    for (int lequel = 1; lequel <= kFrameCount; ++lequel)
        Restauration(lequel);
    NameControl(*VScroll1,
                QString::fromUtf8(kAlarmsShown.in(state_.settings.langue))
                    .arg(frameAlarms_.front())
                    .arg(frameAlarms_.back()));
}

void Form6::FillAlarmList()
{
    Combo1->clear();
    for (const std::string& item : AlarmListItems(state_.alarms))
        Combo1->addItem(toQt(item), QByteArray::fromStdString(item));
    Combo1->setCurrentIndex(-1);
}

void Form6::Combo1_Click(int index)
{
    const std::optional<int> value = ScrollValueForItem(
        state_.alarms, Combo1->itemData(index).toByteArray().toStdString());
    // The scroll bar refreshes the frames only when its value really changes, so a choice
    // already in view keeps every unsaved edit.
    if (value)
        VScroll1->setValue(*value);
}

void Form6::Command1_Click(int i)
{
    const int k = frameAlarms_[i];
    Frame& f = frames_[i];
    classic::MessageBox& box = state_.services.messageBox;
    const bool deleting = DecideModify(fieldBytes(*f.NomAlarme), state_.alarms[k])
        == ModifyAction::Delete;
    if (deleting) {
        const int answer = box.show(
            kDeleteQuestion, classic::MB_YESNO | classic::MB_ICONQUESTION | classic::MB_SYSTEMMODAL,
            "Horlobronzix");
        if (answer != classic::IDYES) {
            Restauration(i + 1);
            return;
        }
        f.MFeld->setText(QStringLiteral("0"));
        f.HFeld->setText(QStringLiteral("0"));
        f.Affich->setChecked(false);
        f.ActifAlarme->setChecked(false);
        f.SonAlarme->clear();
    } else if (const std::optional<AlarmField> refused = SaveRefusedFor(
                   fieldBytes(*f.NomAlarme), fromQt(f.HFeld->text()), fromQt(f.MFeld->text()),
                   fieldBytes(*f.SonAlarme))) {
        refuse("ERROR !!", k, *refused);
        return;
    }

    startup::Alarm alarm;
    alarm.nom = fieldBytes(*f.NomAlarme);
    alarm.heure = startup::ReadNumber(fromQt(f.HFeld->text()));
    alarm.minute = startup::ReadNumber(fromQt(f.MFeld->text()));
    alarm.son = fieldBytes(*f.SonAlarme);
    alarm.message = f.Affich->isChecked() ? startup::kTrue : startup::kFalse;
    alarm.actif = f.ActifAlarme->isChecked() ? startup::kTrue : startup::kFalse;
    // A failed save leaves the table as it was and the frame as the user left it, to try again.
    if (!startup::SaveAlarm(state_.alarms, k, alarm)) {
        ReportFailedSave(state_);
        return;
    }
    RefreshFrames();
    FillAlarmList();
    // Listed like any other, an alarm saved without its Active box would never ring unnoticed.
    if (const std::int16_t langue = state_.settings.langue;
        !deleting && state_.alarms[k].actif != startup::kTrue)
        HelpField->setText(QString::fromUtf8(kSavedInactive.in(langue))
                               .arg(QString::fromUtf8(kActifAlarme.in(langue))));
}

void Form6::Command3_Click()
{
    state_.forms.show(startup::FormId::Form4);
    state_.forms.unload(startup::FormId::Form6);
}

void Form6::setSoundField(std::int16_t slot, const std::string& sound)
{
    if (slot >= 0 && slot < kFrameCount)
        setFieldBytes(*frames_[slot].SonAlarme, sound);
}

void Form6::showHelp(const std::string& text) { HelpField->setText(toQt(text)); }

void Form6::checkLeftField(QLineEdit* field, AlarmField which)
{
    const bool hour = which == AlarmField::Hour;
    if (!BeyondOnLeaving(fromQt(field->text()), hour ? kLatestHour : kLatestMinute))
        return;
    const int i = frameOf(field, hour ? &Frame::HFeld : &Frame::MFeld);
    refuse("ERROR !", frameAlarms_[i], which);
    field->setFocus(Qt::OtherFocusReason);
}

void Form6::refuse(const std::string& boxText, int alarm, AlarmField field)
{
    const std::string why = RefusalHelp(state_.settings.langue, alarm, field);
    showHelp(why);
    if (!why.empty())
        desktop::Announcement(*this).say(toQt(why), QString());
    // An empty title carries the application's.
    state_.services.messageBox.show(boxText, classic::MB_OK, "");
}

int Form6::frameOf(QObject* control, QLineEdit* Frame::*member) const
{
    for (int i = 0; i < kFrameCount; ++i)
        if (frames_[i].*member == control)
            return i;
    return -1;
}

bool Form6::eventFilter(QObject* watched, QEvent* event)
{
    if (const int i = frameOf(watched, &Frame::SonAlarme); i >= 0 && AsksForSoundMenu(*event)) {
        Contex->popUpBelow(static_cast<std::int16_t>(i), *frames_[i].SonAlarme,
                           frames_[i].SonAlarme->text());
        return true;
    }
    const bool hour = frameOf(watched, &Frame::HFeld) >= 0;
    const bool minute = frameOf(watched, &Frame::MFeld) >= 0;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (hour) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Focus moves and editing keys are not characters; everything typed is.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab
                || key->key() == Qt::Key_Delete)
                return false;
            // Selecting and copying type nothing; pasting would, and stays refused.
            for (QKeySequence::StandardKey editing :
                 {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Undo})
                if (key->matches(editing))
                    return false;
            for (char32_t c : key->text().toUcs4())
                if (!HourKeyAccepted(c)) {
                    // A refused key says why instead of vanishing.
                    showHelp(HourHelp(state_.settings.langue));
                    return true;
                }
        }
        break;
    case QEvent::MouseMove:
    case QEvent::FocusIn: {
        // Sent back to a refused field, or back in the window from the box, the help line
        // keeps saying why the field was refused.
        const auto* focus = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)
                                                             : nullptr;
        const bool sentBack = focus
            && (focus->reason() == Qt::OtherFocusReason
                || focus->reason() == Qt::ActiveWindowFocusReason);
        if (hour && !sentBack)
            showHelp(HourHelp(state_.settings.langue));
        break;
    }
    case QEvent::FocusOut:
        if (hour || minute) {
            // The check waits for the event that moved the focus to finish, so a button
            // pressed to leave the field is not left half-clicked under the message box.
            if (entersOrLeaves(*static_cast<QFocusEvent*>(event))) {
                auto* field = static_cast<QLineEdit*>(watched);
                const AlarmField which = hour ? AlarmField::Hour : AlarmField::Minute;
                QMetaObject::invokeMethod(
                    this, [this, field, which] { checkLeftField(field, which); },
                    Qt::QueuedConnection);
            }
        }
        break;
    case QEvent::MouseButtonRelease: {
        const int i = frameOf(watched, &Frame::SonAlarme);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (i >= 0 && mouse->button() == Qt::LeftButton
            && frames_[i].SonAlarme->rect().contains(mouse->position().toPoint()))
            Contex->popUpFor(static_cast<std::int16_t>(i), frames_[i].SonAlarme->text());
        break;
    }
    default: break;
    }
    if (hour || minute)
        followEntry(*static_cast<QLineEdit*>(watched), *event);
    return FormWindow::eventFilter(watched, event);
}

// Tab selects a field's content, so typing replaces it; a click or the focus given back by
// the program would keep the "0" a field shows in front of what is typed.
void Form6::followEntry(QLineEdit& field, const QEvent& event)
{
    switch (event.type()) {
    case QEvent::FocusIn:
        if (const auto& focus = static_cast<const QFocusEvent&>(event); entersOrLeaves(focus)) {
            enteredTimeField_ = &field;
            enteredByClick_ = focus.reason() == Qt::MouseFocusReason;
        }
        break;
    case QEvent::FocusOut:
        if (entersOrLeaves(static_cast<const QFocusEvent&>(event)))
            enteredTimeField_ = nullptr;
        break;
    case QEvent::MouseButtonPress:
        // A click into a field already entered places the cursor, to edit what is there.
        if (&field == enteredTimeField_ && !enteredByClick_)
            enteredTimeField_ = nullptr;
        break;
    case QEvent::MouseButtonRelease:
        // The entering click selects the content, unless it dragged over a part of it.
        if (&field == enteredTimeField_ && enteredByClick_) {
            enteredTimeField_ = nullptr;
            if (!field.hasSelectedText())
                field.selectAll();
        }
        break;
    case QEvent::KeyPress:
        if (&field == enteredTimeField_) {
            enteredTimeField_ = nullptr;
            // An arrow or Backspace first edits what is there; a character replaces it.
            const QString text = static_cast<const QKeyEvent&>(event).text();
            if (!text.isEmpty() && text.at(0).isPrint())
                field.selectAll();
        }
        break;
    default: break;
    }
}

} // namespace windows
