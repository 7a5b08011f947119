// libFuzzer target: any text, compiled and run as a script and evaluated as an expression,
// under budgets. The engine must neither crash, nor hang, nor grow without bound.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vbs/engine.h"

namespace {

// WScript.Echo and anything else: accepted and ignored.
class Sink : public vbs::Object {
  public:
    vbs::Value Get(std::string_view, vbs::Args) override { return vbs::Value(); }
    void Let(std::string_view, vbs::Args, const vbs::Value&) override {}
    bool Enumerate(std::vector<vbs::Value>& items) override {
        items = {vbs::Value(1), vbs::Value("a")};
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    vbs::Limits limits;
    limits.maxSteps = 5000;
    limits.maxDepth = 64;
    limits.maxMemory = 1 << 20;
    limits.maxAllocated = 4 << 20;
    {
        vbs::Engine engine;
        engine.SetLimits(limits);
        engine.AddNamedItem("WScript", std::make_shared<Sink>(), true);
        engine.AddCode(text, "fuzz.vbs");
        vbs::Value v;
        engine.Eval(text, v);
        engine.Execute(text);
    }
    return 0;
}
