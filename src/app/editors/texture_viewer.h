#pragma once
// The texture file viewer frmPolTx: a drive list, a folder list and a file
// list with its pattern browse for texture files; a click shows a file as a
// picture, "Create BMP file" saves the picture shown as a BMP file in the
// program folder. In chooser mode (from the polygon dialog, modal) OK hands
// the chosen file name back; in viewer mode (Tools menu, not modal) the
// window only shows and converts.

#include <QImage>
#include <QString>
#include <QStringList>

#include "editors/texture_preview.h"
#include "kit/designer_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace brv {

class Form1;

class frmPolTx : public DesignerDialog {
    Q_OBJECT
public:
    enum class Mode { Chooser, Viewer };
    static constexpr int kHelpTopic = 501;

    frmPolTx(Form1& window, Mode mode, QWidget* parent);

    Mode mode() const { return mode_; }

    // Opens on the scenery folder's texture folder of the settings; when it
    // does not exist, says so and opens on the root of drive "c:".
    void openFromSettings();
    // Shows a folder (and its drive); false when it cannot be listed.
    bool setFolder(const QString& folder);
    QString folder() const { return folder_; }
    void setPattern(const QString& pattern);
    // The drives offered: the host's roots and mounted volumes.
    QStringList drives() const;
    // The files of the folder that match the pattern, as listed.
    QStringList files() const;
    // Shows a file of the folder as a clicked entry does; true when it is a
    // texture (the BMP button is then enabled).
    bool showFile(const QString& name);
    // The file shown when it is a texture; "" otherwise.
    QString validSelection() const { return valid_ ? selected_ : QString(); }
    // What OK handed back in chooser mode ("" when nothing was chosen).
    QString chosenName() const { return chosen_; }
    QImage picture() const { return picture_; }
    QString statusText() const;

    // Chooser mode: centred on the main window; viewer mode: near its top
    // left corner.
    void placeWindow();

    // The buttons.
    void createBmp();
    void okClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void refreshDrives();
    void refreshFolders();
    void refreshFiles();
    void driveChosen(int index);
    void folderActivated(QListWidgetItem* item);
    void fileChosen(int row);
    void clearPicture();

    Form1& window_;
    Mode mode_;
    QString folder_;
    QString pattern_ = QStringLiteral("*.r8");
    QString selected_;
    bool valid_ = false;
    QString chosen_;
    QImage picture_;
    bool refreshing_ = false;

    QComboBox* drive_ = nullptr;
    QListWidget* dirs_ = nullptr;
    QListWidget* files_ = nullptr;
    QLineEdit* patternField_ = nullptr;
    QLabel* path_ = nullptr;
    QLabel* pictureLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* bmpButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

// The Tools menu's "Texture file viewer" (Ctrl+T): opens the viewer, or
// brings the open one to the front.
void connectTextureViewer(Form1& window);
// The viewer the Tools menu opened, if it is open.
frmPolTx* openTextureViewer(Form1& window);

}  // namespace brv
