// What a user of the editor waits for, measured on the real widgets offscreen:
//   Editor/edit/<xml|json>/<actions>       one change of an action's label in the model, through the
//                                           model's signal, to the next frame of the whole window
//                                           content: the refreshed inspector and the preview's new scene
//   Editor/editShown/<xml|json>/<actions>  the same with the second action, whose tile the preview
//                                           shows: its label is drawn again too
//   Editor/inspectorEdit/<xml|json>/<actions>  the same change to the inspector's next frame alone
//   Editor/keystroke/<xml|json>/<actions>  one character typed into the inspector's text, to the
//                                           window content's next frame
//   Editor/open/<actions>                  a saved project's bytes to the first frame of its window's
//                                           content (model, toolbar, columns, inspector)
//   Editor/openFilled/<actions>            the same to the inspector's whole text laid in, which
//                                           follows the first frame piece by piece
// The user defaults live in a temporary folder for the run.
// Inputs are the generated configurations of BenchInputs with that many enrollment actions.
#include "BenchInputs.h"

#include "app/main/Composition.h"
#include "editor/core/EditorState.h"
#include "editor/core/InspectorFormat.h"
#include "editor/window/ContentView.h"
#include "editor/window/Inspector.h"
#include "model/ConfigDict.h"
#include "model/ProjectDocument.h"
#include "model/ProjectModel.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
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

struct InspectorWindow {
    explicit InspectorWindow(int actions) {
        model.setSetupManager(configuration(actions));
        panel = std::make_unique<XMLInspector>(model, editor);
        panel->resize(ContentView::inspectorWidth, 900);
        panel->show();
        frame(panel.get());
        settle(panel.get());
    }
    XMLInspector* inspector() const { return panel.get(); }
    ProjectModel model;
    EditorState editor;
    std::unique_ptr<XMLInspector> panel;
};

// The window's content as a project window shows it, with the live preview.
struct EditorWindow {
    explicit EditorWindow(int actions) {
        model.setSetupManager(configuration(actions));
        view =
            std::make_unique<ContentView>(model, Composition::editorServices(), Composition::debugRunners());
        view->resize(1600, 960);
        view->show();
        frame(view.get());
        settle(inspector());
    }
    XMLInspector* inspector() const { return static_cast<XMLInspector*>(view->inspector()); }
    ProjectModel model;
    std::unique_ptr<ContentView> view;
};

void setFormat(InspectorFormat format) {
    InspectorFormatSetting::shared().set(format);
}

// The action in the middle of the list lies far off the preview's strip; the
// second one shows on it (`shown`).
template <typename Window> void edit(benchmark::State& state, InspectorFormat format, bool shown) {
    setFormat(format);
    const int actions = int(state.range(0));
    Window window(actions);
    QWidget* painted = window.inspector()->window();
    int n = 0;
    for (auto _ : state) {
        const ConfigDict next = relabelled(window.model.setupManager(), shown ? 1 : actions / 2,
                                           QStringLiteral("Install Application ") + QString::number(++n));
        window.model.setSetupManager(next);
        frame(painted);
    }
    if (window.inspector()->isEdited())
        state.SkipWithError("the inspector took the model's change as a draft");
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
    ProjectModel source;
    source.setSetupManager(configuration(actions));
    const QByteArray file = ProjectDocument::save(source);
    for (auto _ : state) {
        std::unique_ptr<ProjectModel> document = ProjectDocument::open(file);
        auto view = std::make_unique<ContentView>(*document, Composition::editorServices(),
                                                  Composition::debugRunners());
        view->resize(1600, 960);
        view->show();
        frame(view.get());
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
    for (const auto& [name, format] :
         {std::pair{"xml", InspectorFormat::xml}, std::pair{"json", InspectorFormat::json}}) {
        benchmark::RegisterBenchmark((std::string("Editor/edit/") + name).c_str(), edit<EditorWindow>, format,
                                     false)
            ->Arg(50)
            ->Arg(500)
            ->Arg(5000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Editor/editShown/") + name).c_str(), edit<EditorWindow>,
                                     format, true)
            ->Arg(50)
            ->Arg(500)
            ->Arg(5000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Editor/inspectorEdit/") + name).c_str(),
                                     edit<InspectorWindow>, format, false)
            ->Arg(50)
            ->Arg(500)
            ->Arg(5000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("Editor/keystroke/") + name).c_str(), keystroke, format)
            ->Arg(50)
            ->Arg(500)
            ->Arg(5000)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Editor/open", open, false)->Arg(5000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Editor/openFilled", open, true)->Arg(5000)->Unit(benchmark::kMillisecond);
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
