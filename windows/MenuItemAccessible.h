#pragma once
#include "NamedAccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPointer>

class QAction;
class QWidget;

// How assistive technology reads an item of the work window's menus, as Qt's own menu items read,
// with two differences: its name action, and its actions run from the event loop. Pressing
// «Старт» through AT-SPI may open an error box, whose loop would otherwise hold the screen
// reader's or script's call unanswered until the box is closed; queued, the call returns first
// and the box opens after, as after a click.
class TMenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // For an item of a menu bar or a drop-down; other objects get no interface here.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    TMenuItemAccessible(QWidget* owner, QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& action) const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    void Run(const QString& action);

    QPointer<QWidget> owner;
    QPointer<QAction> action;
};
