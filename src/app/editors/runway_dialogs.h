#pragma once
// The eight dialogs that the runway dialog opens for one runway: thresholds,
// ILS, VASI, PAPI, T-VASI, approach lights, marker beacons and the runway
// traffic aircraft. Each writes its rows into the model on OK; Cancel
// writes nothing. load() fills the fields from the model (the constructor
// calls it), check() shows the first failing check and puts the focus on
// its field, store() writes the rows.

#include <array>

#include "editors/runway_fields.h"
#include "kit/designer_dialog.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLayout;
class QRadioButton;
class QGroupBox;

namespace brv {

class ColourBox;

// The part every runway sub-dialog shares: the runway, its end numbers and
// the OK, Cancel and Help buttons.
class RunwaySubDialog : public DesignerDialog {
    Q_OBJECT
public:
    RunwaySubDialog(const RunwayContext& context, const RunwayEnds& ends, int helpTopic, QWidget* parent);

    virtual void load() = 0;
    virtual bool check() = 0;
    virtual void store() = 0;
    // OK: the checks, then the rows, then the dialog closes.
    void ok();

    QPushButton* okButton() const { return ok_; }

protected:
    // Puts the body above the OK, Cancel and Help buttons.
    void finish(QLayout* body);
    Object& runway() const { return context_.object(); }
    // "Rwy 09 :" for end 0 (the start end), "Rwy 27 :" for end 1.
    QString endText(int end) const;

    RunwayContext context_;
    RunwayEnds ends_;

private:
    QPushButton* ok_ = nullptr;
};

// Thresholds: displaced threshold and stopway of each end.
class FrmPisSe : public RunwaySubDialog {
    Q_OBJECT
public:
    FrmPisSe(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

    struct End {
        QCheckBox* check = nullptr;
        QLineEdit* displaced = nullptr;
        QComboBox* displacedUnit = nullptr;
        QLineEdit* stopway = nullptr;
        QComboBox* stopwayUnit = nullptr;
    };
    const End& end(int i) const { return sides_[static_cast<std::size_t>(i)]; }

private:
    void tick(int i, bool on);
    std::array<End, 2> sides_;
};

// ILS of each end.
class FrmPisIl : public RunwaySubDialog {
    Q_OBJECT
public:
    FrmPisIl(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

    struct End {
        QCheckBox* check = nullptr;
        QLineEdit* frequency = nullptr;
        QLineEdit* glide = nullptr;
        QLineEdit* range = nullptr;
        QComboBox* rangeUnit = nullptr;
        QLineEdit* id = nullptr;
        QLineEdit* name = nullptr;
        std::array<QCheckBox*, 4> options{};  // no DME, no Loc, no Glide, DME at Loc
    };
    const End& end(int i) const { return sides_[static_cast<std::size_t>(i)]; }

private:
    void tick(int i, bool on);
    std::array<End, 2> sides_;
};

// VASI, PAPI and T-VASI share one layout: per end a kind and a glide angle.
class RunwaySlopeDialog : public RunwaySubDialog {
    Q_OBJECT
public:
    enum class Aid { Vasi, Papi, Tvasi };
    RunwaySlopeDialog(Aid aid, const RunwayContext& context, const RunwayEnds& ends, QWidget* parent);
    void load() override;
    bool check() override;
    void store() override;

    struct End {
        QCheckBox* check = nullptr;
        QComboBox* kind = nullptr;
        QLineEdit* angle = nullptr;
    };
    const End& end(int i) const { return sides_[static_cast<std::size_t>(i)]; }
    Aid aid() const { return aid_; }

private:
    void tick(int i, bool on);
    int row(int end) const;
    Aid aid_;
    std::array<End, 2> sides_;
};

class frmPisVa : public RunwaySlopeDialog {
    Q_OBJECT
public:
    frmPisVa(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent = nullptr)
        : RunwaySlopeDialog(Aid::Vasi, context, ends, parent) {}
};
class frmPisPa : public RunwaySlopeDialog {
    Q_OBJECT
public:
    frmPisPa(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent = nullptr)
        : RunwaySlopeDialog(Aid::Papi, context, ends, parent) {}
};
class frmPisTv : public RunwaySlopeDialog {
    Q_OBJECT
public:
    frmPisTv(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent = nullptr)
        : RunwaySlopeDialog(Aid::Tvasi, context, ends, parent) {}
};

// Approach lights of each end: threshold flashes, light system, strobes.
class frmPisSi : public RunwaySubDialog {
    Q_OBJECT
public:
    frmPisSi(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

    struct End {
        QCheckBox* flash = nullptr;
        QComboBox* lights = nullptr;
        QLineEdit* strobes = nullptr;
    };
    const End& end(int i) const { return sides_[static_cast<std::size_t>(i)]; }

private:
    std::array<End, 2> sides_;
};

// Marker beacons: inner, middle and outer marker of each end.
class frmPisMa : public RunwaySubDialog {
    Q_OBJECT
public:
    frmPisMa(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

    // Row j (0 to 5): IM, MM, OM of the start end, then of the far end.
    struct Marker {
        QCheckBox* check = nullptr;
        QLineEdit* distance = nullptr;
        QComboBox* unit = nullptr;
    };
    const Marker& marker(int j) const { return markers_[static_cast<std::size_t>(j)]; }

private:
    void tick(int j, bool on);
    std::array<Marker, 6> markers_;
};

// The aircraft flying the traffic circuit of runway 1 (the DYN2 record).
class frmPisDy : public RunwaySubDialog {
    Q_OBJECT
public:
    frmPisDy(const RunwayContext& context, const RunwayEnds& ends, QWidget* parent = nullptr);
    void load() override;
    bool check() override;
    void store() override;

    QComboBox* typeBox() const { return type_; }
    ColourBox* colourBox(int i) const { return colours_[static_cast<std::size_t>(i)]; }
    QLabel* colourLabel(int i) const { return colourLabels_[static_cast<std::size_t>(i)]; }
    QRadioButton* densityButton(int i) const { return density_[static_cast<std::size_t>(i)]; }
    QGroupBox* densityGroup() const { return densityGroup_; }
    QLineEdit* comment() const { return comment_; }
    // A click on colour box i: the colour chooser, then the chosen code.
    void pickColour(int i);

private:
    void showType(int entry);
    QComboBox* type_ = nullptr;
    std::array<ColourBox*, 5> colours_{};
    std::array<QLabel*, 5> colourLabels_{};
    QGroupBox* densityGroup_ = nullptr;
    std::array<QRadioButton*, 5> density_{};
    QLineEdit* comment_ = nullptr;
};

}  // namespace brv
