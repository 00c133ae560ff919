#include "engine/OpenTable.h"

#include <exception>

#include "engine/PassContext.h"
#include "platform/FileSystem.h"

namespace tabrelo {

OpenResult OpenTableFile(OpenTable& table, PassContext& context, const std::string& path) {
    // With a file already open the current name stays that file's, so that reports about the open
    // file never carry the name of the one refused.
    if (table.IsOpen()) return OpenResult::AlreadyOpen;
    context.names.table = UnquotedPath(path);
    // The engine never writes its input, so a read-only table (archive, read-only share) opens too;
    // others may go on reading it meanwhile. Only regular files open, so the open itself tells a
    // table from anything else; why it failed is asked only when it did.
    std::unique_ptr<ByteStream> opened;
    try {
        opened = context.opener.open(context.names.table, OpenMode::ReadShared);
    } catch (const std::exception&) {
        opened.reset();
    }
    // A folder is not a file: it answers "no such file" like a missing path.
    if (opened == nullptr && !context.opener.isFile(context.names.table)) return OpenResult::NoSuchFile;
    ClearFileState(table, context);
    table.headerArea.Forget();
    table.input = std::move(opened);
    return table.IsOpen() ? OpenResult::Opened : OpenResult::NotOpened;
}

void CloseTable(OpenTable& table) {
    table.fields.clear();
    table.nextFieldPosition = 0;
    table.input.reset();
    table.headerArea.Forget();
    table.memo.reset();
}

void ClearFileState(OpenTable& table, PassContext& context) {
    table.fields.clear();
    table.nextFieldPosition = 0;
    table.header.HdrFatal = false;
    table.header.VerUnknown = false;
    table.reader.Forget();
    context.headerFaults = {};
    context.walkCounts = {};
    context.recordFindings.faults = 0;
    context.recordFindings.worstCode = 0;
    context.repairOutputs.written = 0;
    context.repairOutputs.rejected = 0;
}

}  // namespace tabrelo
