// The browser component's hot paths, in the real headless browser: a call of a native script
// object from the page and back, a trivial script run from native code, a day's tachogram
// (100,000 doubles) handed to the page as a call's result, and a text as large as a day's plot
// SVG handed from the page to native code as a call's argument. The work happens in the browser's
// processes and on the component's threads while the bench thread waits, so times and rates are
// wall-clock: the bench thread's own processor time would overstate the rates many times over.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/browser/browser_class.h"
#include "plotengine/bridge/v8_object_base.h"
#include "plotengine/bridge/v8_variant_impl.h"

namespace {

class BenchObject : public Quor::V8ObjectBase {
 public:
  BenchObject() : V8ObjectBase(Quor::String(u"bench")), m_tachogram(100'000) {
    for (size_t i = 0; i < m_tachogram.size(); ++i) m_tachogram[i] = 0.8 + 0.05 * double(i % 17) / 17;
  }

 protected:
  void RegisterMethodNames() override {
    AddMethodName(Quor::String(u"noop"));
    AddMethodName(Quor::String(u"tachogram"));
    AddMethodName(Quor::String(u"take"));
  }
  void CallMethod(IQuorV8Variant** result, IUnknown*, const Quor::String& method,
                  InterfaceArray<IQuorV8Variant>&) override {
    if (method == u"tachogram") {
      Quor::V8VariantImpl* value = Quor::V8VariantImpl::Create();
      value->SetDoubleArray(m_tachogram);
      *result = value;
    }
  }

 private:
  std::vector<double> m_tachogram;
};

struct BenchPage {
  BenchPage() {
    const RECT bounds{0, 0, 800, 600};
    PendrelBrowser::BrowserClassObject()->CreateBrowser(0, nullptr, &bounds, nullptr, &browser);
    object = new BenchObject;
    object->AddRef();
    if (browser) browser->RegisterScriptObject(object);
  }
  ~BenchPage() {
    if (browser) browser->Release();
    object->Release();
  }
  bool Run(const char16_t* script) {
    IQuorString* text = Quor::String(script).GetInterface();
    const bool ran = browser->ExecuteScript(text) == S_OK;
    text->Release();
    return ran;
  }
  IQuorBrowser* browser = nullptr;
  BenchObject* object;
};

BenchPage& Page() {
  static BenchPage page;
  return page;
}

void ExecuteTrivialScript(benchmark::State& state) {
  if (!Page().browser) return state.SkipWithError("no browser");
  for (auto _ : state) {
    if (!Page().Run(u"1;")) return state.SkipWithError("script failed");
  }
}
BENCHMARK(ExecuteTrivialScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// A hundred calls per script, so that the script's own run counts for little.
void NoOpCallFromScript(benchmark::State& state) {
  if (!Page().browser) return state.SkipWithError("no browser");
  for (auto _ : state) {
    if (!Page().Run(u"for (let i = 0; i < 100; ++i) bench.noop();")) {
      return state.SkipWithError("script failed");
    }
  }
  // items_per_second is calls per second.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(NoOpCallFromScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

void TachogramToScript(benchmark::State& state) {
  if (!Page().browser) return state.SkipWithError("no browser");
  for (auto _ : state) {
    if (!Page().Run(u"if (bench.tachogram().length !== 100000) throw new Error('short');")) {
      return state.SkipWithError("script failed");
    }
  }
}
BENCHMARK(TachogramToScript)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// 86,000 markers (7 MB), as a day's Poincare plot writes them, made once in the page.
constexpr int kPlotMarkers = 86'000;

// The length of the text the page makes: a marker's text without its two numbers, and the
// numbers with two decimals each.
std::size_t PlotSvgLength() {
  constexpr std::string_view kMarker =
      R"svg(<use xlink:href="#etch_mark" x="" y="" style="stroke:rgba(0,0,200,1.0020)"/>)svg";
  std::size_t length = std::string_view("<svg></svg>").size();
  for (int i = 0; i < kPlotMarkers; ++i) {
    length += kMarker.size() + std::to_string(i % 685).size() + std::to_string(i % 485).size() + 6;
  }
  return length;
}

void PlotSvgToNative(benchmark::State& state) {
  if (!Page().browser) return state.SkipWithError("no browser");
  if (!Page().Run(u"window.svg = window.svg || (() => {"
                  u"  const parts = [];"
                  u"  for (let i = 0; i < 86000; ++i) {"
                  u"    parts.push('<use xlink:href=\"#etch_mark\" x=\"' + (i % 685).toFixed(2) +"
                  u"               '\" y=\"' + (i % 485).toFixed(2) +"
                  u"               '\" style=\"stroke:rgba(0,0,200,1.0020)\"/>');"
                  u"  }"
                  u"  return '<svg>' + parts.join('') + '</svg>';"
                  u"})();")) {
    return state.SkipWithError("the page made no text");
  }
  for (auto _ : state) {
    if (!Page().Run(u"bench.take(window.svg);")) return state.SkipWithError("script failed");
  }
  state.SetBytesProcessed(std::int64_t(state.iterations() * PlotSvgLength()));
}
BENCHMARK(PlotSvgToNative)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
