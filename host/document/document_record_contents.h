// One face of the data document: its records' event channels and comments as a module walks
// them (IPendrelRecordContents). Every record lists the document's event channels, the
// recording's and the computed ones whose formulas give events, whatever the two list words
// say; their events lie on the record's ticks. Comments are the recording's: each is handed out
// as a comment object of the host, made afresh for every request.
#pragma once

#include <vector>

#include "host/document/document_contents.h"
#include "platform/pendrel/record_channels.h"

namespace PendrelHost {

class DocumentRecordContents : public IPendrelRecordContents {
 public:
  HRESULT GetChannelCount(LONG record, DWORD listA, DWORD listB, LONG* count) override;
  HRESULT GetChannelItem(LONG record, DWORD listA, DWORD listB, LONG index, DWORD* number,
                         DWORD* itemType) override;
  // A channel whose events are read through the document's event enumerators; it holds the
  // document.
  HRESULT GetChannel(LONG record, DWORD number, IPendrelRecordChannel** channel) override;
  HRESULT GetComments(LONG record, IPendrelCommentList** comments) override;
  // The comment attached to an event of one of the recording's event channels, else the text
  // stored with the event; computed channels' events carry neither.
  HRESULT GetEventComment(LONG record, DWORD number, LONG tick, IPendrelComment** comment,
                          IQuorString** text) override;

 protected:
  explicit DocumentRecordContents(DocumentContents& contents) : m_contents(contents) {}
  ~DocumentRecordContents() = default;

  // The document's own IUnknown, which the channels it gives out hold.
  virtual IUnknown* Identity() = 0;

 private:
  // The numbers of the event channels, in index order.
  std::vector<DWORD> EventChannels();

  DocumentContents& m_contents;
};

}  // namespace PendrelHost
