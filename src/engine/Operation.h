#pragma once
// The operations a header check runs for: each decides what the check reports and what it
// prepares for the pass that follows.
#include <cstdint>

namespace tabrelo {

enum class Operation : std::uint8_t { Silent, Structure, DataCheck, Repair, RecordDisplay };

// The key of the operation's title among the report texts ("19" the structure check, "14" the data
// check, "16" the repair, "17" the record display; "00" for the silent check, which has none).
const char* OperationKey(Operation operation);

}  // namespace tabrelo
