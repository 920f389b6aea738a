/*
 * Lists the objects of one kind in the frmSelOb dialog. When a line is chosen, the code selects
 * that object, centres the map view on it and updates the toolbar's edit buttons. objectListKinds
 * is a static table that ties each code to a Kind, titles and a menu index. The "fue" entry reuses
 * Kind::Position but reads the single fuel record instead of the object table. Each line joins the
 * object's number, a kind-specific description and its comment; for 3D objects, fill first
 * resolves catalogue types as one history step.
 */
#include "editors/object_list.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "catalogue/object_rows.h"
#include "map/map_canvas.h"
#include "map/map_toolbar.h"
#include "model/rows.h"
#include "platform/pointer.h"
#include "settings/settings.h"
#include "shell/main_window.h"
#include "kit/texts.h"

namespace brv {

const std::vector<ObjectListKind>& objectListKinds()
{
    // The entries hold a code, a Kind, the fuel flag, titles in both languages and the index into
    // sectionsChoix that connectObjectList uses; "fue" and "pos" differ only by the fuel flag.
    static const std::vector<ObjectListKind> kinds = {
        {"pol", Kind::Polygone, false, "Polygon selection", "Sélection polygone", 6},
        {"rte", Kind::Route, false, "Road/line selection", "Sélection route/ligne", 7},
        {"bat", Kind::Batiment, false, "Building selection", "Sélection bâtiment", 8},
        {"p3d", Kind::Poly3d, false, "3D object selection", "Sélection objet 3D", 9},
        {"pis", Kind::Piste, false, "Runway selection", "Sélection piste", 10},
        {"fue", Kind::Position, true, "Fuel area selection", "Sélection aire carburant", 11},
        {"dyn", Kind::Dyn, false, "Dynamic object selection", "Sélection objet dynamique", 12},
        {"pos", Kind::Position, false, "Initial location selection", "Sélection position initiale", 13},
        {"ati", Kind::Atis, false, "Atis selection", "Sélection ATIS", 14},
        {"vor", Kind::Vor, false, "Vor selection", "Sélection VOR", 15},
        {"ndb", Kind::Ndb, false, "Ndb selection", "Sélection NDB", 16},
    };
    return kinds;
}

const ObjectListKind* findObjectListKind(const QString& code)
{
    for (const ObjectListKind& k : objectListKinds()) {
        // Codes match exactly and case-sensitively; an unknown code gives nullptr, which
        // openObjectList ignores.
        if (code == QLatin1String(k.code)) {
            return &k;
        }
    }
    return nullptr;
}

int objectListCount(const Scenery& s, const ObjectListKind& kind)
{
    // The fuel area is one optional record, so its list has one line or none.
    if (kind.fuel) {
        return s.exists(Record::Fuel) ? 1 : 0;
    }
    return s.count(kind.kind);
}

namespace {

QString cellQ(const Cell& c)
{
    return QString::fromStdString(c.toText());
}

// The text between "  -  " and the comment.
QString kindText(const Scenery& s, const Catalogue& cat, Language lang, const ObjectListKind& kind, int n)
{
    auto t = [lang](const char* en, const char* fr) { return pick(lang, en, fr); };
    if (kind.fuel) {
        return {};
    }
    const Object& o = s.object(kind.kind, n);
    switch (kind.kind) {
    case Kind::Polygone: {
        const Cell& texture = o.cell(rows::polygone::Texture, cols::texture::File);
        // A polygon with a texture file shows the file name in parentheses; otherwise it is
        // described as colored.
        if (!texture.equals("")) {
            return t(" textured (", " texturé (") + cellQ(texture) + QStringLiteral(") : ");
        }
        return t(" colored : ", " coloré : ");
    }
    case Kind::Route: {
        // The tests run in order. A line-object name wins, then a width of 0 means a coloured
        // line, then an empty day colour means textured, with the type picking the word; anything
        // left is a coloured road. For example, width 4, empty day colour and type FLEUVE give
        // "textured river : ".
        if (!o.cell(rows::route::Poly3d, cols::lineObject::Name).equals("")) {
            return t("3D object line : ", "ligne d'objets 3D : ");
        }
        if (o.value(rows::route::Largeur).equalsNumber(0)) {
            return t("colored line : ", "ligne colorée : ");
        }
        if (o.cell(rows::route::Couleur, cols::colours::Day).equals("")) {
            const std::string type = upperAscii(o.value(rows::route::Type).toText());
            if (type == "ROUTENUIT") {
                return t("textured nightroad : ", "route-nuit texturée : ");
            }
            if (type == "FLEUVE") {
                return t("textured river : ", "fleuve texturé : ");
            }
            // ROUTE, and a texture type the designer does not know, which
            // the road dialog opens as a road too.
            return t("textured road : ", "route texturée : ");
        }
        return t("colored road : ", "route colorée : ");
    }
    case Kind::Batiment:
        return {};
    case Kind::Poly3d: {
        const QString type = cellQ(o.cell(rows::poly3d::Type, cols::objectType::Name));
        // A '@' type shows without its '@'. A catalogue key shows the catalogue's name in the
        // current language. An unknown key, or any key while the catalogue is not built, shows the
        // raw type.
        if (type.startsWith(QLatin1Char('@'))) {
            return type.mid(1) + QStringLiteral(" : ");
        }
        const int row = cat.built() ? cat.findKey(type.toStdString()) : -1;
        const QString name = row >= 0 ? QString::fromStdString(cat.row(row).name(lang)) : type;
        return name + QStringLiteral(" : ");
    }
    case Kind::Piste:
        return cellQ(o.value(rows::piste::Cap)) + QStringLiteral(" deg. : ");
    case Kind::Dyn:
        return cellQ(o.value(rows::dyn::Type)) + QStringLiteral(" : ");
    case Kind::Position:
        return cellQ(o.value(rows::position::Nom)) + QStringLiteral(" : ");
    case Kind::Atis:
        return cellQ(o.value(rows::atis::Frequence)) + QStringLiteral(" Mhz : ");
    case Kind::Vor:
        return cellQ(o.cell(rows::vor::Nom, cols::stationName::Ident)) + QStringLiteral("  ") + cellQ(o.value(rows::vor::Frequence)) +
               QStringLiteral(" Mhz :  ");
    case Kind::Ndb:
        return cellQ(o.cell(rows::ndb::Nom, cols::stationName::Ident)) + QStringLiteral("  ") + cellQ(o.value(rows::ndb::Frequence)) +
               QStringLiteral(" Khz : ");
    }
    return {};
}

QString commentOf(const Scenery& s, const ObjectListKind& kind, int n)
{
    if (kind.fuel) {
        return cellQ(s.record(Record::Fuel).value(rows::fuel::Comment));
    }
    const Object& o = s.object(kind.kind, n);
    // The fuel record reads its own comment row above; each table kind picks its comment row here,
    // except ATIS, which shows its message row.
    int row = 0;
    switch (kind.kind) {
    case Kind::Position:
        row = rows::position::Comment;
        break;
    case Kind::Atis:
        row = rows::atis::Texte;  // an ATIS shows its message
        break;
    case Kind::Ndb:
        row = rows::ndb::Comment;
        break;
    case Kind::Vor:
        row = rows::vor::Comment;
        break;
    case Kind::Piste:
        row = rows::piste::Comment;
        break;
    case Kind::Polygone:
        row = rows::polygone::Comment;
        break;
    case Kind::Route:
        row = rows::route::Comment;
        break;
    case Kind::Batiment:
        row = rows::batiment::Comment;
        break;
    case Kind::Poly3d:
        row = rows::poly3d::Comment;
        break;
    case Kind::Dyn:
        row = rows::dyn::Comment;
        break;
    }
    return cellQ(o.value(row));
}

// The map position the view centres on.
void positionOf(const Scenery& s, const ObjectListKind& kind, int n, double& x, double& y)
{
    if (kind.fuel) {
        const Object& f = s.record(Record::Fuel);
        x = f.value(rows::fuel::PosX).toNumber();
        y = f.value(rows::fuel::PosY).toNumber();
        return;
    }
    const Object& o = s.object(kind.kind, n);
    // Polygons and roads are centred on their point 1; the other kinds, and the fuel area above,
    // use their PosX/PosY values.
    if (kind.kind == Kind::Polygone || kind.kind == Kind::Route) {
        x = o.point(1).x;
        y = o.point(1).y;
        return;
    }
    x = o.value(rows::PosX).toNumber();
    y = o.value(rows::PosY).toNumber();
}

}  // namespace

QString objectListLine(const Scenery& s, const Catalogue& cat, Language language, const ObjectListKind& kind, int k)
{
    // k is the 0-based list row and n the 1-based object number. For example, row 0 of runways
    // with heading 270 reads "1  -  270 deg. : " followed by the comment.
    const int n = k + 1;
    QString line = QString::number(n) + QStringLiteral("  -  ") + kindText(s, cat, language, kind, n) + commentOf(s, kind, n);
    // A comment of several lines stays on its object's one line of the list.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

void showEditButtonsFor(Form1& window, const Selection& selection)
{
    MapToolbar* bar = window.toolbar();
    // Without a toolbar there is nothing to update.
    if (bar == nullptr) {
        return;
    }
    // Point tools appear for a selected polygon or road vertex. Rotation appears for buildings, 3D
    // objects, dynamic objects and positions. Delete appears for any selection, and ImageTwy only
    // for a polygon point; image names the toolbar lacks are skipped.
    const bool point = selection.polygonPoint != 0 || selection.routePoint != 0;
    const bool rotate = selection.of(Kind::Batiment) != 0 || selection.of(Kind::Poly3d) != 0 ||
                        selection.of(Kind::Dyn) != 0 || selection.of(Kind::Position) != 0;
    auto set = [bar](const char* name, bool on) {
        if (ToolbarImage* image = bar->image(QString::fromLatin1(name))) {
            image->setVisible(on);
        }
    };
    set("ImageRotPlus", rotate);
    set("ImageRotMoins", rotate);
    set("ImageSup", !selection.empty());
    set("ImageTwy", selection.polygonPoint != 0);
    set("ImageIns", point);
    set("ImagePtNext", point);
    set("ImagePtPrev", point);
}

frmSelOb::frmSelOb(Form1& window, const ObjectListKind& kind, QWidget* parent)
    : DesignerDialog(window.language(), window.prompter(), &window.help(), kHelpTopic, parent),
      window_(window),
      kind_(kind)
{
    setObjectName(QStringLiteral("frmSelOb"));
    setWindowTitle(text(kind.titleEn, kind.titleFr));

    ListObjets = new QListWidget(this);
    ListObjets->setObjectName(QStringLiteral("ListObjets"));
    ListObjets->setSelectionMode(QAbstractItemView::SingleSelection);
    ListObjets->setMinimumSize(420, 260);
    LabelEntete = captionFor(ListObjets, text("#     Comment", "N°    Description"), this);
    LabelEntete->setObjectName(QStringLiteral("LabelEntete"));
    LabelEntete->setTextFormat(Qt::PlainText);
    connect(ListObjets, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    // The line with the focus frame is the chosen one: when the list gets
    // the focus its first line becomes current without being selected, and
    // Enter would then choose nothing.
    connect(ListObjets, &QListWidget::currentItemChanged, this, [](QListWidgetItem* current) {
        if (current != nullptr && !current->isSelected()) {
            current->setSelected(true);
        }
    });

    auto* all = new QVBoxLayout(this);
    all->addWidget(LabelEntete);
    all->addWidget(ListObjets, 1);
    const ButtonRow buttons = addButtonRow(all, ButtonRowOptions().withAccessKeys().okAsDefault());
    OKButton = buttons.ok;
    CancelButton = buttons.cancel;
    HelpButton = buttons.help;
    connect(OKButton, &QPushButton::clicked, this, [this] { choose(); });
    setLayout(all);

    fill();
}

void frmSelOb::fill()
{
    BusyPointer();
    Scenery& s = window_.scenery();
    // Types are resolved only for the 3D object list with a built catalogue; otherwise the lines
    // show the stored types as they are.
    if (!kind_.fuel && kind_.kind == Kind::Poly3d && window_.catalogue().built()) {
        // An unknown catalogue key becomes a user macro, with its warning,
        // as one step of the project's history.
        std::vector<std::string> warnings;
        // Warnings are collected inside the edit and shown only after it ends, so no message box
        // opens while the history step is running.
        window_.document().edit(text("Convert 3D object types", "Conversion des types d'objets 3D"),
                                {ModelPart::table(Kind::Poly3d)}, [&] {
                                    for (int p = 1; p <= s.count(Kind::Poly3d); ++p) {
                                        ObjectType t = ResolveObjectType(window_.catalogue(), s, p, language());
                                        if (!t.warning.empty()) {
                                            warnings.push_back(std::move(t.warning));
                                        }
                                    }
                                });
        // The normal pointer is restored around each warning box, and the busy pointer is set
        // again afterwards.
        for (const std::string& w : warnings) {
            NormalPointer();
            prompter().message(MsgIcon::Warning, QString::fromStdString(w));
            BusyPointer();
        }
    }
    // The list is rebuilt from scratch, so row i always stands for object i+1.
    ListObjets->clear();
    const int count = objectListCount(s, kind_);
    for (int k = 0; k < count; ++k) {
        ListObjets->addItem(objectListLine(s, window_.catalogue(), language(), kind_, k));
    }
    NormalPointer();
}

void showObjectOnMap(Form1& window, const ObjectListKind& kind, int n)
{
    Scenery& s = window.scenery();
    ProjectDocument& doc = window.document();

    // Nothing stays selected, then the chosen object alone.
    doc.clearSelection();
    // The buttons are first hidden for an empty selection, then set for the new one.
    showEditButtonsFor(window, Selection{});
    const Selection selection = kind.fuel ? Selection::fuelArea() : Selection::ofNew(kind.kind, n);
    doc.setSelection(selection);
    showEditButtonsFor(window, selection);

    // The view keeps its scale and puts the object at the window centre.
    if (MapCanvas* canvas = window.canvas()) {
        double x = 0;
        double y = 0;
        positionOf(s, kind, n, x, y);
        ViewTransform& view = canvas->view();
        const double scale = view.viewScale();
        // The origin is derived from the view centre. With centre (400, 300), scale 10 and the
        // object at (1234, 567), ox = 400 - floor(123.4) = 277 and oy = 300 + floor(56.7) = 356; x
        // is subtracted and y added.
        const double ox = view.centreX() - std::floor(x / scale);
        const double oy = view.centreY() + std::floor(y / scale);
        // Values are clamped to the int range before the cast, so a distant object or tiny scale
        // cannot overflow setOrigin's arguments.
        auto clampInt = [](double v) {
            return static_cast<int>(std::max(-2147483648.0, std::min(2147483647.0, v)));
        };
        view.setOrigin(clampInt(ox), clampInt(oy));
    }

    if (!kind.fuel && (kind.kind == Kind::Atis || kind.kind == Kind::Vor || kind.kind == Kind::Ndb)) {
        // The chosen station must be seen.
        setDisplayOption(window.settings(), DisplayOption::ShowStations, true);
        window.MajFichierConfig();
    }
}

bool frmSelOb::choose()
{
    QListWidgetItem* item = ListObjets->currentItem();
    // Only a current item that is also selected counts; both OK and a double click arrive here.
    if (item == nullptr || !item->isSelected()) {
        return false;
    }
    const int n = ListObjets->row(item) + 1;
    Scenery& s = window_.scenery();
    // A row past the current object count is refused.
    if (n > objectListCount(s, kind_)) {
        return false;
    }
    showObjectOnMap(window_, kind_, n);
    accept();
    // The map is redrawn after the dialog is accepted, with the selection and origin already set.
    window_.redrawMap();
    return true;
}

void frmSelOb::reject()
{
    DesignerDialog::reject();
    // Cancel leaves the selection alone and redraws only when a canvas exists and is enabled.
    if (window_.canvas() != nullptr && window_.canvas()->isEnabled()) {
        window_.redrawMap();
    }
}

void openObjectList(Form1& window, const QString& code)
{
    const ObjectListKind* kind = findObjectListKind(code);
    if (kind == nullptr) {
        return;
    }
    // The dialog lives on the stack, and exec returns once the user chooses an object or cancels.
    frmSelOb list(window, *kind, &window);
    list.exec();
}

void connectObjectList(Form1& window)
{
    auto& entries = window.menus().sectionsChoix;
    for (const ObjectListKind& kind : objectListKinds()) {
        const auto i = static_cast<std::size_t>(kind.sectionsEntry);
        // A kind whose menu index falls outside sectionsChoix is skipped instead of connected.
        if (i >= entries.size()) {
            continue;
        }
        QAction* entry = entries[i];
        const QString code = QString::fromLatin1(kind.code);
        // code is captured by value; the window is captured by reference and is also the
        // connection's context, so Qt drops the connection when the window is destroyed.
        QObject::connect(entry, &QAction::triggered, &window, [&window, code] { openObjectList(window, code); });
        Form1::markHandled({entry});
    }
}

}  // namespace brv
