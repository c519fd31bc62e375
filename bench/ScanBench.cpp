// Our own cost of the bus scan: 127 probes against the sim kit with no bridge, so every address
// is probed. A real full-speed USB HID dongle needs about 2 ms per report and reply; what we add
// per probe must stay far below that. The "per_probe" counter is that cost.

#include <benchmark/benchmark.h>

#include "device/I2cReports.h"
#include "device/I2cTransport.h"
#include "device/kits/sim/SimKit.h"

namespace pendrel {
namespace {

void RunScan(benchmark::State& state, std::uint16_t productId) {
    SimConfig config;
    config.dongles = {{productId, L"BENCH"}};
    config.bridgeAddress.reset();
    SimKit kit(config, std::make_unique<ManualSimClock>());
    DongleHandle handle = kit.DongleOpen();
    I2cEnable(kit, handle);
    for (auto _ : state) {
        int answered = 0;
        for (int address = 1; address <= kMaxI2cAddress; ++address) {
            answered += I2cProbe(kit, handle, static_cast<std::uint8_t>(address)) ? 1 : 0;
        }
        benchmark::DoNotOptimize(answered);
        kit.Trace().Clear();  // the record would otherwise grow across iterations
    }
    state.counters["per_probe"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMaxI2cAddress,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FullScanNoBridge8ByteReports(benchmark::State& state) { RunScan(state, ProductIdA); }
void BM_FullScanNoBridge64ByteReports(benchmark::State& state) { RunScan(state, ProductIdE); }

BENCHMARK(BM_FullScanNoBridge8ByteReports)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScanNoBridge64ByteReports)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pendrel
