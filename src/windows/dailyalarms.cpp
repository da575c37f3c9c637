#include "windows/dailyalarms.h"

#include "startup/numbers.h"
#include "startup/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace windows
{

using namespace dailyalarms;

namespace
{

// An unfilled rectangle drawn beneath the controls, its border inside its bounds.
class OutlineShape final : public QWidget
{
public:
    OutlineShape(QWidget* parent, QColor border, int borderWidth)
        : QWidget(parent)
        , border_(border)
        , width_(borderWidth)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::NoPen);
        p.setBrush(border_);
        const QRect r = rect();
        p.drawRect(r.left(), r.top(), r.width(), width_);
        p.drawRect(r.left(), r.bottom() - width_ + 1, r.width(), width_);
        p.drawRect(r.left(), r.top(), width_, r.height());
        p.drawRect(r.right() - width_ + 1, r.top(), width_, r.height());
    }

private:
    QColor border_;
    int width_;
};

// Control arrays keep their design name with the element's index: "HFeld(2)".
QString element(const char* name, int i)
{
    return QStringLiteral("%1(%2)").arg(name).arg(i);
}

// A control's back colour: the role it fills its background with (a check box fills with the
// button colour, a label or frame with the window colour).
void setBackColour(QWidget* widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

const QString kDeleteQuestion = QStringLiteral("Supprimer l'alarme / Delete the alarm ?");

} // namespace

struct Form6Captions {
    const char* window;
    const char* Label2;
    const char* Label1;
    const char* Command3;
    const char* Affich;
    const char* ActifAlarme;
    const char* Label5;
    const char* Command1;
    const char* Command2;
};

namespace
{

constexpr Form6Captions kFrench { "Alarmes quotidiennes", "Un freeware de Ostrel Vandrecke",
    "Alarmes quotidiennes", "Fermer", "Afficher un message", "Alarme active", "Son :", "Modifier",
    "Restaurer" };
constexpr Form6Captions kEnglish { "Daily alarms", "A freeware of Ostrel Vandrecke", "Daily alarms",
    "Close", "Display a message-box", "Active alarme", "Snd :", "Modify", "Restore" };

// The window was designed with the French texts; only its caption waits for a language.
constexpr Form6Captions designCaptions()
{
    Form6Captions c = kFrench;
    c.window = "Form6";
    return c;
}

} // namespace

Form6::Form6(startup::ProgramState& state)
    : FormWindow(state, startup::FormId::Form6)
{
    setObjectName("Form6");
    // The design gives the client area; the frame is the window manager's.
    setFixedSize(twips(7875), twips(5775));
    setWindowFlags(
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label3_ = makeLabel(this, "Label3", "Horlobronzix", twipsRect(0, 0, 2415, 495));
    setBackColour(Label3_, bgr(0x00C0FFFF));
    Label3_->setFont(designFont("Arial", 21.75, false, true, true));

    Label2_ = makeLabel(this, "Label2", {}, twipsRect(0, 480, 2415, 255));
    setBackColour(Label2_, bgr(0x0000FFFF));
    Label2_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label1_ = makeLabel(this, "Label1", {}, twipsRect(2400, 0, 4575, 735));
    setBackColour(Label1_, bgr(0x00FF0000));
    {
        QPalette p = Label1_->palette();
        p.setColor(QPalette::WindowText, bgr(0x00FFFFFF));
        Label1_->setPalette(p);
    }
    Label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1_->setFont(designFont("Arial", 18, true));

    // Created after Label1 so that it is drawn over that label's lower edge.
    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName("Combo1");
    Combo1_->setGeometry(twipsRect(2520, 480, 4335, 315));
    connect(Combo1_, &QComboBox::activated, this, &Form6::Combo1_Click);

    Command3_ = new QPushButton(this);
    Command3_->setObjectName("Command3");
    Command3_->setGeometry(twipsRect(7080, 0, 735, 735));
    connect(Command3_, &QPushButton::clicked, this, &Form6::Command3_Click);

    // Beneath the frames, which are created after it.
    auto* shape = new OutlineShape(this, bgr(0x000000FF), 2);
    shape->setObjectName("Shape1");
    shape->setGeometry(twipsRect(0, 840, 7575, 4575));

    VScroll1_ = new QScrollBar(Qt::Vertical, this);
    VScroll1_->setObjectName("VScroll1");
    VScroll1_->setGeometry(twipsRect(7560, 840, 255, 4575));
    VScroll1_->setRange(0, 16);
    VScroll1_->setSingleStep(1);
    VScroll1_->setPageStep(1);
    // A drag refreshes the frames once, where it ends.
    VScroll1_->setTracking(false);
    connect(VScroll1_, &QScrollBar::valueChanged, this, &Form6::RefreshFrames);

    for (int i = 0; i < kFrameCount; ++i)
        buildFrame(i);

    HelpField_ = makeLabel(this, "HelpField", "---", twipsRect(0, 5520, 7815, 255));

    contex_ = std::make_unique<SoundFieldMenu>(*this, state_, 2, [this] {
        const int slot = state_.SoundSlot;
        return slot >= 0 && slot < kFrameCount ? frames_[slot].SonAlarme->text() : QString();
    });

    applyCaptions(designCaptions());

    MettreEnLangue();
    VScroll1_->setMaximum(kScrollMaximum);
    CenterForm(*this);
    RefreshFrames();
    FillAlarmList();
}

Form6::~Form6() = default;

void Form6::buildFrame(int i)
{
    static constexpr int kTops[kFrameCount] = { 960, 2040, 3120, 4200 };
    Frame& f = frames_[i];
    f.frame = new QGroupBox(this);
    f.frame->setObjectName(element("Frame1", i));
    f.frame->setGeometry(twipsRect(120, kTops[i], 7335, i == kFrameCount - 1 ? 1095 : 975));

    // Labels first: they lie beneath the fields and boxes they touch.
    f.Label4 = makeLabel(f.frame, element("Label4", i), "H      M", twipsRect(120, 240, 735, 255));
    setBackColour(f.Label4, bgr(0x00C0C000));

    f.Label5 = makeLabel(f.frame, element("Label5", i), {}, twipsRect(2760, 480, 615, 255));
    f.Label5->setAlignment(Qt::AlignRight | Qt::AlignTop);

    f.NomAlarme = new QLineEdit(f.frame);
    f.NomAlarme->setObjectName(element("NomAlarme", i));
    f.NomAlarme->setGeometry(twipsRect(960, 0, 6255, 285));
    // Filled by the window or typed: either way the help line explains the field.
    connect(f.NomAlarme, &QLineEdit::textChanged, this,
        [this] { showHelp(NameHelp(state_.settings.langue)); });

    f.HFeld = new QLineEdit(f.frame);
    f.HFeld->setObjectName(element("HFeld", i));
    f.HFeld->setGeometry(twipsRect(120, 480, 375, 375));
    f.HFeld->setMaxLength(2);
    f.HFeld->setMouseTracking(true);
    f.HFeld->installEventFilter(this);

    f.MFeld = new QLineEdit(f.frame);
    f.MFeld->setObjectName(element("MFeld", i));
    f.MFeld->setGeometry(twipsRect(480, 480, 375, 375));
    f.MFeld->setMaxLength(2);
    f.MFeld->installEventFilter(this);

    f.Affich = new QCheckBox(f.frame);
    f.Affich->setObjectName(element("Affich", i));
    f.Affich->setGeometry(twipsRect(960, 360, 1935, 255));

    f.ActifAlarme = new QCheckBox(f.frame);
    f.ActifAlarme->setObjectName(element("ActifAlarme", i));
    f.ActifAlarme->setGeometry(twipsRect(960, 600, 1695, 255));

    f.SonAlarme = new QLineEdit(f.frame);
    f.SonAlarme->setObjectName(element("SonAlarme", i));
    f.SonAlarme->setGeometry(twipsRect(3360, 480, 2775, 285));
    f.SonAlarme->setReadOnly(true);
    f.SonAlarme->installEventFilter(this);

    f.Command1 = new QPushButton(f.frame);
    f.Command1->setObjectName(element("Command1", i));
    f.Command1->setGeometry(twipsRect(6360, 360, 855, 255));
    connect(f.Command1, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });

    f.Command2 = new QPushButton(f.frame);
    f.Command2->setObjectName(element("Command2", i));
    f.Command2->setGeometry(twipsRect(6360, 600, 855, 255));
    connect(f.Command2, &QPushButton::clicked, this, [this, i] { Restauration(i + 1); });
}

void Form6::applyCaptions(const Form6Captions& c)
{
    setWindowTitle(c.window);
    Label2_->setText(c.Label2);
    Label1_->setText(c.Label1);
    Command3_->setText(c.Command3);
    for (Frame& f : frames_) {
        f.Affich->setText(c.Affich);
        f.ActifAlarme->setText(c.ActifAlarme);
        f.Label5->setText(c.Label5);
        f.Command1->setText(c.Command1);
        f.Command2->setText(c.Command2);
    }
}

void Form6::MettreEnLangue()
{
    if (state_.settings.langue == 0)
        applyCaptions(kEnglish);
    else if (state_.settings.langue == 1)
        applyCaptions(kFrench);
}

void Form6::Restauration(int lequel)
{
    const int f = lequel - 1;
    const int k = FrameAlarm_.at(f);
    const startup::Alarm& alarm = state_.alarms[k];
    Frame& frame = frames_[f];
    frame.NomAlarme->setText(toQt(alarm.nom));
    frame.HFeld->setText(QString::number(alarm.heure));
    frame.MFeld->setText(QString::number(alarm.minute));
    frame.Affich->setChecked(alarm.message == startup::kTrue);
    frame.ActifAlarme->setChecked(alarm.actif == startup::kTrue);
    frame.SonAlarme->setText(toQt(alarm.son));
    frame.frame->setTitle(QStringLiteral("#%1").arg(k));
    const QColor colour = bgr(AlarmColour(k));
    for (QWidget* w : { static_cast<QWidget*>(frame.frame), static_cast<QWidget*>(frame.Affich),
             static_cast<QWidget*>(frame.ActifAlarme) })
        setBackColour(w, colour);
}

void Form6::RefreshFrames()
{
    for (int i = 0; i < kFrameCount; ++i)
        FrameAlarm_[i] = FrameAlarm(VScroll1_->value(), i);
    for (int lequel = 1; lequel <= kFrameCount; ++lequel)
        Restauration(lequel);
}

void Form6::FillAlarmList()
{
    Combo1_->clear();
    for (const std::string& item : AlarmListItems(state_.alarms))
        Combo1_->addItem(toQt(item));
    Combo1_->setCurrentIndex(-1);
}

void Form6::Combo1_Click(int index)
{
    const std::optional<int> value
        = ScrollValueForItem(state_.alarms, fromQt(Combo1_->itemText(index)));
    // The scroll bar refreshes the frames only when its value really changes, so a choice
    // already in view keeps every unsaved edit.
    if (value)
        VScroll1_->setValue(*value);
}

void Form6::Command1_Click(int i)
{
    const int k = FrameAlarm_[i];
    Frame& f = frames_[i];
    platform::MessageBox& box = state_.services.messageBox;
    if (DecideModify(fromQt(f.NomAlarme->text()), state_.alarms[k]) == ModifyAction::Delete) {
        const int answer = box.show(fromQt(kDeleteQuestion),
            platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_SYSTEMMODAL,
            "Horlobronzix");
        if (answer != platform::IDYES) {
            Restauration(i + 1);
            return;
        }
        f.MFeld->setText("0");
        f.HFeld->setText("0");
        f.Affich->setChecked(false);
        f.ActifAlarme->setChecked(false);
        f.SonAlarme->clear();
    } else if (!SaveAccepted(fromQt(f.NomAlarme->text()), fromQt(f.HFeld->text()),
                   fromQt(f.MFeld->text()), fromQt(f.SonAlarme->text()))) {
        // An empty title carries the application's.
        box.show("ERROR !!", platform::MB_OK, "");
        return;
    }

    using startup::AlarmKey;
    startup::WriteSettingText(AlarmKey("NomAlarm", k), fromQt(f.NomAlarme->text()));
    startup::WriteSettingNumber(
        AlarmKey("HeureAlarm", k), startup::ReadNumber(fromQt(f.HFeld->text())));
    startup::WriteSettingNumber(
        AlarmKey("MinuteAlarm", k), startup::ReadNumber(fromQt(f.MFeld->text())));
    startup::WriteSettingText(AlarmKey("SonAlarm", k), fromQt(f.SonAlarme->text()));
    startup::WriteSettingNumber(AlarmKey("MessageAlarm", k), f.Affich->isChecked() ? 1 : 0);
    startup::WriteSettingNumber(AlarmKey("ActifAlarm", k), f.ActifAlarme->isChecked() ? 1 : 0);
    startup::LoadAlarm(state_.alarms, k);
    RefreshFrames();
    FillAlarmList();
}

void Form6::Command3_Click()
{
    state_.forms.show(startup::FormId::Form4);
    state_.forms.unload(startup::FormId::Form6);
}

void Form6::setSoundField(std::int16_t slot, const QString& spec)
{
    if (slot >= 0 && slot < kFrameCount)
        frames_[slot].SonAlarme->setText(spec);
}

void Form6::showHelp(const std::string& text)
{
    HelpField_->setText(toQt(text));
}

void Form6::checkLeftField(QLineEdit* field, double latest)
{
    if (!BeyondOnLeaving(fromQt(field->text()), latest))
        return;
    state_.services.messageBox.show("ERROR !", platform::MB_OK, "");
    field->setFocus(Qt::OtherFocusReason);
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
            for (char32_t c : key->text().toUcs4())
                if (!HourKeyAccepted(c))
                    return true;
        }
        break;
    case QEvent::MouseMove:
        if (hour)
            showHelp(HourHelp(state_.settings.langue));
        break;
    case QEvent::FocusOut:
        if (hour || minute) {
            // Switching to another window or opening a menu does not leave the field. The
            // check waits for the event that moved the focus to finish, so a button pressed
            // to leave the field is not left half-clicked under the message box.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                auto* field = static_cast<QLineEdit*>(watched);
                const double latest = hour ? kLatestHour : kLatestMinute;
                QMetaObject::invokeMethod(
                    this, [this, field, latest] { checkLeftField(field, latest); },
                    Qt::QueuedConnection);
            }
        }
        break;
    case QEvent::MouseButtonRelease: {
        const int i = frameOf(watched, &Frame::SonAlarme);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (i >= 0 && mouse->button() == Qt::LeftButton
            && frames_[i].SonAlarme->rect().contains(mouse->position().toPoint()))
            contex_->popUpFor(static_cast<std::int16_t>(i), frames_[i].SonAlarme->text());
        break;
    }
    default:
        break;
    }
    return FormWindow::eventFilter(watched, event);
}

} // namespace windows
