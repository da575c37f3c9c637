// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/common.h"

#include "classic/messagebox.h"
#include "desktop/announcement.h"
#include "desktop/title_bar.h"
#include "desktop/window_hints.h"
#include "sound/player.h"
#include "startup/settings.h"
#include "version.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringDecoder>
#include <QStyle>

#include <cmath>
#include <memory>

namespace windows {

namespace {

// The classic desktop's fixed frame: 3 pixels of border on each side, a 19-pixel title bar,
// 16 for the small title bar of a tool window. The designs give outer sizes measured on it.
constexpr int kBorder = 3;
constexpr int kCaption = 19;
constexpr int kSmallCaption = 16;

constexpr QColor kHighlight(0x1d, 0x5f, 0x8a);

QSize frameAllowance(bool toolWindow)
{
    return {2 * kBorder, 2 * kBorder + (toolWindow ? kSmallCaption : kCaption)};
}

// A ring around the window's control that has the keyboard's focus, drawn over its neighbours:
// the style marks the focus of a default button not at all and of a slider by a dotted pixel.
class FocusRing final : public QWidget {
public:
    explicit FocusRing(QWidget& window) : QWidget(&window)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* focused) { follow(focused); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), kWidth));
        painter.drawRect(
            QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }

public:
    void follow(QWidget* focused)
    {
        QWidget* window = parentWidget();
        if (!focused || focused == window || focused->window() != window) {
            hide();
            return;
        }
        // Within the window: a control at its edge keeps the ring on its other sides.
        const QRect control(focused->mapTo(window, QPoint(0, 0)), focused->size());
        setGeometry(control
                        .adjusted(-kFocusRingOutside, -kFocusRingOutside, kFocusRingOutside,
                                  kFocusRingOutside)
                        .intersected(window->rect()));
        raise();
        show();
    }

private:
    static constexpr int kWidth = kFocusRingOutside - 1;
};

// Qt exposes a plain widget as a filler, which a screen reader does not announce as a window: the
// program's windows are frames.
QAccessibleInterface* accessibleWindow(const QString&, QObject* object)
{
    auto* window = dynamic_cast<FormWindow*>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

} // namespace

int twips(int t) { return static_cast<int>(std::lround(t / 15.0)); }

QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

QColor bgr(std::uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QFont designFont(const QString& family, double points, bool bold, bool italic, bool underline)
{
    QFont font;
    if (family == QLatin1String("Times New Roman")) {
        font.setFamily(QStringLiteral("Liberation Serif"));
        font.setStyleHint(QFont::Serif);
    } else if (family == QLatin1String("Courier New")) {
        font.setFamily(QStringLiteral("Liberation Mono"));
        font.setStyleHint(QFont::Monospace);
    } else {
        // Arial, and MS Sans Serif, whose bitmap faces have no metric twin: the same sans face.
        font.setFamily(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::SansSerif);
    }
    // Pixels at 96 dpi, whatever the screen reports, so the designed layouts hold everywhere.
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

QString toQt(const std::string& bytes)
{
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (const char* encoding : {"UTF-8", "windows-1252"}) {
        // Stateless: a sequence cut at the end is an error rather than held for more bytes.
        QStringDecoder decode(encoding,
                              QStringConverter::Flag::Stateless
                                  | QStringConverter::Flag::ConvertInitialBom);
        if (!decode.isValid())
            continue;
        QString text = decode(view);
        if (!decode.hasError())
            return text;
    }
    return QString::fromLatin1(view);
}

std::string fromQt(const QString& text) { return text.toUtf8().toStdString(); }

namespace {
// Where a field keeps the bytes it was filled from and the text they showed as.
constexpr char kFilledBytes[] = "tintalexFilledBytes";
constexpr char kFilledText[] = "tintalexFilledText";
} // namespace

void setFieldBytes(QLineEdit& field, const std::string& bytes)
{
    field.setText(toQt(bytes));
    field.setProperty(kFilledBytes, QByteArray::fromStdString(bytes));
    // What the field shows of them, which a length limit may have cut.
    field.setProperty(kFilledText, field.text());
}

std::string fieldBytes(const QLineEdit& field)
{
    const QVariant filled = field.property(kFilledBytes);
    if (filled.isValid() && field.text() == field.property(kFilledText).toString())
        return filled.toByteArray().toStdString();
    return fromQt(field.text());
}

std::string VersionText()
{
    return std::to_string(base::version::major) + "." + std::to_string(base::version::minor) + "."
        + std::to_string(base::version::revision);
}

FormWindow::FormWindow(startup::ProgramState& state, startup::FormId id)
    : QWidget(nullptr), state_(state), id_(id)
{
    setObjectName(QStringLiteral("Form%1").arg(static_cast<int>(id) + 1));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The designs put fixed light colours (yellow and green bands, a pale clock face) beside
    // the system's own; under a dark desktop scheme their text and hands would vanish. The
    // style's standard light colours keep every window legible.
    QPalette light = style()->standardPalette();
    // The style's highlight is too pale for the designs' fixed colours: its focus ring stood
    // 1.6:1 on the alarms' cyan and white text on it 3.7:1. This blue stands 3:1 on every
    // background the windows have and carries white text at 6.9:1.
    light.setColor(QPalette::Highlight, kHighlight);
    setPalette(light);
    new FocusRing(*this);
    static const bool framed = (QAccessible::installFactory(&accessibleWindow), true);
    (void)framed;
}

void FormWindow::bringForward()
{
    show();
    raise();
    activateWindow();
}

void FormWindow::conceal() { hide(); }

QSize FormWindow::outerSize() const
{
    if (isVisible() && frameGeometry().size() != size())
        return frameGeometry().size();
    return size() + frameAllowance(toolWindow_);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The registry decides when the window goes; a window without a close button stays.
    event->ignore();
    if (closeButton_)
        state_.forms.unload(id_);
}

void FormWindow::showEvent(QShowEvent* event)
{
    // Just before the window maps: its frame as designed, and no task-bar entry.
    if (!event->spontaneous() && windowHandle())
        desktop::applyFrameHints(*windowHandle(), {closeButton_});
    if (!event->spontaneous())
        fitScreen();
    QWidget::showEvent(event);
}

// A window larger than its screen's room (large text, a small screen) would run off it, fixed in
// size: its controls go, as they stand, into an area of the room there is, which scrolls, and
// which Tab scrolls to the control it reaches. Where the program draws its own title bar, the
// window stays as it is.
void FormWindow::fitScreen()
{
    const QScreen* shownOn = screen();
    if (scrolled_ || !shownOn || desktop::WindowsDrawOwnTitleBars())
        return;
    const QSize design = size();
    const QSize room = shownOn->availableGeometry().size() - frameAllowance(toolWindow_);
    if (design.width() <= room.width() && design.height() <= room.height())
        return;
    auto* ring = findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly);
    const QList<QWidget*> controls = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    scrolled_ = new QScrollArea(this);
    scrolled_->setObjectName(QStringLiteral("scrolled"));
    scrolled_->setFrameShape(QFrame::NoFrame);
    // Made inside the window, so the controls keep their order for Tab as they move into it.
    auto* content = new QWidget(scrolled_->viewport());
    content->setFixedSize(design);
    for (QWidget* control : controls) {
        if (control->isWindow() || control == ring)
            continue;
        const bool hidden = control->isHidden();
        control->setParent(content);
        control->setVisible(!hidden);
    }
    scrolled_->setWidget(content);
    for (QScrollBar* bar : {scrolled_->horizontalScrollBar(), scrolled_->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, ring,
                [ring] { ring->follow(QApplication::focusWidget()); });
    // A scroll bar takes room across: the other way is kept for it where the screen has it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QSize shown = design.boundedTo(room);
    if (shown.height() < design.height())
        shown.setWidth(std::min(design.width() + bar, room.width()));
    if (shown.width() < design.width())
        shown.setHeight(std::min(design.height() + bar, room.height()));
    setFixedSize(shown);
    scrolled_->setGeometry(rect());
    scrolled_->show();
    ring->raise();
    CenterForm(*this);
}

void FormWindow::keyPressEvent(QKeyEvent* event)
{
    QPushButton* target = nullptr;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        target = defaultButton_;
    else if (event->key() == Qt::Key_Escape)
        target = cancelButton_;
    if (target && target->isEnabled() && target->isVisible()) {
        target->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormWindow::setDesignSize(int widthTwips, int heightTwips, bool toolWindow)
{
    setDesignSize(widthTwips, heightTwips, toolWindow, !toolWindow);
}

void FormWindow::setDesignSize(int widthTwips, int heightTwips, bool toolWindow, bool closeButton)
{
    fixClientSize(QSize(twips(widthTwips), twips(heightTwips)) - frameAllowance(toolWindow),
                  toolWindow, closeButton);
}

void FormWindow::setDesignClientSize(int widthTwips, int heightTwips, bool closeButton)
{
    fixClientSize(QSize(twips(widthTwips), twips(heightTwips)), false, closeButton);
}

void FormWindow::fixClientSize(QSize client, bool toolWindow, bool closeButton)
{
    toolWindow_ = toolWindow;
    closeButton_ = closeButton;
    // The designs were drawn against a frame that ours need not match: never cut a control off.
    for (const QObject* child : children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (!control || control->isWindow() || control->isHidden())
            continue;
        client = client.expandedTo(
            QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
    }
    // The hints leave only what the design has: a title and, where it has one, the close
    // button. A plain window rather than Qt's tool window: Qt makes a tool window transient
    // for the whole program on X11, and KWin then offers to minimise it. The frame hints keep
    // it out of the task bar instead (see showEvent).
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeButton)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(client);
    if (desktop::WindowsDrawOwnTitleBars())
        desktop::AddOwnTitleBar(*this, closeButton);
}

void FormWindow::setDefaultButton(QPushButton* button)
{
    if (defaultButton_)
        defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

void FormWindow::setCancelButton(QPushButton* button) { cancelButton_ = button; }

QPoint CentredPosition(QSize screen, QSize outer)
{
    // Half the screen less half the window, with fractions: a window larger than the screen
    // gets a negative place.
    const double top = screen.height() / 2.0 - outer.height() / 2.0;
    const double left = screen.width() / 2.0 - outer.width() / 2.0;
    return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top))};
}

void CenterForm(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const auto* form = dynamic_cast<const FormWindow*>(&window);
    const QSize outer = form ? form->outerSize() : window.frameGeometry().size();
    window.move(screen->geometry().topLeft() + CentredPosition(screen->geometry().size(), outer));
}

QLabel* addLabel(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
                 const QString& text, Qt::Alignment horizontal)
{
    auto* label = addControl<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QCheckBox* addCheck(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
                    const QString& caption)
{
    return addOption<QCheckBox>(parent, name, left, top, width, height, caption);
}

QGroupBox* addFrame(QWidget& parent, QAnyStringView name, int left, int top, int width, int height,
                    const QString& caption)
{
    auto* frame = addControl<QGroupBox>(parent, name, left, top, width, height);
    frame->setTitle(caption);
    return frame;
}

void setOpaque(QWidget& control, const QColor& background)
{
    QPalette palette = control.palette();
    palette.setColor(QPalette::Window, background);
    control.setPalette(palette);
    control.setAutoFillBackground(true);
}

void setTextColour(QWidget& control, const QColor& colour)
{
    QPalette palette = control.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    control.setPalette(palette);
}

void onCheckClick(QCheckBox& box, std::function<void()> handler)
{
    QObject::connect(&box, &QCheckBox::stateChanged, &box,
                     [handler = std::move(handler)](int) { handler(); });
}

void onOptionClick(QRadioButton& option, std::function<void()> handler)
{
    QObject::connect(&option, &QRadioButton::toggled, &option,
                     [handler = std::move(handler)](bool on) {
                         if (on)
                             handler();
                     });
}

const char* Caption::in(std::int16_t langue) const
{
    return languageOf(langue) == Language::English ? english : french;
}

void CaptionTable::add(Setter set, Caption caption)
{
    entries_.push_back({std::move(set), caption});
}

void CaptionTable::addPositions(std::initializer_list<QWidget*> group)
{
    constexpr Caption kPosition{"%1 of %2", "%1 sur %2"};
    int position = 0;
    for (QWidget* option : group) {
        ++position;
        const auto set = [option, position, total = group.size()](const QString& text) {
            option->setAccessibleDescription(text.arg(position).arg(total));
        };
        set(QString::fromUtf8(kPosition.french));
        add(set, kPosition);
    }
}

bool CaptionTable::apply(std::int16_t langue) const
{
    if (languageOf(langue) == Language::Design)
        return false;
    for (const Entry& entry : entries_)
        entry.set(QString::fromUtf8(entry.caption.in(langue)));
    return true;
}

void CaptionTable::addName(QWidget* control, Caption name)
{
    NameControl(*control, QString::fromUtf8(name.french));
    add([control](const QString& text) { NameControl(*control, text); }, name);
}

void CaptionTable::addDescription(QWidget* control, Caption description)
{
    control->setAccessibleDescription(QString::fromUtf8(description.french));
    add([control](const QString& text) { control->setAccessibleDescription(text); }, description);
}

void CaptionTable::addListCaption(QComboBox* list, Caption caption)
{
    auto* label = new QLabel(list->parentWidget());
    label->setObjectName(list->objectName() + QStringLiteral("Caption"));
    label->setGeometry(list->x(), list->y(), 0, 0);
    LinkCaption(*label, *list);
    // A screen reader says the linked label in place of the list's own name: the label says both.
    auto words = std::make_shared<QString>(QString::fromUtf8(caption.french));
    const auto tell = [label, list, words] {
        const QString item = list->currentText();
        label->setText(item.isEmpty() ? *words : *words + QStringLiteral(", ") + item);
    };
    tell();
    // A screen reader reads a drop-down list's new item from no event the list raises.
    const desktop::Announcement announcement(*list->parentWidget());
    QObject::connect(list, &QComboBox::currentIndexChanged, label, [list, tell, announcement] {
        tell();
        if (list->hasFocus())
            announcement.say(list->currentText(), QString());
    });
    add(
        [words, tell](const QString& text) {
            *words = text;
            tell();
        },
        caption);
}

void NameControl(QWidget& control, const QString& name) { control.setAccessibleName(name); }

void LinkCaption(QLabel& caption, QWidget& field) { caption.setBuddy(&field); }

void ToggleLanguage(QWidget& window, startup::ProgramState& state,
                    const std::function<void()>& mettreEnLangue)
{
    state.settings.langue = languageOf(state.settings.langue) == Language::English ? kLangueFrench
                                                                                   : kLangueEnglish;
    mettreEnLangue();
    // The button's new caption names the other language; the person hears the one now shown.
    constexpr Caption kNowIn{"The window is now in English",
                             "La fenêtre est maintenant en français"};
    desktop::Announcement(window).say(QString::fromUtf8(kNowIn.in(state.settings.langue)),
                                      QString());
    startup::WriteLanguage(state.settings);
}

void ReportFailedSave(startup::ProgramState& state)
{
    constexpr Caption kFailedSave{"Error: the settings could not be saved!",
                                  "Erreur : les réglages n'ont pas pu être enregistrés !"};
    state.services.messageBox.show(kFailedSave.in(state.settings.langue), classic::MB_OK, "");
}

namespace {

// Why a sound cannot play, %1 its file; empty for a sound that can.
QString faultText(const std::string& soundText, std::int16_t langue)
{
    constexpr Caption kMissing{"The sound file %1 cannot be found.",
                               "Le fichier son %1 est introuvable."};
    constexpr Caption kNotSound{"The file %1 cannot be played: it holds no WAV or MIDI sound.",
                                "Le fichier %1 ne peut pas être joué : il ne contient pas de son "
                                "WAV ou MIDI."};
    switch (sound::FaultOf(soundText)) {
    case sound::SoundFault::None: return {};
    case sound::SoundFault::Missing:
        return QString::fromUtf8(kMissing.in(langue)).arg(toQt(soundText));
    case sound::SoundFault::NotSound:
        return QString::fromUtf8(kNotSound.in(langue)).arg(toQt(soundText));
    }
    return {};
}

} // namespace

void PlayOrTell(startup::ProgramState& state, const std::string& soundText)
{
    const QString fault = faultText(soundText, state.settings.langue);
    if (fault.isEmpty())
        sound::PlaySoundText(state.services.sound, soundText);
    else
        state.services.messageBox.show(fromQt(fault), classic::MB_OK | classic::MB_ICONEXCLAMATION,
                                       "");
}

bool KeepChosenSound(startup::ProgramState& state, const std::string& soundText)
{
    const QString fault = faultText(soundText, state.settings.langue);
    if (fault.isEmpty())
        return true;
    constexpr Caption kKeep{"Keep it all the same?", "Le garder quand même ?"};
    const QString question = fault + QStringLiteral("\n\n")
        + QString::fromUtf8(kKeep.in(state.settings.langue));
    return state.services.messageBox.show(fromQt(question),
                                          classic::MB_YESNO | classic::MB_ICONQUESTION, "")
        == classic::IDYES;
}

void FollowSoundField(QLineEdit& field, const startup::ProgramState& state)
{
    QObject::connect(&field, &QLineEdit::textChanged, &field,
                     [&field, &state] { MarkSoundField(field, state.settings.langue); });
}

void MarkSoundField(QLineEdit& field, std::int16_t langue)
{
    const std::string sound = fieldBytes(field);
    // An empty field plays nothing and claims nothing.
    const QString fault = sound.empty() ? QString() : faultText(sound, langue);
    // Dark red, which reads on the white of a field as well as black does.
    const QColor faultColour = bgr(0x000000C0);
    const QWidget* parent = field.parentWidget();
    setTextColour(
        field, !fault.isEmpty() || !parent ? faultColour : parent->palette().color(QPalette::Text));
    field.setToolTip(field.text());
    field.setAccessibleDescription(fault);
}

SoundFieldMenu::SoundFieldMenu(QWidget& owner, startup::ProgramState& state,
                               startup::SoundRequesterWindow requester,
                               std::function<std::string()> fieldSound)
    : state_(state), menu_(new QMenu(&owner))
{
    menu_->setObjectName(QStringLiteral("Contex"));
    changer_ = menu_->addAction(QStringLiteral("Changer le son"));
    changer_->setObjectName(QStringLiteral("changer"));
    ecouter_ = menu_->addAction(QStringLiteral("Ecouter le son"));
    ecouter_->setObjectName(QStringLiteral("Ecouter"));
    QObject::connect(changer_, &QAction::triggered, menu_, [this, requester] {
        state_.SoundRequester = requester;
        state_.forms.show(startup::FormId::Form2);
    });
    QObject::connect(
        ecouter_, &QAction::triggered, menu_,
        [this, fieldSound = std::move(fieldSound)] { PlayOrTell(state_, fieldSound()); });
}

void SoundFieldMenu::popUpFor(std::int16_t slot, const QString& fieldText)
{
    state_.SoundSlot = slot;
    ecouter_->setEnabled(!fieldText.isEmpty());
    menu_->popup(QCursor::pos());
}

void SoundFieldMenu::popUpBelow(std::int16_t slot, const QWidget& field, const QString& fieldText)
{
    state_.SoundSlot = slot;
    ecouter_->setEnabled(!fieldText.isEmpty());
    menu_->popup(field.mapToGlobal(QPoint(0, field.height())), changer_);
    menu_->setActiveAction(changer_);
}

bool AsksForSoundMenu(const QEvent& event)
{
    if (event.type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard;
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Space && modifiers == Qt::NoModifier) || key.key() == Qt::Key_Menu
        || (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace windows
