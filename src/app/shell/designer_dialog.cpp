#include "shell/designer_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "shell/texts.h"

namespace brv {

namespace {

// Selects a line edit's text when it gets the focus (after Qt's own focus
// handling, which would clear the selection again).
class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto* e = qobject_cast<QLineEdit*>(watched)) {
                QTimer::singleShot(0, e, [e] { e->selectAll(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

DesignerDialog::DesignerDialog(Language language, Prompter& prompter, HelpService* help, int helpTopic,
                               QWidget* parent)
    : QDialog(parent), language_(language), prompter_(prompter), help_(help), helpTopic_(helpTopic)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QString DesignerDialog::text(const char* en, const char* fr) const
{
    return pick(language_, en, fr);
}

void DesignerDialog::showHelp()
{
    if (help_ != nullptr && helpTopic_ != 0) {
        help_->showTopic(helpTopic_);
    }
}

bool DesignerDialog::fail(QWidget* field, const QString& message)
{
    prompter_.message(MsgIcon::Error, message);
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(field)) {
            e->selectAll();
        }
    }
    return false;
}

QPushButton* DesignerDialog::makeOkButton()
{
    auto* b = new QPushButton(QStringLiteral("OK"), this);
    b->setObjectName(QStringLiteral("OKButton"));
    return b;
}

QPushButton* DesignerDialog::makeCancelButton()
{
    auto* b = new QPushButton(text("Cancel", "Annuler"), this);
    b->setObjectName(QStringLiteral("CancelButton"));
    connect(b, &QPushButton::clicked, this, &QDialog::reject);
    return b;
}

QPushButton* DesignerDialog::makeHelpButton()
{
    auto* b = new QPushButton(text("&Help", "&Aide"), this);
    b->setObjectName(QStringLiteral("HelpButton"));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, &DesignerDialog::showHelp);
    return b;
}

void DesignerDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelp();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QLabel* captionFor(QWidget* field, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent != nullptr ? parent : field->parentWidget());
    label->setBuddy(field);
    QString name = caption;
    name.remove(QLatin1Char('&'));
    field->setAccessibleName(name.trimmed());
    return label;
}

void selectOnFocus(QLineEdit* field)
{
    field->installEventFilter(new SelectAllOnFocus(field));
}

std::optional<double> readUserNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    // Group separators are refused: "1,5" is never read as 15.
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = locale.toDouble(t, &ok);
    if (!ok) {
        v = c.toDouble(t, &ok);
    }
    if (!ok) {
        return std::nullopt;
    }
    return v;
}

QString showUserNumber(double value)
{
    // Never with group separators: "16,000" would read back as 16 in French.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

}  // namespace brv
