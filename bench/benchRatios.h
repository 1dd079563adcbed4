#pragma once
// Runs the registered benchmarks, five repetitions unless the command line
// says otherwise, and keeps each one's median real time so that the program
// can print ratios of benchmarks measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench
{

class MedianKeeper : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            // A single repetition reports no median; its one run stands for it.
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                                  : !medians_.count(name))
                medians_[name] = run.GetAdjustedRealTime() * Seconds(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds, or a negative value when the benchmark did not run.
    double Median(const std::string &name) const
    {
        const auto it = medians_.find(name);
        return it == medians_.end() ? -1.0 : it->second;
    }

    // "label: a / b = r" when both ran.
    void PrintRatio(const std::string &label, const std::string &a, const std::string &b) const
    {
        const double x = Median(a);
        const double y = Median(b);
        if (x > 0 && y > 0)
            std::printf("%-58s %8.2f\n", label.c_str(), x / y);
    }

  private:
    static double Seconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        default:
            return 1.0;
        }
    }
    std::map<std::string, double> medians_;
};

// Initialises the library with five repetitions reported as aggregates
// unless the arguments choose their own, then runs what they select.
inline void RunWithMedians(int argc, char **argv, MedianKeeper &keeper)
{
    std::vector<char *> args(argv, argv + argc);
    bool own = false;
    for (int i = 1; i < argc; ++i)
        own = own || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!own) {
        args.push_back(repetitions);
        args.push_back(aggregates);
    }
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
}

} // namespace bench
