// Export speed on generated projects:
//   Export/exportDict/emptyTexts/<keys>     a Welcome configuration of that many keys, all empty
//                                           texts, that the export drops (linear growth wanted)
//   Export/exportDict/actions/<actions>     the Setup Manager configuration of BenchInputs
//   Export/files/plist+mobileconfig/<actions>  ExportPlanner::files for Setup Manager in both
//                                           formats that carry the settings
#include "BenchInputs.h"

#include "catalog_io/ExportPlanner.h"
#include "catalog_io/PlistExporter.h"
#include "model/ConfigDict.h"
#include "model/ProjectModel.h"

#include <benchmark/benchmark.h>

namespace {

void exportEmptyTexts(benchmark::State& state) {
    ProjectModel model;
    ConfigDict config;
    for (int i = 0; i < int(state.range(0)); ++i)
        config.insert(QStringLiteral("unfilled") + QString::number(i), QString());
    config.insert(QStringLiteral("title"), QStringLiteral("Welcome"));
    model.setWelcome(config);
    for (auto _ : state) {
        const ConfigDict out = PlistExporter::exportDict(model, Domain::welcome);
        if (out.size() != 1)
            state.SkipWithError("the empty texts were not all dropped");
        benchmark::DoNotOptimize(out);
    }
}

void exportActions(benchmark::State& state) {
    ProjectModel model;
    model.setSetupManager(benchConfiguration(int(state.range(0))).dict());
    for (auto _ : state)
        benchmark::DoNotOptimize(PlistExporter::exportDict(model, Domain::setupManager));
}

void exportFiles(benchmark::State& state) {
    ProjectModel model;
    model.setSetupManager(benchConfiguration(int(state.range(0))).dict());
    const QSet<Domain> domains{Domain::setupManager};
    const QSet<ExportFormat> formats{ExportFormat::plist, ExportFormat::mobileconfig};
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportPlanner::files(model, domains, formats));
}

} // namespace

BENCHMARK(exportEmptyTexts)
    ->Name("Export/exportDict/emptyTexts")
    ->Arg(3000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(exportActions)->Name("Export/exportDict/actions")->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(exportFiles)->Name("Export/files/plist+mobileconfig")->Arg(5000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
