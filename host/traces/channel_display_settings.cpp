/*
 * Answers a trace pane's setting queries from the values this object keeps, writing each answer
 * through an out pointer that gives E_POINTER when null. The per-channel getters go through Read,
 * which records the call and its channel and returns that channel's entry. The wrap getter records
 * without a channel, and the background getter records nothing. Booleans go out as VARIANT_BOOL,
 * with all bits set for true.
 */
#include "host/traces/channel_display_settings.h"

#include <string>

#include "host/framework/call_log.h"

namespace PendrelHost {

namespace {

constexpr std::string_view kChannelDisplaySettingsService = "ChannelDisplaySettings";

}  // namespace

// The map's operator[] makes an entry with the defaults for a channel not set yet, so a read never
// fails and leaves that channel in the map.
const ChannelDisplay& ChannelDisplaySettings::Read(LONG channel, const char* what) {
  Tarn::RecordCall(kChannelDisplaySettingsService, what, "channel=" + std::to_string(channel));
  return m_channels[channel];
}

HRESULT ChannelDisplaySettings::GetTraceMode(LONG channel, DWORD query, DWORD* mode) {
  if (!mode) return E_POINTER;
  // Only the one query kind is answered; any other is rejected before anything is recorded.
  if (query != kTraceModeQuery) return E_INVALIDARG;
  *mode = Read(channel, "GetTraceMode").traceMode;
  return S_OK;
}

HRESULT ChannelDisplaySettings::GetTraceColour(DWORD, const LONG* pair, COLORREF* colour) {
  // Only the pair's first element is used, as the channel, and the flags are ignored.
  if (!pair || !colour) return E_POINTER;
  *colour = Read(pair[0], "GetTraceColour").colour;
  return S_OK;
}

HRESULT ChannelDisplaySettings::GetPenWidth(LONG channel, LONG* width) {
  if (!width) return E_POINTER;
  *width = Read(channel, "GetPenWidth").penWidth;
  return S_OK;
}

HRESULT ChannelDisplaySettings::GetGridSettings(LONG channel, VARIANT_BOOL* shown,
                                                COLORREF* colour, LONG* style) {
  if (!shown || !colour || !style) return E_POINTER;
  const ChannelDisplay& display = Read(channel, "GetGridSettings");
  *shown = display.gridShown ? VARIANT_BOOL(0xFFFF) : VARIANT_BOOL(0);
  *colour = display.gridColour;
  *style = display.gridStyle;
  return S_OK;
}

HRESULT ChannelDisplaySettings::GetSecondaryLabelFlag(LONG channel, VARIANT_BOOL* flag) {
  if (!flag) return E_POINTER;
  *flag = Read(channel, "GetSecondaryLabelFlag").secondaryLabel ? VARIANT_BOOL(0xFFFF)
                                                                 : VARIANT_BOOL(0);
  return S_OK;
}

HRESULT ChannelDisplaySettings::GetChannelValue(LONG channel, DWORD* value) {
  if (!value) return E_POINTER;
  *value = Read(channel, "GetChannelValue").paneValue;
  return S_OK;
}

HRESULT ChannelDisplaySettings::GetBackgroundColour(COLORREF* colour) {
  if (!colour) return E_POINTER;
  *colour = m_background;
  return S_OK;
}

HRESULT ChannelDisplaySettings::GetWrap(VARIANT_BOOL* wrap) {
  if (!wrap) return E_POINTER;
  Tarn::RecordCall(kChannelDisplaySettingsService, "GetWrap");
  *wrap = m_wrap ? VARIANT_BOOL(0xFFFF) : VARIANT_BOOL(0);
  return S_OK;
}

}  // namespace PendrelHost
