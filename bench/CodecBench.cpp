// Codec speed against peer libraries on the same texts, in one run. Names are
// <Codec>/<operation>/<implementation>/<input>, so ratios can be read from
// --benchmark_format=json. Inputs: "small" (a dozen keys, three actions),
// "large" (5,000 enrollment actions) and "large10" (50,000, for linear growth).
// Every reader is handed the same UTF-8 bytes, as they come from a file or the
// clipboard, and every writer gives them: one that works on other text converts
// inside the timing.
// simdjson (DOM) and pugixml (a DOM of the XML, no values read) stand for what
// is near the limit of reading JSON and XML.
#include "BenchInputs.h"

#include "catalog_io/JSONCodec.h"
#include "model/PlistCodec.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <plist/plist.h>
#include <pugixml.hpp>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

struct Input {
    ConfigValue value;
    QByteArray plist;    // our writer's XML
    QByteArray jsonUtf8; // our writer's JSON as UTF-8, for every reader
    std::string jsonStd;
};

const Input& input(const std::string& name) {
    static std::map<std::string, Input> inputs;
    auto it = inputs.find(name);
    if (it != inputs.end())
        return it->second;
    const int actions = name == "small" ? 3 : name == "large" ? 5000 : 50000;
    Input in;
    in.value = benchConfiguration(actions);
    in.plist = PlistCodec::encodeData(in.value);
    in.jsonUtf8 = JSONCodec::encode(in.value).toUtf8();
    in.jsonStd = in.jsonUtf8.toStdString();
    return inputs.emplace(name, std::move(in)).first->second;
}

void setBytes(benchmark::State& state, qsizetype bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void plistDecodeOurs(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlistCodec::decode(in.plist));
    setBytes(state, in.plist.size());
}

// Freeing the value that decoding gives, which every decode benchmark of ours times
// too: one block for each dictionary and list object, its keys and its values, and
// one for each text not met before. No parsing can go below it.
void treeFree(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state) {
        state.PauseTiming();
        auto* value = new ConfigValue(PlistCodec::decode(in.plist));
        state.ResumeTiming();
        delete value;
    }
    setBytes(state, in.plist.size());
}

void plistDecodeLibplist(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state) {
        plist_t root = nullptr;
        plist_from_xml(in.plist.constData(), uint32_t(in.plist.size()), &root);
        if (!root)
            state.SkipWithError("libplist could not read the text");
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
    setBytes(state, in.plist.size());
}

void plistDecodePugixml(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(in.plist.constData(), size_t(in.plist.size())))
            state.SkipWithError("pugixml could not read the text");
        benchmark::DoNotOptimize(doc.first_child());
    }
    setBytes(state, in.plist.size());
}

void plistEncodeOurs(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlistCodec::encodeData(in.value));
    setBytes(state, in.plist.size());
}

void plistEncodeLibplist(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    plist_t root = nullptr;
    plist_from_xml(in.plist.constData(), uint32_t(in.plist.size()), &root);
    for (auto _ : state) {
        char* xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(root, &xml, &length);
        benchmark::DoNotOptimize(xml);
        plist_to_xml_free(xml);
    }
    plist_free(root);
    setBytes(state, in.plist.size());
}

// The floor of any writer: the same number of bytes copied into a fresh buffer,
// which past the allocator's mapping threshold takes fresh pages on every call.
void copyInto(benchmark::State& state, const char* from, qsizetype bytes) {
    for (auto _ : state) {
        QByteArray out(bytes, Qt::Uninitialized);
        std::memcpy(out.data(), from, size_t(bytes));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void plistEncodeMemcpy(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    copyInto(state, in.plist.constData(), in.plist.size());
}

void jsonWriteMemcpy(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    copyInto(state, in.jsonUtf8.constData(), in.jsonUtf8.size());
}

void jsonParseOurs(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONCodec::decode(QString::fromUtf8(in.jsonUtf8)));
    setBytes(state, in.jsonUtf8.size());
}

// The project file's reading: UTF-8 in, read as the platform's parser reads it.
void jsonParseOursAsPlatform(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONCodec::decodeAsPlatform(in.jsonUtf8));
    setBytes(state, in.jsonUtf8.size());
}

template <typename Json> void jsonParseNlohmann(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(in.jsonStd));
    setBytes(state, in.jsonUtf8.size());
}

void jsonParseQt(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(in.jsonUtf8));
    setBytes(state, in.jsonUtf8.size());
}

// One parser for every iteration, as simdjson is meant to be used: its buffers stay allocated.
void jsonParseSimdjson(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(in.jsonUtf8.constData(), size_t(in.jsonUtf8.size())).get(root))
            state.SkipWithError("simdjson could not read the text");
        benchmark::DoNotOptimize(root);
    }
    setBytes(state, in.jsonUtf8.size());
}

// Our writer gives the UTF-16 text the inspector shows; the peers give UTF-8,
// so ours is charged the conversion to the same bytes.
void jsonWriteOurs(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    for (auto _ : state)
        benchmark::DoNotOptimize(JSONCodec::encode(in.value).toUtf8());
    setBytes(state, in.jsonUtf8.size());
}

template <typename Json> void jsonWriteNlohmann(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    const Json doc = Json::parse(in.jsonStd);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.dump(2));
    setBytes(state, in.jsonUtf8.size());
}

void jsonWriteQt(benchmark::State& state, const std::string& name) {
    const Input& in = input(name);
    const QJsonDocument doc = QJsonDocument::fromJson(in.jsonUtf8);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.toJson(QJsonDocument::Indented));
    setBytes(state, in.jsonUtf8.size());
}

void registerAll() {
    using Fn = void (*)(benchmark::State&, const std::string&);
    const std::pair<const char*, Fn> benches[] = {
        {"Plist/decode/ours", plistDecodeOurs},
        {"Plist/decode/libplist", plistDecodeLibplist},
        {"Plist/decode/pugixml", plistDecodePugixml},
        {"Tree/free", treeFree},
        {"Plist/encode/ours", plistEncodeOurs},
        {"Plist/encode/libplist", plistEncodeLibplist},
        {"Plist/encode/memcpy", plistEncodeMemcpy},
        {"Json/parse/ours", jsonParseOurs},
        {"Json/parse/ours-as-platform", jsonParseOursAsPlatform},
        {"Json/parse/nlohmann", jsonParseNlohmann<nlohmann::json>},
        {"Json/parse/nlohmann-ordered", jsonParseNlohmann<nlohmann::ordered_json>},
        {"Json/parse/qjson", jsonParseQt},
        {"Json/parse/simdjson", jsonParseSimdjson},
        {"Json/write/ours", jsonWriteOurs},
        {"Json/write/nlohmann", jsonWriteNlohmann<nlohmann::json>},
        {"Json/write/nlohmann-ordered", jsonWriteNlohmann<nlohmann::ordered_json>},
        {"Json/write/qjson", jsonWriteQt},
        {"Json/write/memcpy", jsonWriteMemcpy},
    };
    for (const char* name : {"small", "large", "large10"})
        for (const auto& [prefix, fn] : benches) {
            auto* b = benchmark::RegisterBenchmark((std::string(prefix) + "/" + name).c_str(), fn,
                                                   std::string(name));
            b->Unit(std::string(name) == "small" ? benchmark::kMicrosecond : benchmark::kMillisecond);
        }
}

} // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
