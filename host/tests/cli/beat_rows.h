// The rows of the beats CSV that `--beats` and `export beats` write
// (record,tick,time_s,rr_s,class,ff,colour,tooltip,edit,state), read back for the tests that
// compute figures from the beats themselves. Rows of removed places are left out.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace CliTest {

struct BeatRow {
  long record = 0, tick = 0;
  double time = 0;
  double rr = NAN;  // s; NaN for an empty cell
  int beatClass = 0;
  std::string state;
};

inline std::vector<BeatRow> ReadBeatRows(const std::string& csv) {
  std::vector<BeatRow> rows;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    // The tooltip holds no comma; a removed place's row has no state.
    if (cells.size() < 10 || cells[9].empty()) continue;
    BeatRow row;
    row.record = std::stol(cells[0]);
    row.tick = std::stol(cells[1]);
    row.time = std::stod(cells[2]);
    row.rr = cells[3].empty() ? NAN : std::stod(cells[3]);
    row.beatClass = std::stoi(cells[4]);
    row.state = cells[9];
    rows.push_back(row);
  }
  return rows;
}

}  // namespace CliTest
