#pragma once
// The object list frmSelOb: every object of one kind, one line each; the
// chosen one becomes the map's selection and the view is centred on it.
// The Sections menu opens it, one entry per kind.

#include <QString>
#include <vector>

#include "catalogue/catalogue.h"
#include "model/scenery.h"
#include "model/selection.h"
#include "kit/designer_dialog.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace brv {

class Form1;

// One kind of the list: its code, its model kind (the fuel area has none),
// its titles and its entry of the Sections menu.
struct ObjectListKind {
    const char* code;  // "pol", "rte", "bat", "p3d", "pis", "fue", "dyn", "pos", "ati", "vor", "ndb"
    Kind kind;
    bool fuel;
    const char* titleEn;
    const char* titleFr;
    int sectionsEntry;  // 6..16
};
const std::vector<ObjectListKind>& objectListKinds();
// nullptr for an unknown code.
const ObjectListKind* findObjectListKind(const QString& code);

// How many lines the list of a kind has (the fuel area: one when it exists).
int objectListCount(const Scenery& s, const ObjectListKind& kind);
// Line k (from 0) of the list, standing for object k + 1: its number, "  -  ",
// a text by kind and the object's comment (an ATIS: its message).
QString objectListLine(const Scenery& s, const Catalogue& cat, Language language, const ObjectListKind& kind, int k);

// The edit images of the toolbar as the selection asks for them: rotation
// for buildings, 3D objects, dynamic objects and start positions; delete for
// every selection; taxiway for a polygon point; the point images for a
// polygon or road point; none for no selection.
void showEditButtonsFor(Form1& window, const Selection& selection);

// Object n of a kind becomes the map's only selection and the view, keeping
// its scale, puts it at the window centre (stations are shown for an ATIS,
// VOR or NDB). The caller redraws the map.
void showObjectOnMap(Form1& window, const ObjectListKind& kind, int n);

class frmSelOb : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 350;

    frmSelOb(Form1& window, const ObjectListKind& kind, QWidget* parent = nullptr);

    const ObjectListKind& kind() const { return kind_; }
    // OK, or a double click: with a line chosen, its object becomes the
    // selection, the view is centred on it (stations are shown for an ATIS,
    // VOR or NDB) and the list closes; without one nothing happens (false).
    bool choose();

    QLabel* LabelEntete = nullptr;
    QListWidget* ListObjets = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

public slots:
    void reject() override;

private:
    void fill();

    Form1& window_;
    const ObjectListKind& kind_;
};

// Opens the list of a kind code modally (nothing for an unknown code).
void openObjectList(Form1& window, const QString& code);
// Connects the Sections entries 6 to 16 to the lists of their kinds.
void connectObjectList(Form1& window);

}  // namespace brv
