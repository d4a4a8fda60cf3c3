// The per-frame host call: the banner height, a string-returning static method, asked through
// the host front the way a screen asks it every frame. JNI into an in-process VM, with and
// without the lookup caches, against the in-process and missing-class cases.
#include <benchmark/benchmark.h>

#include "engine/host/host.h"
#include "engine/host/jni/jni_host.h"
#include "engine/host/local/local_host.h"
#include "tests/engine/host/jvm/test_vm.h"

namespace {

constexpr const char* kAd = "com/quillon/rorireravi";
constexpr const char* kHeight = "Get_Banner_Height";
constexpr const char* kSig = "()Ljava/lang/String;";

jobject fixtureLoader() {
    static jobject loader = [] {
        JavaVM* vm = lv::testvm::start(/*checkedJni=*/false);
        return vm ? lv::testvm::newClassLoader(lv::testvm::env(), LV_HOST_FIXTURE_CLASSES)
                  : nullptr;
    }();
    return loader;
}

void bannerHeight(benchmark::State& state, const char* classPath) {
    for (auto _ : state) {
        std::string h =
            lv::host().callStaticString(classPath, kHeight, kSig, {}, lv::HostTrace::Quiet);
        benchmark::DoNotOptimize(h);
    }
}

void BM_BannerHeightJni(benchmark::State& state) {
    jobject loader = fixtureLoader();
    if (!loader) return state.SkipWithError("no VM");
    auto& jni = lv::host().install(std::make_unique<lv::JniHost>(lv::testvm::start(), loader));
    jni.setCaching(state.range(0) != 0);
    if (lv::host().callStaticString(kAd, kHeight, kSig) != "90") {
        return state.SkipWithError("fixture not reached");
    }
    bannerHeight(state, kAd);
    lv::host().uninstall();
}
BENCHMARK(BM_BannerHeightJni)->ArgName("cached")->Arg(1)->Arg(0);

// A phone build without the ad classes: every frame's lookup fails inside the VM.
void BM_BannerHeightJniMissingClass(benchmark::State& state) {
    jobject loader = fixtureLoader();
    if (!loader) return state.SkipWithError("no VM");
    lv::host().install(std::make_unique<lv::JniHost>(lv::testvm::start(), loader));
    bannerHeight(state, "com/quillon/Absent");
    lv::host().uninstall();
}
BENCHMARK(BM_BannerHeightJniMissingClass);

void BM_BannerHeightLocal(benchmark::State& state) {
    auto& local = lv::host().install(std::make_unique<lv::LocalHost>());
    local.add(kAd, kHeight, kSig,
              [](std::span<const lv::HostValue>) { return lv::HostValue{std::string("90")}; });
    bannerHeight(state, kAd);
    lv::host().uninstall();
}
BENCHMARK(BM_BannerHeightLocal);

}  // namespace
