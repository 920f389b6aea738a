/*
 * Builds a scenery with one object of each kind the station, fuel, position and dynamic dialogs
 * edit, and opens any of those dialogs over it. StationBench's constructor fills the scenery, and
 * open() builds the dialog chosen by a Dlg value, handing each dialog the bench's one prompter and
 * one help recorder. A test can then read back the messages shown and the help topics asked for.
 * setField and fieldText reach a dialog's widgets by object name and record a non-fatal test
 * failure when no widget matches.
 */
#pragma once
// A small model with one object of each kind the station, fuel area, start
// position and dynamic object dialogs edit, every one of them valid for its
// dialog, and the dialogs opened over it.

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>
#include <gtest/gtest.h>

#include "editors/dynamic_dialog.h"
#include "editors/fuel_dialog.h"
#include "editors/position_dialog.h"
#include "editors/station_dialogs.h"
#include "model/defaults.h"
#include "model/rows.h"
#include "platform/help.h"
#include "platform/scripted_prompter.h"
#include "support/locale_scope.h"
#include "support/project_fixture.h"

namespace brv::test {

// One value per dialog that open() can build; dialogName gives the class name of each.
enum class Dlg { Vor, Ndb, Atis, Fuel, Pos, Dyn };

// Each of the six enumerators has its own case; the trailing return is reached only by a value
// outside them, such as one cast from an integer.
inline const char* dialogName(Dlg d)
{
    switch (d) {
        case Dlg::Vor: return "frmVOR";
        case Dlg::Ndb: return "frmNDB";
        case Dlg::Atis: return "frmATI";
        case Dlg::Fuel: return "frmFue";
        case Dlg::Pos: return "frmPos";
        case Dlg::Dyn: return "frmDyn";
    }
    return "";
}

// Owns the scenery, prompter and help recorder that every dialog opened through open() is given.
struct StationBench {
    StationBench()
    {
        s = newProject();
        // Each kind gets one object at 100, 200; the lines below address each of them as object 1.
        for (Kind k : {Kind::Vor, Kind::Ndb, Kind::Atis, Kind::Position, Kind::Dyn}) {
            addObject(s, k, 100, 200);
        }
        // Fuel is made apart from the loop, and frmFue is opened without an object number.
        CreateFuel(s, 5, 5);
        // Ident and name go into two columns of the name row, which the VOR and NDB dialogs show.
        s.object(Kind::Vor, 1).cell(rows::vor::Nom, cols::stationName::Ident) = Cell("BVK");
        s.object(Kind::Vor, 1).cell(rows::vor::Nom, cols::stationName::Name) = Cell("Brenvik VOR");
        s.object(Kind::Ndb, 1).cell(rows::ndb::Nom, cols::stationName::Ident) = Cell("BV");
        s.object(Kind::Ndb, 1).cell(rows::ndb::Nom, cols::stationName::Name) = Cell("Locator");
        s.object(Kind::Atis, 1).value(rows::atis::Texte) = Cell("Information alpha");
        s.object(Kind::Position, 1).value(rows::position::Nom) = Cell("Holding point");
    }

    // The fuel dialog takes no object number; every other dialog edits object 1. The dialog is
    // shown before it is returned, and the caller owns it through the unique_ptr.
    std::unique_ptr<FacilityDialog> open(Dlg d, Language language = Language::English)
    {
        std::unique_ptr<FacilityDialog> dialog;
        switch (d) {
            case Dlg::Vor: dialog = std::make_unique<frmVOR>(s, 1, language, prompter, &help); break;
            case Dlg::Ndb: dialog = std::make_unique<frmNDB>(s, 1, language, prompter, &help); break;
            case Dlg::Atis: dialog = std::make_unique<frmATI>(s, 1, language, prompter, &help); break;
            case Dlg::Fuel: dialog = std::make_unique<frmFue>(s, language, prompter, &help); break;
            case Dlg::Pos: dialog = std::make_unique<frmPos>(s, 1, language, prompter, &help); break;
            case Dlg::Dyn: dialog = std::make_unique<frmDyn>(s, 1, language, prompter, &help); break;
        }
        dialog->show();
        return dialog;
    }

    Scenery s;
    // Shared by every dialog opened, so its record of shown messages spans them all.
    ScriptedPrompter prompter;
    // Passed by address to each dialog, so topics asked for from any dialog are recorded here.
    RecordingHelp help;
};

// Sets a field by its name: a line or message field takes the text, a box
// the entry of that number.
inline void setField(QWidget& dialog, const QString& name, const QString& value)
{
    // The widget kinds are tried in order: line edit, then plain text, then combo box; the first
    // one with the name wins.
    if (auto* e = dialog.findChild<QLineEdit*>(name)) {
        e->setText(value);
    } else if (auto* m = dialog.findChild<QPlainTextEdit*>(name)) {
        m->setPlainText(value);
    } else if (auto* c = dialog.findChild<QComboBox*>(name)) {
        // The text is read as an index, so "2" selects the third entry; text that is not a number
        // makes toInt give 0, which selects the first entry.
        c->setCurrentIndex(value.toInt());
    } else {
        // A non-fatal failure: the test goes on after the missing field is reported.
        ADD_FAILURE() << "no field " << name.toStdString();
    }
}

// There is no combo-box branch here, so a combo's name fails like a missing field and gives an
// empty QString.
inline QString fieldText(QWidget& dialog, const QString& name)
{
    if (auto* e = dialog.findChild<QLineEdit*>(name)) {
        return e->text();
    }
    if (auto* m = dialog.findChild<QPlainTextEdit*>(name)) {
        return m->toPlainText();
    }
    ADD_FAILURE() << "no field " << name.toStdString();
    return {};
}

}  // namespace brv::test
