/*
 * Holds a save-as class's document type, extension and file type name, and tells its tracker when
 * it is made and destroyed.
 */
#include "hostframework/saveas/tarn_file_descriptor.h"

#include "platform/pendrel/framework_ids.h"

TarnFileDescriptor::TarnFileDescriptor(DWORD docTypeId, Quor::String extension,
                                       Quor::String fileTypeName)
    : m_docTypeId(docTypeId),
      m_extension(std::move(extension)),
      m_fileTypeName(std::move(fileTypeName)) {
  m_tracker.Announce(kTarnTrackMade);
}

TarnFileDescriptor::~TarnFileDescriptor() { m_tracker.Announce(kTarnTrackDestroyed); }
