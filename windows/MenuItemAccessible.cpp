/*
 * Presents an action of a menu or menu bar to assistive technology as a menu item. Create finds
 * the menu or bar that holds the action; place and highlight are then asked of that owner, name
 * and the other states mostly of the action. A submenu is the item's one child. Requests to press
 * or open go from doAction through the event loop to Run.
 */
#include "MenuItemAccessible.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

namespace {

// An action can be added to several widgets, toolbars included; the first menu or menu bar found
// counts as its owner, and null means that it is in none.
QWidget* MenuOwner(QAction* action) {
    for (QObject* associated : action->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(associated) || qobject_cast<QMenu*>(associated)) {
            return static_cast<QWidget*>(associated);
        }
    }
    return nullptr;
}

QRect ActionGeometry(QWidget* owner, QAction* action) {
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
        return bar->actionGeometry(action);
    }
    return static_cast<QMenu*>(owner)->actionGeometry(action);
}

QAction* ActiveAction(QWidget* owner) {
    if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
        return bar->activeAction();
    }
    return static_cast<QMenu*>(owner)->activeAction();
}

} // namespace

QAccessibleInterface* TMenuItemAccessible::Create(const QString&, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    QWidget* owner = action ? MenuOwner(action) : nullptr;
    return owner ? new TMenuItemAccessible(owner, action) : nullptr;
}

TMenuItemAccessible::TMenuItemAccessible(QWidget* owner, QAction* action)
    : owner(owner), action(action) {}

bool TMenuItemAccessible::isValid() const { return owner && action; }

QObject* TMenuItemAccessible::object() const { return action; }

QWindow* TMenuItemAccessible::window() const {
    return owner ? owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::childAt(int x, int y) const {
    QAccessibleInterface* menu = childCount() ? child(0) : nullptr;
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
}

QAccessibleInterface* TMenuItemAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(owner);
}

QAccessibleInterface* TMenuItemAccessible::child(int index) const {
    return index == 0 && childCount() ? QAccessible::queryAccessibleInterface(action->menu())
                                      : nullptr;
}

int TMenuItemAccessible::childCount() const { return action && action->menu() ? 1 : 0; }

int TMenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && childCount() && child->object() == action->menu() ? 0 : -1;
}

QString TMenuItemAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name || !action) {
        return {};
    }
    // The accelerator marker is shown as an underline, never read.
    QString name = action->text();
    // Removes each & that no other & follows, then halves the pairs left: "&Open" gives "Open", "A
    // && B" is "A & B" after the first step already, and "&&&C" goes by "&&C" to "&C".
    return name.remove(QRegularExpression(QStringLiteral("&(?!&)")))
        .replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QRect TMenuItemAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect place = ActionGeometry(owner, action);
    // The owner gives the place in its own coordinates; accessibility clients expect screen
    // coordinates.
    return QRect(owner->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::Role TMenuItemAccessible::role() const {
    return action && action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State TMenuItemAccessible::state() const {
    QAccessible::State state;
    // The lines below dereference both pointers, so an item without owner or action reports only
    // that it is invalid.
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    state.disabled = !action->isEnabled();
    state.invisible = !action->isVisible() || !owner->isVisible();
    state.checkable = action->isCheckable();
    state.checked = action->isChecked();
    state.hasPopup = action->menu() != nullptr;
    state.expanded = action->menu() && action->menu()->isVisible();
    // The highlighted action of the bar or menu is reported as the focused item.
    state.focused = state.hotTracked = ActiveAction(owner) == action;
    return state;
}

void* TMenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList TMenuItemAccessible::actionNames() const {
    QStringList names;
    // A disabled item offers only NameAction, whose description carries the action's object name;
    // doAction ignores that name.
    if (action && action->isEnabled()) {
        names << (action->menu() ? showMenuAction() : pressAction());
    }
    return names << NameAction();
}

QString TMenuItemAccessible::localizedActionDescription(const QString& name) const {
    if (name == NameAction()) {
        return action ? action->objectName() : QString();
    }
    return QAccessibleActionInterface::localizedActionDescription(name);
}

void TMenuItemAccessible::doAction(const QString& name) {
    if (!action || (name != pressAction() && name != showMenuAction())) {
        return;
    }
    // Run waits for the event loop, so that an action opening a modal box does not hold up the
    // caller. The item may have been disabled meanwhile, hence the second test.
    QTimer::singleShot(0, action, [this, name, item = action, menuOwner = owner] {
        if (item && menuOwner && item->isEnabled()) {
            Run(name);
        }
    });
}

// As Qt's own menu items do: pressing triggers the item, showing its menu opens or closes it.
void TMenuItemAccessible::Run(const QString& name) {
    if (name == pressAction()) {
        action->trigger();
        return;
    }
    // The same request closes an open submenu; a closed one opens when its item becomes the active
    // one.
    if (QMenu* menu = action->menu(); menu && menu->isVisible()) {
        menu->hide();
    } else if (auto* bar = qobject_cast<QMenuBar*>(owner)) {
        bar->setActiveAction(action);
    } else {
        static_cast<QMenu*>(owner.data())->setActiveAction(action);
    }
}
