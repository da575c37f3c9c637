#include "windows/chooser.h"

#include "platform/messagebox.h"
#include "platform/program.h"
#include "sound/player.h"
#include "windows/fit_caption.h"
#include "windows/shape.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyle>

#include <vector>

namespace windows {

using startup::FormId;

namespace {

const QString kSoundPattern = QStringLiteral("*.WAV;*.MID");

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
std::vector<Place> soundPlaces(bool english)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    std::vector<Place> places = {
        {english ? QStringLiteral("Computer") : QStringLiteral("Ordinateur"), QStringLiteral("/"),
         QStyle::SP_DriveHDIcon},
        {english ? QStringLiteral("Home") : QStringLiteral("Dossier personnel"), home,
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

bool isInside(const QString& folder, const QString& place)
{
    return folder == place || place == QLatin1String("/")
        || folder.startsWith(place + QLatin1Char('/'));
}

} // namespace

std::string JoinFolderAndFile(const std::string& folder, const std::string& fileName)
{
    std::string path = folder;
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    return path + "/" + fileName;
}

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The folders cannot fold: no branch marks that suggest they could.
    setStyleSheet(QStringLiteral("QTreeView::branch { image: none; border-image: none; }"));
    setIndentation(12);
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
        setPath(item->data(0, Qt::UserRole).toString());
    });
}

bool FolderList::setPath(const QString& folder)
{
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    const QFileInfo info(target);
    if (!info.isDir() || !info.isReadable())
        return false;

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QTreeWidgetItem* parentItem = new QTreeWidgetItem(this, {QStringLiteral("/")});
    parentItem->setData(0, Qt::UserRole, QStringLiteral("/"));
    parentItem->setIcon(0, open);
    QString walked;
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked += QLatin1Char('/') + part;
        auto* item = new QTreeWidgetItem(parentItem, {part});
        item->setData(0, Qt::UserRole, walked);
        item->setIcon(0, open);
        parentItem = item;
    }
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QDir dir(target);
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QTreeWidgetItem(parentItem, {name});
        item->setData(0, Qt::UserRole, dir.filePath(name));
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

SoundFileList::SoundFileList(QWidget* parent, const QString& pattern)
    : QListWidget(parent), patterns_(pattern.split(QLatin1Char(';')))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SoundFileList::setFolder(const QString& folder)
{
    folder_ = folder;
    clear();
    // Name filters ignore letter case: Linux sound files are mostly named in lower case.
    addItems(QDir(folder).entryList(patterns_, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString SoundFileList::fileName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

Form2::Form2(startup::ProgramState& state) : FormWindow(state, FormId::Form2)
{
    setWindowTitle(QStringLiteral("Choisissez votre fichier son..."));

    Drive1 = addControl<QComboBox>(*this, "Drive1", 120, 120, 5175, 315);
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twipsRect(120, 480, 3135, 2280));
    File1 = new SoundFileList(this, kSoundPattern);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twipsRect(3360, 480, 1935, 2205));
    auto* Shape1 = new Shape(this, palette().color(QPalette::WindowText));
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twipsRect(120, 2880, 5175, 495));
    Option1[0] = addControl<QRadioButton>(*this, "Option1(0)", 240, 3000, 2295, 255);
    Option1[0]->setText(QStringLiteral("Fichier son *.wav ou *.mid"));
    Option1[1] = addControl<QRadioButton>(*this, "Option1(1)", 3360, 3000, 1815, 255);
    Option1[1]->setText(QStringLiteral("Beep système normal"));
    Command1 = addButton(*this, "Command1", 120, 3600, 1455, 495, QStringLiteral("OK"));
    Command2 = addButton(*this, "Command2", 1800, 3600, 1215, 495, QStringLiteral("Annuler"));
    Command3 = addButton(*this, "Command3", 4080, 3600, 1215, 495,
                         QStringLiteral("Ecouter le son"));

    // A fixed dialog frame without a close button: OK and Annuler are the only ways out.
    setDesignSize(5340, 4185, false, false);
    setDefaultButton(Command1);
    setCancelButton(Command2);

    const bool english = state_.settings.langue == 0;
    for (const Place& place : soundPlaces(english))
        Drive1->addItem(style()->standardIcon(place.icon), place.name, place.path);

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    Dir1->onChange = [this] { Dir1_Change(); };
    for (QRadioButton* option : Option1)
        onOptionClick(*option, [this] { Option1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { state_.forms.unload(FormId::Form2); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    CenterForm(*this);
    MettreEnLangue();

    // The lists open on the process's current folder (home or the root when it is gone).
    for (const QString& start :
         {toQt(platform::currentFolder().string()), QDir::homePath(), QStringLiteral("/")}) {
        if (Dir1->setPath(start))
            break;
    }
    Option1[0]->setChecked(true);
    File1->setFocus();
}

void Form2::MettreEnLangue()
{
    const auto langue = state_.settings.langue;
    if (langue == 0 || langue == 1)
        setCaptions(langue == 0);
    for (QRadioButton* option : Option1)
        FitCaption(*option);
}

void Form2::setCaptions(bool english)
{
    setWindowTitle(english ? QStringLiteral("Choose your sound-file...")
                           : QStringLiteral("Choisissez votre fichier son..."));
    Option1[0]->setText(english ? QStringLiteral("Sound-&file WAV/MID")
                                : QStringLiteral("&Fichier son WAV/MID"));
    Option1[1]->setText(english ? QStringLiteral("System &Beep")
                                : QStringLiteral("&Beep système normal"));
    Command2->setText(english ? QStringLiteral("&Cancel") : QStringLiteral("&Annuler"));
    Command3->setText(english ? QStringLiteral("Play the &sound")
                              : QStringLiteral("Ecouter le &son"));
}

void Form2::unloadSteps() { sound::CloseMidi(state_.services.sound); }

void Form2::Drive1_Change()
{
    // On failure the drive list goes on showing the place that failed; the lists stay put.
    if (!Dir1->setPath(Drive1->currentData().toString()))
        state_.services.messageBox.show("Il n'y a pas de disque dans le lecteur !", platform::MB_OK,
                                        "");
}

void Form2::Dir1_Change()
{
    File1->setFolder(Dir1->path());
    showPlaceOf(Dir1->path());
}

// The drive list names the place that holds the folder list's folder, as the folder moves.
void Form2::showPlaceOf(const QString& folder)
{
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < Drive1->count(); ++i) {
        const QString place = Drive1->itemData(i).toString();
        if (isInside(folder, place) && place.size() > bestLength) {
            best = i;
            bestLength = place.size();
        }
    }
    const QSignalBlocker quiet(Drive1);
    Drive1->setCurrentIndex(best);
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
    return JoinFolderAndFile(fromQt(File1->folder()), fromQt(File1->fileName()));
}

void Form2::Command3_Click()
{
    if (!fileMode()) {
        state_.services.sound.beep();
        return;
    }
    // With no file selected the path ends in "/", which plays nothing.
    sound::PlayFile(state_.services.sound, chosenPath());
}

void Form2::Command1_Click()
{
    if (File1->fileName().isEmpty() && fileMode()) {
        state_.services.messageBox.show("Vous devez sélectionner un fichier !", platform::MB_OK,
                                        "");
        return;
    }
    deliver(fileMode() ? toQt(chosenPath()) : QString::fromLatin1(sound::kBeepSound));
    state_.forms.unload(FormId::Form2);
}

// Into the field that SoundRequester and SoundSlot name as OK is pressed. The window that
// asked may have gone meanwhile; the result then goes nowhere.
void Form2::deliver(const QString& result)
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
