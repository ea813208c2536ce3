// What a user of the editor waits for, measured offscreen on the window content the program builds for
// a project window (Composition::editorContent: toolbar, sidebar with its sections, fields and pickers,
// the live preview, the inspector):
//   Editor/edit/<xml|json>/<actions>       one change of an action's label in the model, through the
//                                           model's signal, to the next frame of the whole window
//                                           content: the refreshed sidebar, inspector and preview
//   Editor/editShown/<xml|json>/<actions>  the same with the second action, whose tile the preview
//                                           shows: its label is drawn again too
//   Editor/field/<xml|json>/<actions>      one key typed into the Label field of the selected action
//                                           (the action editor the sidebar shows), to the next frame
//   Editor/keystroke/<xml|json>/<actions>  one character typed into the inspector's text, to the
//                                           window content's next frame
//   Editor/open/<actions>                  a saved project's bytes to the first frame of its window's
//                                           content (document, toolbar, sidebar, preview, inspector)
//   Editor/openFilled/<actions>            the same to the inspector's whole text laid in, which
//                                           follows the first frame piece by piece
// The user defaults live in a temporary folder for the run.
// Inputs are the generated configurations of BenchInputs with that many enrollment actions.
#include "BenchInputs.h"

#include "app/PlumoraDocument.h"
#include "app/main/Composition.h"
#include "editor/core/EditorState.h"
#include "editor/core/InspectorFormat.h"
#include "editor/window/ContentView.h"
#include "editor/window/Inspector.h"
#include "model/ConfigDict.h"
#include "model/ProjectModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Lets layout and painting of what the change touched happen, as the event
// loop does before the next frame: only the regions marked for update repaint.
void frame(QWidget*) {
    QCoreApplication::processEvents();
}

// Lets the inspector lay in the rest of a large text, as the turns of the event
// loop after a window shows do.
void settle(XMLInspector* inspector) {
    const QTextDocument* document =
        inspector->findChild<QPlainTextEdit*>(QStringLiteral("xmlEditor"))->document();
    for (int held = -1; held != document->characterCount();) {
        held = document->characterCount();
        QCoreApplication::processEvents();
    }
}

ConfigDict configuration(int actions) {
    return benchConfiguration(actions).dict();
}

// The label of one action in the middle of the list set to a new text, as a
// field of the action editor writes it.
ConfigDict relabelled(const ConfigDict& config, int action, const QString& label) {
    ConfigArray list = config.find(QStringLiteral("enrollmentActions"))->array();
    ConfigDict edited = list.at(action).dict();
    edited.insert(QStringLiteral("label"), label);
    list[action] = ConfigValue(std::move(edited));
    ConfigDict out = config;
    out.insert(QStringLiteral("enrollmentActions"), ConfigValue(std::move(list)));
    return out;
}

// The window's content as a project window shows it, made by the program's own composition.
ContentView* editorContent(PlumoraDocument& document) {
    auto* view = static_cast<ContentView*>(Composition::editorContent(&document, nullptr));
    view->resize(1600, 960);
    view->show();
    frame(view);
    return view;
}

struct EditorWindow {
    explicit EditorWindow(int actions) {
        document.model().setSetupManager(configuration(actions));
        view.reset(editorContent(document));
        settle(inspector());
    }
    ProjectModel& model() const { return document.model(); }
    XMLInspector* inspector() const { return static_cast<XMLInspector*>(view->inspector()); }
    PlumoraDocument document;
    std::unique_ptr<ContentView> view;
};

void setFormat(InspectorFormat format) {
    InspectorFormatSetting::shared().set(format);
}

// The action in the middle of the list lies far off the preview's strip; the
// second one shows on it (`shown`).
void edit(benchmark::State& state, InspectorFormat format, bool shown) {
    setFormat(format);
    const int actions = int(state.range(0));
    EditorWindow window(actions);
    QWidget* painted = window.inspector()->window();
    int n = 0;
    for (auto _ : state) {
        const ConfigDict next = relabelled(window.model().setupManager(), shown ? 1 : actions / 2,
                                           QStringLiteral("Install Application ") + QString::number(++n));
        window.model().setSetupManager(next);
        frame(painted);
    }
    if (window.inspector()->isEdited())
        state.SkipWithError("the inspector took the model's change as a draft");
}

// The action in the middle of the list selected, its editor in the sidebar.
void field(benchmark::State& state, InspectorFormat format) {
    setFormat(format);
    const int actions = int(state.range(0));
    EditorWindow window(actions);
    const int selected = actions / 2;
    window.view->editor().setSelectedAction(selected);
    frame(window.view.get());
    QWidget* editor = window.view->findChild<QWidget*>(QStringLiteral("actionEditor"));
    auto* label = editor ? editor->findChild<QLineEdit*>(QStringLiteral("localized.Label")) : nullptr;
    if (!label || !label->isVisible()) {
        state.SkipWithError("no Label field shows for the selected action");
        return;
    }
    const QString before = label->text();
    label->setFocus();
    label->end(false);
    int n = 0;
    for (auto _ : state) {
        // Type and delete in turn, so the label keeps its length.
        QTest::keyClick(label, n++ % 2 == 0 ? Qt::Key_X : Qt::Key_Backspace);
        frame(window.view.get());
    }
    const ConfigDict action = window.model().items(Domain::setupManager).value(selected);
    const ConfigValue* text = action.find(QStringLiteral("label"));
    const QString written = text ? text->displayString().value_or(QString()) : QString();
    if (written != before + (n % 2 == 1 ? QStringLiteral("x") : QString()))
        state.SkipWithError("the typed key did not reach the action's label");
}

void keystroke(benchmark::State& state, InspectorFormat format) {
    setFormat(format);
    const int actions = int(state.range(0));
    EditorWindow window(actions);
    auto* text = window.inspector()->findChild<QPlainTextEdit*>(QStringLiteral("xmlEditor"));
    // Typing in the middle of the document, where a label of an action stands.
    QTextCursor cursor(text->document());
    cursor.setPosition(text->document()->characterCount() / 2);
    text->setTextCursor(cursor);
    int n = 0;
    for (auto _ : state) {
        // Type and delete in turn, so the document keeps its size.
        if (n++ % 2 == 0)
            text->textCursor().insertText(QStringLiteral("x"));
        else
            text->textCursor().deletePreviousChar();
        frame(window.view.get());
    }
    if (!window.inspector()->draft())
        state.SkipWithError("the keystroke made no draft");
}

// `filled`: to the inspector's whole text laid in, not only the first frame.
void open(benchmark::State& state, bool filled) {
    setFormat(InspectorFormat::xml);
    const int actions = int(state.range(0));
    PlumoraDocument source;
    source.model().setSetupManager(configuration(actions));
    const QByteArray file = source.fileData();
    for (auto _ : state) {
        std::unique_ptr<PlumoraDocument> document =
            PlumoraDocument::fromData(file, QStringLiteral("Bench.plumora"));
        std::unique_ptr<ContentView> view(editorContent(*document));
        if (filled)
            settle(static_cast<XMLInspector*>(view->inspector()));
        state.PauseTiming();
        view.reset();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["fileBytes"] = double(file.size());
}

void registerAll() {
    const auto sizes = [](benchmark::internal::Benchmark* b) {
        for (int actions : {50, 500, 5000, 20000})
            b->Arg(actions);
        b->Unit(benchmark::kMillisecond);
    };
    for (const auto& [name, format] :
         {std::pair{"xml", InspectorFormat::xml}, std::pair{"json", InspectorFormat::json}}) {
        benchmark::RegisterBenchmark((std::string("Editor/edit/") + name).c_str(), edit, format, false)
            ->Apply(sizes);
        benchmark::RegisterBenchmark((std::string("Editor/editShown/") + name).c_str(), edit, format, true)
            ->Apply(sizes);
        benchmark::RegisterBenchmark((std::string("Editor/field/") + name).c_str(), field, format)
            ->Apply(sizes);
        benchmark::RegisterBenchmark((std::string("Editor/keystroke/") + name).c_str(), keystroke, format)
            ->Apply(sizes);
    }
    for (const char* name : {"Editor/open", "Editor/openFilled"})
        benchmark::RegisterBenchmark(name, open, std::string_view(name) == "Editor/openFilled")
            ->Arg(50)
            ->Arg(500)
            ->Arg(5000)
            ->Arg(20000)
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Defaults and any file the window might touch stay out of the user's own folders.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
