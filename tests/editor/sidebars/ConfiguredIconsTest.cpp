#include "support/EditorPickers.h"
#include "support/IconSourceForms.h"

#include "catalog_io/StepLibrary.h"
#include "editor/core/EditorState.h"
#include "editor/sidebars/ActionsSection.h"
#include "editor/sidebars/Capsule.h"
#include "editor/sidebars/ItemRow.h"
#include "editor/sidebars/StepsSection.h"
#include "look/Tokens.h"
#include "model/ProjectModel.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

ItemRow::Data rowOf(const std::optional<ConfigValue>& icon, const QString& badgeColorHex) {
    return {.icon = icon,
            .fallbackIcon = "symbol:terminal",
            .title = "Run",
            .subtitle = "/bin/ls",
            .badgeText = "Shell",
            .badgeColorHex = badgeColorHex};
}

// A row draws its item's icon in every form the configurations write, at 30 points, tinted
// with the kind's colour; an item without a picture of its own shows the kind's symbol.
TEST(ConfiguredIcons, ARowDrawsEveryFormOfItsIcon) {
    IconSourceForms forms;
    for (const IconSourceForms::Form& form : forms.forms(QStringLiteral("symbol:terminal"))) {
        ItemRow row(rowOf(form.source, "#5856D6"));
        IconSourceForms::expectDraws(row.findChild<QWidget*>("itemRow.icon"), form, 30, QColor("#5856D6"));
    }
    ItemRow bare(rowOf(std::nullopt, "#5856D6"));
    IconSourceForms::expectDraws(
        bare.findChild<QWidget*>("itemRow.icon"),
        {"no icon", ConfigValue(), "symbol:terminal", [](const QImage&, const QColor&) {}}, 30,
        QColor("#5856D6"));
    // A colour text that gives no colour leaves the symbols in the system accent.
    ItemRow untinted(rowOf(ConfigValue("wallpaper"), ""));
    IconSourceForms::expectDraws(
        untinted.findChild<QWidget*>("itemRow.icon"),
        {"untinted", ConfigValue("wallpaper"), "wallpaper", [](const QImage&, const QColor&) {}}, 30,
        Tokens::accent(Tokens::isDark(untinted.palette())));
}

// A row handed its item again with a new icon (a picture dropped on it, an App Installers
// icon chosen) shows the new picture, not the kind's symbol it showed before.
TEST(ConfiguredIcons, ARowShowsTheIconItIsGivenAfterward) {
    IconSourceForms forms;
    ItemRow row(rowOf(std::nullopt, "#FF9500"));
    ASSERT_TRUE(IconSourceForms::downloaded(forms.remoteURL()));
    row.setData(rowOf(ConfigValue(forms.remoteURL()), "#FF9500"));
    IconSourceForms::expectDraws(
        row.findChild<QWidget*>("itemRow.icon"),
        {"dropped", ConfigValue(forms.remoteURL()), forms.remoteURL(),
         [](const QImage& image, const QColor&) {
             EXPECT_TRUE(IconSourceForms::near(image.pixelColor(15, 15),
                                               QColor::fromRgba(IconSourceForms::remoteBlue)));
         }},
        30, QColor("#FF9500"));
}

// A library pill draws its item's icon at 16 points in the secondary text colour, with no
// fallback: every string form shows its own picture.
TEST(ConfiguredIcons, APillDrawsEveryFormOfItsItemsIcon) {
    IconSourceForms forms;
    for (const IconSourceForms::Form& form : forms.forms(std::nullopt)) {
        if (!form.source.isString())
            continue;
        Capsule pill(QStringLiteral("Item"), std::nullopt, form.source.string());
        IconSourceForms::expectDraws(pill.findChild<QWidget*>("iconSource"), form, 16,
                                     Tokens::secondaryText(Tokens::isDark(pill.palette())));
    }
}

// Every pill of both libraries has a picture: the applications and watch paths of the
// action library once showed an empty dashed square.
TEST(ConfiguredIcons, EveryLibraryPillShowsItsItemsPicture) {
    ProjectModel model;
    EditorState editor;
    ActionsSection actions(model, editor, SidebarServices(pickers()));
    StepsSection steps(model, editor, SidebarServices(pickers()));
    const struct {
        QWidget* section;
        const QList<LibraryCategory>& library;
        QString prefix;
    } libraries[] = {{&actions, StepLibrary::actionLibrary(), "library.item."},
                     {&steps, StepLibrary::stepLibrary(), "checklistLibrary.item."}};
    for (const auto& l : libraries)
        for (const LibraryCategory& category : l.library)
            for (const LibraryItem& item : category.items) {
                auto* pill = l.section->findChild<QAbstractButton*>(l.prefix + item.label);
                ASSERT_NE(pill, nullptr) << item.label.toStdString();
                const auto hasInk = [](const QImage& image, const QColor&) {
                    int ink = 0;
                    for (int y = 0; y < image.height(); ++y)
                        for (int x = 0; x < image.width(); ++x)
                            ink += image.pixelColor(x, y).alpha() > 40;
                    EXPECT_GT(ink, 8);
                };
                IconSourceForms::expectDraws(pill->findChild<QWidget*>("iconSource"),
                                             {item.label, ConfigValue(item.icon), item.icon, hasInk}, 16,
                                             Tokens::secondaryText(Tokens::isDark(pill->palette())));
            }
}

} // namespace
