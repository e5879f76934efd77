// A classifier limit as the user is told it, on standard error, in the report and beside the
// classifier plot's box, in the unit the settings dialog shows it in: to four significant
// digits, as the plot's scales write their values, rounded outward when four do not hold it
// exactly (a low limit down, a high one up), so that the text typed back into the dialog holds
// every beat the limit holds. A limit of four digits or fewer (800, 1.5, 652.7) reads as it was
// typed; one widened to the beats found, or dragged in the plot, carries digits no one chose.
// Plain functions of their arguments, in the classic locale.
#pragma once

#include <string>

namespace Rhyth {

enum class LimitSide { kLow, kHigh };

// `limit` in the settings' unit, told in the dialog's: `factor` of them to one of the settings'
// (1000 for a limit in s shown in ms, 1 for a form factor).
std::string LimitText(double limit, double factor, LimitSide side);

}  // namespace Rhyth
