#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTimer>
#include <QWidget>

// One piece of news, hidden, as assistive technology reads it.
class TNotice : public QWidget {
public:
    explicit TNotice(QWidget* parent) : QWidget(parent) {
        setGeometry(0, 0, 0, 0);
        hide();
    }

    QString text;
};

namespace {

class TNoticeAccessible : public QAccessibleWidget {
public:
    explicit TNoticeAccessible(TNotice* notice)
        : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<const TNotice*>(widget())->text;
        }
        return QAccessibleWidget::text(kind);
    }
};

// TNotice has no meta-object of its own, so Qt asks by the name "QWidget" and the object itself
// tells a notice apart.
QAccessibleInterface* NoticeInterface(const QString&, QObject* object) {
    if (auto* notice = dynamic_cast<TNotice*>(object)) {
        return new TNoticeAccessible(notice);
    }
    return nullptr;
}

// Pieces are told as sentences: the program's own texts end with "!" or with none.
QString Joined(const QStringList& pieces) {
    QString joined;
    for (const QString& piece : pieces) {
        if (!joined.isEmpty()) {
            joined += joined.back().isPunct() ? QStringLiteral(" ") : QStringLiteral(". ");
        }
        joined += piece;
    }
    return joined;
}

} // namespace

TAnnouncer::TAnnouncer(QWidget& window) : QWidget(&window) {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(NoticeInterface), true);
    setGeometry(0, 0, 0, 0);
    hide();
    for (TNotice*& notice : notices) {
        notice = new TNotice(this);
    }
}

bool TAnnouncer::Listening() { return QAccessible::isActive(); }

void TAnnouncer::Add(const QString& text) {
    if (!Listening() || text.isEmpty()) {
        return;
    }
    if (pending.isEmpty()) {
        QTimer::singleShot(0, this, [this] { Tell(); });
    }
    pending.append(text);
}

void TAnnouncer::Tell() {
    TNotice* notice = notices[next];
    next = (next + 1) % notices.size();
    notice->text = Joined(pending);
    pending.clear();
    QAccessibleEvent renamed(notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
