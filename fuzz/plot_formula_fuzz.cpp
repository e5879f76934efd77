// The formula curves of plots: a formula in t compiled to stack-machine code and evaluated over
// a run of t values. A formula must give one value per t, or fail with the failure value at
// every t; the compile alone must agree with the evaluation. Any crash, hang, exception or huge
// allocation is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "plotengine/formula/evaluate_formula.h"
#include "plotengine/formula/formula_parser.h"

namespace {

constexpr unsigned kValues = 300;  // more than one block of the evaluator

bool IsFailureValue(double value) {
  const double failure = Quor::FormulaFailureValue();
  return std::memcmp(&value, &failure, sizeof value) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string formula(RhythFuzz::AsText(data, size));
  std::vector<double> values;
  const bool evaluated = Quor::EvaluateEtchFormula(formula, kValues, -1.0, 0.01, values);
  if (values.size() != kValues) std::abort();
  RhythFuzz::Touch(std::span<const double>(values));
  if (!evaluated) {
    for (const double value : values) {
      if (!IsFailureValue(value)) std::abort();
    }
  }
  Quor::EtchFormulaCode code;
  if (Quor::CompileEtchFormula(formula, code) != evaluated) std::abort();
  return 0;
}
