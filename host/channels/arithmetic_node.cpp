#include "host/channels/arithmetic_node.h"

#include <stdexcept>
#include <string_view>

namespace PendrelHost {

namespace {

template <typename Operation>
void Combine(std::span<float> out, std::span<const float> left, std::span<const float> right,
             Operation operation) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = operation(left[i], right[i]);
}

void Combine(char operation, std::span<float> out, std::span<const float> left,
             std::span<const float> right) {
  switch (operation) {
    case '+': Combine(out, left, right, [](float a, float b) { return a + b; }); break;
    case '-': Combine(out, left, right, [](float a, float b) { return a - b; }); break;
    case '*': Combine(out, left, right, [](float a, float b) { return a * b; }); break;
    default: Combine(out, left, right, [](float a, float b) { return a / b; }); break;
  }
}

}  // namespace

ArithmeticNode::ArithmeticNode(char operation, std::shared_ptr<SignalNode> left, std::shared_ptr<SignalNode> right)
    : m_operation(operation), m_left(std::move(left)), m_right(std::move(right)) {
  if (std::string_view("+-*/").find(operation) == std::string_view::npos) {
    throw std::invalid_argument("not an arithmetic operation");
  }
}

RecordExtent ArithmeticNode::Extent(std::size_t record) {
  return CommonExtent(m_left->Extent(record), m_right->Extent(record));
}

void ArithmeticNode::Read(std::size_t record, int64_t start, std::span<float> values) {
  // Operands whose stages keep these values are combined where they lie, not copied first. The
  // right one's computing may drop the left one's block from the cache: the left one is then
  // found again, or both are read as any others.
  if (const std::span<const float> left = m_left->Held(record, start, values.size()); !left.empty()) {
    if (m_right == m_left) {
      Combine(m_operation, values, left, left);
      return;
    }
    const std::span<const float> right = m_right->Held(record, start, values.size());
    const std::span<const float> leftAgain = m_left->Kept(record, start, values.size());
    if (!right.empty() && !leftAgain.empty()) {
      Combine(m_operation, values, leftAgain, right);
      return;
    }
  }
  m_left->Read(record, start, values);
  // A channel with itself (the squares of an envelope, x * x) reads it once.
  std::span<const float> right = values;
  if (m_right != m_left) {
    // Reading the right side may come back here only through another node, never into this
    // buffer while it is in use: formulas have no cycles.
    m_rightValues.resize(values.size());
    m_right->Read(record, start, m_rightValues);
    right = m_rightValues;
  }
  Combine(m_operation, values, values, right);
}

}  // namespace PendrelHost
