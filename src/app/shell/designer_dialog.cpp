#include "shell/designer_dialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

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

// The children of `parent` in reading order: rows by their tops (within
// the tolerance of the row's first top), left to right within a row.
std::vector<QWidget*> childrenInReadingOrder(const QWidget* parent)
{
    std::vector<QWidget*> kids;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && !w->isWindow()) {
            kids.push_back(w);
        }
    }
    std::stable_sort(kids.begin(), kids.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
    for (std::size_t i = 0; i < kids.size();) {
        const int rowTop = kids[i]->geometry().top();
        std::size_t j = i;
        while (j < kids.size() && kids[j]->geometry().top() <= rowTop + kReadingRowTolerance) {
            ++j;
        }
        std::stable_sort(kids.begin() + static_cast<std::ptrdiff_t>(i), kids.begin() + static_cast<std::ptrdiff_t>(j),
                         [](const QWidget* a, const QWidget* b) { return a->geometry().left() < b->geometry().left(); });
        i = j;
    }
    return kids;
}

// A widget that Tab stops at (one that hands its focus to another is
// reached through that one).
bool isTabStop(const QWidget* w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->focusProxy() == nullptr;
}

void collectTabStops(const QWidget* parent, std::vector<QWidget*>& out)
{
    for (QWidget* w : childrenInReadingOrder(parent)) {
        if (isTabStop(w)) {
            out.push_back(w);
            // A field's children are its own parts; a checkable group box
            // holds fields of its own.
            if (qobject_cast<QGroupBox*>(w) == nullptr) {
                continue;
            }
        }
        collectTabStops(w, out);
    }
}

// Puts a window's Tab chain in reading order when it is shown and after
// each change of its layout (coalesced into one pass).
class ReadingOrderKeeper : public QObject {
public:
    explicit ReadingOrderKeeper(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            if (event->type() == QEvent::Show) {
                // The layout is done by now, and the first field gets the
                // focus only after the window is shown.
                setReadingTabOrder(window_);
            } else if (event->type() == QEvent::LayoutRequest && window_->isVisible() && !pending_) {
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    if (window_->isVisible()) {
                        setReadingTabOrder(window_);
                    }
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    bool pending_ = false;
};

}  // namespace

std::vector<QWidget*> readingOrder(QWidget* window)
{
    std::vector<QWidget*> order;
    if (window != nullptr) {
        collectTabStops(window, order);
    }
    return order;
}

void setReadingTabOrder(QWidget* window)
{
    const std::vector<QWidget*> order = readingOrder(window);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void keepReadingTabOrder(QWidget* window)
{
    static const char* const kKept = "readingTabOrderKept";
    if (window != nullptr && !window->property(kKept).toBool()) {
        window->setProperty(kKept, true);
        window->installEventFilter(new ReadingOrderKeeper(window));
    }
}

DesignerDialog::DesignerDialog(Language language, Prompter& prompter, HelpService* help, int helpTopic,
                               QWidget* parent)
    : QDialog(parent), language_(language), prompter_(prompter), help_(help), helpTopic_(helpTopic)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    keepReadingTabOrder(this);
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

std::optional<double> readUserNumber(const QString& text, Language language)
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
    // French writes "0,5" (the messages do too), even on a system whose
    // locale has another separator. A single comma and no point only:
    // "1,000.5" or "1.000,5" stay refused.
    if (!ok && language == Language::French && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.'))) {
        QString point = t;
        point.replace(QLatin1Char(','), QLatin1Char('.'));
        v = c.toDouble(point, &ok);
    }
    if (!ok) {
        return std::nullopt;
    }
    return v;
}

Language languageOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* d = qobject_cast<const DesignerDialog*>(w)) {
            return d->language();
        }
    }
    return Language::English;
}

std::optional<double> readUserNumber(const QWidget* field, const QString& text)
{
    return readUserNumber(text, languageOf(field));
}

QString showUserNumber(double value)
{
    // Never with group separators: "16,000" would read back as 16 in French.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

}  // namespace brv
