#include "kit/designer_dialog.h"

#include <QEvent>
#include <QBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "kit/texts.h"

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

// Splits blocks into the runs that no block crosses: bands across the
// window (by their vertical extent) or columns (by their horizontal one).
// Blocks that overlap by no more than the tolerance do not cross.
std::vector<std::vector<QWidget*>> splitRuns(std::vector<QWidget*> blocks, bool columns)
{
    auto start = [columns](const QWidget* w) { return columns ? w->geometry().left() : w->geometry().top(); };
    auto end = [columns](const QWidget* w) {
        return columns ? w->geometry().left() + w->geometry().width() : w->geometry().top() + w->geometry().height();
    };
    std::stable_sort(blocks.begin(), blocks.end(),
                     [&start](const QWidget* a, const QWidget* b) { return start(a) < start(b); });
    std::vector<std::vector<QWidget*>> runs;
    int reach = 0;
    for (QWidget* w : blocks) {
        if (runs.empty() || start(w) > reach - kReadingOverlapTolerance) {
            runs.emplace_back();
            reach = end(w);
        }
        runs.back().push_back(w);
        reach = std::max(reach, end(w));
    }
    return runs;
}

// Reading order of sibling blocks: the bands top to bottom, within a band
// its columns left to right, within a column its bands again, and so on;
// blocks that no cut separates, by their top and then their left.
void appendInReadingOrder(std::vector<QWidget*> blocks, std::vector<QWidget*>& out)
{
    if (blocks.size() > 1) {
        for (bool columns : {false, true}) {
            std::vector<std::vector<QWidget*>> runs = splitRuns(blocks, columns);
            if (runs.size() > 1) {
                for (std::vector<QWidget*>& run : runs) {
                    appendInReadingOrder(std::move(run), out);
                }
                return;
            }
        }
        std::stable_sort(blocks.begin(), blocks.end(), [](const QWidget* a, const QWidget* b) {
            const QRect ra = a->geometry();
            const QRect rb = b->geometry();
            return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
        });
    }
    out.insert(out.end(), blocks.begin(), blocks.end());
}

// The children of `parent` in reading order; the ones hidden on purpose
// (pages not shown, fields of another mode) last, in their own order:
// their places are not known until they are shown again.
std::vector<QWidget*> childrenInReadingOrder(const QWidget* parent)
{
    std::vector<QWidget*> shown;
    std::vector<QWidget*> hidden;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && !w->isWindow()) {
            (w->isHidden() ? hidden : shown).push_back(w);
        }
    }
    std::vector<QWidget*> kids;
    appendInReadingOrder(std::move(shown), kids);
    kids.insert(kids.end(), hidden.begin(), hidden.end());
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

ButtonRow DesignerDialog::makeButtonRow(const ButtonRowOptions& options)
{
    ButtonRow row;
    auto retitle = [&options](QPushButton* button, const QString& given, const QString& withKey) {
        if (!given.isEmpty()) {
            button->setText(given);
        } else if (options.accessKeys) {
            button->setText(withKey);
        }
    };
    row.ok = makeOkButton();
    retitle(row.ok, options.okText, QStringLiteral("&Ok"));
    if (options.okDefault) {
        row.ok->setDefault(true);
    }
    if (options.cancel) {
        row.cancel = makeCancelButton();
        retitle(row.cancel, QString(), text("&Cancel", "&Annuler"));
    }
    if (options.help) {
        row.help = makeHelpButton();
        retitle(row.help, QString(), text("&Help", "A&ide"));
    }
    row.layout = new QHBoxLayout;
    row.layout->addStretch(1);
    for (QPushButton* b : options.before) {
        row.layout->addWidget(b);
    }
    for (QPushButton* b : {row.ok, row.cancel, row.help}) {
        if (b != nullptr) {
            if (!options.autoDefault) {
                b->setAutoDefault(false);
            }
            row.layout->addWidget(b);
        }
    }
    return row;
}

ButtonRow DesignerDialog::addButtonRow(QBoxLayout* layout, const ButtonRowOptions& options)
{
    ButtonRow row = makeButtonRow(options);
    layout->addLayout(row.layout);
    return row;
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
    // "nan", "inf" and numbers beyond the double range are no numbers a
    // field can hold.
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> fieldNumber(const QLineEdit* field) { return readUserNumber(field, field->text()); }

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
