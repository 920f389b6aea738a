/*
 * Builds the two About dialogs of the Help menu. frmAbout paints the title and version over a
 * scaled splash picture and lists the designer and the two programs shipped with it in a rich-text
 * label; frmAboutMorva shows the assembler's text alone. Both dialogs share textLabel and
 * closeButton, and textShown finds the label again by its object name.
 */
#include "shell/about.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "shell/main_window.h"
#include "shell/splash.h"
#include "kit/texts.h"

namespace brv {

namespace {

// The Zelkor version the program folder ships (its banner's version).
const char* const kZelkorVersion = "2.11";

// OK is the default button, so Enter accepts the dialog; the button is created as the dialog's
// child.
QPushButton* closeButton(QDialog* d)
{
    auto* ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    return ok;
}

// Rich text, so the html tags format the text; the mouse can select and copy it. textShown finds
// the label by the object name LabelTexte.
QLabel* textLabel(const QString& html, QWidget* parent)
{
    auto* l = new QLabel(html, parent);
    l->setObjectName(QStringLiteral("LabelTexte"));
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

frmAbout::frmAbout(Language language, const QImage& picture, const QString& morvaVersion, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(pick(language, "About Brenvik", "A propos de Brenvik"));

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("ImageLogo"));
    if (!picture.isNull()) {
        // KeepAspectRatioByExpanding makes the picture cover at least 360 by 160, so one side may
        // be larger; the text below is centred on the scaled picture's own width.
        QPixmap p = QPixmap::fromImage(picture.scaled(360, 160, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        {
            // The painter lives in the inner block and ends before setPixmap, so painting on the
            // pixmap is finished when the label takes it.
            QPainter g(&p);
            QFont f = font();
            f.setBold(true);
            // The largest size up to 18 points at which the title fits the banner.
            const QString title = SplashWindow::title(language);
            // From 18 points down, the first size whose width fits the banner less 16 pixels; when
            // none fits, the loop leaves the font at 8 points.
            for (int size = 18; size >= 8; --size) {
                f.setPointSize(size);
                if (QFontMetrics(f).horizontalAdvance(title) <= p.width() - 16) {
                    break;
                }
            }
            g.setFont(f);
            g.setPen(Qt::white);
            // The title is drawn in white 20 pixels from the top, the version 60 pixels down in 10
            // points.
            g.drawText(p.rect().adjusted(0, 20, 0, 0), Qt::AlignHCenter | Qt::AlignTop, SplashWindow::title(language));
            QFont small = font();
            small.setPointSize(10);
            g.setFont(small);
            g.drawText(p.rect().adjusted(0, 60, 0, 0), Qt::AlignHCenter | Qt::AlignTop, SplashWindow::version(language));
        }
        banner->setPixmap(p);
    }
    banner->setAlignment(Qt::AlignCenter);

    // The values fill %1 to %9 in a single pass; the Morva version passed in is escaped so that
    // its characters are not read as markup.
    const QString html =
        QStringLiteral("<p><b>%1</b><br>%2</p><p>%3</p><p><b>%4</b></p><ul>"
                       "<li><b>Morva %5</b> &ndash; %6</li>"
                       "<li><b>Zelkor %7</b> &ndash; %8</li></ul><p>%9</p>")
            .arg(QString::fromLatin1(kCaption), SplashWindow::version(language),
                 pick(language, "Airport scenery designer for Flight Simulator 5.1, 95 and 98.",
                      "Concepteur de sc\xc3\xa8nes d'a\xc3\xa9roport pour Flight Simulator 5.1, 95 et 98."),
                 pick(language, "Programs shipped with the designer:", "Programmes livr\xc3\xa9s avec le concepteur :"),
                 morvaVersion.toHtmlEscaped(),
                 pick(language, "the scenery assembler that turns the generated source into a BGL file",
                      "l'assembleur de sc\xc3\xa8nes qui transforme le source g\xc3\xa9n\xc3\xa9r\xc3\xa9 en fichier BGL"),
                 QString::fromLatin1(kZelkorVersion),
                 pick(language, "the BGL linker that merges several BGL files into one",
                      "l'\xc3\xa9" "diteur de liens BGL qui fusionne plusieurs fichiers BGL en un seul"),
                 pick(language, "Built with Qt %1.", "Construit avec Qt %1.").arg(QString::fromLatin1(qVersion())));
    auto* label = textLabel(html, this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(label);
    layout->addLayout(buttons);
    setMinimumWidth(400);
}

QString frmAbout::textShown() const
{
    // Returns the label's html source, not the text as drawn; empty if no such label is found.
    const auto* l = findChild<QLabel*>(QStringLiteral("LabelTexte"));
    return l != nullptr ? l->text() : QString();
}

frmAboutMorva::frmAboutMorva(Language language, const QString& morvaVersion, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAboutMorva"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(pick(language, "About MORVA", "A propos de MORVA"));

    // The > of the menu path is written as &gt; because the label reads its text as rich text.
    const QString html =
        QStringLiteral("<p><b>MORVA %1</b><br>%2</p><p>%3</p><p>%4</p>")
            .arg(morvaVersion.toHtmlEscaped(),
                 pick(language, "Scenery assembler for Flight Simulator", "Assembleur de sc\xc3\xa8nes pour Flight Simulator"),
                 pick(language,
                      "Brenvik writes the whole airport as a Morva source file (.mrv) and runs Morva from its program "
                      "folder to make the BGL scenery file. Morva checks every command, writes its findings into "
                      "mrverror.log and ends with the status OK or FAILED.",
                      "Brenvik \xc3\xa9" "crit tout l'a\xc3\xa9roport sous forme de fichier source Morva (.mrv) et lance Morva depuis "
                      "son dossier programme pour fabriquer le fichier de sc\xc3\xa8ne BGL. Morva v\xc3\xa9rifie chaque commande, "
                      "\xc3\xa9" "crit ses remarques dans mrverror.log et se termine avec le statut OK ou FAILED."),
                 pick(language, "Extra switches for Morva are set in Options &gt; Preferences.",
                      "Les options suppl\xc3\xa9mentaires de Morva se r\xc3\xa8glent dans Options &gt; Pr\xc3\xa9" "f\xc3\xa9rences."));
    auto* label = textLabel(html, this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttons);
    setMinimumWidth(380);
}

QString frmAboutMorva::textShown() const
{
    const auto* l = findChild<QLabel*>(QStringLiteral("LabelTexte"));
    return l != nullptr ? l->text() : QString();
}

}  // namespace brv
