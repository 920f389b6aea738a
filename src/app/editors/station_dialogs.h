#pragma once
// The dialogs of the radio stations: frmVOR (a VOR), frmNDB (an NDB) and
// frmATI (an ATIS), each on one station of the model. After OK the caller
// turns the map's radio beacons on.

#include "editors/station_common.h"
#include "model/scenery.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace brv {

// What the three station dialogs share: the frequency, the range with its
// unit, the visible box, the comment, the three buttons.
class StationDialog : public FacilityDialog {
    Q_OBJECT
public:
    Kind kind() const { return kind_; }
    int number() const { return number_; }

protected:
    StationDialog(Scenery& scenery, Kind kind, int number, Language language, Prompter& prompter,
                  HelpService* help, int helpTopic, QWidget* parent);
    Object& object() { return scenery_.object(kind_, number_); }

    // The fields every station has; the subclasses lay them out.
    QLineEdit* TextFrequence = nullptr;
    QLineEdit* TextPortee = nullptr;
    QComboBox* ComboPortee = nullptr;
    QCheckBox* CheckVisible = nullptr;
    QLineEdit* TextComment = nullptr;

    // The frequency lies from lo to hi (else the message); the value.
    bool checkFrequency(double lo, double hi, const char* en, const char* fr, double& value);
    // The range (1 km to 255 km); it becomes its whole part.
    bool checkRange(double& whole);
    // The frequency, range and unit rows, with the polar rows emptied.
    void storeCommon(int frequenceRow, double frequency, int porteeRow, double range, int angleRow,
                     int distanceRow);
    void loadCommon(int frequenceRow, int porteeRow);

private:
    Scenery& scenery_;
    Kind kind_;
    int number_;
};

// A VOR or an NDB: identifier and name, and for a VOR the DME and VorTac boxes.
class NavaidDialog : public StationDialog {
    Q_OBJECT
public:
    void load() override;
    bool check() override;
    void store() override;

protected:
    NavaidDialog(Scenery& scenery, Kind kind, int number, Language language, Prompter& prompter,
                 HelpService* help, QWidget* parent);

private:
    bool vor() const { return kind() == Kind::Vor; }
    QLineEdit* TextId = nullptr;
    QLineEdit* TextNom = nullptr;
    QCheckBox* CheckDme = nullptr;
    QCheckBox* CheckTacan = nullptr;
    double frequency_ = 0;
    double range_ = 0;
};

class frmVOR : public NavaidDialog {
    Q_OBJECT
public:
    frmVOR(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
           QWidget* parent = nullptr);
};

class frmNDB : public NavaidDialog {
    Q_OBJECT
public:
    frmNDB(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
           QWidget* parent = nullptr);
};

class frmATI : public StationDialog {
    Q_OBJECT
public:
    frmATI(Scenery& scenery, int number, Language language, Prompter& prompter, HelpService* help,
           QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

    // The message field holds at most this many characters.
    static constexpr int kMessageLength = 255;

private:
    QLineEdit* TextPistes[4] = {};
    QPlainTextEdit* TextTexte = nullptr;
    double frequency_ = 0;
    double range_ = 0;
    double runways_[4] = {};
};

}  // namespace brv
