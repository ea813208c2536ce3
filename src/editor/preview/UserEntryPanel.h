#pragma once

#include "model/ConfigDict.h"

#include <QColor>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class ValidationBubble;
class PanelButton;

// The mock-up of Setup Manager's user-entry screen: one row per configured
// field (a text field, or a menu when the field has options), pre-filled from
// the configuration, each text checked against its validation pattern as the
// user types, and "Save" that hands every value back. It is laid out at its
// natural width of 560 points and drawn at the mock-up's scale; a change of
// the configuration updates the rows in place.
class UserEntryPanel : public QWidget {
    Q_OBJECT
public:
    UserEntryPanel(const ConfigDict& userEntry, const QColor& accent, QWidget* parent = nullptr);

    void setUserEntry(const ConfigDict& userEntry);
    void setAccent(const QColor& accent);
    // The scale the mock-up is drawn at; the panel's own size follows.
    void setScale(qreal scale);
    qreal naturalHeight() const;

    const QMap<QString, QString>& values() const { return m_values; }
    // The key of the text field that has the focus, or empty.
    QString focusedField() const { return m_focused; }
    bool largeControls() const;

    static constexpr qreal width = 560;
    static constexpr int focusDelay = 120;

signals:
    // "Save" was pressed; the panel itself stays as it is.
    void saved(const QMap<QString, QString>& values);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowWidgets {
        QPointer<QLineEdit> field;
        QPointer<QComboBox> menu;
        QWidget* mark = nullptr;
    };
    struct Geometry {
        qreal shownForHeight = 0;
        QList<QRectF> labels, controls;
        QRectF save;
        qreal height = 0;
    };

    void syncRows();
    Geometry layout() const;
    void applyGeometry();
    void refreshStates();
    void focusFirstField();
    QString valueOf(const QString& key) const { return m_values.value(key); }

    ConfigDict m_userEntry;
    QColor m_accent;
    qreal m_scale = 1;
    QMap<QString, QString> m_values;
    QString m_focused;
    bool m_appeared = false;
    QHash<QString, RowWidgets> m_rows;
    PanelButton* m_save = nullptr;
    ValidationBubble* m_bubble = nullptr;
};
