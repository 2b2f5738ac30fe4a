#pragma once
#include <QAccessibleActionInterface>
#include <QObject>
#include <QString>
#include <QStringList>

// The action by which tests and scripts find a control of the program through assistive
// technology: its description is the control's object name ("Panel5", "Image26", "BitBtn1"), and
// running it does nothing. Qt 6.4 gives AT-SPI no accessible id, drops object attributes and
// text attributes it does not know, and a screen reader reads out names and descriptions; it
// never reads an action's description.
inline QString NameAction() { return QStringLiteral("tikvara-name"); }

// An accessible interface, TBase, that offers the name action last, after its own actions: a
// braille display's routing key runs the first one.
template <class TBase> class TNamedAccessible : public TBase {
public:
    using TBase::TBase;

    QStringList actionNames() const override { return TBase::actionNames() << NameAction(); }

    QString localizedActionName(const QString& action) const override {
        return action == NameAction() ? action : TBase::localizedActionName(action);
    }

    QString localizedActionDescription(const QString& action) const override {
        return action == NameAction() ? this->object()->objectName()
                                      : TBase::localizedActionDescription(action);
    }

    void doAction(const QString& action) override {
        if (action != NameAction()) {
            TBase::doAction(action);
        }
    }
};
