#pragma once
// The scenery distribution dialog frmSecDi: the files a scenery author hands
// out with the scenery (the BGL files and the textures the scenery uses).

#include <QString>
#include <QStringList>

#include "model/scenery.h"
#include "kit/designer_dialog.h"

class QPlainTextEdit;

namespace brv {

class Catalogue;

// The lines of the list for the project whose file title is `projectTitle`
// ("demo.brv"). catalogue may be null (no catalogue textures then).
QStringList distributionList(const Scenery& scenery, const Catalogue* catalogue, const QString& projectTitle,
                             Language language);

class frmSecDi : public DesignerDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 130;
    frmSecDi(Language language, Prompter& prompter, HelpService* help, QWidget* parent = nullptr);
    void load(const Scenery& scenery, const Catalogue* catalogue, const QString& projectTitle);
    QStringList lines() const;

private:
    QPlainTextEdit* ListDistribution = nullptr;
};

}  // namespace brv
