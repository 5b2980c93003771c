#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KestBench {

// Console reporter that, once all runs are in, sets a subject benchmark's items/s against a
// reference benchmark's for every argument both ran with. With repetitions the median stands
// for a benchmark; without, its single run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Called once per shared argument ("" when the benchmarks take none).
    using Printer = std::function<void(const std::string& args, double subject, double reference)>;

    RatioReporter(std::string subject, std::string reference, Printer print)
        : m_subject(std::move(subject)), m_reference(std::move(reference)), m_print(std::move(print))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || rate == run.counters.end() || (run.run_type != Run::RT_Iteration && !median))
                continue;
            const std::string& function = run.run_name.function_name;
            if (function == m_subject)
                m_subjectRates[run.run_name.args] = rate->second.value;
            else if (function == m_reference)
                m_referenceRates[run.run_name.args] = rate->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [args, subject] : m_subjectRates) {
            const auto reference = m_referenceRates.find(args);
            if (reference != m_referenceRates.end() && reference->second > 0)
                m_print(args, subject, reference->second);
        }
    }

private:
    std::string m_subject;
    std::string m_reference;
    Printer m_print;
    std::map<std::string, double> m_subjectRates;
    std::map<std::string, double> m_referenceRates;
};

} // namespace KestBench
