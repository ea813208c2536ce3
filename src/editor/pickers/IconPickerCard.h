#pragma once

#include "IconImageRole.h"
#include "IconPickerModel.h"
#include "IconPickerTab.h"
#include "JamfIconLibrarySource.h"
#include "PickerContext.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class ColorDotButton;
class DashedAddButton;
class FieldChrome;
class IconDropZone;
class IconSwatchButton;
class IconTabButton;
class QCheckBox;

// The six ways of choosing an image source, unfolded under an icon picker field:
// Symbol, App, URL, File, Color and Jamf Pro, and a separate dark-mode source. Every
// tab edits the light text; only the dark-mode field edits the dark one. The card
// opens on the tab of the value, follows the value to another tab as it changes
// (keeping the Jamf Pro tab for web addresses and the App tab for paths), and forgets
// its choices when it closes.
class IconPickerCard : public QWidget {
    Q_OBJECT
public:
    IconPickerCard(const PickerContext& context, ValueBinding value, IconImageRole role,
                   QWidget* parent = nullptr);
    ~IconPickerCard() override;

    // The SF Symbols names the Symbol tab lists, in order.
    static const QStringList& symbols();
    // The applications the App tab offers ("/Applications/" + name + ".app").
    static const QStringList& appPresets();
    static QString appPath(const QString& name);

    IconPickerTab activeTab() const;
    // The symbols a search text lists: all for an empty text (after trimming spaces
    // and tabs and lower-casing), else those containing it.
    static QStringList filteredSymbols(const QString& query);
    // Whether the search text may be used as a symbol name: not empty once trimmed,
    // not a catalogue name, and known to the symbol table.
    static bool customSymbolIsValid(const QString& query);
    // The tab a value change moves the card to, or none to stay.
    static std::optional<IconPickerTab> followedTab(std::optional<IconPickerTab> detected,
                                                    IconPickerTab active);

    // The library sheet open now, if any.
    QDialog* librarySheet() const { return m_sheet; }
    void openLibrary(JamfIconLibrarySource source);

signals:
    void settingsRequested();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void build();
    QWidget* buildSymbolTab();
    QWidget* buildAppTab();
    QWidget* buildURLTab();
    QWidget* buildFileTab();
    QWidget* buildColorTab();
    QWidget* buildJamfTab();
    FieldChrome* lightField(const QString& placeholder, const QString& name);
    void setTab(IconPickerTab tab);
    void valueChanged();
    void refresh();
    void applySymbolQuery();

    PickerContext m_context;
    IconPickerModel m_model;
    ValueBinding m_value;
    IconImageRole m_role;
    std::optional<IconPickerTab> m_tab;
    QString m_symbolQuery;
    QPointer<QDialog> m_sheet;

    QMap<IconPickerTab, IconTabButton*> m_tabButtons;
    QMap<IconPickerTab, QWidget*> m_pages;
    QList<FieldChrome*> m_lightFields;
    QMap<QString, IconSwatchButton*> m_symbolSwatches;
    QMap<QString, IconSwatchButton*> m_appSwatches;
    QMap<QString, ColorDotButton*> m_colorDots;
    DashedAddButton* m_useSymbol = nullptr;
    QCheckBox* m_darkToggle = nullptr;
    FieldChrome* m_darkField = nullptr;
};
