// Runs the spectrum over one RR series described on standard input, on grids of each number of
// frequencies named on the command line, and writes its band powers as JSON, for
// check_band_powers.py to hold against one another and against numpy.
//
// Input, one item per line:
//   bands <max frequency> <vlf low> <vlf high> <lf low> <lf high> <hf low> <hf high>   (Hz)
//   <beat time> <rr>                                                                    (s)
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/engine/hrv_spectrum.h"
#include "analysis/settings/change_flags.h"

int main(int argc, char** argv) {
  Rhyth::SpectrumParams settings;
  std::vector<double> t, rr;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream item(line);
    if (line.rfind("bands", 0) == 0) {
      std::string word;
      item >> word >> settings.maxFrequency >> settings.vlfLow >> settings.vlfHigh >>
          settings.lfLow >> settings.lfHigh >> settings.hfLow >> settings.hfHigh;
      continue;
    }
    double time = 0, interval = 0;
    if (item >> time >> interval) {
      t.push_back(time);
      rr.push_back(interval);
    }
  }
  const DWORD n = DWORD(rr.size());
  std::printf("[");
  for (int i = 1; i < argc; ++i) {
    settings.frequencyCount = DWORD(std::atol(argv[i]));
    Rhyth::Spectrum spectrum;
    spectrum.Pass(Rhyth::kChangeSpectrum, rr.data(), t.data(), n, settings);
    std::printf("%s{\"frequencies\": %s, \"total\": %.17g, \"vlf\": %.17g, \"lf\": %.17g, "
                "\"hf\": %.17g}",
                i > 1 ? ", " : "", argv[i], spectrum.total, spectrum.vlf, spectrum.lf, spectrum.hf);
  }
  std::printf("]\n");
  return 0;
}
