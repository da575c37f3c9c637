// SPDX-FileCopyrightText: 2026 Ostrel Vandrecke
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/chooser.h"

#include "base/program.h"
#include "base/text.h"
#include "classic/messagebox.h"
#include "sound/player.h"
#include "windows/fit_caption.h"
#include "windows/shape.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace windows {

using startup::FormId;

namespace {

namespace fs = std::filesystem;

// File names end in these, in any case: Linux sound files are mostly named in lower case.
const std::vector<std::string> kSoundExtensions = {".wav", ".mid"};

constexpr Caption kFolders{"Folders", "Dossiers"};

// A place the drive list offers: where a person browses for sounds.
struct Place {
    QString name;
    QString path;
    QStyle::StandardPixmap icon;
};

bool isNetworkFileSystem(const QByteArray& type)
{
    static const QByteArrayList network = {
        "nfs",        "nfs4", "cifs",  "smb3",        "smbfs",          "afs", "sshfs", "davfs",
        "fuse.sshfs", "9p",   "ncpfs", "fuse.rclone", "fuse.gvfsd-fuse"};
    return network.contains(type);
}

// Where desktops and people mount removable media and shares.
bool isUserMount(const QString& root)
{
    for (const char* folder : {"/media/", "/run/media/", "/mnt/"})
        if (root.startsWith(QLatin1String(folder)))
            return true;
    return false;
}

// The root folder, the home folder, then mounted removable and network volumes, named as a
// file manager names them.
std::vector<Place> soundPlaces(std::int16_t langue)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    std::vector<Place> places = {
        {QString::fromUtf8(Caption{"Computer", "Ordinateur"}.in(langue)), QStringLiteral("/"),
         QStyle::SP_DriveHDIcon},
        {QString::fromUtf8(Caption{"Home", "Dossier personnel"}.in(langue)), home,
         QStyle::SP_DirHomeIcon},
    };
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        const bool network = isNetworkFileSystem(volume.fileSystemType());
        if (root == QLatin1String("/") || root == home || !(network || isUserMount(root)))
            continue;
        const QString label = volume.name().isEmpty() ? QFileInfo(root).fileName() : volume.name();
        places.push_back({label, root, network ? QStyle::SP_DriveNetIcon : QStyle::SP_DriveFDIcon});
    }
    return places;
}

// The places come from Qt as text; the lists work on the file system's own bytes.
fs::path placePath(const QString& place) { return QFile::encodeName(place).toStdString(); }

bool isInside(const fs::path& folder, const fs::path& place)
{
    const std::string& f = folder.native();
    const std::string& p = place.native();
    return f == p || p == "/" || (f.size() > p.size() && f.starts_with(p) && f[p.size()] == '/');
}

// The names in a folder that `keep` accepts, hidden ones left out, as the file system holds
// them whatever their encoding (Qt's own listing silently drops names that are not UTF-8).
// Ordered as a person reads them, by the shown text without regard to case. Nothing when the
// folder cannot be read.
std::optional<std::vector<std::string>> folderEntries(
    const fs::path& folder, const std::function<bool(const fs::directory_entry&)>& keep)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().native();
        if (!name.starts_with('.') && keep(*it))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int folded = toQt(a).compare(toQt(b), Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

QByteArray bytesOf(const fs::path& path) { return QByteArray::fromStdString(path.native()); }
fs::path pathOf(const QVariant& bytes) { return bytes.toByteArray().toStdString(); }

} // namespace

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The folders cannot fold: no branch marks that suggest they could.
    setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    setIndentation(12);
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { setPath(pathOf(item->data(0, Qt::UserRole))); });
}

void FolderList::keyPressEvent(QKeyEvent* event)
{
    QTreeWidget::keyPressEvent(event);
    // Enter opens the folder, and only that: it does not go on to press the window's OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->accept();
}

bool FolderList::setPath(const fs::path& folder)
{
    std::error_code ec;
    fs::path target = fs::absolute(folder, ec).lexically_normal();
    if (!target.has_filename() && target != target.root_path())
        target = target.parent_path();
    if (ec || !fs::is_directory(target, ec))
        return false;
    const auto subfolders = folderEntries(target, [](const fs::directory_entry& entry) {
        std::error_code ignored;
        return entry.is_directory(ignored);
    });
    if (!subfolders)
        return false;

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem* parentItem = new QTreeWidgetItem(this, {QStringLiteral("/")});
    parentItem->setData(0, Qt::UserRole, bytesOf("/"));
    parentItem->setIcon(0, open);
    fs::path walked = "/";
    for (const fs::path& part : target.relative_path()) {
        walked /= part;
        auto* item = new QTreeWidgetItem(parentItem, {toQt(part.native())});
        item->setData(0, Qt::UserRole, bytesOf(walked));
        item->setIcon(0, open);
        parentItem = item;
    }
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const std::string& name : *subfolders) {
        auto* item = new QTreeWidgetItem(parentItem, {toQt(name)});
        item->setData(0, Qt::UserRole, bytesOf(target / name));
        item->setIcon(0, closed);
    }
    expandAll();
    setCurrentItem(parentItem);
    scrollToItem(parentItem, QAbstractItemView::PositionAtTop);
    path_ = target;
    if (onChange)
        onChange();
    return true;
}

SoundFileList::SoundFileList(QWidget* parent, std::vector<std::string> extensions)
    : QListWidget(parent), extensions_(std::move(extensions))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SoundFileList::setFolder(const fs::path& folder)
{
    folder_ = folder;
    clear();
    const auto files = folderEntries(folder, [this](const fs::directory_entry& entry) {
        std::error_code ignored;
        const std::string name = entry.path().filename().native();
        return entry.is_regular_file(ignored)
            && std::any_of(extensions_.begin(), extensions_.end(), [&name](const std::string& e) {
                   return base::EndsWithIgnoringCase(name, e);
               });
    });
    for (const std::string& name : files.value_or(std::vector<std::string>{})) {
        auto* item = new QListWidgetItem(toQt(name), this);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
    // The first file is chosen: the keyboard comes to it, and a file it is on but that is not
    // chosen would leave a person without sight thinking OK takes it.
    if (count() > 0)
        setCurrentRow(0);
}

// A list tells assistive technologies of its current item only as that item changes: coming to
// the list, a screen reader heard "List with 2 items" and not the file it is on.
void SoundFileList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // After the window's own activation, which a screen reader presents first.
    QTimer::singleShot(0, this, [this] {
        if (currentRow() < 0 || !hasFocus())
            return;
        QAccessibleEvent onItem(this, QAccessible::Focus);
        onItem.setChild(currentRow());
        QAccessible::updateAccessibility(&onItem);
    });
}

std::string SoundFileList::fileName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? std::string()
                              : selected.first()->data(Qt::UserRole).toByteArray().toStdString();
}

Form2::Form2(startup::ProgramState& state) : FormWindow(state, FormId::Form2)
{
    buildControls();
    buildCaptions();
    connectHandlers();
    loadSteps();
}

void Form2::buildControls()
{
    setWindowTitle(QStringLiteral("Choisissez votre fichier son..."));

    Drive1 = addControl<QComboBox>(*this, "Drive1", 120, 120, 5175, 315);
    Dir1 = addControl<FolderList>(*this, "Dir1", 120, 480, 3135, 2280);
    File1 = addControl<SoundFileList>(*this, "File1", 3360, 480, 1935, 2205, kSoundExtensions);
    addControl<Shape>(*this, "Shape1", 120, 2880, 5175, 495, palette().color(QPalette::WindowText));
    Option1[0] = addOption(*this, "Option1(0)", 240, 3000, 2295, 255,
                           QStringLiteral("Fichier son *.wav ou *.mid"));
    Option1[1] = addOption(*this, "Option1(1)", 3360, 3000, 1815, 255,
                           QStringLiteral("Beep système normal"));
    Command1 = addButton(*this, "Command1", 120, 3600, 1455, 495, QStringLiteral("OK"));
    Command2 = addButton(*this, "Command2", 1800, 3600, 1215, 495, QStringLiteral("Annuler"));
    Command3 = addButton(*this, "Command3", 4080, 3600, 1215, 495,
                         QStringLiteral("Ecouter le son"));

    // A fixed dialog frame without a close button: OK and Annuler are the only ways out.
    setDesignSize(5340, 4185, false, false);
    setDefaultButton(Command1);
    setCancelButton(Command2);

    // Filled before the list is connected: the first place becoming current moves nothing.
    for (const Place& place : soundPlaces(state_.settings.langue))
        Drive1->addItem(style()->standardIcon(place.icon), place.name, place.path);
}

void Form2::buildCaptions()
{
    captions_.add([this](const QString& title) { setWindowTitle(title); },
                  {"Choose your sound-file...", "Choisissez votre fichier son..."});
    captions_.addListCaption(Drive1, {"Places", "Emplacements"});
    captions_.add([this](const QString& text) { Dir1->setHeaderLabel(text); }, kFolders);
    captions_.addName(File1, {"Sound files", "Fichiers son"});
    captions_.add(Option1[0], {"Sound-&file WAV/MID", "&Fichier son WAV/MID"});
    captions_.add(Option1[1], {"System &Beep", "&Beep système normal"});
    captions_.add(Command2, {"&Cancel", "&Annuler"});
    captions_.add(Command3, {"Play the &sound", "Ecouter le &son"});
}

void Form2::connectHandlers()
{
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] {
        if (!followingFolder_)
            Drive1_Change();
    });
    Dir1->onChange = [this] { Dir1_Change(); };
    for (QRadioButton* option : Option1)
        onOptionClick(*option, [this] { Option1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { state_.forms.unload(FormId::Form2); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void Form2::loadSteps()
{
    CenterForm(*this);
    MettreEnLangue();
    // The lists open on the process's current folder (home or the root when it is gone).
    for (const fs::path& start :
         {base::currentFolder(), placePath(QDir::homePath()), fs::path("/")}) {
        if (Dir1->setPath(start))
            break;
    }
    Option1[0]->setChecked(true);
    File1->setFocus();
}

void Form2::MettreEnLangue()
{
    captions_.apply(state_.settings.langue);
    nameFolders();
    for (QRadioButton* option : Option1)
        FitCaption(*option);
}

void Form2::unloadSteps() { sound::CloseMidi(state_.services.sound); }

void Form2::Drive1_Change()
{
    // On failure the drive list goes on showing the place that failed; the lists stay put.
    if (!Dir1->setPath(placePath(Drive1->currentData().toString())))
        state_.services.messageBox.show("Il n'y a pas de disque dans le lecteur !", classic::MB_OK,
                                        "");
}

void Form2::Dir1_Change()
{
    File1->setFolder(Dir1->path());
    showPlaceOf(Dir1->path());
    nameFolders();
}

// A screen reader hears the folder list by its name as it comes to it: the name says which
// folder it shows.
void Form2::nameFolders()
{
    const QString folders = QString::fromUtf8(kFolders.in(state_.settings.langue));
    NameControl(*Dir1,
                Dir1->path().empty()
                    ? folders
                    : folders + QStringLiteral(", ") + toQt(Dir1->path().native()));
}

// The drive list names the place that holds the folder list's folder, as the folder moves.
void Form2::showPlaceOf(const fs::path& folder)
{
    int best = -1;
    std::size_t bestLength = 0;
    for (int i = 0; i < Drive1->count(); ++i) {
        const fs::path place = placePath(Drive1->itemData(i).toString());
        if (isInside(folder, place) && (best < 0 || place.native().size() > bestLength)) {
            best = i;
            bestLength = place.native().size();
        }
    }
    // Not blocked: what the list tells a screen reader follows it too.
    followingFolder_ = true;
    Drive1->setCurrentIndex(best);
    followingFolder_ = false;
}

void Form2::Option1_Click()
{
    const bool files = !Option1[1]->isChecked();
    Drive1->setEnabled(files);
    Dir1->setEnabled(files);
    File1->setEnabled(files);
}

bool Form2::fileMode() const { return Option1[0]->isChecked(); }

std::string Form2::chosenPath() const
{
    return base::JoinFolderAndFile(File1->folder().native(), File1->fileName());
}

void Form2::Command3_Click()
{
    if (!fileMode()) {
        state_.services.sound.beep();
        return;
    }
    // With no file selected there is nothing to play or to tell.
    if (!File1->fileName().empty())
        PlayOrTell(state_, chosenPath());
}

void Form2::Command1_Click()
{
    if (File1->fileName().empty() && fileMode()) {
        state_.services.messageBox.show("Vous devez sélectionner un fichier !", classic::MB_OK, "");
        return;
    }
    if (fileMode() && !KeepChosenSound(state_, chosenPath()))
        return;
    deliver(fileMode() ? chosenPath() : std::string(sound::kBeepSound));
    state_.forms.unload(FormId::Form2);
}

// Into the field that SoundRequester and SoundSlot name as OK is pressed. The window that
// asked may have gone meanwhile; the result then goes nowhere.
void Form2::deliver(const std::string& result)
{
    const bool toConfiguration = state_.SoundRequester
        == startup::SoundRequesterWindow::Configuration;
    const std::int16_t slot = state_.SoundSlot;
    if (toConfiguration && (slot < 1 || slot > 3))
        return;
    const FormId window = toConfiguration ? FormId::Form1 : FormId::Form6;
    if (auto* receiver = state_.forms.find<SoundReceiver>(window))
        receiver->setSoundField(slot, result);
}

} // namespace windows
