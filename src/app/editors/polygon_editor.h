#pragma once
// The polygon dialog FrmPol: the surface (colours by day, dusk and night, or
// a texture with its preview), the taxiway line colours, the density, the
// range and layer, the mountain upper face and the comment of one polygon.
// CreatePol places a new polygon and opens its dialog.

#include <QString>
#include <functional>
#include <vector>

#include "editors/polygon_fields.h"
#include "editors/texture_preview.h"
#include "kit/designer_dialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brv {

class Form1;
class frmPolTx;
class ProgressWindow;
struct ObjectEditors;
struct GalleryEntry;

class FrmPol : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 710;

    FrmPol(Form1& window, int number, QWidget* parent);
    ~FrmPol() override;

    int number() const { return number_; }

    // Fills the fields from the polygon's rows.
    void load();
    // The checks of OK, in order; the first failure shows its message, puts
    // the focus on its field and returns false.
    bool check();
    // Writes the fields into the polygon's rows.
    void store();
    // OK: check, store and close.
    void okClicked();

    // The surface options as the user switches them.
    void chooseTexture();
    void chooseColours();
    // The texture of the name field, shown beside it; false ("ko") when it
    // cannot be shown.
    bool previewTexture();
    bool previewOk() const { return previewOk_; }
    // The texture viewer in chooser mode; its choice goes into the name field.
    void runTextureViewer();

    // Where textures are looked for (the settings' texture folders unless set).
    void setTextureSearch(const TextureSearch& search) { search_ = search; }
    // How a colour box asks for a code (the colour chooser unless set).
    void setColourChooser(const polyroad::ColourField::Chooser& chooser);
    // How the texture viewer runs (exec unless set); returns true on OK.
    using ViewerRunner = std::function<bool(frmPolTx&)>;
    void setViewerRunner(ViewerRunner runner) { viewerRunner_ = std::move(runner); }

private:
    void buildUi();
    void extendedToggled(bool on);
    void altitudeToggled(bool on);
    void setTextureFields(bool on);
    void setColourFields(bool on);
    void hidePreview();
    QString missingTextureMessage() const;

    Form1& window_;
    int number_;
    bool loading_ = false;
    bool previewOk_ = false;
    TextureSearch search_;
    ViewerRunner viewerRunner_;
    ProgressWindow* unpacking_ = nullptr;

    QPushButton* ok_ = nullptr;
    QRadioButton* optionCouleurs_ = nullptr;
    QRadioButton* optionTexture_ = nullptr;
    polyroad::ColourField* couleur_[3] = {};
    QCheckBox* etendu_ = nullptr;
    QLineEdit* texture_ = nullptr;
    QLineEdit* resolution_ = nullptr;
    QPushButton* viewer_ = nullptr;
    QLabel* picture_ = nullptr;
    polyroad::ColourField* taxi_[2] = {};
    polyroad::DetailOptions* detail_ = nullptr;
    QLineEdit* range_ = nullptr;
    QComboBox* rangeUnit_ = nullptr;
    QLineEdit* layer_ = nullptr;
    QCheckBox* altitudeCheck_ = nullptr;
    QLineEdit* altitude_ = nullptr;
    QComboBox* altitudeUnit_ = nullptr;
    QLineEdit* base_ = nullptr;
    QLineEdit* comment_ = nullptr;
};

// Opens polygon n's dialog as one step of the history (the map's opener).
void openPolygonEditor(Form1& window, int n);
// The same with the dialog driven by `drive` instead of exec() (tests):
// `drive` gets the loaded dialog and returns true for OK.
void runPolygonEditor(Form1& window, int n, const std::function<bool(FrmPol&)>& drive);

// CreatePol: a new polygon at the map position (the view's map units per
// pixel place its three points), selected, and its dialog; Cancel takes it
// away again. When 200 polygons exist, the error box says so. Returns the
// new number, or 0.
int CreatePol(Form1& window, double mapX, double mapY, double unitsPerPixel);

// The openers of the polygon and road dialogs.
void addPolygonRoadEditors(ObjectEditors& editors);

// The window gallery's pictures of the polygon, road and texture windows.
std::vector<GalleryEntry> polygonRoadGallery();

}  // namespace brv
