#pragma once

#include "support/ModelPrinters.h"

#include "model/DictBinding.h"
#include "model/ProjectModel.h"
#include "model/ValueBinding.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// A project, its Setup Manager configuration as a binding, and the user's
// keystrokes, for tests that drive field views by their identifiers.
class FieldFixture : public ::testing::Test {
protected:
    DictBinding config() { return DictBinding::domain(model, Domain::setupManager); }
    const ConfigDict& stored() const { return model.setupManager(); }
    void store(const ConfigDict& dict) { model.setSetupManager(dict); }

    template <typename T = QWidget> static T* find(QWidget* root, const QString& name) {
        T* found = root->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Types as a user does: the keys go in at the end of what is there.
    static void type(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, text);
    }
    // Replaces the field's whole text by typing over a selection.
    static void retype(QLineEdit* field, const QString& text) {
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
    static void clear(QLineEdit* field) { retype(field, QString()); }
    // Pastes over the whole text at once, as one edit.
    static void paste(QLineEdit* field, const QString& text) {
        field->selectAll();
        field->insert(text);
    }

    ProjectModel model;
};
