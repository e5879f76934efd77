// The class registry makes the host's objects behind module documents through these makers:
// the document site (type 0x80000011), the factories of the document class part (type
// 0x80000012) and of the view class part (type 0x8000000F), the part of a channel calculation
// with the output factories it asks for, and the empty data document a device fills (type
// 0x80000020). The framework library knows nothing of documents.
#pragma once

namespace PendrelHost {

// Once per process; documents do it when they open.
void AddDocumentObjectMakers();

}  // namespace PendrelHost
