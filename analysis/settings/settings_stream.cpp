// Storing the settings in the host's data file: the version 6 layout, the older layouts that
// are still read, and the refusal of stored data the analysis cannot work with.
#include "analysis/settings/settings.h"
#include "analysis/settings/stream_fields.h"
#include "core/com_call_guard.h"
#include "core/storage_bin_streams.h"
#include "core/string_record.h"
#include "core/xquor.h"

namespace Rhyth {

namespace {

// The version word comes first in the stream. Versions 101 to 105 take the older layout, versions
// 0 to 6 the versioned one, and any other value is refused as newer.
constexpr LONG kSettingsVersion = 6;

// The parameter groups as one value, so that a load can fill a copy and commit it whole.
struct Groups {
  SourceParams source;
  AnalysisParams analysis;
  ClassifierLimits classifier;
  DetectionParams detection;
  SpectrumParams spectrum;
};

// The stream stores record before offset, unlike the struct's order; Save writes the same order.
void ReadRegion(Quor::BinIStream& in, AnalysisRegion& region) {
  ReadField(in, region.startRecord);
  ReadField(in, region.startOffset);
  ReadField(in, region.endRecord);
  ReadField(in, region.endOffset);
}

// The caller seeds g with the current values, so fields a version lacks keep them: the SDARR
// segment length needs version 3, the low-pass cutoff 6, the frequency count 2 and the window 4.
// The cutoff comes after minPeriod, not in the struct's order.
void ReadVersionedLayout(Quor::BinIStream& in, LONG version, Groups& g) {
  ReadField(in, g.source.channelIndex);
  ReadField(in, g.source.channelWord);
  ReadBool32(in, g.source.selectionOnly);
  ReadBool32(in, g.source.markersShown);
  ReadRegion(in, g.analysis.region);
  ReadField(in, g.analysis.binWidth);
  // automaticBinWidth is a DWORD but is stored as a 32-bit bool, so it is read through a BYTE and
  // widened back.
  BYTE automatic = BYTE(g.analysis.automaticBinWidth);
  ReadBool32(in, automatic);
  g.analysis.automaticBinWidth = automatic;
  ReadField(in, g.analysis.prrxThreshold);
  ReadBool32(in, g.analysis.excludeEctopic);
  ReadBool32(in, g.analysis.onlineMode);
  if (version >= 3) ReadField(in, g.analysis.sdarrSegmentLength);
  ReadField(in, g.classifier.rrLow);
  ReadField(in, g.classifier.rrHigh);
  ReadField(in, g.classifier.complexityLow);
  ReadField(in, g.classifier.complexityHigh);
  ReadField(in, g.detection.preset);
  ReadField(in, g.detection.levellingWindow);
  ReadField(in, g.detection.noiseLevel);
  ReadField(in, g.detection.minPeakHeight);
  ReadField(in, g.detection.qrsWidth);
  ReadField(in, g.detection.minPeriod);
  if (version >= 6) ReadField(in, g.detection.lowPassCutoff);
  ReadField(in, g.spectrum.maxFrequency);
  ReadField(in, g.spectrum.vlfLow);
  ReadField(in, g.spectrum.vlfHigh);
  ReadField(in, g.spectrum.lfLow);
  ReadField(in, g.spectrum.lfHigh);
  ReadField(in, g.spectrum.hfLow);
  ReadField(in, g.spectrum.hfHigh);
  if (version >= 2) ReadField(in, g.spectrum.frequencyCount);
  if (version >= 4) ReadField(in, g.spectrum.window);
}

// --- The older layout (versions 101, 104, 105) -------------------------------------------

struct OlderLayout {
  // rr, the bin width and pRRx are in milliseconds, and ConvertOlderLayout divides them by 1000;
  // the frequencies are copied as they are.
  BYTE selectionOnly = 0, excludeEctopic = 0, onlineMode = 0, markersShown = 0;
  DWORD channelIndex = 0;
  double rr[4] = {};
  double binWidthMs = 0, prrxMs = 0, vlfLfEdge = 0, lfHfEdge = 0, hfHigh = 0, maxFrequency = 0;
  double minPeriod = 0;
};

// A wrong tag on the first block reports a bad tag, and on later blocks a bad version. The version
// read must equal either of the two given.
void ExpectBlock(Quor::BinIStream& in, DWORD tag, bool first, DWORD version1, DWORD version2) {
  DWORD readTag = 0, readVersion = 0;
  ReadField(in, readTag);
  ReadField(in, readVersion);
  if (readTag != tag) throw XQuor(first ? kXQuorBadBlockTag : kXQuorBadBlockVersion);
  if (readVersion != version1 && readVersion != version2) throw XQuor(kXQuorBadBlockVersion);
}

// Each skipped word is a 32-bit DWORD.
void Skip(Quor::BinIStream& in, int words) {
  for (DWORD ignored = 0; words > 0; --words) ReadField(in, ignored);
}

void SkipDoubles(Quor::BinIStream& in, int count) {
  for (double ignored = 0; count > 0; --count) ReadField(in, ignored);
}

// Six tagged blocks, 0x10001 to 0x10006, followed by extra records for versions 104 and 105. A tag
// or version mismatch throws XQuor, which Load catches.
OlderLayout ReadOlderLayout(Quor::BinIStream& in, LONG version) {
  OlderLayout old;
  ExpectBlock(in, 0x10001, true, 101, 101);
  ReadBool32(in, old.selectionOnly);
  ReadField(in, old.channelIndex);
  for (double& r : old.rr) ReadField(in, r);
  // Each limit is raised to at least the one before, so the four are non-decreasing. For example,
  // 700, 600, 900, 800 becomes 700, 700, 900, 900, which keeps rr[1] (rrLow) no greater than rr[2]
  // (rrHigh).
  for (int i = 1; i < 4; ++i) {
    if (old.rr[i] < old.rr[i - 1]) old.rr[i] = old.rr[i - 1];
  }
  ReadBool32(in, old.excludeEctopic);
  ReadField(in, old.binWidthMs);
  ReadField(in, old.prrxMs);
  ReadField(in, old.vlfLfEdge);
  ReadField(in, old.lfHfEdge);
  ReadField(in, old.hfHigh);
  ReadField(in, old.maxFrequency);
  Skip(in, 5);  // three words, one skipped word and a flag

  ExpectBlock(in, 0x10002, false, 101, 101);
  SkipDoubles(in, 1);
  ReadField(in, old.minPeriod);
  Skip(in, 5);

  ExpectBlock(in, 0x10003, false, 101, 101);
  Quor::String ignored;
  Quor::ReadString(in, ignored);
  Skip(in, 1);
  Quor::ReadString(in, ignored);

  ExpectBlock(in, 0x10004, false, 101, 101);
  Skip(in, 3);

  // Block 5 is read inline because its two accepted versions differ in length: 101 skips 4+4+1 = 9
  // words and 102 skips 10. A wrong tag here reports a bad version.
  DWORD tag = 0, blockVersion = 0;
  ReadField(in, tag);
  ReadField(in, blockVersion);
  if (tag != 0x10005) throw XQuor(kXQuorBadBlockVersion);
  if (blockVersion != 101 && blockVersion != 102) throw XQuor(kXQuorBadBlockVersion);
  Skip(in, 4);
  Skip(in, blockVersion == 101 ? 4 : 5);
  Skip(in, 1);

  ExpectBlock(in, 0x10006, false, 101, 101);
  ReadBool32(in, old.onlineMode);
  ReadBool32(in, old.markersShown);

  // Version 1 of this record has a flag guarding four optional words, then one more word; one word
  // follows in every case.
  if (version == 104 || version == 105) {
    DWORD recordVersion = 0;
    ReadField(in, recordVersion);
    if (recordVersion == 1) {
      BYTE present = 0;
      ReadBool32(in, present);
      if (present) Skip(in, 4);
      Skip(in, 1);  // compared with 777 by its writer; its meaning is not used
    }
    Skip(in, 1);
  }
  // Version 105 adds one word, four doubles and one word.
  if (version == 105) {
    Skip(in, 1);
    SkipDoubles(in, 4);
    Skip(in, 1);
  }
  return old;
}

// Fields the older layout lacks keep the values already in s, including the complexity limits;
// rr[0] and rr[3] are dropped. For example, a bin width of 10 ms becomes 0.01 s.
void ConvertOlderLayout(const OlderLayout& old, Settings& s) {
  s.source.selectionOnly = old.selectionOnly;
  s.analysis.excludeEctopic = old.excludeEctopic;
  s.analysis.onlineMode = old.onlineMode;
  s.source.markersShown = old.markersShown;
  s.source.channelIndex = old.channelIndex;
  s.source.channelWord = kSourceChannelWord;
  s.analysis.binWidth = old.binWidthMs / 1000;
  s.analysis.prrxThreshold = old.prrxMs / 1000;
  s.classifier.rrLow = old.rr[1] / 1000;
  s.classifier.rrHigh = old.rr[2] / 1000;
  s.spectrum.maxFrequency = old.maxFrequency;
  s.spectrum.vlfLow = 0.0;
  s.spectrum.vlfHigh = s.spectrum.lfLow = old.vlfLfEdge;
  s.spectrum.lfHigh = s.spectrum.hfLow = old.lfHfEdge;
  s.spectrum.hfHigh = old.hfHigh;
  // A minimum period below 0.01 is ignored. When one is taken, passing Custom for both indexes
  // only records Custom as the preset, keeping every other detection value.
  if (old.minPeriod >= 0.01) {
    s.detection.minPeriod = old.minPeriod;
    s.ApplyDetectionPreset(kCustomPreset, kCustomPreset);
  }
}

// Versions 102 and 103 also come here, and ReadOlderLayout reads them as it reads 101.
bool IsOlderLayout(LONG version) { return version >= 101 && version <= 105; }

}  // namespace

// storedVersion takes the version word even when the load later fails.
HRESULT Settings::Load(IStream* stream) {
  return Quor::GuardedCall([&]() -> HRESULT {
    Quor::StorageBinIStreamLite in(stream);
    LONG version = 0;
    if (FAILED(in.ReadInt32(&version))) return kXQuorDataTruncated;
    storedVersion = version;
    if (IsOlderLayout(version)) {
      // A layout this old converts what it can read; a damaged one converts nothing.
      Settings* converted = Clone();
      try {
        const OlderLayout old = ReadOlderLayout(in, version);
        // A short stream leaves the copy unconverted, as does a thrown mismatch; the load still
        // ends with S_OK and the flags set.
        if (in.Good()) ConvertOlderLayout(old, *converted);
      } catch (const XQuor&) {
      }
      if (AreUsableValues(converted->analysis, converted->spectrum)) CopyFrom(converted);
      // Releases the one reference Clone gave.
      converted->Release();
    } else {
      // The unsigned comparison also sends negative versions here, since -1 becomes 0xFFFFFFFF.
      if (DWORD(version) > DWORD(kSettingsVersion)) return kXQuorNewerVersion;
      // Seeded with the current values so that fields an earlier version lacks keep them.
      Groups next{source, analysis, classifier, detection, spectrum};
      ReadVersionedLayout(in, version, next);
      // A short stream or unusable values: the settings stay as they were, rather than taking
      // the zeros a failed read leaves, and the caller hears why.
      if (!in.Good()) return kXQuorDataTruncated;
      if (!AreUsableValues(next.analysis, next.spectrum)) return kXQuorValueOutOfRange;
      source = next.source;
      analysis = next.analysis;
      classifier = next.classifier;
      detection = next.detection;
      spectrum = next.spectrum;
    }
    // Reached only on success: the record is marked in use and stored, and clean.
    inUse = secondStored = 1;
    dirty = 0;
    return S_OK;
  });
}

HRESULT Settings::Save(IStream* stream, BOOL clearDirty) {
  // The write order must mirror ReadVersionedLayout at version 6, field for field, or the next
  // load misreads every later field.
  return SaveRecord(stream, clearDirty, dirty, [this](Quor::BinOStream& out) {
    WriteField(out, kSettingsVersion);
    WriteField(out, source.channelIndex);
    WriteField(out, source.channelWord);
    WriteBool32(out, source.selectionOnly);
    WriteBool32(out, source.markersShown);
    const AnalysisRegion& r = analysis.region;
    for (LONG word : {r.startRecord, r.startOffset, r.endRecord, r.endOffset}) WriteField(out, word);
    WriteField(out, analysis.binWidth);
    WriteBool32(out, BYTE(analysis.automaticBinWidth));
    WriteField(out, analysis.prrxThreshold);
    WriteBool32(out, analysis.excludeEctopic);
    WriteBool32(out, analysis.onlineMode);
    WriteField(out, analysis.sdarrSegmentLength);
    for (double limit : {classifier.rrLow, classifier.rrHigh, classifier.complexityLow,
                         classifier.complexityHigh}) {
      WriteField(out, limit);
    }
    WriteField(out, detection.preset);
    // The low-pass cutoff goes last among the detection values, matching the version 6 read.
    for (double value : {detection.levellingWindow, detection.noiseLevel, detection.minPeakHeight,
                         detection.qrsWidth, detection.minPeriod, detection.lowPassCutoff}) {
      WriteField(out, value);
    }
    for (double value : {spectrum.maxFrequency, spectrum.vlfLow, spectrum.vlfHigh, spectrum.lfLow,
                         spectrum.lfHigh, spectrum.hfLow, spectrum.hfHigh}) {
      WriteField(out, value);
    }
    // The frequency count and window close the record, where versions 2 and 4 read them.
    WriteField(out, spectrum.frequencyCount);
    WriteField(out, spectrum.window);
  });
}

}  // namespace Rhyth
