// Parsing the arithmetic channel language. Numbers are read in the classic locale (a decimal
// point, no grouping); names are letters, digits and underscores, not starting with a digit;
// Ch<n> and RCh<n> in any case refer to the recording's channels by number. A channel whose name
// holds anything else ("EEG Fpz-Cz") is named in double quotes, a quote in it doubled.
//
//   formula  := sum
//   sum      := product (("+" | "-") product)*
//   product  := unary (("*" | "/") unary)*
//   unary    := ("-" | "+") unary | primary
//   primary  := number | name ["(" [sum ("," sum)*] ")"] | quoted | "(" sum ")"
//   quoted   := '"' (any character but '"' | '""')* '"
#pragma once

#include <string_view>

#include "host/channels/formula.h"

namespace PendrelHost {

// Throws ChannelError saying where the text goes wrong.
Formula ParseFormula(std::string_view text);

}  // namespace PendrelHost
