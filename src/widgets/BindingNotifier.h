#pragma once

#include <QObject>

// The change signal behind a binding over its own storage (Binding::stored): a
// template cannot carry a signal itself.
class BindingNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void changed();
};
