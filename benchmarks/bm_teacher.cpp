// Speed of the check of a class's work: 30 returned setups at N = 100000 (a harmonic with a
// random phase and a noise generator each), each made again from its seed on the thread pool,
// with the key's expectations and, for comparison, with the theory of each file's bench.
#include "Bench.h"
#include "ClassCheck.h"
#include "ClassVariants.h"
#include "SetupFile.h"
#include "SetupRun.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace {

struct TClass
{
    QTemporaryDir Dir;
    QStringList Files;
    TClassKey Key;
};

// The variants of a template, each run and saved with its readings as a student saves it.
const TClass &returnedClass()
{
    static const std::unique_ptr<TClass> made = [] {
        auto c = std::make_unique<TClass>();
        TSetup setup;
        setup.Title = "Лабораторная работа 2";
        setup.Generators[0] = {gkHarmonic, 1.0, 1.0, 0.0, true, 0.0};
        setup.Generators[1] = {gkGaussNoise, 0.0, 0.0, 0.0, false, 0.5};
        setup.RealizationLength = 100000;
        setup.Seed = 7;
        const std::vector<TVaryRule> rules = {
            {"generators[0].amplitude_mV", TVaryRange {0.5, 2.0, 0.1}, {}},
            {"generators[1].kind", std::nullopt, {std::string("uniform"), std::string("gauss")}}};
        const TClassVariants variants = ComputeClassVariants(setup, rules, 30, 5);
        const QString folder = c->Dir.filePath(QStringLiteral("key"));
        WriteClassVariants(folder, variants);
        c->Key = ReadClassKey(QDir(folder).filePath(QStringLiteral("key.csv")));
        for (const TVariant &v : variants.Variants) {
            TSetup returned = v.Setup;
            auto bench = std::make_unique<TBench>();
            const TBenchInputs inputs = ApplySetup(returned, *bench);
            const TRunReadings r = RunBenchOnce(*bench, inputs, returned.Seed);
            returned.Results = TSetupResults {r.RmsValue,   r.RmsReading, r.PdfAtLevel,
                                              r.IpvReading, returned.Seed, 0};
            const QString path = c->Dir.filePath(VariantFileName(v.Number, 30));
            WriteSetupFile(path, returned);
            c->Files << path;
        }
        return c;
    }();
    return *made;
}

void BM_CheckClassWithKey(benchmark::State &state)
{
    const TClass &c = returnedClass();
    for (auto _ : state) {
        const std::vector<TClassCheckRow> rows = CheckClassWork(c.Files, &c.Key);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_CheckClassWithKey)->Unit(benchmark::kMillisecond);

void BM_CheckClassByTheory(benchmark::State &state)
{
    const TClass &c = returnedClass();
    for (auto _ : state) {
        const std::vector<TClassCheckRow> rows = CheckClassWork(c.Files, nullptr);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_CheckClassByTheory)->Unit(benchmark::kMillisecond);

} // namespace
